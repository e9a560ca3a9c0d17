/*
 * Throws the tag reader's Java exception. A pending exception is cleared first, because JNI calls
 * such as FindClass must not run with one pending. FindClassOrThrow builds on this to turn a
 * missing class into that exception.
 */
#include "audio/tags/taglib_exception.h"

#include <string>

#include "common/jni/exceptions.h"
#include "common/jni/scoped_local_ref.h"

void throw_TaglibException(JNIEnv* env, const char* message) {
  if (env->ExceptionCheck()) env->ExceptionClear();
  // The class is looked up only to check that it exists. When it is missing, the lookup's own
  // exception is cleared and the caller returns with nothing pending.
  tessar::jni::ScopedLocalRef<jclass> cls(env, tessar::jni::FindClass(env, kTaglibExceptionClass));
  if (cls.get() == nullptr) {
    env->ExceptionClear();
    return;
  }
  tessar::jni::ThrowNew(env, kTaglibExceptionClass, message);
}

jclass FindClassOrThrow(JNIEnv* env, const char* name) {
  jclass cls = tessar::jni::FindClass(env, name);
  if (cls == nullptr) throw_TaglibException(env, ("Cannot find class " + std::string(name)).c_str());
  return cls;
}
