// Images against the kit heap, as the reader meets them: a large photo as the page address.
#include <gtest/gtest.h>

#include <string>

#include "common/testing/http_server.h"
#include "platform/netfront/app/tests/kit_test_support.h"
#include "platform/netfront/page/tests/support/photos.h"

namespace nfkit::testing {
namespace {

using tessar::testing::HttpServer;

class ImagePagesTest : public KitTest {
 protected:
  // Serves `file` at /photo as `type`.
  void ServePhoto(const std::string& file, const std::string& type) {
    server_.Route("/photo", [file, type](const HttpServer::Request&) {
      HttpServer::Response response;
      response.headers = {{"Content-Type", type}};
      response.body = file;
      return response;
    });
  }

  HttpServer server_;
};

// A photo as the page address, under the default heap, is shown scaled to the view's width: dark
// where the photo is dark, light elsewhere, nothing reported. Its file (up to 6.4 MB here) is held
// as it comes (what decoding takes beside it: page_images_test.cc). A progressive JPEG
// needs its whole picture's coefficients while it decodes (20 MB for this one): it is left out,
// with event 14, as an image too large for the heap.
TEST_F(ImagePagesTest, ALargePhotoAsThePageAddressIsShownAtTheViewsWidth) {
  const Photo small{1000, 750}, large{3000, 2250};
  const struct {
    const char* name;
    Photo photo;
    std::string file, type;
    bool shown;
  } kCases[] = {
      {"PNG of 1000 x 750", small, PhotoPng(small), "image/png", true},
      {"PNG of 3000 x 2250", large, PhotoPng(large), "image/png", true},
      {"JPEG of 3000 x 2250", large, PhotoJpeg(large, false), "image/jpeg", true},
      {"progressive JPEG of 3000 x 2250", large, PhotoJpeg(large, true), "image/jpeg", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ServePhoto(c.file, c.type);
    Start();
    Load(server_.Url("/photo"));
    ExpectLoadEndedLast();
    EXPECT_EQ(CountStarting("error 1 "), c.shown ? 0 : 1);
    EXPECT_EQ(CountStarting("error 0 "), 0);
    EXPECT_EQ(CountStarting("content error"), 0);
    const int32_t shownHeight = static_cast<int32_t>(int64_t{c.photo.height} * kWidth / c.photo.width);
    EXPECT_EQ(Pane()->contentHeight, shownHeight);
    const int32_t darkWidth = kWidth / 2, darkHeight = shownHeight / 2;
    const int64_t darkInside = int64_t{darkWidth - 2} * (darkHeight - 2);
    EXPECT_EQ(DarkPixels(TRect{1, 1, darkWidth - 2, darkHeight - 2}), c.shown ? darkInside : 0);
    EXPECT_EQ(DarkPixels(TRect{darkWidth + 1, 0, kWidth - darkWidth - 1, kHeight}), 0);
    EXPECT_EQ(DarkPixels(TRect{0, darkHeight + 1, kWidth, kHeight - darkHeight - 1}), 0);
    Stop();
  }
}

}  // namespace
}  // namespace nfkit::testing
