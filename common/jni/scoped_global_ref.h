// A JNI global reference, deleted when the object goes. Unlike a local reference it may outlive the
// native call and be used from any thread, so it holds the VM rather than an env.
//
//   tessar::jni::ScopedGlobalRef<jclass> cls(env, local_class);   // NewGlobalRef
//   if (!cls) ...                                                  // null in, or the VM refused
//   ...later, on any thread: cls.get()...                          // DeleteGlobalRef when destroyed
#pragma once

#include <jni.h>

namespace tessar::jni {

template <typename T>
class ScopedGlobalRef {
 public:
  ScopedGlobalRef() = default;
  ScopedGlobalRef(JNIEnv* env, T local) { reset(env, local); }
  ~ScopedGlobalRef() { reset(); }
  ScopedGlobalRef(const ScopedGlobalRef&) = delete;
  ScopedGlobalRef& operator=(const ScopedGlobalRef&) = delete;

  // Replaces the held reference with a new global reference to `local` (which may be null).
  void reset(JNIEnv* env, T local) {
    reset();
    if (local == nullptr) return;
    if (env->GetJavaVM(&vm_) != JNI_OK) return;
    ref_ = static_cast<T>(env->NewGlobalRef(local));
  }
  // Deletes the held reference. Needs a thread attached to the VM, as any JNI call does.
  void reset() {
    if (ref_ != nullptr && vm_ != nullptr) {
      JNIEnv* env = nullptr;
      if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK) {
        env->DeleteGlobalRef(ref_);
      }
    }
    ref_ = nullptr;
  }
  T get() const { return ref_; }
  explicit operator bool() const { return ref_ != nullptr; }

 private:
  JavaVM* vm_ = nullptr;
  T ref_ = nullptr;
};

}  // namespace tessar::jni
