// Natives of com/tessar/browser/NF3_BROWSER: navigation of the window.
#include <jni.h>

#include "browser/bridge/jni_support.h"
#include "browser/bridge/navigation.h"
#include "common/jni/scoped_local_ref.h"

using tessar::jni::ScopedLocalRef;

extern "C" {

// True when a navigation was started (or is held for Java's answer); false when no browser runs
// or the kit took no navigation.
JNIEXPORT jboolean JNICALL Java_com_tessar_browser_NF3_1BROWSER_gotoURL(JNIEnv* env, jobject,
                                                                       jstring address) {
  // The kit is called only when the Java string converted. Any result of 0 or above counts as
  // success, so a navigation held for Java's answer (0) also returns true.
  nfbridge::Utf8Arg text(env, address);
  return text.ok() && NF_SetLocation(text.get()) >= 0 ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_com_tessar_browser_NF3_1BROWSER_getCurrentUrl(JNIEnv* env,
                                                                            jobject) {
  // NF_GetCurrentURL gives null without a browser or page. It goes through the fixed-string
  // helper, unlike the title, because navigation.h gives the two results different ownership: a
  // use to drop versus a string to delete.
  return nfbridge::FixedStringToJava(env, NF_GetCurrentURL());
}

JNIEXPORT jstring JNICALL Java_com_tessar_browser_NF3_1BROWSER_getCurrentTitle(JNIEnv* env,
                                                                              jobject) {
  // The title is a kit string the caller deletes, so it takes the other conversion helper.
  return nfbridge::KitStringToJava(env, NF_GetCurrentTitle());
}

// One NF3_PAGELOADINGINFO in an array of length 1, made through the browser object's factory.
JNIEXPORT jobjectArray JNICALL Java_com_tessar_browser_NF3_1BROWSER_getPageLoadingInfo(JNIEnv* env,
                                                                                      jobject self) {
  // Filled in order: known contents, known received, known total, unknown contents, unknown
  // received. Without a browser they are all 0, and the array is still built.
  int32_t numbers[5];
  NF_GetPageLoadingInfo(&numbers[0], &numbers[1], &numbers[2], &numbers[3], &numbers[4]);
  // The classes and the factory are looked up by name on every call. Any pending exception is
  // cleared and null returned instead of a partial result.
  ScopedLocalRef<jclass> browser_class(env, env->FindClass("com/tessar/browser/NF3_BROWSER"));
  if (nfbridge::ClearException(env) || browser_class.get() == nullptr) return nullptr;
  // The factory is an instance method, so it is called on `self`, with the five numbers in the
  // order they were filled.
  jmethodID factory = env->GetMethodID(browser_class.get(), "newPageLoadingInfo",
                                       "(IIIII)Lcom/tessar/browser/NF3_PAGELOADINGINFO;");
  if (nfbridge::ClearException(env) || factory == nullptr) return nullptr;
  ScopedLocalRef<jobject> info(env, env->CallObjectMethod(self, factory, numbers[0], numbers[1],
                                                          numbers[2], numbers[3], numbers[4]));
  if (nfbridge::ClearException(env) || info.get() == nullptr) return nullptr;
  ScopedLocalRef<jclass> info_class(env, env->FindClass("com/tessar/browser/NF3_PAGELOADINGINFO"));
  if (nfbridge::ClearException(env) || info_class.get() == nullptr) return nullptr;
  // The single element is set through the array's initial value.
  jobjectArray array = env->NewObjectArray(1, info_class.get(), info.get());
  if (nfbridge::ClearException(env)) return nullptr;
  return array;
}

JNIEXPORT void JNICALL Java_com_tessar_browser_NF3_1BROWSER_respondSetLocation(JNIEnv*, jobject,
                                                                              jint ok) {
  // 0 drops the held set-location and leaves the page in place; any other value lets it go on.
  // With no set-location command current, nothing happens.
  NF_RespondSetLocation(ok);
}

JNIEXPORT jboolean JNICALL Java_com_tessar_browser_NF3_1BROWSER_reload(JNIEnv*, jobject) {
  // NF_Reload gives 1 only when a reload started; it gives 0 without a browser or without a page.
  return NF_Reload() != 0 ? JNI_TRUE : JNI_FALSE;
}

// The page shown stays, and the kit's result is not passed to Java.
JNIEXPORT void JNICALL Java_com_tessar_browser_NF3_1BROWSER_abort(JNIEnv*, jobject) { NF_Abort(); }

JNIEXPORT jstring JNICALL Java_com_tessar_browser_NF3_1BROWSER_getHistory(JNIEnv* env, jobject,
                                                                         jint offset) {
  // The title of the entry, or its address when it has no title; `offset` -1 is back, 1 forward, 0
  // the page shown.
  return nfbridge::KitStringToJava(env, NF_GetHistory(offset));
}

JNIEXPORT jstring JNICALL Java_com_tessar_browser_NF3_1BROWSER_getHistoryURL(JNIEnv* env, jobject,
                                                                            jint offset) {
  return nfbridge::FixedStringToJava(env, NF_GetHistoryURL(offset));
}

JNIEXPORT jstring JNICALL Java_com_tessar_browser_NF3_1BROWSER_getHistoryTitle(JNIEnv* env,
                                                                              jobject,
                                                                              jint offset) {
  return nfbridge::KitStringToJava(env, NF_GetHistoryTitle(offset));
}

JNIEXPORT jboolean JNICALL Java_com_tessar_browser_NF3_1BROWSER_historyNavigate(JNIEnv*, jobject,
                                                                               jint offset) {
  // True only when the kit started the move.
  return NF_HistoryNavigate(offset) != 0 ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_tessar_browser_NF3_1BROWSER_clearHistory(JNIEnv*, jobject) {
  // Keeps the page shown; the kit's result, NF_E_FAILED without a browser, is dropped.
  NF_ClearHistory();
}

}  // extern "C"
