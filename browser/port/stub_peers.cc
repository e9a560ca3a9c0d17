/*
 * Fixed answers for application peers the device does not use, debug output that goes nowhere, and
 * a content saver that writes into an existing file named after the content type.
 */
#include "browser/port/stub_peers.h"

#include <string>

#include "platform/netfront/include/port/slim_file_peers.h"

namespace {

const char* ExtensionOf(int32_t content_type) {
  switch (content_type) {
    case SLIM_CONTENT_GIF: return "gif";
    case SLIM_CONTENT_JPEG: return "jpeg";
    case SLIM_CONTENT_PNG: return "png";
    case SLIM_CONTENT_BMP: return "bmp";
    // An unknown type gives an empty extension, so the file name ends at "test.".
    default: return "";
  }
}

}  // namespace

extern "C" {

int32_t appNotifyStatePeer(int32_t) { return 1; }
int32_t appExIMEStartPeer(void) { return 0; }
int32_t appExIMEEndPeer(void) { return 0; }
int32_t appPPPNetParamPeer(void) { return 0; }

int32_t appSaveContentDataPeer(int32_t content_type, const void* data, int32_t length) {
  if (length < 0 || (data == nullptr && length > 0)) return -1;
  const std::string name = std::string("test.") + ExtensionOf(content_type);
  const int32_t fd = slimFileOpenPeer(name.c_str(), SLIM_FILE_READ | SLIM_FILE_WRITE);
  if (fd < 0) return -1;
  const char* bytes = static_cast<const char*>(data);
  // A write may take fewer bytes than asked, hence the loop; a zero or negative count ends it
  // early, yet 0 is still returned.
  for (int32_t written = 0; written < length;) {
    const int32_t n = slimFileWritePeer(fd, bytes + written, length - written);
    if (n <= 0) break;
    written += n;
  }
  slimFileClosePeer(fd);
  return 0;
}

void slimDebugPrintfPeer(const char*, ...) {}
void slimDebugPrintfWPeer(const uint16_t*, ...) {}
void slimDebugAssertFailPeer(const char*, const char*, int32_t) {}

}  // extern "C"
