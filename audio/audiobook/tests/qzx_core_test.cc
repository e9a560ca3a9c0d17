/*
 * Exercises the QZX core through table-driven cases: file recognition by content, failed opens,
 * the null checks and fields of getters, setters and switches, the reset-then-decode order of
 * QZXDecodePCMFrame, the choice of media table by file type, and frame comparison. Recognition
 * inputs are built in memory with ByteWriter, written to a temporary file and read back through a
 * TonvaleInputStream. Each case therefore goes through the same open, identify and close path as a
 * book on disk. Most other tests use a zero-initialised QZXFileHandle whose fields they set
 * directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "audio/audiobook/playback_position.h"
#include "audio/audiobook/qzx.h"
#include "audio/audiobook/tests/support/byte_writer.h"
#include "common/testing/temp_dir.h"

namespace {

using tonvale_testing::ByteWriter;

// The smallest QZF4 head that recognition accepts: header, a section table with section 6, and
// the first table-of-contents entry's codec at offset 24 of that section.
std::string Qzf4Head(uint16_t codec, int32_t sizeAdjust = 0, bool withToc = true) {
  // Layout as written: the size word at 0, the magic at 4, a section count of 2 at 8, then two
  // table entries of id, offset and length at 16 and 28. Section 1 holds four bytes at 40 and
  // section 6 holds 26 bytes at 44, so the codec lands at 44 + 24 = 68 and the head ends at 70.
  ByteWriter w;
  w.U32(0).U32(kQzf4Magic).U32(2).U32(0);
  w.U32(1).U32(40).U32(4);
  // Writing id 7 instead of 6 leaves the head without the table-of-contents section, which
  // recognition refuses.
  w.U32(withToc ? 6 : 7).U32(44).U32(26);
  w.U32(0);                       // section 1 stand-in at 40
  w.Zeros(24).U16(codec);         // section 6 at 44: codec at 68
  // The size word must equal the file length: unadjusted it is 70, and the one-over and one-under
  // cases make it 71 and 69, both refused.
  w.PatchU32(0, static_cast<uint32_t>(w.size() + sizeAdjust));
  return w.data();
}

std::string Ftyp(const char* brand) {
  // Sixteen bytes: size word, box type, brand and a zero word. The uppercase FTYP here and the
  // lowercase ftyp case below are both recognised.
  return ByteWriter().U32(16).Tag("FTYP").Tag(brand).U32(0).data();
}

class RecognitionTest : public ::testing::Test {
 protected:
  // Recognition alone, on an open stream.
  int32_t Identify(const std::string& bytes, uint32_t* type) {
    TonvaleInputStream stream;
    MyInitInputStream(&stream, dir_.Write("book", bytes).c_str());
    EXPECT_EQ(stream.ops->Open(&stream), QZX_OK);
    QZXFileHandle handle{};
    // Recognition runs on a zeroed handle and reports the type in handle.fileType, which is copied
    // out even when recognition fails.
    int32_t result = IdentifyMajorFileType(&handle, &stream);
    *type = handle.fileType;
    stream.ops->Close(&stream);
    return result;
  }
  tessar::testing::TempDir dir_;
};

TEST_F(RecognitionTest, ByContent) {
  struct Case {
    const char* name;
    std::string bytes;
    int32_t result;
    uint32_t type;
  };
  // Brands other than M4B and qzx still give the generic MPEG-4 type, and a QZF4 codec outside the
  // three listed is recognised as unsupported QZF4 with QZX_OK rather than refused.
  const Case cases[] = {
      {"15 junk bytes", std::string(15, 'j'), QZX_ERR_UNSUPPORTED_FORMAT, 0},
      {"16 junk bytes", std::string(16, 'j'), QZX_ERR_UNSUPPORTED_FORMAT, 0},
      {"FTYP M4B", Ftyp("M4B "), QZX_OK, kFileTypeMpeg4M4b},
      {"ftyp qzx", ByteWriter().U32(16).Tag("ftyp").Tag("qzx ").U32(0).data(), QZX_OK,
       kFileTypeMpeg4Qzx},
      {"ftyp other brand", Ftyp("isom"), QZX_OK, kFileTypeMpeg4},
      {"QZF4 mp3", Qzf4Head(0xC00D), QZX_OK, kFileTypeQzf4Mp3},
      {"QZF4 ace 16k", Qzf4Head(0xC00C), QZX_OK, kFileTypeQzf4Ace16k},
      {"QZF4 ace 8k", Qzf4Head(0xC010), QZX_OK, kFileTypeQzf4Ace8k},
      {"QZF4 unknown codec", Qzf4Head(0xC013), QZX_OK, kFileTypeQzf4Unsupported},
      {"QZF4 size word one over", Qzf4Head(0xC00D, 1), QZX_ERR_UNSUPPORTED_FORMAT, 0},
      {"QZF4 size word one under", Qzf4Head(0xC00D, -1), QZX_ERR_UNSUPPORTED_FORMAT, 0},
      {"QZF4 without section 6", Qzf4Head(0xC00D, 0, false), QZX_ERR_UNSUPPORTED_FORMAT, 0},
  };
  for (const Case& c : cases) {
    // Starting from 99 proves that Identify writes the type in every case, including the failures
    // that expect 0.
    uint32_t type = 99;
    EXPECT_EQ(Identify(c.bytes, &type), c.result) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
  }
}

TEST_F(RecognitionTest, HugeSectionCountStaysWithinTheFile) {
  std::string head = Qzf4Head(0xC00D, 0, false);
  // The count word at offset 8 becomes 0xFFFFFFFF on a head without section 6; the table walk must
  // be bounded by the file size and still end in a refusal.
  head.replace(8, 4, tonvale_testing::BigEndian32(0xFFFFFFFF));
  uint32_t type = 0;
  EXPECT_EQ(Identify(head, &type), QZX_ERR_UNSUPPORTED_FORMAT);
}

TEST_F(RecognitionTest, FailedOpensLeaveNoHandleAndAClosedStream) {
  struct Case {
    const char* name;
    std::string bytes;
    int32_t result;
  };
  // An unknown codec passes recognition but QZXOpenFile still refuses it with
  // QZX_ERR_UNSUPPORTED_FORMAT.
  const Case cases[] = {
      {"junk", std::string(64, 'j'), QZX_ERR_UNSUPPORTED_FORMAT},
      {"tiny", "ftyp", QZX_ERR_UNSUPPORTED_FORMAT},
      {"unknown codec", Qzf4Head(0xC013), QZX_ERR_UNSUPPORTED_FORMAT},
  };
  for (const Case& c : cases) {
    TonvaleInputStream stream;
    // The stream is not opened here: QZXOpenFile opens it itself, and on failure it must leave
    // stream.file null.
    MyInitInputStream(&stream, dir_.Write("book", c.bytes).c_str());
    QZXFileHandle* handle = reinterpret_cast<QZXFileHandle*>(&stream);  // must be overwritten
    EXPECT_EQ(QZXOpenFile(&handle, &stream, nullptr), c.result) << c.name;
    EXPECT_EQ(handle, nullptr) << c.name;
    EXPECT_EQ(stream.file, nullptr) << c.name;
  }

  TonvaleInputStream missing;
  MyInitInputStream(&missing, dir_.File("absent").c_str());
  QZXFileHandle* handle = nullptr;
  // A missing file fails at open with QZX_ERR_OPEN; a null handle pointer is reported as
  // QZX_ERR_NULL_HANDLE.
  EXPECT_EQ(QZXOpenFile(&handle, &missing, nullptr), QZX_ERR_OPEN);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(QZXOpenFile(nullptr, &missing, nullptr), QZX_ERR_NULL_HANDLE);
}

// Each getter checks the handle before the output pointer, so a call with both null gives
// QZX_ERR_NULL_HANDLE.
TEST(GetterTest, NullHandleBeforeNullPointer) {
  using Getter = int32_t (*)(const QZXFileHandle*, uint32_t*);
  const Getter getters[] = {
      QZXGetFileType,          QZXGetSampleRate,    QZXGetAvgBitrate,  QZXGetMaxBitrate,
      QZXGetDuration,          QZXGetAudioChannelCount, QZXGetChapterCount, QZXGetImageCount,
      QZXGetLinkCount,         QZXGetImageQuality,  QZXGetUnicodeFormat, QZXGetMetadataLocale,
  };
  QZXFileHandle handle{};
  for (Getter get : getters) {
    uint32_t value = 0;
    EXPECT_EQ(get(nullptr, nullptr), QZX_ERR_NULL_HANDLE);
    EXPECT_EQ(get(nullptr, &value), QZX_ERR_NULL_HANDLE);
    EXPECT_EQ(get(&handle, nullptr), QZX_ERR_NULL_ARGUMENT);
  }
}

TEST(GetterTest, SettersAndSwitchesReachTheirFields) {
  QZXFileHandle handle{};
  handle.durationMs = 3600000;
  handle.chapterCount = 4;
  uint32_t value = 0;
  EXPECT_EQ(QZXGetDuration(&handle, &value), QZX_OK);
  EXPECT_EQ(value, 3600000u);
  EXPECT_EQ(QZXGetChapterCount(&handle, &value), QZX_OK);
  EXPECT_EQ(value, 4u);

  EXPECT_EQ(QZXSetUnicodeFormat(&handle, 77), QZX_OK);
  QZXGetUnicodeFormat(&handle, &value);
  EXPECT_EQ(value, 77u);
  QZXSetImageQuality(&handle, 5);
  QZXGetImageQuality(&handle, &value);
  EXPECT_EQ(value, 5u);
  QZXSetMetadataLocale(&handle, 0x656E0000);
  QZXGetMetadataLocale(&handle, &value);
  EXPECT_EQ(value, 0x656E0000u);
  // This setter has no getter here, so its two fields are read straight from the handle.
  QZXSetPreferredDisplaySize(&handle, 600, 800);
  EXPECT_EQ(handle.preferredDisplayWidth, 600u);
  EXPECT_EQ(handle.preferredDisplayHeight, 800u);

  // Each switch pairs an enable and a disable function with a pointer to the member they set. One
  // loop then checks that enabling writes 1, disabling writes 0 and both refuse a null handle.
  struct Switch {
    int32_t (*on)(QZXFileHandle*);
    int32_t (*off)(QZXFileHandle*);
    uint32_t QZXFileHandle::*field;
  };
  const Switch switches[] = {
      {QZXEnableChapterText, QZXDisableChapterText, &QZXFileHandle::chapterTextEnabled},
      {QZXEnableChapterLinks, QZXDisableChapterLinks, &QZXFileHandle::chapterLinksEnabled},
      {QZXEnableChapterImages, QZXDisableChapterImages, &QZXFileHandle::chapterImagesEnabled},
      {QZXEnableADTSHeaders, QZXDisableADTSHeaders, &QZXFileHandle::adtsHeadersEnabled},
  };
  for (const Switch& s : switches) {
    EXPECT_EQ(s.on(&handle), QZX_OK);
    EXPECT_EQ(handle.*s.field, 1u);
    EXPECT_EQ(s.off(&handle), QZX_OK);
    EXPECT_EQ(handle.*s.field, 0u);
    EXPECT_EQ(s.on(nullptr), QZX_ERR_NULL_HANDLE);
    EXPECT_EQ(s.off(nullptr), QZX_ERR_NULL_HANDLE);
  }
  EXPECT_EQ(QZXSetUnicodeFormat(nullptr, 1), QZX_ERR_NULL_HANDLE);
  EXPECT_EQ(QZXSetPreferredDisplaySize(nullptr, 1, 1), QZX_ERR_NULL_HANDLE);
}

// Counts calls to the fake Reset; it is a global because the lambdas must convert to plain
// function pointers and so cannot capture.
int g_resets = 0;

TEST(DecodeTest, ResetsOnceAfterASeekThenAsksTheContainer) {
  AudioDecoderTable decoder = UnsupportedDecoder;
  decoder.Reset = [](void*) {
    ++g_resets;
    return 0;
  };
  MediaVectorTable container = UnsupportedFileFormat;
  // The container forwards to the decoder table's Decode, which on UnsupportedDecoder fails with
  // QZX_ERR_NO_DECODER. That failure is expected; what matters is whether Reset ran first.
  container.DecodePCMFrame = [](QZXFileHandle* h, const uint8_t*, uint32_t, uint8_t*, uint32_t,
                                uint32_t*) { return h->decoderTable->Decode(nullptr, nullptr, 0,
                                                                            nullptr, 0, nullptr); };
  int state = 0;
  QZXFileHandle handle{};
  handle.mediaTable = &container;
  handle.decoderTable = &decoder;
  handle.decoderState = &state;
  // The first decode applies the pending reset and clears the flag. The second finds it clear, so
  // g_resets ends at 1 after two decodes.
  handle.decoderResetPending = 1;
  uint8_t in[4] = {}, out[4] = {};
  uint32_t produced = 0;
  g_resets = 0;
  EXPECT_EQ(QZXDecodePCMFrame(&handle, in, 4, out, 4, &produced), QZX_ERR_NO_DECODER);
  EXPECT_EQ(handle.decoderResetPending, 0u);
  EXPECT_EQ(QZXDecodePCMFrame(&handle, in, 4, out, 4, &produced), QZX_ERR_NO_DECODER);
  EXPECT_EQ(g_resets, 1);

  // A null handle wins over null buffers; the input, output and produced-count pointers are then
  // each checked on their own.
  EXPECT_EQ(QZXDecodePCMFrame(nullptr, nullptr, 4, out, 4, &produced), QZX_ERR_NULL_HANDLE);
  EXPECT_EQ(QZXDecodePCMFrame(&handle, nullptr, 4, out, 4, &produced), QZX_ERR_NULL_ARGUMENT);
  EXPECT_EQ(QZXDecodePCMFrame(&handle, in, 4, nullptr, 4, &produced), QZX_ERR_NULL_ARGUMENT);
  EXPECT_EQ(QZXDecodePCMFrame(&handle, in, 4, out, 4, nullptr), QZX_ERR_NULL_ARGUMENT);
}

TEST(TablesTest, ChosenByFileType) {
  QZXFileHandle handle{};
  const struct {
    uint32_t type;
    const MediaVectorTable* table;
  } cases[] = {
      {0, &UnsupportedFileFormat},  {1, GetMediaVectorTableMPEG4()},
      {2, GetMediaVectorTableMPEG4()}, {3, GetMediaVectorTableMPEG4()},
      {4, GetMediaVectorTableQZF4()},  {5, GetMediaVectorTableQZF4()},
      {6, GetMediaVectorTableQZF4()},  {7, &UnsupportedFileFormat},
  };
  for (const auto& c : cases) {
    handle.fileType = c.type;
    EXPECT_EQ(GetMediaVectorTable(&handle), c.table) << c.type;
  }
  EXPECT_EQ(GetMediaVectorTable(nullptr), &UnsupportedFileFormat);
  EXPECT_EQ(UnsupportedFileFormat.SeekToFrame(&handle, 0), QZX_ERR_UNSUPPORTED_FORMAT);
  EXPECT_EQ(UnsupportedDecoder.Open(nullptr, nullptr, 0), QZX_ERR_NO_DECODER);
}

TEST(FrameInfoTest, CurrentFrameComparesAllWords) {
  QZXFileHandle handle{};
  // CheckCurrentFrameInfo returns 1 only when every word matches; a different index, or flags
  // differing in one bit, gives 0.
  handle.frameInfo = {0x6D703320, 1000, 7, 104, 4096, 0x1001};
  FrameInfo same = handle.frameInfo;
  EXPECT_EQ(CheckCurrentFrameInfo(&handle, &same), 1);
  FrameInfo other = same;
  other.index = 8;
  EXPECT_EQ(CheckCurrentFrameInfo(&handle, &other), 0);
  other = same;
  other.flags = 0x1000;
  EXPECT_EQ(CheckCurrentFrameInfo(&handle, &other), 0);
}

}  // namespace
