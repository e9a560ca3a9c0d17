/*
 * Turns TagLib texts and bytes into Java strings and byte arrays, and a Java key back into
 * identifier bytes. Texts are copied unit by unit into a std::u16string before NewJavaString is
 * called. FitsJavaArray throws OutOfMemoryError itself, so NewByteArray and the natives just
 * return null after it fails.
 */
#include "audio/tags/java_values.h"

#include <limits>
#include <string>

#include "common/jni/exceptions.h"
#include "common/jni/java_string.h"
#include "common/jni/scoped_local_ref.h"
#include "common/jni/utf.h"

namespace tessar::tags {

jstring NewStringFromTaglib(JNIEnv* env, const TagLib::String& text) {
  std::u16string units;
  units.reserve(text.size());
  for (wchar_t unit : text) units.push_back(static_cast<char16_t>(unit));
  return jni::NewJavaString(env, std::u16string_view(units));
}

jstring NewStringFromLatin1(JNIEnv* env, const TagLib::ByteVector& bytes) {
  std::u16string chars;
  chars.reserve(bytes.size());
  // The cast through unsigned char matters: with a signed char, byte 0xE9 would become U+FFE9
  // instead of U+00E9.
  for (char byte : bytes) chars.push_back(static_cast<unsigned char>(byte));
  return jni::NewJavaString(env, std::u16string_view(chars));
}

std::optional<TagLib::ByteVector> Latin1FromUtf8(std::string_view utf8) {
  TagLib::ByteVector bytes;
  for (char16_t c : jni::Utf8ToUtf16(utf8)) {
    // Each surrogate half is above 0xFF, so any character outside the Basic Multilingual Plane
    // also gives nullopt. For example, "TIT2" gives four bytes and "é" gives the single byte 0xE9.
    if (c > 0xFF) return std::nullopt;
    bytes.append(static_cast<char>(c));
  }
  return bytes;
}

bool FitsJavaArray(JNIEnv* env, uint64_t count) {
  // jsize is a 32-bit signed jint, so counts up to 2,147,483,647 pass.
  if (count <= static_cast<uint64_t>(std::numeric_limits<jsize>::max())) return true;
  jni::ScopedLocalRef<jclass> oom(env, jni::FindClass(env, "java/lang/OutOfMemoryError"));
  if (oom.get() != nullptr) env->ThrowNew(oom.get(), "too many elements for a Java array");
  return false;
}

jbyteArray NewByteArray(JNIEnv* env, const TagLib::ByteVector& bytes) {
  // A ByteVector's size is an unsigned int and may exceed what a Java array can hold.
  if (!FitsJavaArray(env, bytes.size())) return nullptr;
  const jsize size = static_cast<jsize>(bytes.size());
  jbyteArray array = env->NewByteArray(size);
  if (array == nullptr) return nullptr;
  // A zero-length array needs no copy.
  if (size > 0) {
    env->SetByteArrayRegion(array, 0, size, reinterpret_cast<const jbyte*>(bytes.data()));
  }
  return array;
}

}  // namespace tessar::tags
