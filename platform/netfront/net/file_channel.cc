#include "platform/netfront/net/file_channel.h"

#include <uriparser/Uri.h>

#include <cstring>
#include <optional>

#include "platform/netfront/base/url.h"
#include "platform/netfront/include/port/slim_file_peers.h"
#include "platform/netfront/net/content_type.h"

namespace nfkit::net {

bool FilePathOf(const std::string& url, std::string* path) {
  const std::optional<url::Parts> parts = url::Split(url);
  if (!parts || parts->scheme != "file") return false;
  if (!parts->host.empty() && parts->host != "localhost") return false;
  // Decoded in place; a decoded NUL would end the path early, so it is refused.
  std::string decoded = parts->path;
  const char* end = uriUnescapeInPlaceExA(decoded.data(), URI_FALSE, URI_BR_DONT_TOUCH);
  if (end == nullptr || static_cast<size_t>(end - decoded.data()) != strlen(decoded.c_str())) {
    return false;
  }
  decoded.resize(static_cast<size_t>(end - decoded.data()));
  *path = std::move(decoded);
  return !path->empty();
}

FileChannel::FileChannel(const ChannelContext& context, std::string url, FetchEvents& events)
    : context_(context), url_(std::move(url)), events_(events) {}

FileChannel::~FileChannel() {
  if (fd_ >= 0) slimFileClosePeer(fd_);
}

ChannelStep FileChannel::Advance(int32_t /*nowMs*/) {
  ChannelStep step;
  if (over_ || events_.BodyHeld()) return step;  // the client has not taken what it was given
  step.moved = true;
  if (fd_ < 0 && !Open()) return step;
  for (int32_t taken = 0;
       taken < ChannelContext::kBytesPerPass && !over_ && !events_.BodyHeld();) {
    const int32_t got = slimFileReadPeer(fd_, context_.buffer, ChannelContext::kBufferSize);
    if (got < 0) {
      End(kErrorFileRead);
    } else if (got == 0) {
      End(0);
    } else {
      taken += got;
      received_ += got;
      events_.SetProgress(received_, size_);
      if (!events_.Body(context_.buffer, static_cast<size_t>(got))) over_ = true;
    }
  }
  return step;
}

bool FileChannel::Open() {
  std::string path;
  if (FilePathOf(url_, &path)) fd_ = slimFileOpenPeer(path.c_str(), SLIM_FILE_READ);
  if (fd_ < 0) {
    End(kErrorFileOpen);
    return false;
  }
  // The size, when the file can tell it: seek to the end and back (a file too large for the
  // peer's positions has moved all the same).
  const int32_t end = slimFileSeekPeer(fd_, 0, 2);
  const int32_t start = slimFileSeekPeer(fd_, 0, 0);
  if (end >= 0 && start == 0) size_ = end;
  FetchResponse response;
  response.url = url_;
  response.status = 200;
  response.reason = "OK";
  response.mimeType = GuessMimeType(path);
  response.contentLength = size_;
  events_.SetProgress(0, size_);
  if (!events_.Response(response)) over_ = true;
  return !over_;
}

void FileChannel::End(int32_t contentError) {
  over_ = true;
  if (fd_ >= 0) slimFileClosePeer(fd_);
  fd_ = -1;
  if (contentError == 0) {
    events_.Complete();
  } else {
    events_.Fail(contentError);
  }
}

}  // namespace nfkit::net
