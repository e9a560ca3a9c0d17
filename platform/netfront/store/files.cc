#include "platform/netfront/store/files.h"

#include <fcntl.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "browser/port/file_peers.h"

namespace nfkit::store {
namespace {

// The port's file peers hand out the system's descriptors, so a descriptor opened here works
// with every peer call.
int32_t CreatePrivateWithSystem(const char* path) {
  if (path == nullptr) return -1;
  return open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
}

int32_t RenameWithSystem(const char* from, const char* to) {
  if (from == nullptr || to == nullptr) return -1;
  return rename(from, to) == 0 ? 0 : -1;
}

bool WriteAll(int32_t fd, const char* data, size_t length) {
  while (length > 0) {
    int32_t piece = static_cast<int32_t>(std::min<size_t>(length, INT32_MAX));
    int32_t written = slimFileWritePeer(fd, data, piece);
    if (written <= 0) return false;
    data += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

FileSeams DefaultSeams() { return FileSeams{CreatePrivateWithSystem, RenameWithSystem}; }

FileSeams& Seams() {
  static FileSeams seams = DefaultSeams();
  return seams;
}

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
  slimFileDeletePeer(temporary_.c_str());
  file_ = PeerFile(Seams().createPrivate(temporary_.c_str()));
  if (!file_.IsOpen()) {
    temporary_.clear();
    return false;
  }
  return true;
}

void FileWriter::Write(std::string_view bytes) {
  if (failed_ || !file_.IsOpen()) return;
  while (!bytes.empty()) {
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
  bool written = !failed_ && Drain();
  if (!file_.Close() || !written ||
      Seams().rename(temporary_.c_str(), path_.c_str()) != 0) {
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
  slimFileDeletePeer(path.c_str());
  PeerFile file(Seams().createPrivate(path.c_str()));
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
