#include "platform/netfront/include/port/slim_file_peers.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "browser/port/port_seams.h"

namespace {

int OpenFlags(int32_t mode) {
  int flags = (mode & SLIM_FILE_WRITE) ? O_WRONLY : O_RDONLY;
  if (mode & SLIM_FILE_EXCLUSIVE) {
    // Exclusive without create means nothing at all, and truncate is dropped either way.
    if (mode & SLIM_FILE_CREATE) flags |= O_CREAT | O_EXCL;
  } else {
    if (mode & SLIM_FILE_CREATE) flags |= O_CREAT;
    if (mode & SLIM_FILE_TRUNCATE) flags |= O_TRUNC;
  }
  return flags | O_CLOEXEC;
}

// The file system or the kernel does not offer the call (an old kernel has no renameat2, FAT keeps
// no second name for a file), as opposed to a failure of this move.
bool NotOffered(int error) {
  return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EPERM;
}

// Where neither call is offered: the name is claimed by creating an empty file there, which only
// succeeds where nothing is, and the move then replaces that claim and nothing else.
int32_t MoveOntoClaim(const char* from, const char* to) {
  const int claim = open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (claim < 0) return -1;
  struct stat claimed;
  const bool known = fstat(claim, &claimed) == 0;
  close(claim);
  if (rename(from, to) == 0) return 0;
  // The claim is taken back only while it is still ours: a file someone put there meanwhile stays.
  struct stat there;
  if (known && lstat(to, &there) == 0 && there.st_dev == claimed.st_dev &&
      there.st_ino == claimed.st_ino) {
    unlink(to);
  }
  return -1;
}

}  // namespace

extern "C" {

int32_t slimFileOpenPeer(const char* path, int32_t mode) {
  if (path == nullptr) return -1;
  return open(path, OpenFlags(mode), (mode & SLIM_FILE_PRIVATE) ? 0600 : 0666);
}

int32_t slimFileReadPeer(int32_t fd, void* buffer, int32_t size) {
  if (size < 0) return -1;
  return static_cast<int32_t>(read(fd, buffer, static_cast<size_t>(size)));
}

int32_t slimFileWritePeer(int32_t fd, const void* data, int32_t length) {
  if (length < 0) return -1;
  return static_cast<int32_t>(write(fd, data, static_cast<size_t>(length)));
}

int32_t slimFileSeekPeer(int32_t fd, int32_t offset, int32_t origin) {
  int whence;
  switch (origin) {
    case 0: whence = SEEK_SET; break;
    case 1: whence = SEEK_CUR; break;
    case 2: whence = SEEK_END; break;
    default: return -1;
  }
  // A position past what the result can tell is refused, and the file goes back to where it was.
  const off_t before = lseek(fd, 0, SEEK_CUR);
  if (before < 0) return -1;
  const off_t position = lseek(fd, offset, whence);
  if (position < 0) return -1;
  if (position > INT32_MAX) {
    lseek(fd, before, SEEK_SET);
    return -1;
  }
  return static_cast<int32_t>(position);
}

int32_t slimFileClosePeer(int32_t fd) { return close(fd) == 0 ? 0 : -1; }

int32_t slimFileDeletePeer(const char* path) {
  if (path == nullptr) return -1;
  return unlink(path) == 0 ? 0 : -1;
}

int64_t slimFileFreeSpacePeer(const char* path) {
  if (path == nullptr) return -1;
  struct statvfs info {};
  if (tessar::port::Seams().statvfs(path, &info) != 0) return -1;
  const uint64_t blocks = info.f_bavail;
  const uint64_t blockSize = info.f_frsize;
  if (blockSize != 0 && blocks > static_cast<uint64_t>(INT64_MAX) / blockSize) return INT64_MAX;
  return static_cast<int64_t>(blocks * blockSize);
}

int32_t slimFileRenamePeer(const char* from, const char* to) {
  if (from == nullptr || to == nullptr) return -1;
  return rename(from, to) == 0 ? 0 : -1;
}

int32_t slimFileRenameNoReplacePeer(const char* from, const char* to) {
  if (from == nullptr || to == nullptr) return -1;
  const tessar::port::PortSeams& seams = tessar::port::Seams();
  if (seams.rename_no_replace(from, to) == 0) return 0;
  if (!NotOffered(errno)) return -1;
  // A second name made only where none is; the first then goes. Should it stay, the file is
  // still whole under its new name.
  if (seams.link(from, to) == 0) {
    unlink(from);
    return 0;
  }
  if (!NotOffered(errno)) return -1;
  return MoveOntoClaim(from, to);
}

}  // extern "C"
