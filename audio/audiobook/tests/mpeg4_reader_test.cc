// The MPEG-4 reader through its media vector table on real files: open, frames over chunk headers
// and sample tables, seeking, ADTS headers, frame descriptions, decoding and metadata look-ups.
#include "audio/audiobook/mpeg4_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/audiobook/playback_position.h"
#include "audio/audiobook/qzx.h"
#include "audio/audiobook/tests/support/mp4_builder.h"
#include "audio/audiobook/tests/support/open_book.h"

namespace {

using namespace tessar::audiobook::testing;

// Packs four characters into a big-endian code, first character in the top byte. Each character is
// cast to uint8_t first so a byte above 0x7F is not sign-extended into the higher bits.
uint32_t Code(const char* four) {
  return (uint32_t{static_cast<uint8_t>(four[0])} << 24) | (uint32_t{static_cast<uint8_t>(four[1])} << 16) |
         (uint32_t{static_cast<uint8_t>(four[2])} << 8) | static_cast<uint8_t>(four[3]);
}

// Turns a type code back into its four characters so frame types compare as readable strings in
// failure messages.
std::string BigEndian(uint32_t code) { return Be32(code); }

// Keeps a copy of the opened bytes so that offsets and sizes the reader reports can be checked
// against the file's own contents.
class Mpeg4ReaderTest : public ::testing::Test {
 protected:
  // The EXPECT records a failed open without stopping the test, and the returned handle is then
  // whatever the book holds, which a failed open leaves null.
  QZXFileHandle* Open(const std::string& bytes) {
    bytes_ = bytes;
    EXPECT_EQ(book_.Open(bytes), QZX_OK);
    return handle_ = book_.handle;
  }
  // The buffer is prefilled with 0xEE and the length with a sentinel, so a call that writes
  // nothing is still visible. The length must not exceed the capacity even on failure, and on any
  // error the returned frame is empty.
  int32_t ReadFrame(std::string* frame, uint32_t capacity = 4096) {
    frame->assign(capacity, '\xEE');
    uint32_t length = 0xDEAD;
    int32_t rc = handle_->mediaTable->GetEncodedAudio(
        handle_, reinterpret_cast<uint8_t*>(frame->data()), capacity, &length);
    EXPECT_LE(length, capacity);
    frame->resize(rc == QZX_OK ? length : 0);
    return rc;
  }
  // std::string::substr throws std::out_of_range if offset is past the end of the file, which
  // fails the test.
  std::string Bytes(uint32_t offset, uint32_t size) const { return bytes_.substr(offset, size); }

  tonvale_testing::OpenBook book_;
  QZXFileHandle* handle_ = nullptr;
  std::string bytes_;
};

TEST_F(Mpeg4ReaderTest, OpensTheStandardAudiobook) {
  Open(BuildBook(StandardAudiobook()).bytes);
  ASSERT_NE(handle_, nullptr);
  EXPECT_EQ(handle_->mediaTable, &mvtMPEG4);
  EXPECT_EQ(handle_->fileType, kFileTypeMpeg4M4b);
  EXPECT_EQ(handle_->durationMs, 3723400u);
  EXPECT_EQ(handle_->sampleRate, 44100u);
  EXPECT_EQ(handle_->channelCount, 2u);
  EXPECT_EQ(handle_->frameCount, 30u);
  EXPECT_EQ(handle_->samplesPerFrame, 1024u);
  EXPECT_EQ(handle_->linkCount, 0u);
  EXPECT_EQ(handle_->imageCount, 0u);
  // 44100 × 30 = 1323000 samples, and 1323000 / 1024 = 1291.99, which truncates to 1291 frames.
  EXPECT_EQ(handle_->saveSkipReload, 1291u);  // 44100 x 30 / 1024
  ASSERT_EQ(handle_->chapterCount, 3u);
  // Ten seconds of samples per chapter, rounded down to whole 1024-sample frames.
  const uint32_t starts[] = {0, 9984, 19992};
  for (uint32_t i = 0; i < 3; ++i) {
    uint32_t ms = 1;
    ASSERT_EQ(QZXGetChapterStartTime(handle_, i, &ms), QZX_OK);
    EXPECT_EQ(ms, starts[i]);
  }
}

// In the maker-style file the anchor is the second track, id 2. Its link and image tracks give 2
// links and 1 image.
TEST_F(Mpeg4ReaderTest, OpensTheMakerStyleAudiobook) {
  Open(BuildBook(MakerStyleAudiobook()).bytes);
  ASSERT_NE(handle_, nullptr);
  EXPECT_EQ(handle_->fileType, kFileTypeMpeg4Qzx);
  EXPECT_EQ(handle_->mpeg4->movie.anchorTrackIndex, 1u);
  EXPECT_EQ(handle_->mpeg4->movie.anchorTrackId, 2u);
  EXPECT_EQ(handle_->chapterCount, 3u);
  EXPECT_EQ(handle_->linkCount, 2u);
  EXPECT_EQ(handle_->imageCount, 1u);
  EXPECT_EQ(handle_->frameCount, 30u);
}

TEST_F(Mpeg4ReaderTest, FtypOnlyFileOpensEmpty) {
  Open(Ftyp("M4B "));
  ASSERT_NE(handle_, nullptr);
  EXPECT_EQ(handle_->frameCount, 0u);
  EXPECT_EQ(handle_->chapterStarts, nullptr);
  std::string frame;
  EXPECT_EQ(ReadFrame(&frame), QZX_ERR_END);
  EXPECT_EQ(handle_->mediaTable->SeekToFrame(handle_, 0), QZX_ERR_BAD_SEEK);
  // Applying the saved position seeks to 0, which a book without frames cannot do.
  uint32_t ms = 1;
  EXPECT_EQ(QZXGetPlaybackPosition(handle_, &ms), QZX_ERR_BAD_SEEK);
}

// A failed open must leave neither a handle nor an open stream file behind.
TEST_F(Mpeg4ReaderTest, DamagedStructureFailsTheOpen) {
  EXPECT_EQ(book_.Open(Ftyp("M4B ") + RawAtom(3, "moov", "")), QZX_ERR_MALFORMED);
  EXPECT_EQ(book_.handle, nullptr);
  EXPECT_EQ(book_.stream.file, nullptr);
}

// Frames come back in order, byte for byte equal to the built samples, with currentFrame advancing
// by one per read. The read after frame 29 reports the end.
TEST_F(Mpeg4ReaderTest, MakerStyleFramesWalkOverChunkHeaders) {
  const BookSpec spec = MakerStyleAudiobook();
  Open(BuildBook(spec).bytes);
  const auto& samples = spec.tracks[1].samples;
  std::string frame;
  for (uint32_t i = 0; i < samples.size(); ++i) {
    ASSERT_EQ(ReadFrame(&frame), QZX_OK) << i;
    EXPECT_EQ(frame, samples[i]) << i;
    EXPECT_EQ(handle_->currentFrame, i + 1);
  }
  EXPECT_EQ(ReadFrame(&frame), QZX_ERR_END);
}

TEST_F(Mpeg4ReaderTest, DamagedChunkHeaderIsPassedByTheTables) {
  const BookSpec spec = MakerStyleAudiobook();
  const BuiltBook book = BuildBook(spec);
  const auto& samples = spec.tracks[1].samples;
  const uint32_t second_chunk = book.chunk_offsets[1][1];
  struct Case {
    const char* name;
    uint32_t field;  // byte offset inside the header
    uint32_t value;
  } cases[] = {
      {"header size", 0, 28},
      {"total bytes", 20, 7},
      {"sample count past the file", 24, 0x3FFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = book.bytes;
    // The header before the second audio chunk is located as 28 bytes plus 4 for each of that
    // chunk's 10 samples, counted back from the chunk's offset. The field offsets in the cases are
    // relative to that start.
    const uint32_t header = second_chunk - (28 + 4 * 10);
    bytes.replace(header + c.field, 4, Be32(c.value));
    Open(bytes);
    // Read directly, the header is refused and leaves no current frame.
    handle_->currentChunk.firstSampleOffset = header;
    handle_->currentChunk.totalBytes = 0;
    EXPECT_EQ(ReadNextChunkHeader(handle_), QZX_ERR_MALFORMED);
    EXPECT_EQ(handle_->frameInfo.type, 0u);
    // After the seek, all 30 frames still come back intact. The damaged header is stepped over
    // rather than trusted.
    ASSERT_EQ(handle_->mediaTable->SeekToFrame(handle_, 0), QZX_OK);
    std::string frame;
    for (uint32_t i = 0; i < samples.size(); ++i) {
      ASSERT_EQ(ReadFrame(&frame), QZX_OK) << i;
      EXPECT_EQ(frame, samples[i]) << i;
    }
    EXPECT_EQ(ReadFrame(&frame), QZX_ERR_END);
  }
}

// Without chunk headers the first read fails as malformed. A seek still succeeds from the sample
// tables, but the chunk it builds carries no audio type, so reading and skipping fail again
// afterwards.
TEST_F(Mpeg4ReaderTest, StandardFileWithoutChunkHeadersEndsInAnError) {
  Open(BuildBook(StandardAudiobook()).bytes);
  std::string frame;
  EXPECT_EQ(ReadFrame(&frame), QZX_ERR_MALFORMED);
  EXPECT_EQ(handle_->mediaTable->SeekToFrame(handle_, 12), QZX_OK);
  EXPECT_EQ(handle_->frameInfo.type, 0u);  // the table-built chunk has no audio type here
  EXPECT_EQ(ReadFrame(&frame), QZX_ERR_MALFORMED);
  EXPECT_NE(handle_->mediaTable->SkipNextFrame(handle_), QZX_OK);
}

// A seek to frame 29 sets both currentFrame and frameInfo. Reading it reaches the end, frame 30 is
// refused, and a seek back to 14 still works after the end was hit.
TEST_F(Mpeg4ReaderTest, SeekThenLastFrameThenEnd) {
  BookSpec spec = MakerStyleAudiobook();
  Open(BuildBook(spec).bytes);
  ASSERT_EQ(handle_->mediaTable->SeekToFrame(handle_, 29), QZX_OK);
  EXPECT_EQ(handle_->currentFrame, 29u);
  EXPECT_EQ(handle_->frameInfo.index, 29u);
  EXPECT_EQ(handle_->frameInfo.flags, 0x1001u);
  std::string frame;
  ASSERT_EQ(ReadFrame(&frame), QZX_OK);
  EXPECT_EQ(frame, spec.tracks[1].samples[29]);
  EXPECT_EQ(ReadFrame(&frame), QZX_ERR_END);
  EXPECT_EQ(handle_->mediaTable->SeekToFrame(handle_, 30), QZX_ERR_BAD_SEEK);
  ASSERT_EQ(handle_->mediaTable->SeekToFrame(handle_, 14), QZX_OK);
  ASSERT_EQ(ReadFrame(&frame), QZX_OK);
  EXPECT_EQ(frame, spec.tracks[1].samples[14]);
}

// Chunk sizes {10, 10, 5, 5} give two "stsc" runs. Frames 10–19 lie in chunk index 1, frame 20
// opens chunk 2, and frame 29 lies in chunk 3 (frames 25–29). Indices are zero-based.
TEST_F(Mpeg4ReaderTest, SeekingThroughSeveralSampleToChunkEntries) {
  BookSpec spec = MakerStyleAudiobook();
  spec.tracks[1].chunk_samples = {10, 10, 5, 5};  // "stsc" {1, 10}, {3, 5}
  Open(BuildBook(spec).bytes);
  ASSERT_EQ(handle_->mpeg4->movie.sampleToChunkCount, 2u);
  const std::pair<uint32_t, uint32_t> frame_chunk[] = {{0, 0}, {19, 1}, {20, 2}, {29, 3}};
  std::string frame;
  for (const auto& [index, chunk] : frame_chunk) {
    ASSERT_EQ(handle_->mediaTable->SeekToFrame(handle_, index), QZX_OK) << index;
    EXPECT_EQ(handle_->mpeg4->chunkIndex, chunk) << index;
    ASSERT_EQ(ReadFrame(&frame), QZX_OK) << index;
    EXPECT_EQ(frame, spec.tracks[1].samples[index]) << index;
  }
  EXPECT_EQ(handle_->mediaTable->SeekToFrame(handle_, 30), QZX_ERR_BAD_SEEK);
  // From frame 19 the walk goes on over the next chunk header.
  ASSERT_EQ(handle_->mediaTable->SeekToFrame(handle_, 19), QZX_OK);
  for (uint32_t index = 19; index < 30; ++index) {
    ASSERT_EQ(ReadFrame(&frame), QZX_OK) << index;
    EXPECT_EQ(frame, spec.tracks[1].samples[index]) << index;
  }
  EXPECT_EQ(ReadFrame(&frame), QZX_ERR_END);
}

// With ADTS headers enabled each frame gains a 7-byte prefix, so the 371-byte sample needs 378
// bytes. At 377 the read is refused and currentFrame stays 0, so the same frame can be read again
// with a larger buffer.
TEST_F(Mpeg4ReaderTest, AdtsHeaderCarriesTheFrameLength) {
  BookSpec spec = MakerStyleAudiobook();
  spec.tracks[1].samples[0] = std::string(371, 'a');
  Open(BuildBook(spec).bytes);
  QZXEnableADTSHeaders(handle_);
  std::string frame;
  EXPECT_EQ(ReadFrame(&frame, 377), QZX_ERR_BUFFER_TOO_SMALL);
  EXPECT_EQ(handle_->currentFrame, 0u);
  ASSERT_EQ(ReadFrame(&frame, 378), QZX_OK);
  ASSERT_EQ(frame.size(), 378u);
  const std::string header("\xFF\xF9\x50\xB0\x2F\x5F\xFC", 7);
  EXPECT_EQ(frame.substr(0, 7), header);
  EXPECT_EQ(frame.substr(7), spec.tracks[1].samples[0]);
  EXPECT_EQ(handle_->currentFrame, 1u);
}

// The expected 2321995 ms equals 100000 × 1024 × 1000 / 44100. The numerator, about 1.0e11, is far
// above 2^32, so any 32-bit intermediate would give a wrong start.
TEST_F(Mpeg4ReaderTest, FrameStartsDoNotWrapInLongBooks) {
  BookSpec spec;
  TrackSpec audio;
  audio.id = 1;
  audio.tkhd_flags = 0x1001;
  audio.entry_type = "qzvd";
  audio.constant_sample_size = 1;
  audio.samples_per_chunk = 1000;
  audio.samples.assign(100001, "x");
  spec.tracks = {audio};
  Open(BuildBook(spec).bytes);
  EXPECT_EQ(handle_->mpeg4->movie.constantSampleSize, 1u);
  ASSERT_EQ(handle_->mediaTable->SeekToFrame(handle_, 100000), QZX_OK);
  EXPECT_EQ(handle_->frameInfo.startMs, 2321995u);
  EXPECT_EQ(handle_->frameInfo.size, 1u);
  EXPECT_EQ(handle_->currentChunk.startMs, 2321995u);
}

// SkipNextFrame steps over frames of every track in file order. The frame type and index are
// recorded only while audio frames remain, and the audio frames must all appear in order between
// the chapter, link and image frames.
TEST_F(Mpeg4ReaderTest, SkippingPassesChapterFramesWithoutLosingAudio) {
  Open(BuildBook(MakerStyleAudiobook()).bytes);
  ASSERT_EQ(handle_->mediaTable->SeekToFrame(handle_, 0), QZX_OK);
  // Chunks lie in rounds: text, audio, link, image; the first text chunk precedes frame 0.
  std::vector<std::pair<std::string, uint32_t>> expected;
  auto audio = [&](uint32_t from, uint32_t to) {
    for (uint32_t i = from; i < to; ++i) expected.push_back({"qzvd", i});
  };
  audio(0, 10);
  expected.insert(expected.end(), {{"tx3g", 0}, {"jpeg", 0}, {"text", 1}});
  audio(10, 20);
  expected.insert(expected.end(), {{"tx3g", 1}, {"text", 2}});
  audio(20, 30);

  std::vector<std::pair<std::string, uint32_t>> seen;
  int32_t rc = QZX_OK;
  // The 100-step cap ends the loop if skipping never reports the end.
  for (int step = 0; step < 100 && rc == QZX_OK; ++step) {
    if (handle_->currentFrame < handle_->frameCount) {
      seen.push_back({BigEndian(handle_->frameInfo.type), handle_->frameInfo.index});
    }
    rc = handle_->mediaTable->SkipNextFrame(handle_);
  }
  EXPECT_EQ(rc, QZX_ERR_END);
  EXPECT_EQ(seen, expected);
}

// GetFrameInfo addresses frames by track type and index rather than by position in the playback
// order.
TEST_F(Mpeg4ReaderTest, FrameInfoOfChapterLinkAndImageTracks) {
  BookSpec spec = MakerStyleAudiobook();
  BuiltBook book = BuildBook(spec);
  Open(book.bytes);
  FrameInfo info;
  const MediaVectorTable* table = handle_->mediaTable;

  // A chapter-text frame is its whole sample: the length field, then the title.
  ASSERT_EQ(table->GetFrameInfo(handle_, FourCC("text"), 1, &info), QZX_OK);
  EXPECT_EQ(Bytes(info.offset, info.size), TextSample("Middle"));
  EXPECT_EQ(info.startMs, 9984u);
  EXPECT_EQ(info.index, 1u);
  EXPECT_EQ(info.flags, 0x1001u);
  // Unicode format 3 and format 1 are compared on the same link frame. Only the second leaves the
  // reported range equal to the raw sample.
  QZXSetUnicodeFormat(handle_, 3);

  const std::string link = spec.tracks[2].samples[1];
  ASSERT_EQ(table->GetFrameInfo(handle_, FourCC("tx3g"), 1, &info), QZX_OK);
  EXPECT_EQ(info.size, link.size() + 4);  // UTF-16 output adds the text length
  QZXSetUnicodeFormat(handle_, 1);
  ASSERT_EQ(table->GetFrameInfo(handle_, FourCC("tx3g"), 1, &info), QZX_OK);
  EXPECT_EQ(info.size, link.size());
  EXPECT_EQ(Bytes(info.offset, info.size), link);

  ASSERT_EQ(table->GetFrameInfo(handle_, FourCC("jpeg"), 0, &info), QZX_OK);
  EXPECT_EQ(Bytes(info.offset, info.size), kJpegCover);
  EXPECT_EQ(info.flags, 0x1000u);

  // An index past the single image gives QZX_ERR_INDEX. A type no track has gives
  // QZX_ERR_NOT_FOUND and clears info.type.
  EXPECT_EQ(table->GetFrameInfo(handle_, FourCC("jpeg"), 1, &info), QZX_ERR_INDEX);
  EXPECT_EQ(table->GetFrameInfo(handle_, FourCC("mp4a"), 0, &info), QZX_ERR_NOT_FOUND);
  EXPECT_EQ(info.type, 0u);
}

// The added image track shares both the audio track's id and the "jpeg" type. Frames still take
// the first matching track's flags, and the jpeg lookup still returns the first track's JPEG
// cover, not the PNG.
TEST_F(Mpeg4ReaderTest, TracksSharingAnIdOrATypeGiveTheFirstTracksFrames) {
  BookSpec spec = MakerStyleAudiobook();
  TrackSpec second_image = spec.tracks[3];  // selected "jpeg", like the first image track
  second_image.id = spec.tracks[1].id;      // and the audio track's id
  second_image.tkhd_flags = 0x1000;
  second_image.samples = {kPngCover};
  spec.tracks.push_back(second_image);
  Open(BuildBook(spec).bytes);

  // The audio chunk's header names id 2: its frames carry the audio track's flags.
  std::string frame;
  ASSERT_EQ(ReadFrame(&frame), QZX_OK);
  EXPECT_EQ(frame, spec.tracks[1].samples[0]);
  EXPECT_EQ(handle_->frameInfo.flags, 0x1001u);

  FrameInfo info;
  ASSERT_EQ(handle_->mediaTable->GetFrameInfo(handle_, FourCC("jpeg"), 0, &info), QZX_OK);
  EXPECT_EQ(Bytes(info.offset, info.size), kJpegCover);
}

TEST_F(Mpeg4ReaderTest, FrameInfoOfASampleOutsideTheFile) {
  std::string bytes = BuildBook(MakerStyleAudiobook()).bytes;
  size_t stsz = 0;
  // Each search starts 4 bytes past the previous hit, so the third "stsz" found is the link
  // track's table.
  for (int track = 0; track < 3; ++track) stsz = bytes.find("stsz", stsz + 4);  // the link track's
  // The "stsz" type is followed by version and flags, the constant size and the count, so 16 bytes
  // past the type is the first entry of the size table.
  bytes.replace(stsz + 16, 4, Be32(0x7FFFFFF0));  // its first sample's size
  Open(bytes);
  FrameInfo info;
  EXPECT_EQ(handle_->mediaTable->GetFrameInfo(handle_, FourCC("tx3g"), 0, &info), QZX_ERR_MALFORMED);
  // The next link lies in a chunk of its own and is still described.
  EXPECT_EQ(handle_->mediaTable->GetFrameInfo(handle_, FourCC("tx3g"), 1, &info), QZX_OK);
}

// The standard file's chapter text track is not found through GetFrameInfo by its type.
TEST_F(Mpeg4ReaderTest, StandardChapterTrackIsNotSelected) {
  Open(BuildBook(StandardAudiobook()).bytes);
  FrameInfo info;
  EXPECT_EQ(handle_->mediaTable->GetFrameInfo(handle_, FourCC("text"), 0, &info), QZX_ERR_NOT_FOUND);
}

// The reader has no PCM decoder for this file, so decoding reports QZX_ERR_NO_DECODER whatever the
// input.
TEST_F(Mpeg4ReaderTest, DecodingHasNoDecoder) {
  Open(BuildBook(MakerStyleAudiobook()).bytes);
  uint8_t in[4] = {}, out[16];
  uint32_t produced = 0;
  EXPECT_EQ(QZXDecodePCMFrame(handle_, in, 4, out, 16, &produced), QZX_ERR_NO_DECODER);
}

// Chapter -1 reads the movie-level items and chapters 0–2 read the per-chapter lists. Chapter 3
// lies past the three chapters and -2 is below -1, so both give QZX_ERR_INDEX.
TEST_F(Mpeg4ReaderTest, MetadataByName) {
  Open(BuildBook(MakerStyleAudiobook()).bytes);
  struct Case {
    int32_t chapter;
    const char* code;
    int32_t result;
    uint32_t encoding;
    std::string value;
  } cases[] = {
      {-1, "@tit", QZX_OK, 1, kTitleWithEmoji},
      {-1, "@aut", QZX_OK, 1, "An Author"},
      {-1, "@pro", QZX_ERR_NOT_FOUND, 0, ""},
      {-1, "@car", QZX_OK, 0, kPngCover},  // the first cover value, a PNG (data type 14)
      {1, "@tit", QZX_OK, 1, "Second part"},
      {2, "@tit", QZX_OK, 1, "Third part"},
      {3, "@tit", QZX_ERR_INDEX, 0, ""},
      {-2, "@tit", QZX_ERR_INDEX, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.chapter));
    // The sentinels 99 show that failed calls still write encoding 0 and an empty range. Bytes(0,
    // 99) would otherwise not be empty.
    uint32_t locale = 0, encoding = 99, offset = 0, size = 99;
    const uint32_t code = Code(c.code);
    ASSERT_EQ(handle_->mediaTable->GetMetadataByName(handle_, c.chapter, code, &locale, &encoding,
                                                      &offset, &size),
              c.result);
    EXPECT_EQ(encoding, c.encoding);
    EXPECT_EQ(Bytes(offset, size), c.value);
  }
}

}  // namespace
