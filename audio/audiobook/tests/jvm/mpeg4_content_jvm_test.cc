// libjnitonvale in a real JVM (-Xcheck:jni): TonvaleMeta.getContentInformation on MPEG-4 books
// built by the tests.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "audio/audiobook/tests/support/mp4_builder.h"
#include "audio/audiobook/tests/support/qzf4_builder.h"
#include "common/jni/java_string.h"
#include "common/testing/jvm_test.h"
#include "common/testing/temp_dir.h"

namespace {

using namespace tessar::audiobook::testing;

class Mpeg4ContentTest : public tessar::testing::JvmTest {
 protected:
  void SetUp() override {
    JvmTest::SetUp();
    meta_ = FindClassOrFail("com/tessar/sound/tonvale/TonvaleMeta");
    info_ = FindClassOrFail("com/tessar/sound/tonvale/ContentInformation");
    ASSERT_TRUE(meta_ != nullptr && info_ != nullptr);
    get_ = Checked(env_->GetStaticMethodID(
        meta_, "getContentInformation",
        "(Ljava/lang/String;)Lcom/tessar/sound/tonvale/ContentInformation;"));
  }

  jobject Call(const std::string& bytes) { return CallPath(dir_.Write("book.m4b", bytes)); }
  jobject CallPath(const std::string& path) {
    jobject result = Checked(env_->CallStaticObjectMethod(meta_, get_, JavaString(path)));
    EXPECT_NE(result, nullptr);
    return result;
  }
  std::optional<std::string> Text(jobject object, const char* field) {
    jfieldID id = Checked(env_->GetFieldID(info_, field, "Ljava/lang/String;"));
    auto value = static_cast<jstring>(Checked(env_->GetObjectField(object, id)));
    if (value == nullptr) return std::nullopt;
    return tessar::jni::Utf8FromJava(env_, value);
  }
  int Int(jobject object, const char* field) {
    jfieldID id = Checked(env_->GetFieldID(info_, field, "I"));
    return Checked(env_->GetIntField(object, id));
  }
  jobject Object(jobject object, const char* field, const char* signature) {
    jfieldID id = Checked(env_->GetFieldID(info_, field, signature));
    return Checked(env_->GetObjectField(object, id));
  }
  std::vector<int> Ints(jobject object, const char* field) {
    auto array = static_cast<jintArray>(Object(object, field, "[I"));
    if (array == nullptr) return {};
    std::vector<int> values(static_cast<size_t>(Checked(env_->GetArrayLength(array))));
    env_->GetIntArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
    ExpectNoException();
    return values;
  }
  bool Playable(jobject object) {
    jfieldID id = Checked(env_->GetFieldID(info_, "playable", "Z"));
    return Checked(env_->GetBooleanField(object, id)) == JNI_TRUE;
  }

  tessar::testing::TempDir dir_;
  jclass meta_ = nullptr;
  jclass info_ = nullptr;
  jmethodID get_ = nullptr;
};

TEST_F(Mpeg4ContentTest, StandardAudiobook) {
  jobject info = Call(BuildBook(StandardAudiobook()).bytes);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(Text(info, "title"), kTitleWithEmoji);  // U+1F600 and the text after it survive
  EXPECT_EQ(Text(info, "author"), "An Author");
  EXPECT_EQ(Text(info, "narrator"), "A Narrator");
  EXPECT_EQ(Text(info, "publicationDate"), "2009");
  EXPECT_EQ(Text(info, "description"), "Short description");
  EXPECT_EQ(Text(info, "longDescription"), "Long description");
  EXPECT_EQ(Text(info, "parentTitle"), "Parent");
  EXPECT_EQ(Text(info, "provider"), std::nullopt);   // absent items are null
  EXPECT_EQ(Text(info, "productId"), std::nullopt);
  EXPECT_EQ(Int(info, "durationSeconds"), 3723);
  EXPECT_EQ(Int(info, "fileType"), 2);
  EXPECT_TRUE(Playable(info));
  EXPECT_EQ(Int(info, "playbackPositionMs"), 0);
  EXPECT_EQ(Int(info, "chapterCount"), 3);

  EXPECT_EQ(Ints(info, "chapterStartSeconds"), (std::vector<int>{0, 9, 19}));  // 9 984, 19 992 ms

  auto cover = static_cast<jbyteArray>(Object(info, "cover", "[B"));
  ASSERT_NE(cover, nullptr);
  const jsize length = Checked(env_->GetArrayLength(cover));
  std::string bytes(static_cast<size_t>(length), '\0');
  env_->GetByteArrayRegion(cover, 0, length, reinterpret_cast<jbyte*>(bytes.data()));
  ExpectNoException();
  EXPECT_EQ(bytes, kPngCover);  // a PNG (data type 14) comes out as exactly its bytes
}

TEST_F(Mpeg4ContentTest, MakerStyleAudiobook) {
  jobject info = Call(BuildBook(MakerStyleAudiobook()).bytes);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(Int(info, "fileType"), 3);
  EXPECT_EQ(Int(info, "chapterCount"), 3);
  EXPECT_EQ(Text(info, "title"), kTitleWithEmoji);
}

// ffmpeg writes the chapter track last, with 1000 units a second: the book's times still come
// from the audio track's 44.1 kHz.
TEST_F(Mpeg4ContentTest, ChaptersAndPlaceInBooksAsFfmpegWritesThem) {
  using tonvale_testing::PositionFileBytes;
  const struct {
    const char* codec;
    int position_ms;  // of a saved 700 000 ms: the start of the frame that holds it
    int finished_ms;  // the start of the last frame, within the book's 720 s
  } cases[] = {
      {"mp4a", 699988, 720000},  // the last AAC frame starts at 720 004 ms, after the priming
      {"alac", 699942, 719911},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codec);
    const std::string path =
        dir_.Write("book.m4b", BuildBook(FfmpegAudiobook(c.codec, 720, {0, 185250, 400000})).bytes);
    for (uint32_t finished : {0, 1}) {
      dir_.Write("book.pos", PositionFileBytes(700000, finished));
      jobject info = CallPath(path);
      ASSERT_NE(info, nullptr);
      EXPECT_EQ(Int(info, "durationSeconds"), 720);
      EXPECT_EQ(Int(info, "playbackPositionMs"), finished ? c.finished_ms : c.position_ms);
      EXPECT_EQ(Ints(info, "chapterStartSeconds"), (std::vector<int>{0, 185, 399}));
    }
  }
}

// Fifty hours and a frame of AAC at 44.1 kHz, without chapters: more samples than 32 bits count.
TEST_F(Mpeg4ContentTest, PlaceInABookOfFiftyHours) {
  using tonvale_testing::PositionFileBytes;
  const std::string path = dir_.File("long.m4b");
  ASSERT_TRUE(WriteSparseBook(path, {7751954, 40, 0, 0}));
  const struct {
    uint32_t saved_ms, finished;
    int position_ms;
  } cases[] = {
      {144000000, 0, 143999988},  // forty hours in: frame 6 201 562
      {0, 1, 179999997},          // finished: the start of frame 7 751 953, the last
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved_ms);
    dir_.Write("long.pos", PositionFileBytes(c.saved_ms, c.finished));
    jobject info = CallPath(path);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(Int(info, "durationSeconds"), 180000);
    EXPECT_EQ(Int(info, "playbackPositionMs"), c.position_ms);
    EXPECT_EQ(Int(info, "chapterCount"), 0);
  }
}

TEST_F(Mpeg4ContentTest, FtypOnlyFileGivesAnEmptyObject) {
  // 16 bytes: an "ftyp" with its brand and minor version, nothing else.
  jobject info = Call(Atom("ftyp", "M4B " + Be32(0)));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(Text(info, "title"), std::nullopt);
  EXPECT_EQ(Object(info, "cover", "[B"), nullptr);
  EXPECT_EQ(Object(info, "chapterStartSeconds", "[I"), nullptr);
  EXPECT_EQ(Int(info, "durationSeconds"), 0);
  EXPECT_EQ(Int(info, "playbackPositionMs"), 0);
  EXPECT_EQ(Int(info, "fileType"), 2);
}

}  // namespace
