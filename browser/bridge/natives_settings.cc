// Natives of com/tessar/browser/NF3_BROWSER: directories, HTTP settings, preferences and view
// modes.
#include <jni.h>

#include "browser/bridge/http_settings.h"
#include "browser/bridge/jni_support.h"
#include "browser/bridge/preferences.h"
#include "browser/bridge/view_modes.h"
#include "platform/netfront/include/port/nf_viewport.h"

extern "C" {

// A null path is the empty text. A path holding U+0000 names no directory (the C library would
// end it there): it is refused like a path that is too long, and the previous one stays.
JNIEXPORT void JNICALL Java_com_tessar_browser_NF3_1BROWSER_setDirectory(JNIEnv* env, jobject,
                                                                        jint type, jstring path) {
  // `type` is reinterpreted as unsigned, so a negative value reaches the kit as a large one: -1
  // becomes 0xFFFFFFFF.
  nfbridge::Utf8Arg text(env, path);
  // or_empty() turns a null path into the empty text the header comment promises.
  if (text.ok() && text.usable_as_path()) NF_SetDirectory(static_cast<unsigned>(type), text.or_empty());
}

JNIEXPORT jstring JNICALL Java_com_tessar_browser_NF3_1BROWSER_getDirectory(JNIEnv* env, jobject,
                                                                           jint type) {
  // The directory text goes through a third conversion helper, distinct from the kit-string and
  // fixed-string ones.
  return nfbridge::TextToJava(env, NF_GetDirectory(static_cast<unsigned>(type)));
}

JNIEXPORT jboolean JNICALL Java_com_tessar_browser_NF3_1BROWSER_setUserAgent(JNIEnv* env, jobject,
                                                                            jstring agent) {
  nfbridge::Utf8Arg text(env, agent);
  // A null agent is sent as the empty text; true only when the kit returns nonzero.
  return text.ok() && NF_SetUserAgent(text.or_empty()) != 0 ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_tessar_browser_NF3_1BROWSER_setProxy(JNIEnv* env, jobject,
                                                                    jstring host, jint port,
                                                                    jint secondPort) {
  nfbridge::Utf8Arg text(env, host);
  // The host goes through get(), not or_empty(), so a null host is not turned into the empty text
  // as in setUserAgent.
  if (text.ok()) NF_SetProxy(text.get(), port, secondPort);
}

JNIEXPORT void JNICALL Java_com_tessar_browser_NF3_1BROWSER_setExtraHTTPHeader(JNIEnv* env,
                                                                              jobject,
                                                                              jstring header,
                                                                              jint forProxy) {
  nfbridge::Utf8Arg text(env, header);
  // `forProxy` reaches the kit as given.
  if (text.ok()) NF_SetExtraHTTPHeader(text.get(), forProxy);
}

JNIEXPORT void JNICALL Java_com_tessar_browser_NF3_1BROWSER_setHTTPSHeader(JNIEnv* env, jobject,
                                                                          jstring address,
                                                                          jstring header) {
  nfbridge::Utf8Arg url(env, address);
  nfbridge::Utf8Arg line(env, header);
  // Both strings must convert; if either fails, the kit is not called.
  if (url.ok() && line.ok()) NF_SetHTTPSHeader(url.get(), line.get());
}

JNIEXPORT jboolean JNICALL Java_com_tessar_browser_NF3_1BROWSER_saveCookieEntries(JNIEnv*,
                                                                                 jobject) {
  // True when the kit returns nonzero.
  return NF_SaveCookieEntries() != 0 ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_tessar_browser_NF3_1BROWSER_clearCookies(JNIEnv*, jobject) {
  NF_ClearCookies();
}

JNIEXPORT void JNICALL Java_com_tessar_browser_NF3_1BROWSER_clearCache(JNIEnv*, jobject) {
  NF_ClearCache();
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_getPreferences(JNIEnv*, jobject,
                                                                          jint key) {
  // The key is reinterpreted as unsigned, as in setPreferences, and the stored value comes back
  // unchanged.
  return NF_GetPreferences(static_cast<unsigned>(key));
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_setPreferences(JNIEnv*, jobject,
                                                                          jint key, jint value) {
  return NF_SetPreferences(static_cast<unsigned>(key), value);
}

// A domain holding U+0000 is refused as one holding any other control character would be.
JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_setViewMode(JNIEnv* env, jobject,
                                                                       jint mode, jstring domain) {
  nfbridge::Utf8Arg text(env, domain);
  // A failed conversion or a refused domain answers gDefaultViewMode without asking the kit. Java
  // therefore cannot tell a refusal from a domain that really is in the default mode.
  if (!text.ok() || !text.usable_as_path()) return gDefaultViewMode;
  // `mode` is passed as a signed value, unlike the unsigned keys of the preference calls.
  return NF_SetViewMode(mode, text.get());
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_getViewMode(JNIEnv* env, jobject,
                                                                       jstring domain) {
  nfbridge::Utf8Arg text(env, domain);
  if (!text.ok() || !text.usable_as_path()) return gDefaultViewMode;
  // The same refusal rules as setViewMode apply, with the same default answer.
  return NF_GetViewMode(text.get());
}

JNIEXPORT jstring JNICALL Java_com_tessar_browser_NF3_1BROWSER_enumViewModeDomain(JNIEnv* env,
                                                                                 jobject,
                                                                                 jint index) {
  // Java lists the stored domains by passing successive indexes.
  return nfbridge::KitStringToJava(env, NF_EnumViewModeDomain(index));
}

}  // extern "C"
