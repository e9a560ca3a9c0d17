// Natives of com/tessar/browser/NF3_BROWSER: the frame buffer, bounds, repaints, scrolling,
// paging and the rectangles of the page.
#include <jni.h>

#include "browser/bridge/focus.h"
#include "browser/bridge/jni_support.h"
#include "browser/bridge/painting.h"
#include "platform/screenawt/screenawt.h"

extern "C" {

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_initFrameBufferDriver(JNIEnv*,
                                                                                  jobject) {
  // The driver's result goes to Java unchanged.
  return initFrameBufferDriver();
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_frameBufferFullUpdate(JNIEnv*,
                                                                                  jobject) {
  return frameBufferFullUpdate();
}

JNIEXPORT void JNICALL Java_com_tessar_browser_NF3_1BROWSER_setBounds(JNIEnv*, jobject, jint x,
                                                                     jint y, jint width,
                                                                     jint height) {
  // The bounds pass through as given, without checks on sign or size.
  NF_SetBounds(x, y, width, height);
}

JNIEXPORT void JNICALL Java_com_tessar_browser_NF3_1BROWSER_redrawScreen(JNIEnv*, jobject, jint x,
                                                                        jint y, jint width,
                                                                        jint height) {
  NF_RedrawScreen(x, y, width, height);
}

JNIEXPORT void JNICALL Java_com_tessar_browser_NF3_1BROWSER_scrollBy(JNIEnv*, jobject, jint window,
                                                                    jint dx, jint dy) {
  // The offsets are relative to the current position of the given window, unlike scrollTo's
  // absolute x and y.
  NF_ScrollBy(window, dx, dy);
}

JNIEXPORT void JNICALL Java_com_tessar_browser_NF3_1BROWSER_scrollTo(JNIEnv*, jobject, jint window,
                                                                    jint x, jint y) {
  NF_ScrollTo(window, x, y);
}

JNIEXPORT jboolean JNICALL Java_com_tessar_browser_NF3_1BROWSER_pageDown(JNIEnv*, jobject) {
  // Any nonzero kit result becomes true.
  return NF_PageDown() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_tessar_browser_NF3_1BROWSER_pageUp(JNIEnv*, jobject) {
  return NF_PageUp() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_com_tessar_browser_NF3_1BROWSER_getActiveWindow(JNIEnv*, jobject) {
  return NF_GetActiveWindow();
}

JNIEXPORT jboolean JNICALL Java_com_tessar_browser_NF3_1BROWSER_getContentRectangle(
    JNIEnv* env, jobject, jint window, jobject out) {
  // A null target fails before the kit is asked. When the kit cannot give the rectangle, Java's
  // object is not written and false is returned.
  if (out == nullptr) return JNI_FALSE;
  TRect content{};
  if (!NF_GetContentRect(window, &content)) return JNI_FALSE;
  // False when the helper could not copy the fields into Java's object.
  return nfbridge::SetRectangle(env, out, content) ? JNI_TRUE : JNI_FALSE;
}

// Where the view stands on the page: the scrolled viewport in content coordinates.
JNIEXPORT jboolean JNICALL Java_com_tessar_browser_NF3_1BROWSER_getViewPortRectangle(
    JNIEnv* env, jobject, jint window, jobject out) {
  // Same checks as the content rectangle; only the kit query differs.
  if (out == nullptr) return JNI_FALSE;
  TRect viewport{};
  if (!NF_GetContentViewPortRect(window, &viewport)) return JNI_FALSE;
  // The viewport is copied as the kit reports it, in content coordinates.
  return nfbridge::SetRectangle(env, out, viewport) ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
