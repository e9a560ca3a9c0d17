/*
 * Starts one JVM per process on first use and keeps everything it prints, then checks each JvmTest
 * against that record. StartJvm passes -Xcheck:jni, the generated class and library paths, and a
 * vfprintf hook that appends the JVM's text to a mutex-guarded string while still printing it.
 * SetUp takes the calling thread's env, notes how long the record is, and pushes a local frame.
 * TearDown takes any pending exception, pops the frame only if the push worked, and fails on
 * WARNING or FATAL printed since the mark.
 */
#include "common/testing/jvm_test.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "common/jni/java_string.h"
#include "common/jni/scoped_local_ref.h"

namespace tessar::testing {

// Generated for each test binary by tessar_add_jvm_gtest().
extern const char kJvmClassPath[];
extern const char kJvmLibraryPath[];

namespace {

std::mutex g_output_mutex;
std::string g_output;

// The va_list can be walked only once, so a copy formats into the local buffer for the record and
// the original goes to the stream. Text longer than 8191 characters is recorded cut short, while
// the returned count is the full formatted length.
jint JNICALL RecordOutput(FILE* stream, const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  char buffer[8192];
  const int n = vsnprintf(buffer, sizeof buffer, format, copy);
  va_end(copy);
  {
    std::lock_guard<std::mutex> guard(g_output_mutex);
    g_output.append(buffer);
  }
  vfprintf(stream, format, args);
  return n;
}

JavaVM* StartJvm() {
  // These are static so the option strings still exist after this call returns, whatever the JVM
  // keeps pointing at.
  static std::string classpath = std::string("-Djava.class.path=") + kJvmClassPath;
  static std::string library_path =
      std::string("-Djava.library.path=") + kJvmLibraryPath;
  JavaVMOption options[] = {
      {const_cast<char*>("-Xcheck:jni"), nullptr},
      {classpath.data(), nullptr},
      {library_path.data(), nullptr},
      {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&RecordOutput)},
  };
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = sizeof options / sizeof options[0];
  args.options = options;
  // With JNI_FALSE, an option the JVM does not know makes creation fail, and the binary aborts
  // instead of running without that option.
  args.ignoreUnrecognized = JNI_FALSE;
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
    fprintf(stderr, "cannot start the JVM\n");
    abort();
  }
  return vm;
}

}  // namespace

JavaVM* Jvm() {
  // A function-local static, so the JVM is started once, even if threads race here, and every
  // later call returns the same pointer.
  static JavaVM* vm = StartJvm();
  return vm;
}

JNIEnv* JvmEnv() {
  JNIEnv* env = nullptr;
  // Gives null instead of attaching the thread when GetEnv does not return JNI_OK.
  if (Jvm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) != JNI_OK) return nullptr;
  return env;
}

std::string JvmOutput() {
  std::lock_guard<std::mutex> guard(g_output_mutex);
  return g_output;
}

void JvmTest::SetUp() {
  env_ = JvmEnv();
  ASSERT_NE(env_, nullptr) << "the test thread is not attached to the JVM";
  // Only output after this mark counts for this test: with 300 characters already recorded,
  // TearDown checks JvmOutput().substr(300).
  output_mark_ = JvmOutput().size();
  // Local references made by the test are freed with the frame.
  frame_result_ = env_->PushLocalFrame(256);
}

void JvmTest::TearDown() {
  if (env_ == nullptr) return;
  const std::string pending = TakeException();
  EXPECT_EQ(pending, "") << "an exception was left pending";
  // Popping a frame that was never pushed would unbalance the JVM's frames, so this depends on the
  // result SetUp stored.
  if (frame_result_ == JNI_OK) env_->PopLocalFrame(nullptr);
  const std::string printed = JvmOutput().substr(output_mark_);
  EXPECT_EQ(printed.find("WARNING"), std::string::npos) << "the JVM warned:\n" << printed;
  EXPECT_EQ(printed.find("FATAL"), std::string::npos) << "the JVM printed:\n" << printed;
}

void JvmTest::ExpectNoException() {
  const std::string thrown = TakeException();
  EXPECT_EQ(thrown, "") << "unexpected exception";
}

jclass JvmTest::FindClassOrFail(const char* name) {
  jclass cls = env_->FindClass(name);
  if (cls == nullptr) {
    ADD_FAILURE() << "class " << name << " not found: " << TakeException();
  }
  return cls;
}

jstring JvmTest::JavaString(std::string_view utf8) { return jni::NewJavaString(env_, utf8); }

std::string JvmTest::TakeException() {
  // The exception is fetched and cleared before any other JNI call, because calling methods while
  // it is pending is not allowed.
  if (!env_->ExceptionCheck()) return "";
  jni::ScopedLocalRef<jthrowable> thrown(env_, env_->ExceptionOccurred());
  env_->ExceptionClear();
  // Describing the exception must not throw in turn; if it does, the description is cut short.
  auto call_string = [this](jobject target, const char* cls, const char* method) -> std::string {
    jni::ScopedLocalRef<jclass> type(env_, env_->FindClass(cls));
    jmethodID id = type.get() ? env_->GetMethodID(type.get(), method, "()Ljava/lang/String;")
                              : nullptr;
    if (id == nullptr) {
      env_->ExceptionClear();
      return "?";
    }
    jni::ScopedLocalRef<jstring> text(env_,
                                      static_cast<jstring>(env_->CallObjectMethod(target, id)));
    if (env_->ExceptionCheck()) {
      env_->ExceptionClear();
      return "?";
    }
    // A null string, such as getMessage() on an exception without a message, gives
    // "java.lang.NullPointerException: (null)".
    return jni::Utf8FromJava(env_, text.get()).value_or("(null)");
  };
  jni::ScopedLocalRef<jclass> cls(env_, env_->GetObjectClass(thrown.get()));
  return call_string(cls.get(), "java/lang/Class", "getName") + ": " +
         call_string(thrown.get(), "java/lang/Throwable", "getMessage");
}

}  // namespace tessar::testing
