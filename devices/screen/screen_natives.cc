// The natives of com/tessar/util/framebuffer/FrameBufferJNI: e-ink updates, rotation and queries,
// passed to the display driver. They keep no state; the driver serialises its own commands.
#include <jni.h>

#include <cstdint>
#include <cstring>

#include "devices/screen/screen.h"
#include "platform/device/display_driver.h"

namespace tessar::screen {
namespace {

// Every driver call in this file goes through here, and the driver's return value is handed to
// Java unchanged. The argument is either a plain value or the address of a record.
jint Flush(int command, intptr_t argument) { return MarloDriver_Frambuffer_Flush(command, argument); }

// The checks run cheapest first. A null array reports -2 and an empty one -3. An array of two or
// more reports -4 before any element is read, even when one of them is null.
jint AreaUpdate(JNIEnv* env, jint mode, jobjectArray rectangles) {
  if (rectangles == nullptr) {
    throw_FrameBufferException(env, "You can not pass a null array.", kNullArray);
    return 0;
  }
  const jsize count = env->GetArrayLength(rectangles);
  if (count == 0) {
    throw_FrameBufferException(env, "The given array has no rectangles.", kEmptyArray);
    return 0;
  }
  if (count > 1) {
    throw_FrameBufferException(env, "eInk driver can not support more than 1 rectangle.",
                               kTooManyRectangles);
    return 0;
  }
  // With the count pinned to one, the list holds exactly one entry here; a null or non-Rectangle
  // element makes it nullopt instead.
  std::optional<std::vector<Corners>> list = getRectangles(env, rectangles);
  if (!list) {
    throw_FrameBufferException(env, "Failed to get rectangle list.", kUnreadableRectangles);
    return 0;
  }
  const Corners& r = list->front();
  // The record lives in this stack frame only for the length of the Flush call, and its last field
  // is always 0.
  AreaUpdateRecord record{r.x1, r.y1, r.x2, r.y2, mode, 0};
  return Flush(MARLO_AREA_UPDATE, reinterpret_cast<intptr_t>(&record));
}

}  // namespace
}  // namespace tessar::screen

using namespace tessar::screen;

extern "C" {

JNIEXPORT jint JNICALL Java_com_tessar_util_framebuffer_FrameBufferJNI_sendFullScreenUpdate__I(
    JNIEnv*, jclass, jint mode) {
  return Flush(MARLO_FULL_SCREEN_UPDATE, mode);
}

JNIEXPORT jint JNICALL Java_com_tessar_util_framebuffer_FrameBufferJNI_sendFullScreenUpdate__Z(
    JNIEnv*, jclass, jboolean mode) {
  // The boolean overloads map true to 1 and false to 0, then send the same driver command as the
  // int form.
  return Flush(MARLO_FULL_SCREEN_UPDATE, mode ? 1 : 0);
}

JNIEXPORT jint JNICALL
Java_com_tessar_util_framebuffer_FrameBufferJNI_sendAreaUpdate__I_3Ljava_awt_Rectangle_2(
    JNIEnv* env, jclass, jint mode, jobjectArray rectangles) {
  // Both area overloads share AreaUpdate; only the conversion of the mode differs.
  return AreaUpdate(env, mode, rectangles);
}

JNIEXPORT jint JNICALL
Java_com_tessar_util_framebuffer_FrameBufferJNI_sendAreaUpdate__Z_3Ljava_awt_Rectangle_2(
    JNIEnv* env, jclass, jboolean mode, jobjectArray rectangles) {
  return AreaUpdate(env, mode ? 1 : 0, rectangles);
}

JNIEXPORT jint JNICALL Java_com_tessar_util_framebuffer_FrameBufferJNI_sendFXUpdate(
    JNIEnv* env, jclass, jint first, jint second, jobjectArray rectangles) {
  // Zeroing first leaves count at 0 and every unused area slot zero, so a null or empty array
  // still flushes an effect that carries only its two arguments.
  FXUpdateRecord record;
  memset(&record, 0, sizeof record);
  record.arg2 = second;
  record.arg1 = first;
  // Unlike sendAreaUpdate, a null array is no error here; it counts as zero rectangles.
  const jsize count = rectangles ? env->GetArrayLength(rectangles) : 0;
  // Eight rectangles are accepted and nine are refused before any element is read.
  if (count > MARLO_FX_MAX_AREAS) {
    throw_FrameBufferException(env, "eInk driver can not support more than 8 rectangles.",
                               kTooManyRectangles);
    return 0;
  }
  if (count > 0) {
    std::optional<std::vector<Corners>> list = getRectangles(env, rectangles);
    if (!list) {
      throw_FrameBufferException(env, "Failed to get rectangle list.", kUnreadableRectangles);
      return 0;
    }
    // getRectangles returns one entry per array element, so the index stays below the count
    // already checked against the limit.
    for (size_t i = 0; i < list->size(); ++i) {
      const Corners& r = (*list)[i];
      record.areas[i] = {r.x1, r.y1, r.x2, r.y2};
    }
    record.count = static_cast<int32_t>(list->size());
  }
  return Flush(MARLO_FX_UPDATE, reinterpret_cast<intptr_t>(&record));
}

JNIEXPORT jint JNICALL Java_com_tessar_util_framebuffer_FrameBufferJNI_rotateDisplay(
    JNIEnv*, jclass, jint rotation) {
  return Flush(MARLO_ROTATE, rotation);
}

JNIEXPORT jint JNICALL
Java_com_tessar_util_framebuffer_FrameBufferJNI_rotateDisplayAndRestoreDisplayOnFlip(
    JNIEnv*, jclass, jint rotation, jboolean restore) {
  // The switch is set on every call, false included, before the rotation is flushed.
  MarloDriver_Set_Restore_Display_On_Flip(restore ? 1 : 0);
  return Flush(MARLO_ROTATE, rotation);
}

JNIEXPORT jint JNICALL Java_com_tessar_util_framebuffer_FrameBufferJNI_getDisplayDPI(JNIEnv*,
                                                                                    jclass) {
  // Both queries bypass Flush and return the driver's values as they are.
  return MarloDriver_Get_DisplayDPI();
}

JNIEXPORT jint JNICALL Java_com_tessar_util_framebuffer_FrameBufferJNI_getDisplayOrientation(
    JNIEnv*, jclass) {
  return MarloDriver_Get_DisplayOrientation();
}

}  // extern "C"
