// Tests that run our natives inside a real JVM (Debian's OpenJDK 17).
//
// The first test that needs it starts one JVM for the whole binary, with -Xcheck:jni, the class
// path and java.library.path that tessar_add_jvm_gtest() generated, and a vfprintf hook that
// keeps everything the JVM prints. Each test fixed on JvmTest fails when, during that test, the JVM
// printed a JNI warning or an exception was left pending.
//
//   class StorageTest : public tessar::testing::JvmTest {};
//   TEST_F(StorageTest, Capacity) {
//     jclass util = FindClassOrFail("com/tessar/util/fs/Util");
//     jmethodID m = env_->GetStaticMethodID(util, "getCapacity", "(Ljava/lang/String;)I");
//     EXPECT_EQ(env_->CallStaticIntMethod(util, m, JavaString("/")), ...);
//   }
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <string_view>

namespace tessar::testing {

JavaVM* Jvm();
JNIEnv* JvmEnv();  // the env of the calling thread, which must be attached

// Everything the JVM printed through its vfprintf hook so far; a mark is a length of that text.
std::string JvmOutput();

class JvmTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A class the test needs; fails the test (and returns null) when it is missing.
  jclass FindClassOrFail(const char* name);
  // A local Java string made from UTF-8 through UTF-16.
  jstring JavaString(std::string_view utf8);
  // When an exception is pending: its class name and message ("class: message"), cleared.
  // Empty when none is pending.
  std::string TakeException();
  // After a call into Java that must not throw: fails the test when it did. -Xcheck:jni also
  // insists that the exception state is checked before the next JNI call.
  void ExpectNoException();
  // The call's result, checked with ExpectNoException().
  template <typename T>
  T Checked(T result) {
    ExpectNoException();
    return result;
  }

  JNIEnv* env_ = nullptr;

 private:
  size_t output_mark_ = 0;
  jint frame_result_ = JNI_ERR;
};

}  // namespace tessar::testing
