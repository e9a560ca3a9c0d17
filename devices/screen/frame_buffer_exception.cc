/*
 * Builds and throws a Java FrameBufferException that carries a text message and an integer error
 * code, and writes failures to stderr through error(). Each JNI step is checked in order: find the
 * class, find its String constructor, create the message string, construct the object, set the
 * errorCode field, then throw. If the class, the constructor, the message string or the object
 * cannot be made, the pending JNI error is cleared and the function returns without throwing. A
 * missing errorCode field does not stop the throw.
 */
#include <cstdio>

#include "common/jni/java_string.h"
#include "common/jni/scoped_local_ref.h"
#include "devices/screen/screen.h"

namespace tessar::screen {

void error(const char* text) { fprintf(stderr, "jniscreen: E %s\n", text); }

void throw_FrameBufferException(JNIEnv* env, const char* message, jint code) {
  // JNI calls such as FindClass must not run while an exception is pending, so any earlier one is
  // printed and then cleared here.
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    env->ExceptionClear();
  }
  jni::ScopedLocalRef<jclass> cls(env,
                                  env->FindClass("com/tessar/util/framebuffer/FrameBufferException"));
  if (cls.get() == nullptr) {
    env->ExceptionClear();
    error("Didn't find FrameBufferException Class!");
    return;
  }
  jmethodID constructor = env->GetMethodID(cls.get(), "<init>", "(Ljava/lang/String;)V");
  if (constructor == nullptr) {
    env->ExceptionClear();
    error("Didn't find FrameBufferException Constructor Method!");
    return;
  }
  jni::ScopedLocalRef<jstring> text(env, jni::NewJavaString(env, message));
  if (text.get() == nullptr) {
    env->ExceptionClear();
    error("FrameBufferException failed to create Message!");
    return;
  }
  jni::ScopedLocalRef<jthrowable> exception(
      env, static_cast<jthrowable>(env->NewObject(cls.get(), constructor, text.get())));
  // NewObject can return an object while the constructor left an exception pending, so both
  // conditions are checked.
  if (exception.get() == nullptr || env->ExceptionCheck()) {
    env->ExceptionClear();
    error("FrameBufferException failed to create throwable!");
    return;
  }
  jfieldID field = env->GetFieldID(cls.get(), "errorCode", "I");
  if (field == nullptr) {
    env->ExceptionClear();
    error("FrameBufferException failed to get errorCode field id!");  // thrown without its code
  } else {
    env->SetIntField(exception.get(), field, code);
  }
  // Throw returns nonzero on failure. On success the exception stays pending and reaches Java when
  // the native method returns.
  if (env->Throw(exception.get()) != 0) error("FrameBufferException failed to throw throwable!");
}

}  // namespace tessar::screen
