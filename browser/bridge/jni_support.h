// What the browser's natives share on the Java side. The browser natives never throw: every
// failed lookup, allocation or call clears its exception before the next JNI call and the native
// gives its "nothing could be done" result.
//
//   nfbridge::Utf8Arg address(env, jaddress);          // null string: get() is null
//   if (!address.ok()) return JNI_FALSE;                // the VM could not give its characters
//   NF_SetLocation(address.get());
//   jstring title = nfbridge::KitStringToJava(env, NF_GetCurrentTitle());  // frees the string
#pragma once

#include <jni.h>

#include <optional>
#include <string>

#include "common/jni/java_string.h"
#include "platform/netfront/include/app/nf_base.h"

namespace nfbridge {

// Clears a pending exception; true when there was one.
bool ClearException(JNIEnv* env);

// A Java string argument as standard UTF-8 for the duration of a native call.
class Utf8Arg {
 public:
  Utf8Arg(JNIEnv* env, jstring s);
  // False when a non-null string could not be read (its exception is cleared).
  bool ok() const { return ok_; }
  // The text, or null for a null string.
  const char* get() const { return text_ ? text_->c_str() : nullptr; }
  // The text, or "" for a null string.
  const char* or_empty() const { return text_ ? text_->c_str() : ""; }
  // Bytes of the text (it may hold U+0000); 0 for a null string.
  int32_t length() const { return text_ ? static_cast<int32_t>(text_->size()) : 0; }
  // False when the text holds U+0000, where get() would end it early: as a path it would name
  // another file.
  bool usable_as_path() const { return !text_ || tessar::jni::IsUsablePath(*text_); }

 private:
  std::optional<std::string> text_;
  bool ok_ = true;
};

// New Java strings from the kit's texts, through UTF-16 so that every character arrives whole.
// Null for a null text, or when the VM cannot make the string (its exception cleared). The kit
// string is deleted, and the fixed string's use dropped, in every case.
jstring KitStringToJava(JNIEnv* env, TString* text);
jstring FixedStringToJava(JNIEnv* env, TFixedString* text);
jstring TextToJava(JNIEnv* env, const char* text);

// rectangle.setBounds(r.x, r.y, r.width, r.height); false when Java refused.
bool SetRectangle(JNIEnv* env, jobject rectangle, const TRect& r);

}  // namespace nfbridge
