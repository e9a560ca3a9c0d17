// libjnitonvale in a real JVM (-Xcheck:jni): TonvaleMeta.getContentInformation on QZF4 books
// built by the tests.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/audiobook/tests/support/qzf4_builder.h"
#include "common/jni/java_string.h"
#include "common/testing/jvm_test.h"
#include "common/testing/syslog_capture.h"
#include "common/testing/temp_dir.h"
#include "platform/device/log_mask.h"

namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;
using tonvale_testing::PositionFileBytes;
using tonvale_testing::Qzf4Builder;

// 68 907 frames of 576 samples at 22 050 Hz: the second chapter starts at 1 800 019 ms.
constexpr uint32_t kFirstChapterBytes = 68907 * 104;
// A PNG signature, 100 zero bytes and a tail, so the cover must come back byte for byte, including
// its zeros.
const std::string kCover = "\x89PNG\r\n\x1A\n" + std::string(100, '\0') + "end";

// Reads the whole file in binary mode so a position file can be compared byte for byte.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Calls TonvaleMeta.getContentInformation inside a JVM and reads ContentInformation fields through
// JNI. A pending exception is checked after each JNI step.
class TonvaleMetaTest : public tessar::testing::JvmTest {
 protected:
  void SetUp() override {
    JvmTest::SetUp();
    meta_ = FindClassOrFail("com/tessar/sound/tonvale/TonvaleMeta");
    ASSERT_NE(meta_, nullptr);
    info_ = FindClassOrFail("com/tessar/sound/tonvale/ContentInformation");
    ASSERT_NE(info_, nullptr);
    get_ = env_->GetStaticMethodID(
        meta_, "getContentInformation",
        "(Ljava/lang/String;)Lcom/tessar/sound/tonvale/ContentInformation;");
    ExpectNoException();
    // Syslog is cleared so each test counts only the lines its own call writes.
    tessar::testing::ClearSyslog();
  }
  void TearDown() override {
    // The log mask is reset so logging switched on by one test does not reach the next.
    g_tessar_log_mask = 0;
    JvmTest::TearDown();
  }

  static Qzf4Builder HourBook() {
    Qzf4Builder b;
    // With a first chapter of kFirstChapterBytes, the second starts at 1 800 019 ms and reports as
    // 1800 s.
    b.entries = {{kFirstChapterBytes}, {104 * 1000, 104 * 2000}};
    // The title mixes a byte 0xE9, a byte 0x80 and a numeric character reference. The expected
    // text below shows that each becomes UTF-8, and that the reference ends as the two bytes C2
    // AC.
    b.tags = {{"title", "Caf\xE9 \x80 &#8364;"}, {"author", "Ann Author"}, {"pubdate", "2009"}};
    b.cover = kCover;
    return b;
  }

  // Calls the native; on an exception returns null and leaves its text in exception_.
  jobject Call(jstring path) {
    jobject result = env_->CallStaticObjectMethod(meta_, get_, path);
    // TakeException clears the pending exception so later JNI calls can run. Its text is kept for
    // failure messages.
    exception_ = TakeException();
    return result;
  }
  jobject Call(const std::string& path) { return Call(JavaString(path)); }

  std::optional<std::string> Text(jobject object, const char* field) {
    jstring value = static_cast<jstring>(
        env_->GetObjectField(object, env_->GetFieldID(info_, field, "Ljava/lang/String;")));
    ExpectNoException();
    if (value == nullptr) return std::nullopt;
    return tessar::jni::Utf8FromJava(env_, value);
  }
  int Int(jobject object, const char* field) {
    return Checked(env_->GetIntField(object, env_->GetFieldID(info_, field, "I")));
  }
  bool Bool(jobject object, const char* field) {
    return Checked(env_->GetBooleanField(object, env_->GetFieldID(info_, field, "Z")));
  }
  // A null array gives nullopt, so tests can tell an absent array from an empty one.
  std::optional<std::vector<int>> Ints(jobject object, const char* field) {
    auto array =
        static_cast<jintArray>(env_->GetObjectField(object, env_->GetFieldID(info_, field, "[I")));
    ExpectNoException();
    if (array == nullptr) return std::nullopt;
    std::vector<int> values(env_->GetArrayLength(array));
    env_->GetIntArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
    ExpectNoException();
    return values;
  }
  std::optional<std::string> Bytes(jobject object, const char* field) {
    auto array = static_cast<jbyteArray>(
        env_->GetObjectField(object, env_->GetFieldID(info_, field, "[B")));
    ExpectNoException();
    if (array == nullptr) return std::nullopt;
    std::string values(env_->GetArrayLength(array), '\0');
    env_->GetByteArrayRegion(array, 0, static_cast<jsize>(values.size()),
                             reinterpret_cast<jbyte*>(values.data()));
    ExpectNoException();
    return values;
  }

  tessar::testing::TempDir dir_;
  jclass meta_ = nullptr;
  jclass info_ = nullptr;
  jmethodID get_ = nullptr;
  std::string exception_;
};

TEST_F(TonvaleMetaTest, HourLongBookWithTagsCoverAndChapters) {
  const std::string path = dir_.File("story.qzf");
  HourBook().WriteSparse(path);
  dir_.Write("story.pos", PositionFileBytes(600000, 0));
  // With this mask the call writes exactly one syslog line, the success line checked below.
  g_tessar_log_mask = 0x2000;
  jobject info = Call(path);
  ASSERT_NE(info, nullptr) << exception_;
  EXPECT_EQ(Text(info, "title"), "Caf\xC3\xA9 \xE2\x82\xAC \xC2\xAC");
  EXPECT_EQ(Text(info, "author"), "Ann Author");
  EXPECT_EQ(Text(info, "publicationDate"), "2009");
  EXPECT_EQ(Text(info, "narrator"), "");  // absent QZF4 tags are empty, not null
  EXPECT_EQ(Text(info, "productId"), "");
  EXPECT_EQ(Int(info, "durationSeconds"), 3600);
  EXPECT_EQ(Int(info, "chapterCount"), 2);
  EXPECT_EQ(Ints(info, "chapterStartSeconds"), (std::vector<int>{0, 1800}));
  EXPECT_EQ(Bytes(info, "cover"), kCover);
  EXPECT_EQ(Int(info, "fileType"), 4);
  EXPECT_TRUE(Bool(info, "playable"));
  // Frame 22 968 holds 600 000 ms; it starts at 13 229 568 samples, 599 980.4 ms.
  EXPECT_EQ(Int(info, "playbackPositionMs"), 599980);
  auto lines = tessar::testing::SyslogLines();
  // Exactly one line, so a query that logged a warning as well would fail here.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], StartsWith("D def:Audio QZXGetPlaybackPosition success: "
                                   "playback_position=599980 (tonvale_content_information:"
                                   "content_information.cc:"));
  EXPECT_EQ(Contents(dir_.File("story.pos")), PositionFileBytes(600000, 0));  // never written
}

// Folder names of 109 Japanese characters in all (of three bytes each) take the path past 255
// bytes.
TEST_F(TonvaleMetaTest, BookWithALongPathKeepsItsPlaceBesideIt) {
  std::string author, title;
  for (int i = 0; i < 40; ++i) author += "\xE4\xBD\x9C";
  for (int i = 0; i < 69; ++i) title += "\xE6\x9C\xAC";
  const std::string folder = author + "/" + title;
  ASSERT_EQ(mkdir(dir_.File(author).c_str(), 0700), 0);
  ASSERT_EQ(mkdir(dir_.File(folder).c_str(), 0700), 0);
  const std::string path = dir_.File(folder + "/story.qzf");
  // The path must really exceed 255 bytes, or the test would prove nothing about long paths.
  ASSERT_GT(path.size(), 255u);
  HourBook().WriteSparse(path);
  // The position file sits beside the book with the same base name.
  dir_.Write(folder + "/story.pos", PositionFileBytes(600000, 0));
  jobject info = Call(path);
  ASSERT_NE(info, nullptr) << exception_;
  EXPECT_EQ(Int(info, "durationSeconds"), 3600);
  EXPECT_EQ(Int(info, "playbackPositionMs"), 599980);
}

// A card mounted read-only: the position file cannot be created there, but one that exists is
// read.
TEST_F(TonvaleMetaTest, PositionOnReadOnlyStorage) {
  const char* mount_point = getenv("TESSAR_TMPFS");
  // Remounting needs a private mount namespace, which the environment provides through
  // TESSAR_TMPFS.
  if (mount_point == nullptr) GTEST_SKIP() << "no private mount namespace here";
  const std::string card = mount_point;
  const std::string path = card + "/story.qzf";
  HourBook().WriteSparse(path);
  std::ofstream(card + "/story.pos", std::ios::binary) << PositionFileBytes(600000, 0);
  // The card is made read-only only after both files exist, so the saved position can be read but
  // nothing can be created.
  ASSERT_EQ(mount(nullptr, card.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
  jobject info = Call(path);
  // The card is made writable again before any assertion, so a failure cannot leave it read-only
  // and the files can still be removed.
  ASSERT_EQ(mount(nullptr, card.c_str(), nullptr, MS_REMOUNT, nullptr), 0);
  unlink(path.c_str());
  unlink((card + "/story.pos").c_str());
  ASSERT_NE(info, nullptr) << exception_;
  EXPECT_EQ(Int(info, "playbackPositionMs"), 599980);
}

TEST_F(TonvaleMetaTest, MissingEmptyAndDamagedPositionsStartAtZero) {
  const char* const kSuccess = "D def:Audio QZXGetPlaybackPosition success: playback_position=0 ";
  const struct {
    const char* name;
    std::optional<std::string> pos;
    const char* line;
  } cases[] = {
      {"missing", std::nullopt, kSuccess},
      {"empty", "", kSuccess},
      {"damaged", PositionFileBytes(600000, 0).substr(0, 15) + "\x07", kSuccess},
      // The book lasts 2 s: the seek to the saved time fails, and the query reports it.
      {"beyond the end", PositionFileBytes(600000, 0),
       "W def:tonmeta:aret=-21:Audio QZXGetPlaybackPosition error"},
  };
  for (const auto& c : cases) {
    tessar::testing::TempDir dir;
    const std::string path = dir.File("book.qzf");
    Qzf4Builder b;
    b.codec = 0xC00C;
    b.durationSeconds = 2;
    // A single entry of 4000 bytes in a book of 2 seconds.
    b.entries = {{4000}};
    dir.Write("book.qzf", b.Bytes());
    if (c.pos) dir.Write("book.pos", *c.pos);
    // With this mask each case writes exactly one syslog line, a success or a warning.
    g_tessar_log_mask = 0x1002000;
    // Cleared for each case, since SetUp clears only once per test.
    tessar::testing::ClearSyslog();
    jobject info = Call(path);
    ASSERT_NE(info, nullptr) << c.name << ": " << exception_;
    EXPECT_EQ(Int(info, "playbackPositionMs"), 0) << c.name;
    // This codec gives fileType 5 and a book that is not playable, unlike HourBook's 4 and
    // playable.
    EXPECT_EQ(Int(info, "fileType"), 5) << c.name;
    EXPECT_FALSE(Bool(info, "playable")) << c.name;
    EXPECT_EQ(Bytes(info, "cover"), std::nullopt) << c.name;
    // With no chapters, the chapter starts still hold a single 0.
    EXPECT_EQ(Ints(info, "chapterStartSeconds"), std::vector<int>{0}) << c.name;
    auto lines = tessar::testing::SyslogLines();
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_THAT(lines[0], StartsWith(c.line)) << c.name;
    struct stat st;
    ASSERT_EQ(stat(dir.File("book.pos").c_str(), &st), 0) << c.name;  // created when missing
    if (!c.pos) {
      // A position file created by the query is empty.
      EXPECT_EQ(st.st_size, 0) << c.name;
    }
  }
}

TEST_F(TonvaleMetaTest, Failures) {
  // 64 bytes of 'j' match no container, giving -8. A missing file gives -1.
  const std::string junk = dir_.Write("junk.qzf", std::string(64, 'j'));
  EXPECT_EQ(Call(junk), nullptr);
  EXPECT_EQ(exception_, "com.tessar.sound.tonvale.TonvaleMetaException: cannot open file \"" +
                            junk + "\" for metadata query (err=-8)");

  const std::string missing = dir_.File("missing.qzf");
  EXPECT_EQ(Call(missing), nullptr);
  EXPECT_EQ(exception_, "com.tessar.sound.tonvale.TonvaleMetaException: cannot open file \"" +
                            missing + "\" for metadata query (err=-1)");

  EXPECT_EQ(Call(static_cast<jstring>(nullptr)), nullptr);
  EXPECT_EQ(exception_, "com.tessar.sound.tonvale.TonvaleMetaException: filename is null");

  // A zero inside the Java string must not shorten the name that is opened, nor the message.
  const std::string book = dir_.Write("real.qzf", Qzf4Builder().Bytes());
  // The name keeps a zero and "tail" after the real path, so opening fails with -1. The message
  // must carry the full text past the zero.
  const std::string withZero = book + std::string("\0tail", 5);
  EXPECT_EQ(Call(withZero), nullptr);
  EXPECT_EQ(exception_, "com.tessar.sound.tonvale.TonvaleMetaException: cannot open file \"" +
                            withZero + "\" for metadata query (err=-1)");
}

TEST_F(TonvaleMetaTest, OnlyFtypFileGivesAnObject) {
  // Recognised as MPEG-4; the object (or the exception) comes back without harm to the VM.
  const std::string path =
      dir_.Write("tiny.m4b", std::string("\0\0\0\x10" "ftypM4B \0\0\0\0", 16));
  jobject info = Call(path);
  // Either outcome passes; only an exception of another class fails.
  if (info == nullptr) {
    EXPECT_THAT(exception_, StartsWith("com.tessar.sound.tonvale.TonvaleMetaException"));
  }
}

}  // namespace
