/*
 * Builds and throws Java exceptions for three public helpers, which all go through Throw with a
 * constructor kind and an optional int field name. Throw clears any pending exception and looks up
 * the class. Construct then picks the (String) or (String, int) constructor and creates the
 * object. Throw may then set the named int field before throwing. A failing step returns with the
 * VM's own error pending, and the helper throws nothing itself.
 */
#include "common/jni/exceptions.h"

#include "common/jni/java_string.h"
#include "common/jni/scoped_local_ref.h"

namespace tessar::jni {
namespace {

enum class Constructor { kMessage, kMessageAndCode };

// new C(message) or new C(message, code). Null with an exception pending on failure.
jthrowable Construct(JNIEnv* env, jclass cls, Constructor kind, std::string_view message,
                     jint code) {
  const bool with_code = kind == Constructor::kMessageAndCode;
  jmethodID constructor = env->GetMethodID(
      cls, "<init>", with_code ? "(Ljava/lang/String;I)V" : "(Ljava/lang/String;)V");
  // GetMethodID leaves NoSuchMethodError pending when the constructor is missing.
  if (constructor == nullptr) return nullptr;
  // NewJavaString turns the UTF-8 message into UTF-16; the local reference is freed when Construct
  // returns.
  ScopedLocalRef<jstring> text(env, NewJavaString(env, message));
  if (text.get() == nullptr) return nullptr;
  jobject object = with_code ? env->NewObject(cls, constructor, text.get(), code)
                             : env->NewObject(cls, constructor, text.get());
  // The constructor itself may throw; its exception then stays pending.
  if (env->ExceptionCheck()) return nullptr;
  return static_cast<jthrowable>(object);
}

void Throw(JNIEnv* env, const char* class_name, Constructor kind, std::string_view message,
           jint code, const char* field) {
  // No JNI call may be made with an exception pending, so an earlier one is discarded.
  if (env->ExceptionCheck()) env->ExceptionClear();
  ScopedLocalRef<jclass> cls(env, FindClass(env, class_name));
  if (cls.get() == nullptr) return;
  ScopedLocalRef<jthrowable> exception(env, Construct(env, cls.get(), kind, message, code));
  if (exception.get() == nullptr) return;
  // ThrowWithIntField delivers its code here rather than through a constructor.
  if (field != nullptr) {
    jfieldID id = env->GetFieldID(cls.get(), field, "I");
    // A missing field leaves NoSuchFieldError pending, and the built exception is not thrown.
    if (id == nullptr) return;
    env->SetIntField(exception.get(), id, code);
  }
  env->Throw(exception.get());
}

}  // namespace

void ThrowNew(JNIEnv* env, const char* class_name, std::string_view message) {
  Throw(env, class_name, Constructor::kMessage, message, 0, nullptr);
}

void ThrowWithCode(JNIEnv* env, const char* class_name, std::string_view message, jint code) {
  Throw(env, class_name, Constructor::kMessageAndCode, message, code, nullptr);
}

void ThrowWithIntField(JNIEnv* env, const char* class_name, std::string_view message,
                       const char* field, jint code) {
  Throw(env, class_name, Constructor::kMessage, message, code, field);
}

}  // namespace tessar::jni
