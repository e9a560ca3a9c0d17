/*
 * Turns a Java array of objects with int fields x, y, width and height into a vector of Corners.
 * Corners are built in the order x, y, x plus width, y plus height. getRectangles walks the array,
 * and CornersOf reads each element's fields, using EndOf for the far edges. Any failure ends the
 * whole conversion with nullopt instead of a partial list. That failure comes either after an
 * error line or with a JNI exception left pending.
 */
#include <limits>
#include <new>

#include "common/jni/scoped_local_ref.h"
#include "devices/screen/screen.h"

namespace tessar::screen {
namespace {

// start + length, held to the 32-bit range the driver's words can carry.
int32_t EndOf(jint start, jint length) {
  // The sum is widened to 64 bits so it cannot overflow. For example, start 2147483000 plus length
  // 1000 gives 2147484000, which is clamped to 2147483647. A negative length gives an end before
  // the start.
  const int64_t end = int64_t{start} + int64_t{length};
  if (end > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (end < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(end);
}

// The corners of one element, or nullopt after an error line.
std::optional<Corners> CornersOf(JNIEnv* env, jobject rectangle) {
  if (rectangle == nullptr) {
    error("Rectangle object retrieved from array was 0.");
    return std::nullopt;
  }
  jni::ScopedLocalRef<jclass> cls(env, env->GetObjectClass(rectangle));
  if (cls.get() == nullptr) {
    error("Attempting to get rectangle class returned 0.");
    return std::nullopt;
  }
  jfieldID fields[4];
  const char* names[4] = {"x", "y", "width", "height"};
  // Field IDs come from each element's own runtime class, so every element is checked for all four
  // int fields.
  for (int i = 0; i < 4; ++i) {
    fields[i] = env->GetFieldID(cls.get(), names[i], "I");
    if (fields[i] == nullptr) {
      // The NoSuchFieldError stays pending until the exception of our own replaces it.
      error("One or more FieldIDs returned 0.  A non-rectangle was passed?");
      return std::nullopt;
    }
  }
  const jint x = env->GetIntField(rectangle, fields[0]);
  const jint y = env->GetIntField(rectangle, fields[1]);
  const jint width = env->GetIntField(rectangle, fields[2]);
  const jint height = env->GetIntField(rectangle, fields[3]);
  return Corners{x, y, EndOf(x, width), EndOf(y, height)};
}

}  // namespace

std::optional<std::vector<Corners>> getRectangles(JNIEnv* env, jobjectArray array) {
  const jsize count = env->GetArrayLength(array);
  // An array of length 0 gives nullopt, the same result as an error, not an empty vector.
  if (count <= 0) return std::nullopt;
  std::vector<Corners> list;
  try {
    // Reserving space up front lets one bad_alloc be caught here, before any element is read.
    list.reserve(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    error("getRectangles() Could not allocate space for rectangle list.");
    return std::nullopt;
  }
  for (jsize i = 0; i < count; ++i) {
    jni::ScopedLocalRef<jobject> element(env, env->GetObjectArrayElement(array, i));
    // An out-of-range index or other JNI failure is left pending for the Java caller.
    if (env->ExceptionCheck()) return std::nullopt;
    std::optional<Corners> corners = CornersOf(env, element.get());
    if (!corners) return std::nullopt;
    list.push_back(*corners);
  }
  return list;
}

}  // namespace tessar::screen
