// Throwing the exceptions of our Java classes. Each helper first clears any exception already
// pending (no JNI call may be made with one pending), builds the message as a UTF-16 Java string,
// constructs the object and throws it. When the class or constructor cannot be found, the lookup's
// own error (NoClassDefFoundError, NoSuchMethodError) is left pending instead.
//
//   tessar::jni::ThrowNew(env, "com/tessar/sound/taglib/TaglibException", "Could not open file");
//   return nullptr;
#pragma once

#include <jni.h>

#include <string_view>

namespace tessar::jni {

// new C(message), through C(String).
void ThrowNew(JNIEnv* env, const char* class_name, std::string_view message);

// new C(message, code), through C(String, int).
void ThrowWithCode(JNIEnv* env, const char* class_name, std::string_view message, jint code);

// e = new C(message); e.<field> = code; through C(String) and an int field.
void ThrowWithIntField(JNIEnv* env, const char* class_name, std::string_view message,
                       const char* field, jint code);

// Finds a class. On failure the result is null and NoClassDefFoundError is pending.
inline jclass FindClass(JNIEnv* env, const char* name) {
  jclass cls = env->FindClass(name);
  if (cls == nullptr || env->ExceptionCheck()) return nullptr;
  return cls;
}

}  // namespace tessar::jni
