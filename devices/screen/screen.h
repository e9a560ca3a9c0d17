// Inside libjniscreen: Java rectangles to driver corners, and failures to Java.
#pragma once

#include <jni.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace tessar::screen {

// One rectangle as the driver takes it: the second corner is exclusive.
struct Corners {
  int32_t x1, y1, x2, y2;
};

// Codes carried by FrameBufferException.errorCode.
inline constexpr jint kUnreadableRectangles = -1;
inline constexpr jint kNullArray = -2;
inline constexpr jint kEmptyArray = -3;
inline constexpr jint kTooManyRectangles = -4;

// The corners of every java.awt.Rectangle in `array`, in order. nullopt (after an error line) when
// an element is null or not a rectangle; an empty array gives nullopt without a line.
std::optional<std::vector<Corners>> getRectangles(JNIEnv* env, jobjectArray array);

// "jniscreen: E <text>" on standard error.
void error(const char* text);

// Throws FrameBufferException(message) with its errorCode set, after printing and clearing any
// exception already pending.
void throw_FrameBufferException(JNIEnv* env, const char* message, jint code);

}  // namespace tessar::screen
