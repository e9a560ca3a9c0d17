// Opens arbitrary bytes as a PDF through the kit and exercises what reads the file: loading through
// the host stream, the page-label walk, the outline, painting (a preview among the paints) and
// search.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/dockit/embed/embed.h"
#include "platform/dockit/tests/support/kit_hosts_for_tests.h"

extern "C" {
int PDFCloseBook = 0;
int PDFCloseSearch = 0;
}

namespace {

class BytesHost : public dockit_test::RecordingDocumentHost {
 public:
  BytesHost(const uint8_t* data, size_t size) : RecordingDocumentHost(""), data_(data, data + size) {}
  embed::Stream* getResourceStream(const char*, unsigned) override {
    return new dockit_test::MemoryStream(data_, &requests);
  }

 private:
  std::vector<unsigned char> data_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BytesHost host(data, size);
  dockit_test::NullRendererHost renderer_host;
  embed::Document* document = embed::Document::createDocument("application/pdf");
  document->setDocumentHost(&host);
  document->setURL("file:///fuzz.pdf");
  embed::Renderer* renderer = document->createRenderer(&renderer_host);
  if (renderer != nullptr) {
    int pages = static_cast<int>(document->getPageCount());
    for (int page = 0; page < pages && page < 4; ++page) {
      const char* name = document->getPageName(page);
      if (name != nullptr) document->getPagePosition(name);
    }
    embed::TOCItem* root = document->getTOCRoot();
    if (root != nullptr) {
      for (int i = 0; i < root->getChildCount() && i < 8; ++i) {
        embed::TOCItem* child = root->getChild(i);
        embed::Location* at = child->getLocation();
        if (at != nullptr) at->release();
        child->release();
      }
      root->release();
    }
    double width = 0, height = 0;
    renderer->getNaturalSize(&width, &height, nullptr);
    renderer->setNavigationMatrix(embed::Matrix{64 / width, 0, 0, 64 / height, 0, 0});
    dockit_test::GreySurface surface(64, 64, 64, 0);
    renderer->paint(0, 0, 64, 64, &surface);
    // A quarter-size preview and the full paint again, as a viewer's probe and screen: the preview
    // decodes images for the paint that follows and draws itself from shrunk copies of them.
    renderer->setNavigationMatrix(embed::Matrix{16 / width, 0, 0, 16 / height, 0, 0});
    dockit_test::GreySurface preview(16, 16, 16, 0);
    renderer->paint(0, 0, 16, 16, &preview);
    renderer->setNavigationMatrix(embed::Matrix{64 / width, 0, 0, 64 / height, 0, 0});
    renderer->paint(0, 0, 64, 64, &surface);
    embed::Location* from = document->getBeginning();
    embed::Location* to = document->getEnd();
    embed::Location* start = nullptr;
    embed::Location* end = nullptr;
    if (from != nullptr && to != nullptr &&
        document->findText(from, to, embed::kFindForward, "a", &start, &end)) {
      embed::RangeInfo* info = renderer->getRangeInfo(start, end);
      if (info != nullptr) info->release();
      start->release();
      end->release();
    }
    if (from != nullptr) from->release();
    if (to != nullptr) to->release();
    renderer->release();
  }
  document->release();
  return 0;
}
