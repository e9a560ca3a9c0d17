/*
 * Implements the JNI helpers the browser natives share. Each JNI step that can fail is followed by
 * ClearException, so a failure becomes a null, false or not-ok result rather than a pending Java
 * exception. Kit strings are copied through their stored length and then released.
 */
#include "browser/bridge/jni_support.h"

#include <string_view>

#include "common/jni/java_string.h"
#include "common/jni/scoped_local_ref.h"

namespace nfbridge {

bool ClearException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

Utf8Arg::Utf8Arg(JNIEnv* env, jstring s) {
  if (s == nullptr) return;
  text_ = tessar::jni::Utf8FromJava(env, s);
  // Without a text for a non-null string, ok_ turns false, which tells a failed read apart from a
  // null argument.
  if (!text_) {
    ok_ = false;
    ClearException(env);
  }
}

namespace {

jstring ToJava(JNIEnv* env, std::string_view utf8) {
  jstring result = tessar::jni::NewJavaString(env, utf8);
  // When the VM raised an exception, null is returned.
  if (ClearException(env)) return nullptr;
  return result;
}

}  // namespace

jstring KitStringToJava(JNIEnv* env, TString* text) {
  if (text == nullptr) return nullptr;
  const char* chars = String_Lock(text);
  jstring result = ToJava(env, std::string_view(chars, static_cast<size_t>(String_Length(text))));
  String_Unlock(text);
  // The kit string is freed whether or not the Java string could be made.
  String_Delete(text);
  return result;
}

jstring FixedStringToJava(JNIEnv* env, TFixedString* text) {
  if (text == nullptr) return nullptr;
  jstring result =
      ToJava(env, std::string_view(TFixedString_Chars(text), static_cast<size_t>(text->length)));
  TFixedString_Use(text, -1);
  return result;
}

jstring TextToJava(JNIEnv* env, const char* text) {
  return text != nullptr ? ToJava(env, text) : nullptr;
}

bool SetRectangle(JNIEnv* env, jobject rectangle, const TRect& r) {
  if (rectangle == nullptr) return false;
  tessar::jni::ScopedLocalRef<jclass> cls(env, env->FindClass("java/awt/Rectangle"));
  if (ClearException(env) || cls.get() == nullptr) return false;
  jmethodID set_bounds = env->GetMethodID(cls.get(), "setBounds", "(IIII)V");
  if (ClearException(env) || set_bounds == nullptr) return false;
  env->CallVoidMethod(rectangle, set_bounds, r.x, r.y, r.width, r.height);
  // False when setBounds itself threw.
  return !ClearException(env);
}

}  // namespace nfbridge
