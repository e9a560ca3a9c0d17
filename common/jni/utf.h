// Standard UTF-8 <-> UTF-16, as Java strings cross the JNI boundary.
//
// The JVM's own "UTF" calls speak modified UTF-8, which writes characters outside the Basic
// Multilingual Plane as two 3-byte surrogates and cannot take them back from standard UTF-8. Text
// from files, pages and users therefore crosses as UTF-16 through these two functions.
#pragma once

#include <string>
#include <string_view>

namespace tessar::jni {

// Invalid or truncated sequences, overlong forms, surrogates and values past U+10FFFF each become
// one U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);

// An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace tessar::jni
