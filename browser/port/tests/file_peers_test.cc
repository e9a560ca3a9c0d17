/*
 * Exercises the slimFile peers on real files in a temporary directory. Contents reads a file
 * whole, or returns a marker when it doesn't exist. A parameterised suite maps each kit open mode
 * to the reads, writes and bytes it must allow. Tests that swap the rename_no_replace, link or
 * statvfs seams to force a path set them back to DefaultSeams at their end.
 */
#include "platform/netfront/include/port/slim_file_peers.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "browser/port/port_seams.h"
#include "common/testing/temp_dir.h"

namespace {

// No test writes this string, the empty string included, so it can't be mistaken for contents.
constexpr char kMissing[] = "<missing>";

std::string Contents(const std::string& path) {
  // A missing file returns kMissing, while an existing empty one returns "".
  if (!std::filesystem::exists(path)) return kMissing;
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct ModeCase {
  const char* name;
  // The kit's mode number, passed as it stands. Each case's name says what the number is expected
  // to do.
  int32_t mode;
  bool exists;       // the file holds "abcdef" before the open
  bool opens;
  // Zero bytes at the end of a file still count as a success.
  bool reads;        // a read of one byte succeeds (0 at the end counts)
  bool writes;       // a write of "XY" succeeds
  // The bytes the file holds after the open, read, write and close, or kMissing.
  const char* after;
};

class FileModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(FileModeTest, OpenFlagsFollowTheKitMode) {
  const ModeCase& c = GetParam();
  tessar::testing::TempDir dir;
  const std::string path = dir.File("f");
  // Written before the open when the case says the file exists.
  if (c.exists) dir.Write("f", "abcdef");

  const int32_t fd = slimFileOpenPeer(path.c_str(), c.mode);
  // ASSERT stops here, so a case that opens unexpectedly does not go on to read and write.
  ASSERT_EQ(fd >= 0, c.opens) << "fd " << fd;
  if (fd >= 0) {
    char byte;
    // The read comes before the write. When the read is refused the position stays at 0, so XY
    // overwrites "ab" and gives "XYcdef".
    EXPECT_EQ(slimFileReadPeer(fd, &byte, 1) >= 0, c.reads);
    EXPECT_EQ(slimFileWritePeer(fd, "XY", 2) == 2, c.writes);
    EXPECT_EQ(slimFileClosePeer(fd), 0);
  } else {
    // A failed open returns exactly -1, not some other negative value.
    EXPECT_EQ(fd, -1);
  }
  EXPECT_EQ(Contents(path), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FileModeTest,
    ::testing::Values(
        ModeCase{"ReadExisting", 1, true, true, true, false, "abcdef"},
        ModeCase{"ReadMissing", 1, false, false, false, false, kMissing},
        ModeCase{"ReadWriteIsWriteOnly", 3, true, true, false, true, "XYcdef"},
        ModeCase{"WriteDoesNotCreate", 3, false, false, false, false, kMissing},
        ModeCase{"ReplaceEmpties", 14, true, true, false, true, "XY"},
        ModeCase{"ReplaceCreates", 14, false, true, false, true, "XY"},
        ModeCase{"ExclusiveOnExistingFails", 22, true, false, false, false, "abcdef"},
        ModeCase{"ExclusiveCreates", 22, false, true, false, true, "XY"},
        ModeCase{"ExclusiveIgnoresTruncate", 30, true, false, false, false, "abcdef"},
        ModeCase{"CreateKeepsBytes", 6, true, true, false, true, "XYcdef"},
        ModeCase{"ExclusiveWithoutCreateIsNothing", 26, true, true, false, true, "XYcdef"},
        ModeCase{"ExclusiveWithoutCreateOnMissing", 26, false, false, false, false, kMissing},
        ModeCase{"ReadTruncate", 9, true, true, true, false, ""},
        ModeCase{"ReadCreate", 5, false, true, true, false, ""},
        ModeCase{"PrivateReplaces", 46, true, true, false, true, "XY"},
        ModeCase{"PrivateExclusiveOnExistingFails", 54, true, false, false, false, "abcdef"}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST(FilePeersTest, NewFilesHonourTheCreationMask) {
  tessar::testing::TempDir dir;
  // The mask is set only around the open and restored before any ASSERT, so a failure can't leave
  // it changed for later tests.
  const mode_t previous = umask(022);
  const int32_t fd = slimFileOpenPeer(dir.File("new").c_str(), 14);
  umask(previous);
  ASSERT_GE(fd, 0);
  struct stat info {};
  ASSERT_EQ(fstat(fd, &info), 0);
  // A file created under mask 022 comes out 0644.
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  EXPECT_EQ(slimFileClosePeer(fd), 0);
}

// A private file is its owner's alone, whatever the mask lets through; an existing file keeps
// the bits it had.
TEST(FilePeersTest, PrivateFilesAreTheOwnersOnly) {
  tessar::testing::TempDir dir;
  // With mask 0 the mask removes nothing, so any restriction comes from the peer. Mode 54 creates
  // a new file and mode 46 opens an existing one.
  const mode_t previous = umask(0);
  const int32_t fd = slimFileOpenPeer(dir.File("new").c_str(), 54);
  const int32_t open = slimFileOpenPeer(dir.Write("open", "x").c_str(), 46);
  umask(previous);
  ASSERT_GE(fd, 0);
  ASSERT_GE(open, 0);
  struct stat info {};
  ASSERT_EQ(fstat(fd, &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  struct stat before {};
  ASSERT_EQ(stat(dir.File("open").c_str(), &before), 0);
  ASSERT_EQ(fstat(open, &info), 0);
  // The existing file's permission bits are the same as before the open.
  EXPECT_EQ(info.st_mode & 0777, before.st_mode & 0777);
  EXPECT_EQ(slimFileClosePeer(fd), 0);
  EXPECT_EQ(slimFileClosePeer(open), 0);
}

TEST(FilePeersTest, RenameReplacesTheTargetWhole) {
  tessar::testing::TempDir dir;
  const std::string from = dir.Write("new", "new bytes");
  const std::string to = dir.Write("old", "old");
  // The existing target is replaced by the source's bytes and the source name is gone.
  EXPECT_EQ(slimFileRenamePeer(from.c_str(), to.c_str()), 0);
  EXPECT_EQ(Contents(to), "new bytes");
  EXPECT_EQ(Contents(from), kMissing);
  // Nothing moves when the source is missing, or the target is a folder.
  EXPECT_EQ(slimFileRenamePeer(from.c_str(), to.c_str()), -1);
  EXPECT_EQ(Contents(to), "new bytes");
  std::filesystem::create_directory(dir.File("folder"));
  dir.Write("folder/inside", "x");
  // A non-empty folder as target makes the rename fail, and the file stays as it was.
  EXPECT_EQ(slimFileRenamePeer(to.c_str(), dir.File("folder").c_str()), -1);
  EXPECT_EQ(Contents(to), "new bytes");
  // A null path on either side is refused.
  EXPECT_EQ(slimFileRenamePeer(nullptr, to.c_str()), -1);
  EXPECT_EQ(slimFileRenamePeer(to.c_str(), nullptr), -1);
}

// Each way the move may take, as the file system offers it: the file moves to a free name, and a
// file already there is kept, with the file to move left where it was. A move that fails leaves
// nothing at the new name.
TEST(FilePeersTest, RenameNoReplaceNeverReplacesWhateverTheFileSystemOffers) {
  struct Way {
    const char* name;
    // Per the ways below, EINVAL means renameat2 is not offered and ENOSYS means it isn't there at
    // all.
    int rename_error;  // 0: renameat2 works; else the error it fails with
    int link_error;    // the same for link
  };
  const Way ways[] = {
      {"renameat2", 0, 0},
      {"link, where renameat2 is not offered", EINVAL, 0},
      {"a claimed name, where neither is offered", ENOSYS, EPERM},
  };
  // Static, so the lambdas, which capture nothing, can read them.
  static int rename_error, link_error;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    rename_error = way.rename_error;
    link_error = way.link_error;
    // With no error set, the call goes to the real rename; otherwise it fails with that errno.
    tessar::port::Seams().rename_no_replace = [](const char* from, const char* to) {
      if (rename_error == 0) return tessar::port::DefaultSeams().rename_no_replace(from, to);
      errno = rename_error;
      return -1;
    };
    tessar::port::Seams().link = [](const char* from, const char* to) {
      if (link_error == 0) return tessar::port::DefaultSeams().link(from, to);
      errno = link_error;
      return -1;
    };
    tessar::testing::TempDir dir;
    const std::string part = dir.Write("book.prc.part", "downloaded");
    const std::string taken = dir.Write("taken.prc", "the reader's");
    // The target name is taken, so the move fails and both files keep their bytes.
    EXPECT_EQ(slimFileRenameNoReplacePeer(part.c_str(), taken.c_str()), -1);
    EXPECT_EQ(Contents(taken), "the reader's");
    EXPECT_EQ(Contents(part), "downloaded");

    const std::string book = dir.File("book.prc");
    // A free name: the file moves and the part name is gone.
    EXPECT_EQ(slimFileRenameNoReplacePeer(part.c_str(), book.c_str()), 0);
    EXPECT_EQ(Contents(book), "downloaded");
    EXPECT_EQ(Contents(part), kMissing);

    // The part file has already moved, so this move fails and must leave nothing at the new name.
    EXPECT_EQ(slimFileRenameNoReplacePeer(part.c_str(), dir.File("other.prc").c_str()), -1);
    EXPECT_EQ(Contents(dir.File("other.prc")), kMissing);
    EXPECT_EQ(slimFileRenameNoReplacePeer(nullptr, book.c_str()), -1);
    EXPECT_EQ(slimFileRenameNoReplacePeer(book.c_str(), nullptr), -1);
  }
  tessar::port::Seams() = tessar::port::DefaultSeams();
}

TEST(FilePeersTest, FreeSpaceIsWhatAWriterWithoutPrivilegesMayStillUse) {
  tessar::testing::TempDir dir;
  // The real statvfs on an existing folder answers zero or more; a missing path or a null one
  // answers -1.
  EXPECT_GE(slimFileFreeSpacePeer(dir.path().c_str()), 0);
  EXPECT_EQ(slimFileFreeSpacePeer(dir.File("missing/below").c_str()), -1);
  EXPECT_EQ(slimFileFreeSpacePeer(nullptr), -1);

  // Static, so the capture-less lambda can copy it into the caller's struct.
  static struct statvfs answer;
  tessar::port::Seams().statvfs = [](const char*, struct statvfs* info) {
    *info = answer;
    return 0;
  };
  answer = {};
  answer.f_frsize = 4096;
  answer.f_bfree = 1000;  // the blocks kept for the privileged do not count
  answer.f_bavail = 10;
  // The size is f_bavail * f_frsize = 10 * 4096 = 40960. f_bfree plays no part.
  EXPECT_EQ(slimFileFreeSpacePeer("/"), 40960);
  answer.f_bavail = UINT64_MAX / 2;  // a product past 64 bits is held at the largest
  // UINT64_MAX / 2 blocks of 4096 bytes is past 64 bits, so the result is held at INT64_MAX.
  EXPECT_EQ(slimFileFreeSpacePeer("/"), INT64_MAX);
  tessar::port::Seams() = tessar::port::DefaultSeams();
}

TEST(FilePeersTest, DescriptorsCloseOnExec) {
  tessar::testing::TempDir dir;
  const int32_t fd = slimFileOpenPeer(dir.Write("f", "x").c_str(), 1);
  ASSERT_GE(fd, 0);
  // Descriptors from the open peer carry FD_CLOEXEC.
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  slimFileClosePeer(fd);
}

TEST(FilePeersTest, SeekOriginsAndLength) {
  tessar::testing::TempDir dir;
  const int32_t fd = slimFileOpenPeer(dir.Write("f", "0123456789").c_str(), 1);
  ASSERT_GE(fd, 0);
  // Origin 2 with offset 0 gives 10, the file's length. Origin 0 seeks from the start and origin 1
  // moves from the current position: 4 - 1 = 3.
  EXPECT_EQ(slimFileSeekPeer(fd, 0, 2), 10);
  EXPECT_EQ(slimFileSeekPeer(fd, 4, 0), 4);
  EXPECT_EQ(slimFileSeekPeer(fd, -1, 1), 3);
  // Origins 3 and -1 are refused, as is a position before the start, and none of them moves the
  // file. The read shows position 3 is kept.
  EXPECT_EQ(slimFileSeekPeer(fd, 0, 3), -1);
  EXPECT_EQ(slimFileSeekPeer(fd, 0, -1), -1);
  EXPECT_EQ(slimFileSeekPeer(fd, 0, 1), 3) << "a refused origin moved the position";
  EXPECT_EQ(slimFileSeekPeer(fd, -4, 0), -1);
  char bytes[4] = {};
  EXPECT_EQ(slimFileReadPeer(fd, bytes, 4), 4);
  EXPECT_EQ(std::string(bytes, 4), "3456");
  slimFileClosePeer(fd);
}

// A position that does not fit the result fails, and the file stays where it was.
TEST(FilePeersTest, PositionBeyond31BitsIsAFailureNotAWrap) {
  tessar::testing::TempDir dir;
  const int32_t fd = slimFileOpenPeer(dir.Write("f", "0123456789").c_str(), 1);
  ASSERT_GE(fd, 0);
  // INT32_MAX is allowed even past the file's end. One more byte from there can't fit the 32-bit
  // result and fails, leaving the position at INT32_MAX.
  EXPECT_EQ(slimFileSeekPeer(fd, INT32_MAX, 0), INT32_MAX);
  EXPECT_EQ(slimFileSeekPeer(fd, 1, 1), -1);
  EXPECT_EQ(slimFileSeekPeer(fd, 0, 1), INT32_MAX);
  EXPECT_EQ(slimFileSeekPeer(fd, 4, 0), 4);
  // From 4, INT32_MAX more fails and the position stays 4, so the read returns "4567".
  EXPECT_EQ(slimFileSeekPeer(fd, INT32_MAX, 1), -1);
  char bytes[4] = {};
  EXPECT_EQ(slimFileReadPeer(fd, bytes, 4), 4);
  EXPECT_EQ(std::string(bytes, 4), "4567");
  slimFileClosePeer(fd);
}

TEST(FilePeersTest, NegativeSizesAndBadDescriptorsFail) {
  tessar::testing::TempDir dir;
  const int32_t fd = slimFileOpenPeer(dir.File("f").c_str(), 14);
  ASSERT_GE(fd, 0);
  char buffer[4];
  // A negative size is refused for both write and read.
  EXPECT_EQ(slimFileWritePeer(fd, "abcd", -1), -1);
  EXPECT_EQ(slimFileReadPeer(fd, buffer, -1), -1);
  EXPECT_EQ(slimFileClosePeer(fd), 0);
  // A second close of the same descriptor fails, and so does a read on it.
  EXPECT_EQ(slimFileClosePeer(fd), -1);
  EXPECT_EQ(slimFileReadPeer(fd, buffer, 4), -1);
  EXPECT_EQ(slimFileOpenPeer(nullptr, 1), -1);
  EXPECT_EQ(slimFileDeletePeer(nullptr), -1);
}

TEST(FilePeersTest, Delete) {
  tessar::testing::TempDir dir;
  const std::string path = dir.Write("f", "x");
  EXPECT_EQ(slimFileDeletePeer(path.c_str()), 0);
  EXPECT_EQ(Contents(path), kMissing);
  // Deleting a file that is already gone returns -1.
  EXPECT_EQ(slimFileDeletePeer(path.c_str()), -1);
}

}  // namespace
