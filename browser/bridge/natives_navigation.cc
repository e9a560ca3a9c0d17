// Natives of com/tessar/browser/NF3_BROWSER: navigation of the window.
#include <jni.h>

#include "browser/bridge/jni_support.h"
#include "browser/bridge/navigation.h"
#include "common/jni/scoped_local_ref.h"

using tessar::jni::ScopedLocalRef;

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

// One NF3_PAGELOADINGINFO in an array of length 1, made through the browser object's factory.
JNIEXPORT jobjectArray JNICALL Java_com_tessar_browser_NF3_1BROWSER_getPageLoadingInfo(JNIEnv* env,
                                                                                      jobject self) {
  int32_t numbers[5];
  NF_GetPageLoadingInfo(&numbers[0], &numbers[1], &numbers[2], &numbers[3], &numbers[4]);
  ScopedLocalRef<jclass> browser_class(env, env->FindClass("com/tessar/browser/NF3_BROWSER"));
  if (nfbridge::ClearException(env) || browser_class.get() == nullptr) return nullptr;
  jmethodID factory = env->GetMethodID(browser_class.get(), "newPageLoadingInfo",
                                       "(IIIII)Lcom/tessar/browser/NF3_PAGELOADINGINFO;");
  if (nfbridge::ClearException(env) || factory == nullptr) return nullptr;
  ScopedLocalRef<jobject> info(env, env->CallObjectMethod(self, factory, numbers[0], numbers[1],
                                                          numbers[2], numbers[3], numbers[4]));
  if (nfbridge::ClearException(env) || info.get() == nullptr) return nullptr;
  ScopedLocalRef<jclass> info_class(env, env->FindClass("com/tessar/browser/NF3_PAGELOADINGINFO"));
  if (nfbridge::ClearException(env) || info_class.get() == nullptr) return nullptr;
  jobjectArray array = env->NewObjectArray(1, info_class.get(), info.get());
  if (nfbridge::ClearException(env)) return nullptr;
  return array;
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
