// The JNI helpers, exercised through a real JVM under -Xcheck:jni.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "common/jni/exceptions.h"
#include "common/jni/java_string.h"
#include "common/jni/native_method.h"
#include "common/jni/scoped_local_ref.h"
#include "common/jni/scoped_primitive_array.h"
#include "common/testing/jvm_test.h"
#include "common/testing/temp_dir.h"

namespace tessar::jni {
namespace {

// The test exception class has constructors taking a message and optionally an int, and int fields
// named code and errorCode.
constexpr char kCoded[] = "com/tessar/testing/JniProbe$CodedException";
const std::string kGrin = "\xF0\x9F\x98\x80";  // U+1F600

// Converts to UTF-8 and back, so characters outside the BMP must survive both directions.
jstring JNICALL RoundTrip(JNIEnv* env, jclass, jstring s) {
  std::optional<std::string> utf8 = Utf8FromJava(env, s);
  if (!utf8) return nullptr;
  return NewJavaString(env, *utf8);
}

// Returns the UTF-8 bytes to Java so the test can compare them with the standard four-byte
// encoding.
jbyteArray JNICALL ToUtf8(JNIEnv* env, jclass, jstring s) {
  std::optional<std::string> utf8 = Utf8FromJava(env, s);
  if (!utf8) return nullptr;
  jbyteArray out = env->NewByteArray(static_cast<jsize>(utf8->size()));
  if (out == nullptr) return nullptr;
  env->SetByteArrayRegion(out, 0, static_cast<jsize>(utf8->size()),
                          reinterpret_cast<const jbyte*>(utf8->data()));
  return out;
}

jstring JNICALL FromUtf8(JNIEnv* env, jclass, jbyteArray bytes) {
  // A null array gives a null pointer with size 0, so the view is empty.
  ScopedByteArrayRO data(env, bytes);
  return NewJavaString(
      env, std::string_view(reinterpret_cast<const char*>(data.get()), data.size()));
}

// Opens the path as the C library sees it, showing whether the converted UTF-8 names the file on
// disk.
jboolean JNICALL CanOpen(JNIEnv* env, jclass, jstring path) {
  std::optional<std::string> utf8 = Utf8FromJava(env, path);
  if (!utf8) return JNI_FALSE;
  const int fd = open(utf8->c_str(), O_RDONLY);
  if (fd < 0) return JNI_FALSE;
  close(fd);
  return JNI_TRUE;
}

void JNICALL ThrowKind(JNIEnv* env, jclass, jint kind, jstring message, jint code) {
  // Read before the stray exception below, because JNI calls must not run with one pending.
  const std::string text = Utf8FromJava(env, message).value_or("");
  // A pending exception must not stop our own from being thrown.
  env->ThrowNew(env->FindClass("java/lang/IllegalStateException"), "earlier");
  switch (kind) {
    case 0: ThrowNew(env, kCoded, text); break;
    case 1: ThrowWithCode(env, kCoded, text, code); break;
    case 2: ThrowWithIntField(env, kCoded, text, "errorCode", code); break;
    // Kind 3 names a class that does not exist, to exercise the lookup-error path.
    default: ThrowNew(env, "com/tessar/testing/NoSuchException", text); break;
  }
}

jint JNICALL ByteCount(JNIEnv* env, jclass, jbyteArray bytes) {
  ScopedByteArrayRO data(env, bytes);
  // -1 marks a null array, which sets it apart from an empty one.
  return data.get() == nullptr ? -1 : data.size();
}

class JniHelpersTest : public testing::JvmTest {
 protected:
  // Registers the natives on the probe class so its static Java methods reach the functions above.
  void SetUp() override {
    JvmTest::SetUp();
    probe_ = FindClassOrFail("com/tessar/testing/JniProbe");
    ASSERT_NE(probe_, nullptr);
    const JNINativeMethod methods[] = {
        NativeMethod("roundTrip", "(Ljava/lang/String;)Ljava/lang/String;", reinterpret_cast<void*>(&RoundTrip)),
        NativeMethod("toUtf8", "(Ljava/lang/String;)[B", reinterpret_cast<void*>(&ToUtf8)),
        NativeMethod("fromUtf8", "([B)Ljava/lang/String;", reinterpret_cast<void*>(&FromUtf8)),
        NativeMethod("canOpen", "(Ljava/lang/String;)Z", reinterpret_cast<void*>(&CanOpen)),
        NativeMethod("throwKind", "(ILjava/lang/String;I)V", reinterpret_cast<void*>(&ThrowKind)),
        NativeMethod("byteCount", "([B)I", reinterpret_cast<void*>(&ByteCount)),
    };
    ASSERT_EQ(env_->RegisterNatives(probe_, methods, std::size(methods)), JNI_OK);
  }

  jmethodID Static(const char* name, const char* signature) {
    return env_->GetStaticMethodID(probe_, name, signature);
  }

  // A Java string from UTF-16 units, made by the VM itself.
  jstring FromUnits(std::u16string units) {
    return env_->NewString(reinterpret_cast<const jchar*>(units.data()),
                           static_cast<jsize>(units.size()));
  }

  std::u16string Units(jstring s) {
    // Copies the string's UTF-16 units directly, bypassing the helpers under test.
    std::u16string out(env_->GetStringLength(s), u'\0');
    env_->GetStringRegion(s, 0, static_cast<jsize>(out.size()), reinterpret_cast<jchar*>(out.data()));
    return out;
  }

  jclass probe_ = nullptr;
};

TEST_F(JniHelpersTest, NonBmpCharacterSurvivesBothWays) {
  // In Java, U+1F600 is a surrogate pair, which toUtf8 must turn into a single four-byte sequence.
  jstring grin = FromUnits(u"a\U0001F600b");
  auto to_utf8 = Static("toUtf8", "(Ljava/lang/String;)[B");
  auto bytes = Checked(static_cast<jbyteArray>(env_->CallStaticObjectMethod(probe_, to_utf8, grin)));
  ASSERT_NE(bytes, nullptr);
  std::string utf8(env_->GetArrayLength(bytes), '\0');
  env_->GetByteArrayRegion(bytes, 0, static_cast<jsize>(utf8.size()),
                           reinterpret_cast<jbyte*>(utf8.data()));
  EXPECT_EQ(utf8, "a" + kGrin + "b");  // standard UTF-8, not two 3-byte surrogates

  auto round = Static("roundTrip", "(Ljava/lang/String;)Ljava/lang/String;");
  auto back = Checked(static_cast<jstring>(env_->CallStaticObjectMethod(probe_, round, grin)));
  EXPECT_EQ(Units(back), u"a\U0001F600b");
}

TEST_F(JniHelpersTest, InvalidUtf8BecomesReplacementCharacter) {
  const std::string bad = "x\xFFy\xE2\x82";  // a stray byte and a truncated euro sign
  jbyteArray array = env_->NewByteArray(static_cast<jsize>(bad.size()));
  env_->SetByteArrayRegion(array, 0, static_cast<jsize>(bad.size()),
                           reinterpret_cast<const jbyte*>(bad.data()));
  auto from = Static("fromUtf8", "([B)Ljava/lang/String;");
  auto s = Checked(static_cast<jstring>(env_->CallStaticObjectMethod(probe_, from, array)));
  EXPECT_EQ(Units(s), u"x\uFFFDy\uFFFD");
}

TEST_F(JniHelpersTest, NullStringIsRefusedWithoutTouchingTheVm) {
  auto to_utf8 = Static("toUtf8", "(Ljava/lang/String;)[B");
  EXPECT_EQ(Checked(env_->CallStaticObjectMethod(probe_, to_utf8, nullptr)), nullptr);
  auto count = Static("byteCount", "([B)I");
  EXPECT_EQ(Checked(env_->CallStaticIntMethod(probe_, count, nullptr)), -1);
  // A real three-element array, to contrast with the null case.
  jbyteArray three = env_->NewByteArray(3);
  EXPECT_EQ(Checked(env_->CallStaticIntMethod(probe_, count, three)), 3);
}

TEST_F(JniHelpersTest, NonBmpFileNameFromJavaOpens) {
  testing::TempDir dir;
  const std::string path = dir.Write("book-" + kGrin + ".txt", "x");
  auto can_open = Static("canOpen", "(Ljava/lang/String;)Z");
  // Drops the emoji's four UTF-8 bytes and ".txt" from the path, widens the remaining bytes one to
  // one into units, then appends U+1F600 as a surrogate pair and ".txt".
  std::u16string units(path.begin(), path.end() - static_cast<long>(kGrin.size() + 4));
  units += u"\U0001F600.txt";
  jstring name = FromUnits(units);
  EXPECT_TRUE(Checked(env_->CallStaticBooleanMethod(probe_, can_open, name)));
  // A name that does not exist must fail to open.
  jstring missing = JavaString(path + ".missing");
  EXPECT_FALSE(Checked(env_->CallStaticBooleanMethod(probe_, can_open, missing)));
}

TEST_F(JniHelpersTest, ThrowsOurExceptionsWithMessageAndCode) {
  auto throw_kind = Static("throwKind", "(ILjava/lang/String;I)V");
  jclass coded = FindClassOrFail(kCoded);
  jfieldID code = env_->GetFieldID(coded, "code", "I");
  jfieldID error_code = env_->GetFieldID(coded, "errorCode", "I");
  struct Case {
    int kind;
    int expected_code;
    int expected_error_code;
  } cases[] = {{0, -1, 0}, {1, 7, 0}, {2, -1, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Code 7 is passed every time; only the kind decides where it should show up.
    env_->CallStaticVoidMethod(probe_, throw_kind, c.kind, JavaString("bad " + kGrin), 7);
    jthrowable thrown = env_->ExceptionOccurred();
    ASSERT_NE(thrown, nullptr);
    env_->ExceptionClear();
    EXPECT_TRUE(env_->IsInstanceOf(thrown, coded));
    EXPECT_EQ(env_->GetIntField(thrown, code), c.expected_code);
    EXPECT_EQ(env_->GetIntField(thrown, error_code), c.expected_error_code);
    // Rethrown so TakeException can report the class and message.
    env_->Throw(thrown);
    // The message must keep the emoji, which shows it passed through UTF-16 intact.
    EXPECT_EQ(TakeException(), "com.tessar.testing.JniProbe$CodedException: bad " + kGrin);
  }
}

TEST_F(JniHelpersTest, MissingExceptionClassLeavesTheLookupError) {
  auto throw_kind = Static("throwKind", "(ILjava/lang/String;I)V");
  // The stray IllegalStateException is cleared first, so the only exception left is the class
  // lookup's NoClassDefFoundError.
  env_->CallStaticVoidMethod(probe_, throw_kind, 3, JavaString("x"), 0);
  // rfind with position 0 returns 0 only when the text starts with the class name.
  EXPECT_EQ(TakeException().rfind("java.lang.NoClassDefFoundError", 0), 0u);
}

}  // namespace
}  // namespace tessar::jni
