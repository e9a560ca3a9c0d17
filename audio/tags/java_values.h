// TagLib's values as Java values, and the Java arguments as TagLib's. Every function that makes a
// Java object returns a new local reference, or null with the VM's exception pending.
#pragma once

#include <jni.h>
#include <taglib/tbytevector.h>
#include <taglib/tstring.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessar::tags {

// TagLib keeps its text as UTF-16 code units, which become the Java string's characters as they
// are, so characters outside the Basic Multilingual Plane survive whole.
jstring NewStringFromTaglib(JNIEnv* env, const TagLib::String& text);

// Frame identifiers are bytes: each byte becomes the character of the same value (Latin-1).
jstring NewStringFromLatin1(JNIEnv* env, const TagLib::ByteVector& bytes);

// The bytes of a frame identifier given as UTF-8, the reverse of NewStringFromLatin1. nullopt
// when a character lies past U+00FF: such a text names no identifier at all.
std::optional<TagLib::ByteVector> Latin1FromUtf8(std::string_view utf8);

// Whether `count` elements fit a Java array; when not, OutOfMemoryError is pending.
bool FitsJavaArray(JNIEnv* env, uint64_t count);

jbyteArray NewByteArray(JNIEnv* env, const TagLib::ByteVector& bytes);

}  // namespace tessar::tags
