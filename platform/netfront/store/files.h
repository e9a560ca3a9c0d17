// The store's files: read and written through the port's file peers, created readable by their
// owner only, and replaced whole.
//
//   nfkit::store::FileWriter out;
//   if (!out.Begin("/data/cookie.dat")) return false;     // a private temporary beside it
//   out.Write(line);                                       // buffered; errors are remembered
//   return out.Commit();                                   // renamed over the old file, or removed
//
#pragma once

#include <stdint.h>

#include <string>
#include <string_view>

namespace nfkit::store {

// A descriptor of the file peers, closed when the object goes.
class PeerFile {
 public:
  PeerFile() = default;
  explicit PeerFile(int32_t fd) : fd_(fd) {}
  ~PeerFile() { Close(); }
  PeerFile(PeerFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  PeerFile& operator=(PeerFile&& other) noexcept;
  PeerFile(const PeerFile&) = delete;
  PeerFile& operator=(const PeerFile&) = delete;

  static PeerFile OpenForReading(const std::string& path);
  bool IsOpen() const { return fd_ >= 0; }
  // Bytes read (0 at the end), or -1.
  int32_t Read(char* buffer, int32_t size);
  // The file's size from its end, or -1 (also for files past what the peers can seek).
  int64_t Size();
  // False when the close failed; the descriptor is gone either way.
  bool Close();
  int32_t fd() const { return fd_; }

 private:
  int32_t fd_ = -1;
};

// Writes a new private file beside `path` and, on Commit, moves it over `path`: either the whole
// new content is there afterwards, or the old file is untouched and the temporary file is gone.
class FileWriter {
 public:
  FileWriter() = default;
  ~FileWriter() { Abandon(); }
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Creates the temporary file (a stale one from an earlier crash is removed first).
  bool Begin(const std::string& path);
  void Write(std::string_view bytes);
  // True when every byte was written and the file now stands at the path.
  bool Commit();

 private:
  bool Drain();
  void Abandon();

  std::string path_;
  std::string temporary_;
  PeerFile file_;
  bool failed_ = false;
  int32_t buffered_ = 0;
  char buffer_[8192];
};

// Writes `bytes` as the private file `path` in place (what was there is removed first). False,
// and no file left, when any step fails.
bool WritePrivateFile(const std::string& path, std::string_view bytes);

// "directory/name"; empty for an empty directory (no file at all, never "/name").
std::string JoinPath(std::string_view directory, std::string_view name);

}  // namespace nfkit::store
