/*
 * Tests playback-position logic: converting between samples, frames and milliseconds, seeking by
 * time or by chapter, and saving and restoring a position through a 16-byte record on disk. The
 * PositionTest fixture fills a QZXFileHandle with 22050 Hz, 576 samples per frame and 137813
 * frames. Its container table is a copy of UnsupportedFileFormat in which only SeekToFrame is
 * replaced. That replacement logs each frame it is asked for in g_seeks and returns g_seek_result,
 * so a test can check which frames were requested and can make the container fail. Tests that need
 * a saved position write a record to a temporary file and attach it to the handle before making
 * the first query.
 */
#include "audio/audiobook/playback_position.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/audiobook/qzx.h"
#include "common/testing/temp_dir.h"

namespace {

// A container that records the frames asked for and makes them current.
std::vector<uint32_t> g_seeks;
// This is returned by the recording SeekToFrame. Any value other than QZX_OK leaves
// handle->currentFrame unchanged.
int32_t g_seek_result = QZX_OK;

// Apart from the replaced seek, every entry comes from UnsupportedFileFormat.
MediaVectorTable RecordingContainer() {
  MediaVectorTable table = UnsupportedFileFormat;
  // The lambda captures nothing, so it converts to the plain function pointer that the table
  // holds, and it talks to the test only through the two globals.
  table.SeekToFrame = [](QZXFileHandle* handle, uint32_t frame) {
    g_seeks.push_back(frame);
    if (g_seek_result == QZX_OK) handle->currentFrame = frame;
    return g_seek_result;
  };
  return table;
}

class PositionTest : public ::testing::Test {
 protected:
  // The globals are reset here because they outlive each test. The numbers match an hour of audio
  // at 22050 Hz: 3600 × 22050 / 576 rounded up is 137813 frames.
  void SetUp() override {
    g_seeks.clear();
    g_seek_result = QZX_OK;
    handle_.mediaTable = &container_;
    handle_.sampleRate = 22050;
    handle_.samplesPerFrame = 576;
    handle_.frameCount = 137813;
  }
  // A position file holding `bytes`, attached to the handle.
  void AttachPositionFile(const std::string& bytes) {
    // The file is written first and only then named in position_, so the handle's first query
    // finds the record already on disk.
    snprintf(position_.name, sizeof(position_.name), "%s", dir_.Write("book.pos", bytes).c_str());
    handle_.positionFile = &position_;
  }
  // This closes whatever file the position code opened. If nothing was attached, position_ is
  // still zeroed and the close has nothing to do.
  void TearDown() override { OQZPlayPosClose(&position_); }

  // Builds a record through the real encoder, so the tests never spell out the check word by hand.
  static std::string Record(uint32_t ms, uint32_t finished) {
    uint8_t bytes[16];
    EncodePositionRecord(ms, finished, bytes);
    return std::string(reinterpret_cast<char*>(bytes), 16);
  }

  tessar::testing::TempDir dir_;
  MediaVectorTable container_ = RecordingContainer();
  PositionFileRef position_{};
  QZXFileHandle handle_{};
};

TEST(PositionRecordTest, BytesOfAThousandMilliseconds) {
  uint8_t bytes[16];
  EncodePositionRecord(1000, 0, bytes);
  const uint8_t expected[16] = {0, 0, 0, 2, 0xFF, 0xFF, 0xFF, 0x14, 0, 0, 3, 0xE8, 0, 0, 0, 0};
  EXPECT_EQ(memcmp(bytes, expected, 16), 0);
  PositionRecord record;
  // Decoding the encoded bytes must give back the same position and flag.
  ASSERT_EQ(DecodePositionRecord(bytes, &record), QZX_OK);
  EXPECT_EQ(record.positionMs, 1000u);
  EXPECT_EQ(record.finished, 0u);
}

TEST(PositionRecordTest, DamagedRecordsAreRefused) {
  uint8_t good[16];
  EncodePositionRecord(1000, 0, good);
  // Every byte of the version, the check word, the position and the flag is covered.
  for (int i = 0; i < 16; ++i) {
    uint8_t bytes[16];
    memcpy(bytes, good, 16);
    // Flipping only the lowest bit of a single byte must be enough to fail the check.
    bytes[i] ^= 0x01;
    PositionRecord record;
    EXPECT_EQ(DecodePositionRecord(bytes, &record), QZX_ERR_READ) << "byte " << i;
  }
  uint8_t version1[16];
  memcpy(version1, good, 16);
  // A record that claims version 1 is refused even though the rest of its bytes are unchanged.
  version1[3] = 1;
  PositionRecord record;
  EXPECT_EQ(DecodePositionRecord(version1, &record), QZX_ERR_READ);
}

TEST(SampleTimeTest, MillisecondsExactInSixtyFourBits) {
  struct Case {
    uint64_t samples;
    uint32_t rate;
    uint32_t ms;
  };
  const Case cases[] = {
      {576 * 2296, 22050, 59977},
      {5000000, 22050, 226757},               // x1000 passes 32 bits
      {0xFFFFFFFF, 22050, 194783097},
      {7751952ull * 1024, 44100, 179999973},  // the last frame of a 50-hour book
      {22050, 22050, 1000},
      {~0ull, 1, 0xFFFFFFFF},                 // past 32 bits of milliseconds: the largest
      {12345, 0, 0},                          // no rate, no time
  };
  // A fresh handle in each case means only sampleRate is set; frame size plays no part in this
  // conversion.
  for (const Case& c : cases) {
    QZXFileHandle handle{};
    handle.sampleRate = c.rate;
    EXPECT_EQ(SamplesToMs(&handle, c.samples), c.ms) << c.samples << " at " << c.rate;
  }
}

TEST(SampleTimeTest, ChapterStartsRoundDownToWholeFrames) {
  QZXFileHandle handle{};
  handle.sampleRate = 16000;
  handle.samplesPerFrame = 160;
  // 16159 samples fall in frame 100, since 16159 / 160 = 100; that frame starts at sample 16000,
  // and 16000 × 1000 / 16000 gives 1000 ms.
  EXPECT_EQ(ConvertSampleTimeToMs(&handle, 16159), 1000u);
  // An argument of 100 also yields 1000 ms, the same result as 100 frames of 160 samples at 16000
  // Hz.
  EXPECT_EQ(GetSampleTimeMs(&handle, 100), 1000u);
  handle.samplesPerFrame = 0;  // no frame size: no rounding, and no division by it
  // Without rounding, 16159 × 1000 / 16000 = 1009.9, which truncates to 1009.
  EXPECT_EQ(ConvertSampleTimeToMs(&handle, 16159), 1009u);
}

TEST_F(PositionTest, SeekExampleRoundTrips) {
  // 60000 ms at 22050 Hz is 1323000 samples; divided by 576 this is 2296.875, which rounds down to
  // frame 2296.
  ASSERT_EQ(QZXSeek(&handle_, 60000), QZX_OK);
  ASSERT_EQ(g_seeks, std::vector<uint32_t>{2296});
  EXPECT_EQ(handle_.decoderResetPending, 1u);
  uint32_t ms = 0;
  // Going back, frame 2296 starts at 1322496 samples; 1322496 × 1000 / 22050 = 59977.1, which
  // gives 59977 ms.
  ASSERT_EQ(QZXGetPlaybackPosition(&handle_, &ms), QZX_OK);
  EXPECT_EQ(ms, 59977u);
}

TEST_F(PositionTest, FrameCountIsTheLimit) {
  handle_.frameCount = 2297;
  // Frame 2296 is accepted only while frameCount is larger than 2296.
  EXPECT_EQ(QZXSeek(&handle_, 60000), QZX_OK);
  handle_.frameCount = 2296;
  g_seeks.clear();
  handle_.decoderResetPending = 0;
  // A refused seek never reaches the container and does not raise the decoder-reset flag.
  EXPECT_EQ(QZXSeek(&handle_, 60000), QZX_ERR_BAD_SEEK);
  EXPECT_TRUE(g_seeks.empty());
  EXPECT_EQ(handle_.decoderResetPending, 0u);

  g_seek_result = QZX_ERR_READ;
  // When the container itself fails, QZXSeek reports QZX_ERR_BAD_SEEK, not the container's own
  // code.
  EXPECT_EQ(QZXSeek(&handle_, 0), QZX_ERR_BAD_SEEK);
}

TEST_F(PositionTest, ZeroFrameSizeAndZeroRateNeverDivide) {
  handle_.samplesPerFrame = 0;
  EXPECT_EQ(QZXSeek(&handle_, 1000), QZX_ERR_BAD_SEEK);
  handle_.samplesPerFrame = 1u << 30;
  // 20 x 2^30 = 5 x 2^32: 0 in 32 bits.
  EXPECT_EQ(QZXSeek(&handle_, 1000), QZX_ERR_BAD_SEEK);
  EXPECT_TRUE(g_seeks.empty());

  handle_.samplesPerFrame = 576;
  // With a zero sample rate, the position query succeeds and reports 0 ms instead of dividing by
  // the rate.
  handle_.sampleRate = 0;
  handle_.currentFrame = 50;
  uint32_t ms = 99;
  EXPECT_EQ(QZXGetPlaybackPosition(&handle_, &ms), QZX_OK);
  EXPECT_EQ(ms, 0u);
}

TEST_F(PositionTest, ChapterSeeksAndStarts) {
  // The chapter starts are counted in samples: 0, 60 s and 120 s at 22050 Hz.
  uint64_t starts[] = {0, 22050 * 60, 22050 * 120};
  handle_.chapterStarts = starts;
  handle_.chapterCount = 3;
  EXPECT_EQ(QZXSeekToChapter(&handle_, 3), QZX_ERR_INDEX);
  ASSERT_EQ(QZXSeekToChapter(&handle_, 1), QZX_OK);
  // The seek target is the start sample divided by 576: 1323000 / 576 = 2296.875, so frame 2296.
  EXPECT_EQ(g_seeks, std::vector<uint32_t>{22050 * 60 / 576});
  EXPECT_EQ(handle_.currentFrame, 22050u * 60 / 576);
  uint32_t ms = 0;
  // For chapter 2, 2646000 / 576 = 4593.75, so frame 4593; that frame starts at 2645568 samples,
  // and 2645568 × 1000 / 22050 = 119980.4 ms.
  ASSERT_EQ(QZXGetChapterStartTime(&handle_, 2, &ms), QZX_OK);
  EXPECT_EQ(ms, 119980u);  // rounded down to the frame that holds it
  EXPECT_EQ(QZXGetChapterStartTime(&handle_, 3, &ms), QZX_ERR_INDEX);
  EXPECT_EQ(QZXGetChapterStartTime(&handle_, 0, nullptr), QZX_ERR_NULL_ARGUMENT);
  EXPECT_EQ(QZXGetChapterStartTime(nullptr, 0, nullptr), QZX_ERR_NULL_HANDLE);
  handle_.samplesPerFrame = 0;
  // A chapter seek refuses a zero frame size just as a time seek does.
  EXPECT_EQ(QZXSeekToChapter(&handle_, 1), QZX_ERR_BAD_SEEK);
}

TEST_F(PositionTest, CurrentChapter) {
  // One sample per frame at 1000 Hz: the frame number is the time in milliseconds.
  handle_.sampleRate = 1000;
  handle_.samplesPerFrame = 1;
  handle_.frameCount = 1000000;
  uint64_t starts[] = {0, 60000, 120000};
  handle_.chapterStarts = starts;
  handle_.chapterCount = 3;
  const struct {
    uint32_t ms;
    uint32_t chapter;
  } cases[] = {{0, 0}, {59999, 0}, {60000, 1}, {119999, 1}, {120000, 2}, {500000, 2}};
  for (const auto& c : cases) {
    // With one 1 ms frame per sample, setting currentFrame to c.ms sets the playing time to c.ms.
    // A chapter is current from its own start up to one millisecond before the next chapter
    // starts.
    handle_.currentFrame = c.ms;
    uint32_t chapter = 99;
    ASSERT_EQ(QZXGetCurrentChapter(&handle_, &chapter), QZX_OK);
    EXPECT_EQ(chapter, c.chapter) << c.ms;
  }
  // With no chapters at all, there is no current chapter to report.
  handle_.chapterCount = 0;
  uint32_t chapter = 0;
  EXPECT_EQ(QZXGetCurrentChapter(&handle_, &chapter), QZX_ERR_NOT_FOUND);
}

TEST_F(PositionTest, QueryAppliesTheSavedPositionOnce) {
  // The record holds 60000 ms, which rounds down to frame 2296 and reads back as 59977 ms, as in
  // the seek example.
  AttachPositionFile(Record(60000, 0));
  uint32_t ms = 0;
  ASSERT_EQ(QZXGetPlaybackPosition(&handle_, &ms), QZX_OK);
  EXPECT_EQ(ms, 59977u);
  EXPECT_EQ(handle_.positionFileOpen, 1u);
  EXPECT_EQ(handle_.positionRestored, 0u);  // a later first read still applies it
  ASSERT_EQ(QZXGetPlaybackPosition(&handle_, &ms), QZX_OK);
  // The second query does not seek again, so a file that is already open is not read a second
  // time.
  EXPECT_EQ(g_seeks.size(), 1u);
  // The first call to RestorePositionForReading applies the saved position again and marks it
  // restored. Any later call does nothing.
  RestorePositionForReading(&handle_);
  EXPECT_EQ(handle_.positionRestored, 1u);
  EXPECT_EQ(g_seeks.size(), 2u);
  RestorePositionForReading(&handle_);
  EXPECT_EQ(g_seeks.size(), 2u);
}

TEST_F(PositionTest, MissingEmptyOrDamagedFilesStartAtZero) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"short", Record(60000, 0).substr(0, 15)},
      {"version 1", std::string("\0\0\0\1", 4) + Record(60000, 0).substr(4)},
      {"bad check", Record(60000, 0).substr(0, 15) + "\x01"},
  };
  for (const auto& c : cases) {
    // SetUp is called again so each case starts with cleared globals and a freshly set handle.
    SetUp();
    OQZPlayPosClose(&position_);
    // The previous case's file is closed and positionFileOpen is cleared, so the next query opens
    // this case's file.
    handle_.positionFileOpen = 0;
    AttachPositionFile(c.bytes);
    uint32_t ms = 99;
    ASSERT_EQ(QZXGetPlaybackPosition(&handle_, &ms), QZX_OK) << c.name;
    EXPECT_EQ(ms, 0u) << c.name;
    // Every damaged record leads to a single seek to frame 0.
    EXPECT_EQ(g_seeks, std::vector<uint32_t>{0}) << c.name;
  }
}

TEST_F(PositionTest, FinishedBookGoesToItsLastFrame) {
  handle_.frameCount = 1000;
  AttachPositionFile(Record(123, 1));
  // Because the record's finished flag is set, its 123 ms is ignored and playback moves to frame
  // frameCount − 1, which is 999.
  RestorePositionForReading(&handle_);
  EXPECT_EQ(g_seeks, std::vector<uint32_t>{999});
  EXPECT_EQ(handle_.currentFrame, 999u);
}

TEST_F(PositionTest, PositionNeverLiesPastTheDuration) {
  // The last frame of an AAC book can start after the stated duration, by the priming samples.
  handle_.frameCount = 1000;
  handle_.durationMs = 26000;  // frame 999 starts at 26 096 ms
  AttachPositionFile(Record(0, 1));
  uint32_t ms = 0;
  ASSERT_EQ(QZXGetPlaybackPosition(&handle_, &ms), QZX_OK);
  EXPECT_EQ(handle_.currentFrame, 999u);
  // Frame 999 begins at 999 × 576 = 575424 samples, which is 26096 ms; the position query reports
  // the 26000 ms duration instead.
  EXPECT_EQ(ms, 26000u);
}

TEST_F(PositionTest, FinishedEmptyBookStartsAtZero) {
  handle_.frameCount = 0;
  AttachPositionFile(Record(123, 1));
  uint32_t ms = 99;
  // The seek to 0 fails (there is no frame 0), and the query passes that on; no frame
  // 0xFFFFFFFF is ever asked for.
  EXPECT_EQ(QZXGetPlaybackPosition(&handle_, &ms), QZX_ERR_BAD_SEEK);
  // With frameCount at 0 the target frame is rejected before the container is asked, so g_seeks
  // stays empty.
  EXPECT_TRUE(g_seeks.empty());
  EXPECT_EQ(handle_.currentFrame, 0u);
}

TEST_F(PositionTest, UnopenablePositionFileSeeksToZeroEachTime) {
  snprintf(position_.name, sizeof(position_.name), "%s",
           dir_.File("no/such/folder/book.pos").c_str());
  handle_.positionFile = &position_;
  uint32_t ms = 0;
  EXPECT_EQ(QZXGetPlaybackPosition(&handle_, &ms), QZX_OK);
  EXPECT_EQ(QZXGetPlaybackPosition(&handle_, &ms), QZX_OK);
  // Because the file cannot be opened, each query tries again and seeks to frame 0 again.
  EXPECT_EQ(g_seeks, (std::vector<uint32_t>{0, 0}));
  // Saving with a position file that cannot be opened reports the open error.
  EXPECT_EQ(QZXSavePlaybackPosition(&handle_, 1), QZX_ERR_OPEN);
}

TEST_F(PositionTest, SavesOpenTheFileAndSkipAudioSavesWhileCounting) {
  AttachPositionFile(Record(0, 0));
  handle_.saveSkipReload = 2;
  // A save after a seek opens the file and reloads the skip counter from saveSkipReload, here 2.
  EXPECT_EQ(QZXSavePlaybackPosition(&handle_, kSaveAfterSeek), QZX_OK);
  EXPECT_EQ(handle_.positionFileOpen, 1u);
  EXPECT_EQ(handle_.saveSkipCounter, 2u);
  EXPECT_EQ(QZXSavePlaybackPosition(&handle_, kSaveAfterAudio), QZX_OK);
  // A save after audio only lowers the counter, from 2 to 1, while the counter is still running.
  EXPECT_EQ(handle_.saveSkipCounter, 1u);
  EXPECT_EQ(QZXSavePlaybackPosition(nullptr, 0), QZX_ERR_NULL_HANDLE);
  handle_.positionFile = nullptr;
  // With no position file attached, a save does nothing and returns success.
  EXPECT_EQ(QZXSavePlaybackPosition(&handle_, kSaveAfterAudio), QZX_OK);
}

TEST_F(PositionTest, NullArguments) {
  uint32_t value = 0;
  EXPECT_EQ(QZXGetPlaybackPosition(nullptr, nullptr), QZX_ERR_NULL_HANDLE);
  EXPECT_EQ(QZXGetPlaybackPosition(&handle_, nullptr), QZX_ERR_NULL_ARGUMENT);
  EXPECT_EQ(QZXGetCurrentChapter(nullptr, &value), QZX_ERR_NULL_HANDLE);
  EXPECT_EQ(QZXGetCurrentChapter(&handle_, nullptr), QZX_ERR_NULL_ARGUMENT);
  EXPECT_EQ(QZXSeek(nullptr, 0), QZX_ERR_NULL_HANDLE);
  EXPECT_EQ(QZXSeekToChapter(nullptr, 0), QZX_ERR_NULL_HANDLE);
  EXPECT_EQ(SetInitialPlayPosition(nullptr, nullptr), QZX_ERR_NULL_HANDLE);
}

TEST_F(PositionTest, InitialPositionWithoutAFileSeeksToZero) {
  // A null position file still leads to a seek, to frame 0.
  EXPECT_EQ(SetInitialPlayPosition(&handle_, nullptr), QZX_OK);
  EXPECT_EQ(g_seeks, std::vector<uint32_t>{0});
}

}  // namespace
