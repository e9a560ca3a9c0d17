// libjniscreen through a real JVM: the records and commands the driver receives, and the errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/jni/java_string.h"
#include "common/jni/scoped_local_ref.h"
#include "common/testing/jvm_test.h"
#include "platform/device/display_driver.h"
#include "platform/device/display_driver_testing.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using tessar::device::testing::DriverCommands;

// The little-endian bytes of 32-bit words, as the driver reads its records.
std::vector<uint8_t> Words(std::vector<int32_t> words) {
  std::vector<uint8_t> bytes;
  for (int32_t word : words) {
    // Casting to unsigned first makes the right shifts well defined for negative words.
    const uint32_t u = static_cast<uint32_t>(word);
    // The low byte comes first: 1 becomes 01 00 00 00 and -1 becomes FF FF FF FF.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(u >> shift));
  }
  return bytes;
}

// An FXUpdateRecord: header words, then the given corners, zero up to 8 areas.
std::vector<uint8_t> FxRecord(int32_t arg2, int32_t arg1, std::vector<std::vector<int32_t>> areas) {
  // The first header word is arg2, so FxRecord(7, 5, ...) is what sendFXUpdate(5, 7, ...) must
  // produce.
  std::vector<int32_t> words{arg2, arg1, static_cast<int32_t>(areas.size())};
  for (const auto& area : areas) words.insert(words.end(), area.begin(), area.end());
  // Pads to 3 header words plus 8 areas of 4, that is 35 words or 140 bytes, with zeros, as the
  // memset in sendFXUpdate does. Three areas fill 15 words and leave 20 zero.
  words.resize(3 + 4 * 8, 0);
  return Words(words);
}

// What the process writes to standard error while `action` runs.
std::string StandardErrorOf(const std::function<void()>& action) {
  // Flushing before the swap keeps text buffered earlier out of the capture.
  fflush(stderr);
  FILE* capture = tmpfile();
  // The original descriptor 2 is kept so it can be put back after the action.
  const int saved = dup(2);
  dup2(fileno(capture), 2);
  action();
  // Flushing again before restoring makes text still held by stdio land in the capture rather than
  // on the real stream.
  fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::string text;
  // After writing, the position is at the end; rewinding reads the capture from its start.
  rewind(capture);
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, capture)) > 0) text.append(buffer, n);
  fclose(capture);
  return text;
}

class ScreenTest : public tessar::testing::JvmTest {
 protected:
  void SetUp() override {
    JvmTest::SetUp();
    // Clearing the recorded commands and settings keeps earlier tests from leaking into this one's
    // checks.
    tessar::device::testing::ResetDisplayDriver();
    jni_ = FindClassOrFail("com/tessar/util/framebuffer/FrameBufferJNI");
    rectangle_ = FindClassOrFail("java/awt/Rectangle");
    ASSERT_TRUE(jni_ && rectangle_);
  }
  void TearDown() override {
    tessar::device::testing::ResetDisplayDriver();
    JvmTest::TearDown();
  }

  template <typename... Args>
  jint Call(const char* name, const char* signature, Args... args) {
    // The method ID is looked up by name and signature on each call, which is how the int and
    // boolean overloads are told apart.
    return env_->CallStaticIntMethod(jni_, env_->GetStaticMethodID(jni_, name, signature),
                                     args...);
  }

  // A Rectangle[] of {x, y, width, height} entries; an empty entry stands for null.
  jobjectArray Rectangles(std::vector<std::vector<jint>> entries) {
    // New elements start null, so entries skipped below stay null and exercise the null-element
    // path.
    jobjectArray array =
        env_->NewObjectArray(static_cast<jsize>(entries.size()), rectangle_, nullptr);
    jmethodID init = env_->GetMethodID(rectangle_, "<init>", "(IIII)V");
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].empty()) continue;
      // The local reference is dropped once stored; the array keeps its own reference to the
      // rectangle.
      tessar::jni::ScopedLocalRef<jobject> r(
          env_, env_->NewObject(rectangle_, init, entries[i][0], entries[i][1], entries[i][2],
                                entries[i][3]));
      env_->SetObjectArrayElement(array, static_cast<jsize>(i), r.get());
    }
    return array;
  }

  // The pending FrameBufferException as "message code", cleared; "" when none.
  std::string TakeFrameBufferException() {
    if (!env_->ExceptionCheck()) return "";
    // The throwable is taken before clearing, since calls such as FindClass must not run with an
    // exception pending.
    tessar::jni::ScopedLocalRef<jthrowable> thrown(env_, env_->ExceptionOccurred());
    env_->ExceptionClear();
    jclass cls = FindClassOrFail("com/tessar/util/framebuffer/FrameBufferException");
    if (!env_->IsInstanceOf(thrown.get(), cls)) return "another exception";
    tessar::jni::ScopedLocalRef<jstring> message(
        env_, static_cast<jstring>(env_->CallObjectMethod(
                  thrown.get(), env_->GetMethodID(cls, "getMessage", "()Ljava/lang/String;"))));
    // getMessage must not itself have thrown before the field is read.
    ExpectNoException();
    const jint code = env_->GetIntField(thrown.get(), env_->GetFieldID(cls, "errorCode", "I"));
    // For example, a null array yields "You can not pass a null array. -2".
    return tessar::jni::Utf8FromJava(env_, message.get()).value_or("(null)") + " " +
           std::to_string(code);
  }

  jclass jni_ = nullptr;
  jclass rectangle_ = nullptr;
};

constexpr char kAreaInt[] = "(I[Ljava/awt/Rectangle;)I";
constexpr char kAreaBool[] = "(Z[Ljava/awt/Rectangle;)I";
constexpr char kFx[] = "(II[Ljava/awt/Rectangle;)I";

// Each row runs with the driver reset and its flush result set, then must leave exactly one
// command. Value commands are checked by argument, record commands by their bytes.
TEST_F(ScreenTest, CommandsAndRecords) {
  // Rectangles become exclusive corners x, y, x + width, y + height, so {10, 20, 30, 40} gives 10,
  // 20, 40, 60, then the mode and a 0. A sum past 32 bits stops at INT_MAX or INT_MIN, and a zero
  // size gives equal corners, as {9, 9, 0, 0} gives 9, 9, 9, 9.
  struct Row {
    const char* what;
    std::function<jint()> call;
    int command;
    intptr_t argument;              // for the commands that carry a value
    std::vector<uint8_t> record;    // for the commands that carry a record
  } rows[] = {
      {"full, int", [&] { return Call("sendFullScreenUpdate", "(I)I", 5); },
       MARLO_FULL_SCREEN_UPDATE, 5, {}},
      {"full, true", [&] { return Call("sendFullScreenUpdate", "(Z)I", JNI_TRUE); },
       MARLO_FULL_SCREEN_UPDATE, 1, {}},
      {"full, false", [&] { return Call("sendFullScreenUpdate", "(Z)I", JNI_FALSE); },
       MARLO_FULL_SCREEN_UPDATE, 0, {}},
      {"area, true", [&] { return Call("sendAreaUpdate", kAreaBool, JNI_TRUE, Rectangles({{10, 20, 30, 40}})); },
       MARLO_AREA_UPDATE, 0, Words({10, 20, 40, 60, 1, 0})},
      {"area, int mode", [&] { return Call("sendAreaUpdate", kAreaInt, 7, Rectangles({{-5, 0, 5, 1}})); },
       MARLO_AREA_UPDATE, 0, Words({-5, 0, 0, 1, 7, 0})},
      {"area, corners past the 32-bit range",
       [&] { return Call("sendAreaUpdate", kAreaInt, 2, Rectangles({{INT_MAX - 5, INT_MIN + 1, 10, -10}})); },
       MARLO_AREA_UPDATE, 0, Words({INT_MAX - 5, INT_MIN + 1, INT_MAX, INT_MIN, 2, 0})},
      {"effect, null array", [&] { return Call("sendFXUpdate", kFx, 5, 7, nullptr); },
       MARLO_FX_UPDATE, 0, FxRecord(7, 5, {})},
      {"effect, empty array", [&] { return Call("sendFXUpdate", kFx, 5, 7, Rectangles({})); },
       MARLO_FX_UPDATE, 0, FxRecord(7, 5, {})},
      {"effect, three", [&] { return Call("sendFXUpdate", kFx, 1, 2, Rectangles({{0, 0, 1, 1}, {2, 3, 4, 5}, {9, 9, 0, 0}})); },
       MARLO_FX_UPDATE, 0, FxRecord(2, 1, {{0, 0, 1, 1}, {2, 3, 6, 8}, {9, 9, 9, 9}})},
      {"effect, eight",
       [&] {
         // Eight is the most an effect takes, and each {i, 0, 1, 1} becomes the corners {i, 0, i +
         // 1, 1}.
         return Call("sendFXUpdate", kFx, 0, 0,
                     Rectangles({{0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}, {3, 0, 1, 1},
                                 {4, 0, 1, 1}, {5, 0, 1, 1}, {6, 0, 1, 1}, {7, 0, 1, 1}}));
       },
       MARLO_FX_UPDATE, 0,
       FxRecord(0, 0, {{0, 0, 1, 1}, {1, 0, 2, 1}, {2, 0, 3, 1}, {3, 0, 4, 1}, {4, 0, 5, 1},
                       {5, 0, 6, 1}, {6, 0, 7, 1}, {7, 0, 8, 1}})},
      {"rotate", [&] { return Call("rotateDisplay", "(I)I", 3); }, MARLO_ROTATE, 3, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    tessar::device::testing::ResetDisplayDriver();
    // A distinctive nonzero result makes the pass-through visible; a native returning its own 0
    // would fail here.
    tessar::device::testing::SetFlushResult(-7);
    EXPECT_EQ(row.call(), -7);  // the driver's answer is passed on
    ExpectNoException();
    auto commands = DriverCommands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].command, row.command);
    // For record commands the argument is an address in the native's stack frame, so only the
    // recorded bytes are compared.
    if (row.record.empty()) {
      EXPECT_EQ(commands[0].argument, row.argument);
      EXPECT_THAT(commands[0].record, IsEmpty());
    } else {
      EXPECT_EQ(commands[0].record, row.record);
    }
  }
}

TEST_F(ScreenTest, RotateAndRestoreSetsTheSwitchFirst) {
  // The first call turns restoring on and the second turns it off; both rotations still reach the
  // driver as MARLO_ROTATE.
  EXPECT_EQ(Checked(Call("rotateDisplayAndRestoreDisplayOnFlip", "(IZ)I", 2, JNI_TRUE)), 0);
  EXPECT_EQ(Checked(Call("rotateDisplayAndRestoreDisplayOnFlip", "(IZ)I", 0, JNI_FALSE)), 0);
  EXPECT_THAT(tessar::device::testing::RestoreOnFlipCalls(), ElementsAre(1, 0));
  auto commands = DriverCommands();
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].command, MARLO_ROTATE);
  EXPECT_EQ(commands[0].argument, 2);
  EXPECT_EQ(commands[1].argument, 0);
}

TEST_F(ScreenTest, QueriesAnswerWhatTheDriverSays) {
  tessar::device::testing::SetDisplayDPI(212);
  tessar::device::testing::SetDisplayOrientation(3);
  // The values set on the driver come back unchanged.
  EXPECT_EQ(Checked(Call("getDisplayDPI", "()I")), 212);
  EXPECT_EQ(Checked(Call("getDisplayOrientation", "()I")), 3);
}

TEST_F(ScreenTest, BadRectanglesThrowAndFlushNothing) {
  // Nine rectangles are one past the effect limit.
  const std::vector<std::vector<jint>> nine(9, {0, 0, 1, 1});
  struct Row {
    const char* what;
    std::function<jint()> call;
    std::string exception;
    std::string error_line;
  } rows[] = {
      {"area, null", [&] { return Call("sendAreaUpdate", kAreaInt, 1, nullptr); },
       "You can not pass a null array. -2", ""},
      {"area, empty", [&] { return Call("sendAreaUpdate", kAreaBool, JNI_TRUE, Rectangles({})); },
       "The given array has no rectangles. -3", ""},
      {"area, two", [&] { return Call("sendAreaUpdate", kAreaBool, JNI_TRUE, Rectangles({{0, 0, 1, 1}, {1, 1, 1, 1}})); },
       "eInk driver can not support more than 1 rectangle. -4", ""},
      {"area, null element", [&] { return Call("sendAreaUpdate", kAreaInt, 1, Rectangles({{}})); },
       "Failed to get rectangle list. -1",
       "jniscreen: E Rectangle object retrieved from array was 0.\n"},
      {"effect, nine", [&] { return Call("sendFXUpdate", kFx, 1, 1, Rectangles(nine)); },
       "eInk driver can not support more than 8 rectangles. -4", ""},
      {"effect, null element", [&] { return Call("sendFXUpdate", kFx, 1, 1, Rectangles({{0, 0, 1, 1}, {}})); },
       "Failed to get rectangle list. -1",
       "jniscreen: E Rectangle object retrieved from array was 0.\n"},
  };
  // Standard error is captured around both the call and the exception check. Every row must throw
  // and send no command, and only a null element prints a line.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    tessar::device::testing::ResetDisplayDriver();
    std::string thrown;
    const std::string printed = StandardErrorOf([&] {
      row.call();
      thrown = TakeFrameBufferException();
    });
    EXPECT_EQ(thrown, row.exception);
    EXPECT_EQ(printed, row.error_line);
    EXPECT_THAT(DriverCommands(), IsEmpty());
  }
}

}  // namespace
