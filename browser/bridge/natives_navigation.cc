// Natives of com/tessar/browser/NF3_BROWSER: navigation of the window.
#include <jni.h>

#include "browser/bridge/jni_support.h"
#include "browser/bridge/navigation.h"

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_tessar_browser_NF3_1BROWSER_gotoURL(JNIEnv* env, jobject,
                                                                       jstring address) {
  nfbridge::Utf8Arg text(env, address);
  if (text.ok()) NF_SetLocation(text.get());
  return JNI_TRUE;
}

JNIEXPORT jstring JNICALL Java_com_tessar_browser_NF3_1BROWSER_getCurrentUrl(JNIEnv* env,
                                                                            jobject) {
  return nfbridge::FixedStringToJava(env, NF_GetCurrentURL());
}

JNIEXPORT jstring JNICALL Java_com_tessar_browser_NF3_1BROWSER_getCurrentTitle(JNIEnv* env,
                                                                              jobject) {
  return nfbridge::KitStringToJava(env, NF_GetCurrentTitle());
}

JNIEXPORT void JNICALL Java_com_tessar_browser_NF3_1BROWSER_respondSetLocation(JNIEnv*, jobject,
                                                                              jint ok) {
  NF_RespondSetLocation(ok);
}

// Reloading, stopping and the history come with the navigation natives: until then nothing can
// be done.
JNIEXPORT jboolean JNICALL Java_com_tessar_browser_NF3_1BROWSER_reload(JNIEnv*, jobject) {
  return JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_tessar_browser_NF3_1BROWSER_abort(JNIEnv*, jobject) {}

JNIEXPORT jstring JNICALL Java_com_tessar_browser_NF3_1BROWSER_getHistory(JNIEnv*, jobject, jint) {
  return nullptr;
}

JNIEXPORT jstring JNICALL Java_com_tessar_browser_NF3_1BROWSER_getHistoryURL(JNIEnv*, jobject,
                                                                            jint) {
  return nullptr;
}

JNIEXPORT jstring JNICALL Java_com_tessar_browser_NF3_1BROWSER_getHistoryTitle(JNIEnv*, jobject,
                                                                              jint) {
  return nullptr;
}

JNIEXPORT jboolean JNICALL Java_com_tessar_browser_NF3_1BROWSER_historyNavigate(JNIEnv*, jobject,
                                                                               jint) {
  return JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_tessar_browser_NF3_1BROWSER_clearHistory(JNIEnv*, jobject) {}

}  // extern "C"
