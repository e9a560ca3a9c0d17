// Natives of com/tessar/browser/NF3_BROWSER: directories, HTTP settings, preferences and view
// modes.
#include <jni.h>

#include "browser/bridge/http_settings.h"
#include "browser/bridge/jni_support.h"
#include "browser/bridge/view_modes.h"
#include "browser/port/viewport_state.h"

extern "C" {

JNIEXPORT void JNICALL Java_com_tessar_browser_NF3_1BROWSER_setDirectory(JNIEnv* env, jobject,
                                                                        jint type, jstring path) {
  nfbridge::Utf8Arg text(env, path);
  if (text.ok()) NF_SetDirectory(static_cast<unsigned>(type), text.or_empty());
}

JNIEXPORT jstring JNICALL Java_com_tessar_browser_NF3_1BROWSER_getDirectory(JNIEnv* env, jobject,
                                                                           jint type) {
  return nfbridge::TextToJava(env, NF_GetDirectory(static_cast<unsigned>(type)));
}

// The user agent, proxy, extra headers, cookies, cache, preferences and per-site view modes come
// with their natives: until then nothing can be done, and every site has the default mode.
JNIEXPORT jboolean JNICALL Java_com_tessar_browser_NF3_1BROWSER_setUserAgent(JNIEnv*, jobject,
                                                                            jstring) {
  return JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_tessar_browser_NF3_1BROWSER_setProxy(JNIEnv*, jobject, jstring,
                                                                    jint, jint) {}

JNIEXPORT void JNICALL Java_com_tessar_browser_NF3_1BROWSER_setExtraHTTPHeader(JNIEnv*, jobject,
                                                                              jstring, jint) {}

JNIEXPORT void JNICALL Java_com_tessar_browser_NF3_1BROWSER_setHTTPSHeader(JNIEnv*, jobject,
                                                                          jstring, jstring) {}

JNIEXPORT jboolean JNICALL Java_com_tessar_browser_NF3_1BROWSER_saveCookieEntries(JNIEnv*,
                                                                                 jobject) {
  return JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_tessar_browser_NF3_1BROWSER_clearCookies(JNIEnv*, jobject) {}

JNIEXPORT void JNICALL Java_com_tessar_browser_NF3_1BROWSER_clearCache(JNIEnv*, jobject) {}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_getPreferences(JNIEnv*, jobject, jint) {
  return 0;
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_setPreferences(JNIEnv*, jobject, jint,
                                                                          jint) {
  return 0;
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_setViewMode(JNIEnv*, jobject, jint,
                                                                       jstring) {
  return gDefaultViewMode;
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_getViewMode(JNIEnv*, jobject, jstring) {
  return gDefaultViewMode;
}

JNIEXPORT jstring JNICALL Java_com_tessar_browser_NF3_1BROWSER_enumViewModeDomain(JNIEnv*, jobject,
                                                                                 jint) {
  return nullptr;
}

}  // extern "C"
