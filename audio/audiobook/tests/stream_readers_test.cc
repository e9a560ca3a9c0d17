/*
 * Tests the big-endian stream readers and atom helpers against small temporary files, and the
 * refusal of files of 2 GiB. Each fixture test opens a TonvaleInputStream on the bytes it writes,
 * and TearDown closes it. Two kinds of reader appear: the IQZRead functions return 1 or 0, while
 * ReadULong, ReadByte and ReadAtomHeader return QZX result codes.
 */
#include "audio/audiobook/stream_readers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "audio/audiobook/qzx.h"
#include "common/testing/temp_dir.h"

namespace {

class StreamReadersTest : public ::testing::Test {
 protected:
  void Open(const std::string& bytes) {
    MyInitInputStream(&stream_, dir_.Write("data", bytes).c_str());
    ASSERT_EQ(stream_.ops->Open(&stream_), QZX_OK);
  }
  void TearDown() override { stream_.ops->Close(&stream_); }
  tessar::testing::TempDir dir_;
  TonvaleInputStream stream_{};
};

TEST_F(StreamReadersTest, BigEndianValues) {
  Open(std::string("\x12\x34\x56\x78\xFF\xFE\x80\x00\x00\x01", 10));
  uint32_t u32 = 0;
  int16_t i16 = 0;
  uint16_t u16 = 0;
  int32_t i32 = 0;
  // The reads run back to back: 4, 2, 2 and 2 bytes consume all ten.
  EXPECT_EQ(IQZReadULong(&stream_, &u32), 1);
  EXPECT_EQ(u32, 0x12345678u);
  EXPECT_EQ(IQZReadShort(&stream_, &i16), 1);
  EXPECT_EQ(i16, -2);
  EXPECT_EQ(IQZReadUShort(&stream_, &u16), 1);
  EXPECT_EQ(u16, 0x8000);
  EXPECT_EQ(IQZReadUShort(&stream_, &u16), 1);
  EXPECT_EQ(u16, 1);
  stream_.ops->SetCurrentPos(&stream_, 4);
  // Back at position 4, the bytes FF FE 80 00 are reread as one signed 32-bit value.
  EXPECT_EQ(IQZReadLong(&stream_, &i32), 1);
  EXPECT_EQ(i32, static_cast<int32_t>(0xFFFE8000));
}

TEST_F(StreamReadersTest, BytesMissingAtTheEndReadAsZero) {
  Open("AB");
  uint32_t value = 7;
  // Only two bytes remain, so the missing low bytes read as zero and the call still reports 1. A
  // read wholly past the end then succeeds with 0.
  EXPECT_EQ(IQZReadULong(&stream_, &value), 1);
  EXPECT_EQ(value, 0x41420000u);
  EXPECT_EQ(ReadULong(&stream_, &value), QZX_OK);
  EXPECT_EQ(value, 0u);
  uint8_t byte = 9;
  EXPECT_EQ(ReadByte(&stream_, &byte), QZX_OK);
  EXPECT_EQ(byte, 0);
}

TEST_F(StreamReadersTest, ClosedStreamFails) {
  Open("ABCD");
  stream_.ops->Close(&stream_);
  uint32_t u32 = 7;
  int32_t i32 = 7;
  // After Close, IQZReadULong fails and leaves its output alone, while IQZReadLong fails but
  // writes 0.
  EXPECT_EQ(IQZReadULong(&stream_, &u32), 0);
  EXPECT_EQ(u32, 7u);
  EXPECT_EQ(IQZReadLong(&stream_, &i32), 0);
  EXPECT_EQ(i32, 0);
  EXPECT_EQ(ReadULong(&stream_, &u32), QZX_ERR_NULL_HANDLE);
  uint32_t size = 0, type = 0;
  EXPECT_EQ(ReadAtomHeader(&stream_, &size, &type), QZX_ERR_NULL_HANDLE);
}

TEST_F(StreamReadersTest, AtomsAndRelativeSeeks) {
  Open(std::string("\0\0\0\x10MOOVrest", 12));
  uint32_t size = 0, type = 0;
  ASSERT_EQ(ReadAtomHeader(&stream_, &size, &type), QZX_OK);
  EXPECT_EQ(size, 16u);
  // The type comparison ignores case: the stored MOOV matches moov.
  EXPECT_EQ(CompareAtomType(type, "moov"), 1);
  EXPECT_EQ(CompareAtomType(type, "mvhd"), 0);
  // The 8-byte header leaves the position at 8, and -4 moves it to 4. From 4, -5 would go below 0
  // and +9 would pass the 12-byte end.
  EXPECT_EQ(SeekFromCurPos(&stream_, -4), QZX_OK);
  EXPECT_EQ(stream_.ops->GetCurrentPos(&stream_), 4);
  EXPECT_EQ(SeekFromCurPos(&stream_, -5), QZX_ERR_SEEK);
  EXPECT_EQ(SeekFromCurPos(&stream_, 9), QZX_ERR_SEEK);
  // lcase lowers only ASCII letters; 0xC4 passes unchanged.
  EXPECT_EQ(lcase('Q'), uint32_t{'q'});
  EXPECT_EQ(lcase(0xC4), 0xC4u);
}

TEST(LargeFileTest, FilesOfTwoGibibytesAreRefused) {
  tessar::testing::TempDir dir;
  const std::string path = dir.File("huge");
  int fd = open(path.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  // 2^31 bytes is one more than the largest signed 32-bit value.
  ASSERT_EQ(ftruncate(fd, off_t{1} << 31), 0);  // sparse
  close(fd);
  TonvaleInputStream stream;
  MyInitInputStream(&stream, path.c_str());
  ASSERT_EQ(stream.ops->Open(&stream), QZX_OK);
  EXPECT_EQ(stream.ops->GetFileSize(&stream), QZX_ERR_SEEK);
  stream.ops->Close(&stream);
  QZXFileHandle* handle = nullptr;
  // QZXOpenFile reopens the closed stream itself. With the size unavailable, it refuses the file
  // and leaves the handle null.
  EXPECT_EQ(QZXOpenFile(&handle, &stream, nullptr), QZX_ERR_UNSUPPORTED_FORMAT);
  EXPECT_EQ(handle, nullptr);
}

}  // namespace
