/*
 * Wraps the port's file peers. PeerFile owns one descriptor and closes it when it goes. FileWriter
 * buffers bytes into a private temporary named path + ".tmp", and on Commit renames it over the
 * target. WritePrivateFile writes a whole buffer in place. A FileWriter is used as Begin, any
 * number of Write calls, then Commit; a failed write is remembered and makes Commit remove the
 * temporary.
 */
#include "platform/netfront/store/files.h"

#include <string.h>

#include <algorithm>

#include "platform/netfront/include/port/slim_file_peers.h"

namespace nfkit::store {
namespace {

// A new file for writing, readable by its owner only; nothing (a file, a link) may be there.
int32_t CreatePrivate(const std::string& path) {
  // The exclusive flag makes the open fail when anything already stands at the path, which is why
  // callers delete the path first.
  return slimFileOpenPeer(path.c_str(),
                          SLIM_FILE_WRITE | SLIM_FILE_CREATE | SLIM_FILE_EXCLUSIVE |
                              SLIM_FILE_PRIVATE);
}

bool WriteAll(int32_t fd, const char* data, size_t length) {
  while (length > 0) {
    // Each write is capped at INT32_MAX because the peer takes an int32 size. A short write goes
    // on from where it stopped; zero or less ends the loop.
    int32_t piece = static_cast<int32_t>(std::min<size_t>(length, INT32_MAX));
    int32_t written = slimFileWritePeer(fd, data, piece);
    if (written <= 0) return false;
    data += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

PeerFile& PeerFile::operator=(PeerFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

PeerFile PeerFile::OpenForReading(const std::string& path) {
  return PeerFile(slimFileOpenPeer(path.c_str(), SLIM_FILE_READ));
}

int32_t PeerFile::Read(char* buffer, int32_t size) {
  if (fd_ < 0) return -1;
  return slimFileReadPeer(fd_, buffer, size);
}

int64_t PeerFile::Size() {
  if (fd_ < 0) return -1;
  // The offset at the end is the size. The descriptor then goes back to the start, and a failure
  // there also gives -1.
  int32_t end = slimFileSeekPeer(fd_, 0, 2);
  if (end < 0 || slimFileSeekPeer(fd_, 0, 0) != 0) return -1;
  return end;
}

bool PeerFile::Close() {
  if (fd_ < 0) return true;
  bool closed = slimFileClosePeer(fd_) == 0;
  fd_ = -1;
  return closed;
}

bool FileWriter::Begin(const std::string& path) {
  Abandon();
  path_ = path;
  temporary_ = path + ".tmp";
  failed_ = false;
  buffered_ = 0;
  // A stale temporary is removed first, because CreatePrivate will not open over an existing file.
  slimFileDeletePeer(temporary_.c_str());
  file_ = PeerFile(CreatePrivate(temporary_));
  if (!file_.IsOpen()) {
    temporary_.clear();
    return false;
  }
  return true;
}

void FileWriter::Write(std::string_view bytes) {
  if (failed_ || !file_.IsOpen()) return;
  while (!bytes.empty()) {
    // A full buffer is drained before more is copied. A failed drain drops the rest of the bytes.
    if (buffered_ == static_cast<int32_t>(sizeof buffer_) && !Drain()) return;
    size_t room = sizeof buffer_ - static_cast<size_t>(buffered_);
    size_t piece = std::min(room, bytes.size());
    memcpy(buffer_ + buffered_, bytes.data(), piece);
    buffered_ += static_cast<int32_t>(piece);
    bytes.remove_prefix(piece);
  }
}

bool FileWriter::Drain() {
  if (!WriteAll(file_.fd(), buffer_, static_cast<size_t>(buffered_))) failed_ = true;
  buffered_ = 0;
  return !failed_;
}

bool FileWriter::Commit() {
  if (!file_.IsOpen()) return false;
  // The buffer is drained only when no earlier write failed.
  bool written = !failed_ && Drain();
  // A failed close counts as a failure too. Any failure removes the temporary and leaves the path
  // as it was.
  if (!file_.Close() || !written ||
      slimFileRenamePeer(temporary_.c_str(), path_.c_str()) != 0) {
    Abandon();
    return false;
  }
  temporary_.clear();
  return true;
}

void FileWriter::Abandon() {
  file_.Close();
  if (!temporary_.empty()) slimFileDeletePeer(temporary_.c_str());
  temporary_.clear();
  buffered_ = 0;
}

bool WritePrivateFile(const std::string& path, std::string_view bytes) {
  // The old file goes before the new one is written, unlike with FileWriter.
  slimFileDeletePeer(path.c_str());
  PeerFile file(CreatePrivate(path));
  if (!file.IsOpen()) return false;
  if (!WriteAll(file.fd(), bytes.data(), bytes.size()) || !file.Close()) {
    file.Close();
    slimFileDeletePeer(path.c_str());
    return false;
  }
  return true;
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  if (directory.empty()) return {};
  while (directory.size() > 1 && directory.back() == '/') directory.remove_suffix(1);
  std::string path(directory);
  if (path != "/") path += '/';
  path += name;
  return path;
}

}  // namespace nfkit::store
