// The elements of a Java primitive array, released when the scope ends.
//
//   tessar::jni::ScopedByteArrayRO bytes(env, jarray);   // null array: bytes.get() == nullptr
//   if (bytes.get() == nullptr) return 0;
//   Use(bytes.get(), bytes.size());                       // released with JNI_ABORT (read-only)
//
// The read-write form copies changes back when it is released.
#pragma once

#include <jni.h>

namespace tessar::jni {

template <typename JArray, typename JElement,
          JElement* (JNIEnv::*Get)(JArray, jboolean*),
          void (JNIEnv::*Release)(JArray, JElement*, jint), jint kReleaseMode>
class ScopedPrimitiveArray {
 public:
  ScopedPrimitiveArray(JNIEnv* env, JArray array) : env_(env), array_(array) {
    if (array_ == nullptr) return;
    size_ = env_->GetArrayLength(array_);
    elements_ = (env_->*Get)(array_, nullptr);
    if (elements_ == nullptr) size_ = 0;
  }
  ~ScopedPrimitiveArray() {
    if (elements_ != nullptr) (env_->*Release)(array_, elements_, kReleaseMode);
  }
  ScopedPrimitiveArray(const ScopedPrimitiveArray&) = delete;
  ScopedPrimitiveArray& operator=(const ScopedPrimitiveArray&) = delete;

  JElement* get() const { return elements_; }
  jsize size() const { return size_; }

 private:
  JNIEnv* env_;
  JArray array_;
  JElement* elements_ = nullptr;
  jsize size_ = 0;
};

using ScopedByteArrayRO = ScopedPrimitiveArray<jbyteArray, jbyte, &JNIEnv::GetByteArrayElements,
                                               &JNIEnv::ReleaseByteArrayElements, JNI_ABORT>;
using ScopedByteArrayRW = ScopedPrimitiveArray<jbyteArray, jbyte, &JNIEnv::GetByteArrayElements,
                                               &JNIEnv::ReleaseByteArrayElements, 0>;
using ScopedIntArrayRO = ScopedPrimitiveArray<jintArray, jint, &JNIEnv::GetIntArrayElements,
                                              &JNIEnv::ReleaseIntArrayElements, JNI_ABORT>;
using ScopedIntArrayRW = ScopedPrimitiveArray<jintArray, jint, &JNIEnv::GetIntArrayElements,
                                              &JNIEnv::ReleaseIntArrayElements, 0>;

}  // namespace tessar::jni
