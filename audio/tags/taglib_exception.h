// The one exception the tag reader throws, and the messages it carries.
//
//   throw_TaglibException(env, kCouldNotOpenFile);
//   return nullptr;
#pragma once

#include <jni.h>

inline constexpr char kTaglibExceptionClass[] = "com/tessar/sound/taglib/TaglibException";

inline constexpr char kFilenameIsNull[] = "Filename is null";
inline constexpr char kKeyIsNull[] = "key is null";
inline constexpr char kCouldNotOpenFile[] = "Could not open file";
inline constexpr char kNoId3v2TagFound[] = "No ID3v2 tag found.";

// Throws TaglibException(message), replacing any exception already pending. When the exception
// class itself cannot be found nothing is thrown, and nothing is left pending either.
void throw_TaglibException(JNIEnv* env, const char* message);

// FindClass for a class the reader creates. When it is missing the result is null and
// TaglibException("Cannot find class <name>") is pending.
jclass FindClassOrThrow(JNIEnv* env, const char* name);
