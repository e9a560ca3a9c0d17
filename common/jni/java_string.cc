/*
 * Converts between Java strings and UTF-8 through the strings' UTF-16 units, using the utf.h
 * converters for the encoding.
 */
#include "common/jni/java_string.h"

#include <limits>

#include "common/jni/utf.h"

namespace tessar::jni {

std::optional<std::string> Utf8FromJava(JNIEnv* env, jstring s) {
  if (s == nullptr) return std::nullopt;
  const jsize length = env->GetStringLength(s);
  const jchar* chars = env->GetStringChars(s, nullptr);
  if (chars == nullptr) return std::nullopt;
  std::string utf8 =
      Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(chars), length));
  // Released only after conversion, because the u16string_view points into the VM's characters.
  env->ReleaseStringChars(s, chars);
  return utf8;
}

jstring NewJavaString(JNIEnv* env, std::u16string_view utf16) {
  // jsize is a signed 32-bit count, so longer text cannot become a Java string, and an
  // OutOfMemoryError is raised instead.
  if (utf16.size() > static_cast<size_t>(std::numeric_limits<jsize>::max())) {
    jclass oom = env->FindClass("java/lang/OutOfMemoryError");
    if (oom != nullptr) env->ThrowNew(oom, "string too long for Java");
    return nullptr;
  }
  return env->NewString(reinterpret_cast<const jchar*>(utf16.data()),
                        static_cast<jsize>(utf16.size()));
}

jstring NewJavaString(JNIEnv* env, std::string_view utf8) {
  // The temporary UTF-16 string lives to the end of the full expression, which covers the call.
  return NewJavaString(env, std::u16string_view(Utf8ToUtf16(utf8)));
}

}  // namespace tessar::jni
