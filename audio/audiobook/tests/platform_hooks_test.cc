/*
 * Tests the platform file layer: the input stream reached through its ops table, and the position
 * file that stores a saved playback record. Each stream test writes a temporary file, points a
 * TonvaleInputStream at it with MyInitInputStream, opens it through ops->Open, and closes it in
 * TearDown. The stream tests cover short reads, seeks up to the file size, calls after close, null
 * streams, and paths at and just past kTonvalePathBytes. The position-file tests cover open, load,
 * save and close on a PositionFileRef, which carries its own name and FILE pointer. Two rotate
 * helpers and the decoder lookup are also checked.
 */
#include "audio/audiobook/platform_hooks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "audio/audiobook/result_codes.h"
#include "common/testing/temp_dir.h"

namespace {

// Reads the whole file as raw bytes, so a file that is missing or empty yields an empty string.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Uses stat so the check does not open the file, and so does not create it.
bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Each test calls OpenWith once; TearDown then closes the stream even if the test already closed
// it, which relies on close being repeatable.
class InputStreamTest : public ::testing::Test {
 protected:
  // The ASSERT returns only from this helper, so a test body still runs after a failed open.
  void OpenWith(const std::string& bytes) {
    MyInitInputStream(&stream_, dir_.Write("book", bytes).c_str());
    ASSERT_EQ(stream_.ops->Open(&stream_), QZX_OK);
  }
  void TearDown() override { OQZInputClose(&stream_); }

  tessar::testing::TempDir dir_;
  TonvaleInputStream stream_;
};

TEST_F(InputStreamTest, ShortReadsAreNoErrors) {
  OpenWith("abcdef");
  char buffer[8];
  // count starts at 99 so the test can tell that Read really wrote 2.
  uint32_t count = 99;
  ASSERT_EQ(stream_.ops->SetCurrentPos(&stream_, 4), QZX_OK);
  EXPECT_EQ(stream_.ops->Read(&stream_, buffer, 4, &count), QZX_OK);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(std::string(buffer, 2), "ef");
  EXPECT_EQ(stream_.ops->Read(&stream_, buffer, 4, &count), QZX_OK);
  EXPECT_EQ(count, 0u);
  // A null count pointer is allowed; the bytes are read and the count is simply not reported.
  EXPECT_EQ(stream_.ops->Read(&stream_, buffer, 4, nullptr), QZX_OK);
}

TEST_F(InputStreamTest, SeeksUpToTheSizeButNotBeyond) {
  OpenWith("abcdef");
  EXPECT_EQ(stream_.ops->GetFileSize(&stream_), 6);
  ASSERT_EQ(stream_.ops->SetCurrentPos(&stream_, 2), QZX_OK);
  // Seeking exactly to the size, 6 for "abcdef", is allowed and places the stream at end of file.
  EXPECT_EQ(stream_.ops->SetCurrentPos(&stream_, 6), QZX_OK);
  EXPECT_EQ(stream_.ops->GetCurrentPos(&stream_), 6);
  // One byte past the size is refused, and the position stays at the last accepted value, 6.
  EXPECT_EQ(stream_.ops->SetCurrentPos(&stream_, 7), QZX_ERR_SEEK);
  EXPECT_EQ(stream_.ops->GetCurrentPos(&stream_), 6);
  EXPECT_EQ(stream_.ops->SetCurrentPos(&stream_, -1), QZX_ERR_SEEK);
}

TEST_F(InputStreamTest, ClosedStreamRefusesEverythingAndClosesTwice) {
  OpenWith("abc");
  EXPECT_EQ(stream_.ops->Close(&stream_), QZX_OK);
  EXPECT_EQ(stream_.file, nullptr);
  EXPECT_EQ(stream_.ops->Close(&stream_), QZX_OK);
  char buffer[4];
  uint32_t count = 7;
  EXPECT_EQ(stream_.ops->Read(&stream_, buffer, 4, &count), QZX_ERR_NULL_HANDLE);
  // A failed Read leaves the caller's count unchanged, here still 7.
  EXPECT_EQ(count, 7u);
  EXPECT_EQ(stream_.ops->SetCurrentPos(&stream_, 0), QZX_ERR_NULL_HANDLE);
  // The position and size getters return their error code in place of a value, so callers must
  // tell the two apart by sign or range.
  EXPECT_EQ(stream_.ops->GetCurrentPos(&stream_), QZX_ERR_NULL_HANDLE);
  EXPECT_EQ(stream_.ops->GetFileSize(&stream_), QZX_ERR_NULL_HANDLE);
}

TEST(InputStreamSetupTest, MissingFileAndNullStream) {
  tessar::testing::TempDir dir;
  TonvaleInputStream stream;
  MyInitInputStream(&stream, dir.File("absent").c_str());
  // Init installs the ops table whether or not the file exists; a missing file is only reported
  // when Open is called.
  EXPECT_EQ(stream.ops, &stm_TonvaleInputStreamVT);
  EXPECT_EQ(stream.ops->Open(&stream), QZX_ERR_OPEN);
  EXPECT_EQ(stream.file, nullptr);
  EXPECT_EQ(OQZInputOpen(nullptr), QZX_ERR_OPEN);
  EXPECT_EQ(OQZInputClose(nullptr), QZX_OK);
  // A null stream makes Init return null instead of the stream pointer.
  EXPECT_EQ(MyInitInputStream(nullptr, "x"), nullptr);
}

TEST(InputStreamSetupTest, LongPathsOpenWholeAndTooLongOnesAreRefusedNotCut) {
  tessar::testing::TempDir dir;
  // Folders of 250 bytes down to a file whose path is as long as a path can be (4095 bytes).
  const size_t longest_size = kTonvalePathBytes - 1;
  std::string folder = dir.path();
  // Folders of "/" plus 250 bytes are added while more than 255 bytes of room remain, so the final
  // file name ends up between 5 and 255 bytes long.
  while (folder.size() + 1 + 255 < longest_size) {
    folder += "/" + std::string(250, 'd');
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  }
  // The name fills the path exactly: folder, slash and name together make 4095 bytes, one less
  // than kTonvalePathBytes.
  const std::string longest = folder + "/" + std::string(longest_size - 1 - folder.size(), 'f');
  ASSERT_EQ(longest.size(), longest_size);
  std::ofstream(longest) << "the longest";

  TonvaleInputStream stream;
  ASSERT_EQ(MyInitInputStream(&stream, longest.c_str()), &stream);
  // The stored path equals the full 4095-byte string, so nothing was cut when it was copied into
  // the stream.
  EXPECT_EQ(stream.path, longest);
  EXPECT_EQ(stream.ops->Open(&stream), QZX_OK);
  stream.ops->Close(&stream);

  // One byte more fits no path; cut, it would name the file above.
  const std::string too_long = longest + "g";
  MyInitInputStream(&stream, too_long.c_str());
  EXPECT_EQ(stream.ops->Open(&stream), QZX_ERR_OPEN);
  EXPECT_EQ(stream.file, nullptr);
}

TEST(PositionFileTest, MissingFileIsCreatedEmptyAndFailsToLoad) {
  tessar::testing::TempDir dir;
  PositionFileRef ref{};
  snprintf(ref.name, sizeof(ref.name), "%s", dir.File("book.pos").c_str());
  // Opening a position file that does not exist creates it, empty.
  ASSERT_EQ(OQZPlayPosOpen(&ref), QZX_OK);
  EXPECT_TRUE(Exists(ref.name));
  uint8_t record[16];
  // With no 16 bytes to read, the load fails with a read error instead of returning a partial
  // record.
  EXPECT_EQ(OQZLoadPlaybackPos(&ref, record, 16), QZX_ERR_READ);
  EXPECT_EQ(OQZPlayPosClose(&ref), QZX_OK);
  EXPECT_EQ(ref.file, nullptr);
  EXPECT_EQ(OQZPlayPosClose(&ref), QZX_OK);  // forgotten: nothing closed twice
  EXPECT_EQ(Contents(ref.name), "");
}

TEST(PositionFileTest, LoadsFromTheStartAndSavingWritesNothing) {
  tessar::testing::TempDir dir;
  std::string bytes = "0123456789ABCDEF";
  PositionFileRef ref{};
  snprintf(ref.name, sizeof(ref.name), "%s", dir.Write("book.pos", bytes).c_str());
  ASSERT_EQ(OQZPlayPosOpen(&ref), QZX_OK);
  // The FILE pointer is moved to byte 9, yet the load below still returns the file from byte 0.
  fseek(ref.file, 9, SEEK_SET);
  uint8_t record[16];
  ASSERT_EQ(OQZLoadPlaybackPos(&ref, record, 16), QZX_OK);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record), 16), bytes);
  // Saving reports success, but the file is left holding the original 16 bytes.
  EXPECT_EQ(OQZSavePlaybackPos(&ref, "xxxxxxxxxxxxxxxx", 16, 1), QZX_OK);
  OQZPlayPosClose(&ref);
  EXPECT_EQ(Contents(ref.name), bytes);
}

TEST(PositionFileTest, UnopenableAndNullReferences) {
  tessar::testing::TempDir dir;
  PositionFileRef ref{};
  snprintf(ref.name, sizeof(ref.name), "%s", dir.File("no/such/folder/book.pos").c_str());
  EXPECT_EQ(OQZPlayPosOpen(&ref), QZX_ERR_OPEN);
  EXPECT_EQ(OQZPlayPosOpen(nullptr), QZX_ERR_OPEN);
  ref.name[0] = '\0';  // a name too long for any path
  EXPECT_EQ(OQZPlayPosOpen(&ref), QZX_ERR_OPEN);
  uint8_t record[16];
  // A null reference on load gives a seek error, unlike the open error that a null reference gives
  // on open.
  EXPECT_EQ(OQZLoadPlaybackPos(nullptr, record, 16), QZX_ERR_SEEK);
  EXPECT_EQ(OQZPlayPosClose(nullptr), QZX_OK);
}

TEST(PlatformBitsTest, RotationsAndDecoder) {
  // Rotating 0x80000001 left by 1 moves bit 31 into bit 0, which gives 0x00000003.
  EXPECT_EQ(OQZlrotl(0x80000001u, 1), 0x00000003u);
  // Rotating right by 1 moves bit 0 into bit 31, which gives 0xC0000000.
  EXPECT_EQ(OQZlrotr(0x80000001u, 1), 0xC0000000u);
  EXPECT_EQ(OQZlrotl(0x12345678u, 0), 0x12345678u);
  // With a null argument, the decoder lookup returns null.
  EXPECT_EQ(OQZGetAudioDecoder(nullptr), nullptr);
}

}  // namespace
