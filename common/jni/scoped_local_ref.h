// A JNI local reference deleted when the scope ends.
//
//   tessar::jni::ScopedLocalRef<jclass> cls(env, env->FindClass("java/lang/String"));
//   if (cls.get() == nullptr) return;         // exception pending
//   ...use cls.get()...                       // DeleteLocalRef happens on every way out
#pragma once

#include <jni.h>

namespace tessar::jni {

template <typename T>
class ScopedLocalRef {
 public:
  ScopedLocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
  ~ScopedLocalRef() { reset(); }
  ScopedLocalRef(const ScopedLocalRef&) = delete;
  ScopedLocalRef& operator=(const ScopedLocalRef&) = delete;
  ScopedLocalRef(ScopedLocalRef&& other) noexcept : env_(other.env_), ref_(other.release()) {}

  void reset(T ref = nullptr) {
    if (ref_ != nullptr) env_->DeleteLocalRef(ref_);
    ref_ = ref;
  }
  T release() {
    T ref = ref_;
    ref_ = nullptr;
    return ref;
  }
  T get() const { return ref_; }

 private:
  JNIEnv* env_;
  T ref_;
};

}  // namespace tessar::jni
