// Natives of com/tessar/browser/NF3_BROWSER for keys, focus, dialogs and downloads. Keys and focus
// come with their handling; until then nothing can be done and each gives that answer.
#include <jni.h>

#include "browser/bridge/downloads.h"
#include "browser/bridge/jni_support.h"
#include "browser/bridge/kit_requests.h"

extern "C" {

JNIEXPORT jobject JNICALL Java_com_tessar_browser_NF3_1BROWSER_currentFocus(JNIEnv*, jobject, jint,
                                                                           jint) {
  return nullptr;
}

JNIEXPORT jboolean JNICALL Java_com_tessar_browser_NF3_1BROWSER_setDrawFocus(JNIEnv*, jobject,
                                                                            jboolean) {
  return JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_tessar_browser_NF3_1BROWSER_autoFocusEdge(JNIEnv*, jobject,
                                                                             jint) {
  return JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_respondDlgMessage(JNIEnv*, jobject) {
  return NF_RespondDlgMessage();
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_respondDlgConfirm(JNIEnv*, jobject,
                                                                             jint result) {
  return NF_RespondDlgConfirm(result);
}

// A prompt text the VM cannot give leaves the prompt pending: Java may answer again.
JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_respondDlgPrompt(JNIEnv* env, jobject,
                                                                            jstring text,
                                                                            jint result) {
  nfbridge::Utf8Arg answer(env, text);
  if (!answer.ok()) return -1;
  return NF_RespondDlgPrompt(answer.get(), result);
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_respondDlgHTTPAuth(JNIEnv* env,
                                                                              jobject,
                                                                              jstring user,
                                                                              jstring password,
                                                                              jboolean ok) {
  nfbridge::Utf8Arg user_text(env, user);
  if (!user_text.ok()) return -1;
  nfbridge::Utf8Arg password_text(env, password);
  if (!password_text.ok()) return -1;
  return NF_RespondDlgHTTPAuth(user_text.get(), password_text.get(), ok ? 1 : 0);
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_respondDlgServerCertConfirm(JNIEnv*,
                                                                                       jobject,
                                                                                       jint accept) {
  return NF_RespondDlgServerCertConfirm(accept);
}

// A null name declines the offer, as an empty one does.
JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_saveFile(JNIEnv* env, jobject,
                                                                    jstring name) {
  nfbridge::Utf8Arg text(env, name);
  // A name the VM cannot give, or one with U+0000 (it would name another file), declines too.
  if (!text.ok() || !text.usable_as_path()) return NF_SaveFile("");
  return NF_SaveFile(text.or_empty());
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_saveFileProgress(JNIEnv*, jobject,
                                                                            jint id) {
  return NF_SaveFileProgress(id);
}

}  // extern "C"
