/*
 * Implements the test hosts the kit search and rendering tests hand to the kit.
 * RecordingDocumentHost reads its single fixture file into a fresh MemoryStream for any resource
 * request. That stream answers byte requests from memory in pieces of at most 4096 bytes and logs
 * each request into the host's shared list. GreySurface lends bounds-checked pixel windows and
 * counts check-ins. OpenedDocument creates the document, attaches the host and URL, and makes a
 * renderer. ShowPage then points that renderer at a page.
 */
#include "platform/dockit/tests/support/kit_hosts_for_tests.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <algorithm>

namespace dockit_test {

// DOCKIT_FIXTURES_DIR must be defined when this file is built.
std::string FixturePath(const std::string& name) {
  return std::string(DOCKIT_FIXTURES_DIR) + "/" + name;
}

void MemoryStream::requestInfo() {
  // The MIME type is always octet-stream, whatever file is served.
  receiver_->totalLengthReady(static_cast<unsigned>(data_.size()));
  receiver_->mimeTypeReady("application/octet-stream");
}

void MemoryStream::requestBytes(unsigned offset, unsigned length) {
  // Logged before any answer, including requests past the end of the data.
  requests_->emplace_back(offset, length);
  // An offset at or past the end gets one empty, final answer.
  if (offset >= data_.size()) {
    receiver_->bytesReady(offset, 0, nullptr, true);
    return;
  }
  while (length > 0) {
    unsigned chunk = std::min<unsigned>(length, 4096);
    unsigned available = static_cast<unsigned>(std::min<size_t>(chunk, data_.size() - offset));
    // Zero only when the offset has reached the end exactly. For example, an 8192-byte file asked
    // for 10000 bytes gets 4096, 4096 and then an empty final answer.
    if (available == 0) {
      receiver_->bytesReady(offset, 0, nullptr, true);
      return;
    }
    // The final flag is set only when the file ends inside a piece. For example, a 5000-byte file
    // asked at 4000 for 4096 bytes gets 1000 bytes marked final.
    receiver_->bytesReady(offset, available, data_.data() + offset, available < chunk);
    if (available < chunk) return;
    offset += available;
    length -= available;
  }
}

// The URL and flags are ignored, and the file is read again on every call. The returned stream
// logs into `requests`, so the host must outlive it.
embed::Stream* RecordingDocumentHost::getResourceStream(const char*, unsigned) {
  std::ifstream file(path_, std::ios::binary);
  if (!file) return nullptr;
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
  file_size = static_cast<unsigned>(data.size());
  // The caller owns the stream and frees it through release().
  return new MemoryStream(std::move(data), &requests);
}

unsigned char* GreySurface::checkOut(int x, int y, int width, int height, unsigned* stride) {
  // Recorded before the bounds check, so a refused check-out is visible too.
  last_check_out = {x, y, width, height};
  if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > width_ || y + height > height_) {
    throw std::out_of_range("bad check-out");
  }
  if (stride != nullptr) *stride = static_cast<unsigned>(stride_);
  // Rows are stride_ bytes apart, one byte a pixel, starting at the window's top-left.
  return pixels_.data() + static_cast<size_t>(y) * stride_ + x;
}

int GreySurface::DarkPixels() const {
  int dark = 0;
  for (int y = 0; y < height_; ++y) {
    // Only columns inside the width are counted; the padding up to the stride is skipped.
    for (int x = 0; x < width_; ++x) dark += at(x, y) < 128;
  }
  return dark;
}

OpenedDocument::OpenedDocument(const std::string& fixture, const char* mime_type)
    : host(FixturePath(fixture)) {
  document = embed::Document::createDocument(mime_type);
  // An unknown MIME type leaves both document and renderer null.
  if (document == nullptr) return;
  document->setDocumentHost(&host);
  document->setURL(("file:///" + fixture).c_str());
  renderer = document->createRenderer(&renderer_host);
}

OpenedDocument::~OpenedDocument() {
  // The renderer is released before the document it came from.
  if (renderer != nullptr) renderer->release();
  if (document != nullptr) document->release();
}

void ShowPage(OpenedDocument& opened, int page, double scale) {
  // When the page has no location, navigation is skipped, but the matrices are still set.
  embed::Location* location = opened.document->getLocationFromPagePosition(page);
  if (location != nullptr) {
    opened.renderer->navigateToLocation(location);
    location->release();
  }
  opened.renderer->setEnvironmentMatrix(embed::Matrix{});
  opened.renderer->setNavigationMatrix(embed::Matrix{scale, 0, 0, scale, 0, 0});
}

}  // namespace dockit_test
