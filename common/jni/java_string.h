// Java strings both ways, through UTF-16 (see utf.h for why not the JVM's "UTF" calls).
//
//   std::optional<std::string> path = tessar::jni::Utf8FromJava(env, jpath);
//   if (!path) return -1;                       // null string, or the VM could not give its chars
//   jstring title = tessar::jni::NewJavaString(env, utf8_title);   // null with an exception pending
#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

namespace tessar::jni {

// The string as standard UTF-8. nullopt when `s` is null or its characters cannot be had (then an
// OutOfMemoryError is pending). The VM's characters are released before this returns.
std::optional<std::string> Utf8FromJava(JNIEnv* env, jstring s);

// Whether a path from Java can go to the C library. A path holding U+0000 cannot: the C library
// would end it there and act on another file, so it names no file (Java's own file classes refuse
// such paths too).
inline bool IsUsablePath(std::string_view path) { return path.find('\0') == std::string_view::npos; }

// A new local reference to a Java string holding `utf8`; invalid bytes become U+FFFD.
// Null (with an exception pending) when the VM cannot allocate it.
jstring NewJavaString(JNIEnv* env, std::string_view utf8);
jstring NewJavaString(JNIEnv* env, std::u16string_view utf16);

}  // namespace tessar::jni
