// Natives of com/tessar/browser/NF3_BROWSER for keys, focus, dialogs and downloads. They come with
// the focus, dialog and download handling; until then nothing can be done and each gives that
// answer.
#include <jni.h>

extern "C" {

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_keyPressed(JNIEnv*, jobject, jobject) {
  return 0;
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_keyReleased(JNIEnv*, jobject, jobject) {
  return 0;
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_keyTyped(JNIEnv*, jobject, jobject) {
  return 0;
}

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
  return 0;
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_respondDlgConfirm(JNIEnv*, jobject,
                                                                             jint) {
  return 0;
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_respondDlgPrompt(JNIEnv*, jobject,
                                                                            jstring, jint) {
  return 0;
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_respondDlgHTTPAuth(JNIEnv*, jobject,
                                                                              jstring, jstring,
                                                                              jboolean) {
  return 0;
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_respondDlgServerCertConfirm(JNIEnv*,
                                                                                       jobject,
                                                                                       jint) {
  return 0;
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_saveFile(JNIEnv*, jobject, jstring) {
  return -1;
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_saveFileProgress(JNIEnv*, jobject,
                                                                            jint) {
  return -1;
}

}  // extern "C"
