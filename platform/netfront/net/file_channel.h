// The file: channel: a local file through the port's file peers, read in pieces of one pass
// each. "file:///path" and "file://localhost/path" name the same file; the path is
// percent-decoded.
#pragma once

#include <stdint.h>

#include <string>

#include "platform/netfront/net/channel.h"

namespace nfkit::net {

class FileChannel : public Channel {
 public:
  FileChannel(const ChannelContext& context, std::string url, FetchEvents& events);
  ~FileChannel() override;  // closes the file

  ChannelStep Advance(int32_t nowMs) override;

 private:
  bool Open();
  void End(int32_t contentError);  // 0: complete

  const ChannelContext& context_;
  std::string url_;
  FetchEvents& events_;
  int32_t fd_ = -1;
  int64_t size_ = -1;
  int64_t received_ = 0;
  bool over_ = false;
};

// The local path a file: address names, or false when it names none (another host, a NUL).
bool FilePathOf(const std::string& url, std::string* path);

}  // namespace nfkit::net
