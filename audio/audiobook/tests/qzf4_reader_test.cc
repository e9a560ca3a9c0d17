/*
 * Tests the QZF4 container reader. Qzf4Builder writes a book in memory with settings that can be
 * changed one at a time, and OpenBook opens those bytes to give a QZXFileHandle. The tests check
 * which faults in the header and tables are refused and with what code, which format, chapters and
 * block table are read, and how byte, time, section and frame positions map onto the block table.
 * They also cover reading encoded frames, the chapter, link and image queries, which have no
 * content here, and decoding, which has no decoder.
 */
#include "audio/audiobook/qzf4_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audiobook/four_cc.h"
#include "audio/audiobook/playback_position.h"
#include "audio/audiobook/qzx.h"
#include "audio/audiobook/qzx_metadata.h"
#include "audio/audiobook/tests/support/open_book.h"
#include "audio/audiobook/tests/support/qzf4_builder.h"

namespace {

using tonvale_testing::OpenBook;
using tonvale_testing::Qzf4Builder;

// Applies one change to a default builder, so each row of the table differs from a valid book in
// only one way.
template <typename Knob>
Qzf4Builder With(Knob knob) {
  Qzf4Builder b;
  knob(b);
  return b;
}

TEST(Qzf4OpenTest, Refusals) {
  struct Case {
    const char* name;
    Qzf4Builder book;
    int32_t result;
  };
  const Case cases[] = {
      {"valid", Qzf4Builder(), QZX_OK},
      {"size word one off", With([](auto& b) { b.fileSizeAdjust = 1; }),
       QZX_ERR_UNSUPPORTED_FORMAT},
      {"no section 5", With([](auto& b) { b.omitSections = {5}; }), QZX_ERR_END},
      {"no section 1", With([](auto& b) { b.omitSections = {1}; }), QZX_ERR_END},
      {"no section 3", With([](auto& b) { b.omitSections = {3}; }), QZX_ERR_END},
      {"no section 10", With([](auto& b) { b.omitSections = {10}; }), QZX_ERR_END},
      {"common header of 23", With([](auto& b) { b.commonHeaderBytes = 23; }),
       QZX_ERR_MALFORMED},
      {"common header of 25", With([](auto& b) { b.commonHeaderBytes = 25; }),
       QZX_ERR_MALFORMED},
      {"version 2", With([](auto& b) { b.version = 2; }), QZX_ERR_UNSUPPORTED_FORMAT},
      {"version 0", With([](auto& b) { b.version = 0; }), QZX_OK},
      {"reserved set", With([](auto& b) { b.reserved = 1; }), QZX_ERR_MALFORMED},
      {"common magic", With([](auto& b) { b.commonMagic = 1; }), QZX_ERR_MALFORMED},
      {"toc count 0", With([](auto& b) { b.tocCountWord = 0; }), QZX_ERR_MALFORMED},
      {"toc count 1001", With([](auto& b) { b.tocCountWord = 1001; }), QZX_ERR_MALFORMED},
      {"toc list past the end", With([](auto& b) { b.tocListLength = 0x10000000; }),
       QZX_ERR_SEEK},
      {"block count 0", With([](auto& b) { b.blockCountWords = std::vector<uint32_t>{0}; }),
       QZX_ERR_MALFORMED},
      {"block count negative",
       With([](auto& b) { b.blockCountWords = std::vector<uint32_t>{0x8000}; }),
       QZX_ERR_MALFORMED},
      {"block count beyond section 10",
       With([](auto& b) { b.blockCountWords = std::vector<uint32_t>{0x7FFF}; }),
       QZX_ERR_MALFORMED},
      {"block data offset off by one", With([](auto& b) { b.firstBlockOffsetAdjust = 1; }),
       QZX_ERR_MALFORMED},
      {"last entry of another codec", With([](auto& b) {
         // Two entries, where only the codec of the last entry differs from the book's codec.
         b.entries = {{104}, {104}};
         b.lastCodec = 0xC013;
       }),
       QZX_ERR_UNSUPPORTED_FORMAT},
      {"section count beyond the file", With([](auto& b) { b.sectionCount = 0x7FFFFFFF; }),
       QZX_OK},
  };
  // Each row gets a fresh OpenBook, so a failed open leaves nothing behind for the next row.
  for (const Case& c : cases) {
    OpenBook book;
    EXPECT_EQ(book.Open(c.book.Bytes()), c.result) << c.name;
    // A handle exists exactly when the open succeeds; every refusal leaves it null.
    EXPECT_EQ(book.handle == nullptr, c.result != QZX_OK) << c.name;
  }
}

TEST(Qzf4OpenTest, TableOfContentsOfAThousandEntries) {
  Qzf4Builder b;
  // 1000 entries of one block each; 1000 is the largest table-of-contents count, since 1001 is
  // refused above.
  b.entries.assign(1000, {20});
  OpenBook book;
  ASSERT_EQ(book.Open(b.Bytes()), QZX_OK);
  EXPECT_EQ(book.handle->chapterCount, 128u);  // chapters stop at 128
  // Although chapters stop at 128, all 1000 blocks are still in the block table.
  EXPECT_EQ(book.handle->qzf4.blockCount, 1000u);
}

TEST(Qzf4OpenTest, FormatChaptersAndBlocks) {
  Qzf4Builder b;
  b.codec = 0xC00C;
  b.durationSeconds = 5;
  // Each inner list gives the byte sizes of one entry's blocks.
  b.entries = {{2000}, {1000, 2000}, {1500, 1500, 2000}};
  OpenBook book;
  ASSERT_EQ(book.Open(b.Bytes()), QZX_OK);
  QZXFileHandle* h = book.handle;
  EXPECT_EQ(h->fileType, kFileTypeQzf4Ace16k);
  EXPECT_EQ(h->sampleRate, 16000u);
  EXPECT_EQ(h->samplesPerFrame, 160u);
  EXPECT_EQ(h->avgBitrate, 16000u);
  EXPECT_EQ(h->channelCount, 1u);
  // Five seconds at 16000 Hz is 80000 samples; at 160 samples per frame that is 500 frames.
  EXPECT_EQ(h->frameCount, 500u);
  ASSERT_EQ(h->chapterCount, 3u);
  EXPECT_EQ(h->chapterStarts[0], 0u);
  // At 16000 bits per second, audio runs at 2000 bytes a second. Entry 0's 2000 bytes last 1 s,
  // which is 16000 samples. Entry 1's 3000 bytes add 1.5 s, so entry 2 starts at 40000 samples.
  EXPECT_EQ(h->chapterStarts[1], 16000u);
  EXPECT_EQ(h->chapterStarts[2], 40000u);
  // The last block of each later entry is derived, not read.
  const uint64_t audio = b.AudioOffset();
  // Each block starts 8 bytes after the end of the block before it: audio + 8 + 2000 + 8 gives
  // audio + 2016, then + 1000 + 8 gives audio + 3024.
  const std::vector<std::pair<uint64_t, uint32_t>> expected = {
      {audio + 8, 2000},        {audio + 2016, 1000},     {audio + 3024, 2000},
      {audio + 5032, 1500},     {audio + 6540, 1500},     {audio + 8048, 2000}};
  ASSERT_EQ(h->qzf4.blockCount, expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(h->qzf4.blocks[i].offset, expected[i].first) << i;
    EXPECT_EQ(h->qzf4.blocks[i].size, expected[i].second) << i;
  }
}

TEST(Qzf4OpenTest, HourLongMp3Book) {
  OpenBook book;
  ASSERT_EQ(book.Open(Qzf4Builder().Bytes()), QZX_OK);
  uint32_t value = 0;
  QZXGetDuration(book.handle, &value);
  EXPECT_EQ(value, 3600000u);
  // 3600 s × 22050 / 576 = 137812.5, which is rounded up to 137813 frames.
  EXPECT_EQ(book.handle->frameCount, 137813u);
  EXPECT_EQ(book.handle->fileType, kFileTypeQzf4Mp3);
}

TEST(Qzf4OpenTest, LongBooksDoNotWrap) {
  Qzf4Builder b;
  b.durationSeconds = 60 * 3600;  // 22050 x 216000 overflows 32 bits
  OpenBook book;
  ASSERT_EQ(book.Open(b.Bytes()), QZX_OK);
  // Adding 575 before dividing by 576 rounds the 64-bit sample count up to whole frames.
  EXPECT_EQ(book.handle->frameCount, (22050ull * 216000 + 575) / 576);
  EXPECT_EQ(book.handle->durationMs, 216000000u);
}

class Qzf4PositionTest : public ::testing::Test {
 protected:
  // Block 0 holds 2000 bytes, that is 100 frames of 20 bytes; block 1 holds 30000 bytes, that is
  // frames 100 to 1599.
  void SetUp() override {
    Qzf4Builder b;
    b.codec = 0xC00C;
    b.durationSeconds = 16;
    b.entries = {{2000}, {30000}};  // 1 s and 15 s
    ASSERT_EQ(book_.Open(b.Bytes()), QZX_OK);
    h_ = book_.handle;
  }
  OpenBook book_;
  QZXFileHandle* h_ = nullptr;
};

TEST_F(Qzf4PositionTest, BytePositions) {
  const struct {
    uint32_t byte;
    uint32_t block;
    uint32_t offset;
    uint32_t frame;
  } cases[] = {
      {0, 0, 0, 0},
      {2005, 1, 0, 100},
      {1999, 0, 1980, 99},
      {4999, 1, 2980, 249},
      {1000000, 1, 30000, 1600},  // past the end: the end of the last block
  };
  for (const auto& c : cases) {
    // The flag is cleared before every call, so each case shows that its own call raised it.
    h_->decoderResetPending = 0;
    ASSERT_EQ(QZSetAudioBytePos(h_, c.byte), QZX_OK) << c.byte;
    EXPECT_EQ(h_->qzf4.currentBlock, c.block) << c.byte;
    EXPECT_EQ(h_->qzf4.blockByteOffset, c.offset) << c.byte;
    EXPECT_EQ(h_->currentFrame, c.frame) << c.byte;
    EXPECT_EQ(h_->decoderResetPending, 1u);
  }
}

TEST_F(Qzf4PositionTest, SeekMakesTheFrameCurrentAndDescribesIt) {
  ASSERT_EQ(QZXSeek(h_, 1500), QZX_OK);  // 1.5 s at 100 frames per second
  // 1500 ms at 100 frames a second is frame 150, which is frame 50 of block 1.
  EXPECT_EQ(h_->currentFrame, 150u);
  EXPECT_EQ(h_->frameInfo.type, FourCC("ace "));
  EXPECT_EQ(h_->frameInfo.startMs, 1500u);
  EXPECT_EQ(h_->frameInfo.index, 150u);
  EXPECT_EQ(h_->frameInfo.size, 20u);
  // Frame 50 of block 1 starts 50 × 20 = 1000 bytes into that block.
  EXPECT_EQ(h_->frameInfo.offset, h_->qzf4.blocks[1].offset + 1000);
  EXPECT_EQ(h_->frameInfo.flags, kQzf4FrameFlags);
  // The current chunk is block 1, given as starting at 100 and holding 1500, which are that
  // block's first frame and frame count.
  EXPECT_EQ(h_->currentChunk.firstSampleIndex, 100u);
  EXPECT_EQ(h_->currentChunk.sampleCount, 1500u);
  uint32_t ms = 0;
  ASSERT_EQ(QZXGetPlaybackPosition(h_, &ms), QZX_OK);
  EXPECT_EQ(ms, 1500u);
}

TEST_F(Qzf4PositionTest, SectionsAndTheStepBackRule) {
  // Block 0 covers audio bytes 0 to 1999, so byte 2000 is the first byte of section 1.
  EXPECT_EQ(QZBytesToSection(h_, 1999), 0);
  EXPECT_EQ(QZBytesToSection(h_, 2000), 1);
  EXPECT_EQ(QZBytesToSection(h_, 99999), 1);
  ASSERT_EQ(QZSetAudioSection(h_, 1), QZX_OK);
  EXPECT_EQ(QZGetAudioSection(h_), 1u);
  // There are only two sections, so index 2 is out of range.
  EXPECT_EQ(QZSetAudioSection(h_, 2), QZX_ERR_BAD_SEEK);
  EXPECT_EQ(QZMoveNextSection(h_), QZX_OK);  // already in the last one
  EXPECT_EQ(QZGetAudioSection(h_), 1u);

  // With the time position at its "unused" value, the block position counts.
  h_->qzf4.timePositionMs = 0xFFFFFFFF;
  ASSERT_EQ(QZSetAudioBytePos(h_, 2000 + 2 * 1000), QZX_OK);  // 1 s into section 1
  // 2000 bytes into a 2000-bytes-per-second block is 1 s; reported from the start of the book,
  // that is 2000 ms.
  EXPECT_EQ(QZGetAudioTimePos(h_), 2000u);
  ASSERT_EQ(QZMovePrevSection(h_), QZX_OK);
  EXPECT_EQ(QZGetAudioSection(h_), 0u);  // less than 5 s in: the previous section

  ASSERT_EQ(QZSetAudioBytePos(h_, 2000 + 12000), QZX_OK);  // 6 s into section 1
  ASSERT_EQ(QZMovePrevSection(h_), QZX_OK);
  EXPECT_EQ(QZGetAudioSection(h_), 1u);  // more than 5 s in: the start of this section
  EXPECT_EQ(h_->qzf4.currentBlock, 1u);
  EXPECT_EQ(h_->qzf4.blockByteOffset, 0u);

  // As after open, every time is 0: it always goes back a section.
  h_->qzf4.timePositionMs = 0;
  ASSERT_EQ(QZSetAudioBytePos(h_, 2000 + 12000), QZX_OK);
  ASSERT_EQ(QZMovePrevSection(h_), QZX_OK);
  EXPECT_EQ(QZGetAudioSection(h_), 0u);
}

TEST(Qzf4TimeTest, BytesAndMillisecondsOfLongBooks) {
  QZXFileHandle h{};
  h.qzf4.bitrate = 31850;
  // 31850 bits per second is 3981.25 bytes per second, which gives 3981 bytes for 1000 ms.
  EXPECT_EQ(QZTimeMsToBytes(&h, 1000), 3981u);
  // Going back, 3981 × 8 × 1000 / 31850 = 999.9, which truncates to 999; the round trip loses 1
  // ms.
  EXPECT_EQ(QZBytesToTimeMs(&h, 3981), 999u);
  // 600 MB of audio: bytes x 8 no longer fits 32 bits.
  EXPECT_EQ(QZBytesToTimeMs(&h, 600000000), uint32_t(600000000ull * 8 * 1000 / 31850));
  // 200 hours in milliseconds still fits 32 bits, but the product with the bitrate needs 64-bit
  // working.
  EXPECT_EQ(QZTimeMsToBytes(&h, 200u * 3600 * 1000), uint32_t(200ull * 3600 * 31850 / 8));
  h.qzf4.bitrate = 0;
  // A zero bitrate gives 0 ms instead of a division by zero.
  EXPECT_EQ(QZBytesToTimeMs(&h, 1000), 0u);
}

TEST_F(Qzf4PositionTest, FrameWalkAndEncodedAudio) {
  uint32_t count = 0;
  uint8_t frame[32];
  EXPECT_EQ(QZXSkipNextFrame(h_), QZX_ERR_NOT_FOUND);  // nothing described before positioning
  FrameInfo info{};
  ASSERT_EQ(QZXGetNextFrameInfo(h_, &info), QZX_OK);
  EXPECT_EQ(info.index, 0u);
  EXPECT_EQ(info.type, FourCC("ace "));
  ASSERT_EQ(QZXGetNextFrameInfo(h_, &info), QZX_OK);  // not consumed
  EXPECT_EQ(info.index, 0u);

  // A buffer of 19 bytes is one byte smaller than the 20-byte frame.
  EXPECT_EQ(QZXGetEncodedAudio(h_, frame, 19, &count), QZX_ERR_BUFFER_TOO_SMALL);
  ASSERT_EQ(QZXGetEncodedAudio(h_, frame, sizeof(frame), &count), QZX_OK);
  EXPECT_EQ(count, 20u);
  // The builder fills the audio so each byte's value is its position modulo 251, which lets the
  // test check where a frame's bytes came from.
  for (uint32_t i = 0; i < 20; ++i) EXPECT_EQ(frame[i], i % 251) << i;
  // Reading a frame makes the next frame current.
  EXPECT_EQ(h_->currentFrame, 1u);

  // The first frame of the second block holds audio bytes 2000.. of the book.
  ASSERT_EQ(QZXSeek(h_, 1000), QZX_OK);
  ASSERT_EQ(QZXGetEncodedAudio(h_, frame, sizeof(frame), &count), QZX_OK);
  EXPECT_EQ(frame[0], 2000 % 251);

  ASSERT_EQ(QZXSeek(h_, 15990), QZX_OK);  // the last frame
  ASSERT_EQ(QZXGetEncodedAudio(h_, frame, sizeof(frame), &count), QZX_OK);
  // After the last frame, a read gives QZX_ERR_END and sets the count to 0.
  EXPECT_EQ(QZXGetEncodedAudio(h_, frame, sizeof(frame), &count), QZX_ERR_END);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(QZXGetNextFrameInfo(h_, &info), QZX_ERR_END);
  EXPECT_EQ(QZXSkipNextFrame(h_), QZX_ERR_END);
}

TEST_F(Qzf4PositionTest, SwitchesDoNotAddFramesAndChaptersHaveNoText) {
  // The three switches are turned on before the frame query, to show that they add no chapter,
  // link or image frames.
  QZXEnableChapterText(h_);
  QZXEnableChapterLinks(h_);
  QZXEnableChapterImages(h_);
  FrameInfo info{};
  ASSERT_EQ(QZXGetNextFrameInfo(h_, &info), QZX_OK);
  EXPECT_EQ(info.type, FourCC("ace "));
  FrameInfo chapter{};
  ASSERT_EQ(QZXGetChapterInfo(h_, 1, &chapter), QZX_OK);
  // Chapter 1 is reported as a text entry at 1000 ms with no bytes.
  EXPECT_EQ(chapter.type, FourCC("text"));
  EXPECT_EQ(chapter.startMs, 1000u);
  EXPECT_EQ(chapter.size, 0u);
  // The book has two entries, so it has two chapters and index 2 is out of range.
  EXPECT_EQ(QZXGetChapterInfo(h_, 2, &chapter), QZX_ERR_INDEX);
  char text[8] = "xxxxxxx";
  EXPECT_EQ(QZXGetChapterText(h_, &chapter, text, sizeof(text)), QZX_ERR_NOT_FOUND);
  // Even when no text is found, the buffer is cleared to an empty string.
  EXPECT_EQ(text[0], 0);
  FrameInfo link{};
  EXPECT_EQ(QZXGetLinkInfo(h_, 0, &link), QZX_ERR_INDEX);
  EXPECT_EQ(QZXGetLinkStartTime(h_, 0, &info.startMs), QZX_ERR_INDEX);
  FrameInfo image{};
  // Image index 0 returns success, but with a zero type.
  ASSERT_EQ(QZXGetImageInfo(h_, 0, &image), QZX_OK);
  EXPECT_EQ(image.type, 0u);  // no image frames in this container
}

TEST_F(Qzf4PositionTest, DecodingHasNoDecoder) {
  ASSERT_EQ(QZXSeek(h_, 0), QZX_OK);
  uint8_t in[40] = {}, out[64];
  uint32_t produced = 99;
  EXPECT_EQ(QZXDecodePCMFrame(h_, in, sizeof(in), out, sizeof(out), &produced),
            QZX_ERR_NO_DECODER);
  // The call fails because there is no decoder, and the reset flag reads 0 afterwards.
  EXPECT_EQ(h_->decoderResetPending, 0u);
}

}  // namespace
