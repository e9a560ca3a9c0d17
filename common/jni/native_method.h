// An entry of a RegisterNatives table. JNINativeMethod takes mutable char pointers for texts that
// the VM only reads, so the cast lives here once:
//
//   static const JNINativeMethod kMethods[] = {
//       tessar::jni::NativeMethod("open", "()V", reinterpret_cast<void*>(&Open)),
//   };
#pragma once

#include <jni.h>

namespace tessar::jni {

inline JNINativeMethod NativeMethod(const char* name, const char* signature, void* function) {
  return {const_cast<char*>(name), const_cast<char*>(signature), function};
}

}  // namespace tessar::jni
