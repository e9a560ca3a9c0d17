// A JVM for a benchmark that goes through Java natives: our classes on its class path and our
// libraries on its library path. Header only: each benchmark generates its own two paths.
#pragma once

#include <jni.h>

#include <string>

namespace tessar::bench {

// Starts the process's JVM; its environment goes to `env` when given. Null when it cannot start.
inline JavaVM* StartJvm(const char* class_path, const char* library_path, JNIEnv** env = nullptr) {
  std::string class_option = std::string("-Djava.class.path=") + class_path;
  std::string library_option = std::string("-Djava.library.path=") + library_path;
  JavaVMOption options[] = {{class_option.data(), nullptr}, {library_option.data(), nullptr}};
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = 2;
  args.options = options;
  JavaVM* vm = nullptr;
  JNIEnv* started = nullptr;
  if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&started), &args) != JNI_OK) return nullptr;
  if (env != nullptr) *env = started;
  return vm;
}

}  // namespace tessar::bench
