// Images of real pages as a reader sees them, from python3-doc's own files: the diagram of the
// logging HOWTO drawn under the default heap, and left out with event 14 (its place kept) when
// the heap cannot hold it; an image address shown as a page of its own; a type the browser cannot
// show ending with its error.
#include <gtest/gtest.h>

#include <algorithm>

#include "browser/bridge/tests/browser_fixture.h"
#include "common/jni/scoped_local_ref.h"
#include "platform/netfront/base/heap.h"
#include "platform/netfront/page/document_budget.h"
#include "platform/screenawt/screenawt_testing.h"

namespace nfbridge::testing {
namespace {

using tessar::jni::ScopedLocalRef;
using tessar::testing::HttpServer;

constexpr char kPythonDocs[] = "/usr/share/doc/python3/html/";
constexpr int32_t kScreenWidth = 600;
constexpr int32_t kScreenHeight = 800;
// The diagram's own size.
constexpr int32_t kDiagramWidth = 955;
constexpr int32_t kDiagramHeight = 758;

struct Box {
  int32_t left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;  // right, bottom: past the end
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
};

class ImagePageTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    server_.ServeFolder("/", kPythonDocs);
  }

  int32_t ContentHeight() {
    jclass rectangleClass = FindClassOrFail("java/awt/Rectangle");
    ScopedLocalRef<jobject> content(
        env_, env_->NewObject(rectangleClass, env_->GetMethodID(rectangleClass, "<init>", "()V")));
    EXPECT_TRUE(Bool("getContentRectangle", "(ILjava/awt/Rectangle;)Z", 0, content.get()));
    return env_->GetIntField(content.get(), env_->GetFieldID(rectangleClass, "height", "I"));
  }

  // The whole page as the screen shows it, a screen at a time: rows of the screen's width from
  // the top of the document. A screen that shows `mark` is also handed to the frame buffer's
  // snapshot (SCREENAWT_SNAPSHOT_DIR, when set), for a person to look at.
  std::vector<uint8_t> WholePage(int32_t* height) {
    *height = ContentHeight();
    std::vector<uint8_t> page(static_cast<size_t>(kScreenWidth) * std::max(*height, 0), kWhite);
    for (int32_t top = 0; top < *height; top += kScreenHeight) {
      const int32_t scroll = std::max(0, std::min(top, *height - kScreenHeight));
      Void("scrollTo", "(III)V", 0, 0, scroll);
      GetEvents();
      const std::vector<uint8_t>& screen = screenawt::testing::Pixels();
      for (int32_t y = top; y < std::min(top + kScreenHeight, *height); ++y) {
        std::copy_n(screen.begin() + (y - scroll) * kScreenWidth, kScreenWidth,
                    page.begin() + static_cast<ptrdiff_t>(y) * kScreenWidth);
      }
    }
    return page;
  }

  // Where two renderings of a page differ.
  static Box Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    Box box;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
      if (a[i] == b[i]) continue;
      const int32_t x = static_cast<int32_t>(i % kScreenWidth);
      const int32_t y = static_cast<int32_t>(i / kScreenWidth);
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x + 1);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y + 1);
    }
    return box;
  }

  // Shows the diagram's screen to a person who set SCREENAWT_SNAPSHOT_DIR.
  void Snapshot(int32_t top) {
    Void("scrollTo", "(III)V", 0, 0, top);
    GetEvents();
    Int("frameBufferFullUpdate", "()I");
  }
};

// Under the default heap the diagram is drawn whole, scaled into the text's width; with a heap that
// holds the page but not the diagram, Java hears "image low memory" once, the page is ready all
// the same, and everything else stays where it was: the two pages differ only in the diagram's box.
TEST_F(ImagePageTest, LoggingDiagramIsDrawnUnderTheDefaultHeapAndLeftOutWithEvent14) {
  ASSERT_TRUE(Start());
  const std::vector<JavaEvent> shown = LoadPage(server_.Url("/howto/logging.html"));
  SCOPED_TRACE(Describe(shown));
  EXPECT_TRUE(OfType(shown, 14).empty());
  EXPECT_TRUE(OfType(shown, 13).empty());
  int32_t shownHeight = 0;
  const std::vector<uint8_t> withDiagram = WholePage(&shownHeight);
  // What the kit holds for the page shown, its diagram's copy among it (at least 450 x 357 bytes,
  // as asserted below).
  const int64_t held = nfkit::Heap::Kit().InUse();
  EXPECT_EQ(Int("finalize_", "()I"), 0);

  // Room for everything but that copy, under the ceiling the page shown grows under; as the build
  // counts the page's text above what the page holds once laid out, the heap grows by steps until
  // the page is built whole (no event 13), and the copy still finds no room.
  int64_t limit = held - 100000;
  while (nfkit::page::ShownPageCeiling(limit) < held - 100000) limit += 4096;
  std::vector<JavaEvent> left;
  for (int step = 0; step < 8; ++step, limit += 16384) {
    ASSERT_TRUE(Start({{"heaplimit", std::to_string(limit)}}));
    left = LoadPage(server_.Url("/howto/logging.html"));
    if (OfType(left, 13).empty()) break;
    EXPECT_EQ(Int("finalize_", "()I"), 0);
  }
  SCOPED_TRACE(Describe(left));
  // Once, with its text, and the page goes on to be ready.
  EXPECT_EQ(Describe(OfType(left, 14)), "(14,0,0,\"image low memory\") ");
  EXPECT_TRUE(OfType(left, kError).empty());
  EXPECT_TRUE(OfType(left, 13).empty());
  int32_t leftHeight = 0;
  const std::vector<uint8_t> withoutDiagram = WholePage(&leftHeight);
  EXPECT_EQ(leftHeight, shownHeight);  // the diagram's box kept its size

  const Box diagram = Difference(withDiagram, withoutDiagram);
  ASSERT_GT(diagram.Width(), 0);
  // Drawn at the width of the text column, at most the screen's, with its proportions.
  EXPECT_GE(diagram.Width(), kScreenWidth * 3 / 4);
  EXPECT_LE(diagram.Width(), kScreenWidth);
  EXPECT_NEAR(diagram.Height(), diagram.Width() * kDiagramHeight / kDiagramWidth, 4);
  // A picture, not a smudge: lines and lettering in the box, white around them.
  int64_t ink = 0;
  for (int32_t y = diagram.top; y < diagram.bottom; ++y)
    for (int32_t x = diagram.left; x < diagram.right; ++x)
      ink += withDiagram[static_cast<size_t>(y) * kScreenWidth + x] < 128;
  const int64_t area = int64_t{diagram.Width()} * diagram.Height();
  EXPECT_GT(ink, area / 200);
  EXPECT_LT(ink, area / 2);
  // The screen that shows the box left out, and the same with the diagram drawn.
  Snapshot(diagram.top);
  EXPECT_EQ(Int("finalize_", "()I"), 0);
  ASSERT_TRUE(Start());
  LoadPage(server_.Url("/howto/logging.html"));
  Snapshot(diagram.top);
}

// An image as the page's address: a page of its own with the loading and ready events of any
// page, the image at the top left scaled down to the screen's width.
TEST_F(ImagePageTest, AnImageAddressIsShownAsAPage) {
  ASSERT_TRUE(Start());
  const std::vector<JavaEvent> events = LoadPage(server_.Url("/_images/logging_flow.png"));
  SCOPED_TRACE(Describe(events));
  EXPECT_TRUE(OfType(events, kError).empty());
  EXPECT_TRUE(OfType(events, 14).empty());
  EXPECT_EQ(OfType(events, kLoading).size(), 2u);
  EXPECT_EQ(ContentHeight(), kDiagramHeight * kScreenWidth / kDiagramWidth);
  Box ink;
  for (int32_t y = 0; y < kScreenHeight; ++y)
    for (int32_t x = 0; x < kScreenWidth; ++x) {
      if (screenawt::testing::Pixel(x, y) >= 128) continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x + 1);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y + 1);
    }
  // The diagram's lettering and lines spread over the image's box, nothing below it.
  EXPECT_LT(ink.left, kScreenWidth / 8);
  EXPECT_GT(ink.right, kScreenWidth * 7 / 8);
  EXPECT_LT(ink.top, 60);
  EXPECT_LE(ink.bottom, kDiagramHeight * kScreenWidth / kDiagramWidth);
  EXPECT_GT(ink.bottom, 400);
  Int("frameBufferFullUpdate", "()I");
}

// An image address whose file does not decode ends with an error too, never as an empty page alone.
TEST_F(ImagePageTest, AnImageAddressThatDoesNotDecodeEndsWithAnError) {
  server_.Route("/broken.png", [](const HttpServer::Request&) {
    return HttpServer::Response::Text(std::string("\x89PNG\r\n\x1a\n") + std::string(600, 'x'),
                                      "image/png");
  });
  ASSERT_TRUE(Start());
  const std::vector<JavaEvent> events = LoadPage(server_.Url("/broken.png"));
  SCOPED_TRACE(Describe(events));
  const std::vector<JavaEvent> errors = OfType(events, kError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].a, -1);
  EXPECT_EQ(errors[0].text, "generic error");
  EXPECT_LT(IndexOf(events, kError), IndexOf(events, kLoading, 0));
  EXPECT_TRUE(OfType(events, 14).empty());
}

// A content type the browser can neither show nor download ends the load with "bad mimetype"; the
// page shown before stays.
TEST_F(ImagePageTest, AnUnknownContentTypeEndsWithItsError) {
  server_.Route("/clip", [](const HttpServer::Request&) {
    return HttpServer::Response::Text(std::string(4096, 'x'), "video/mp4");
  });
  ASSERT_TRUE(Start());
  LoadPage(server_.Url("/_images/logging_flow.png"));
  const std::vector<uint8_t> before = screenawt::testing::Pixels();
  ASSERT_TRUE(GotoURL(server_.Url("/clip")));
  const std::vector<JavaEvent> events =
      PumpUntil([](const std::vector<JavaEvent>& seen) { return IndexOf(seen, kLoading, 0) >= 0; });
  SCOPED_TRACE(Describe(events));
  const std::vector<JavaEvent> errors = OfType(events, kError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].a, 6);
  EXPECT_EQ(errors[0].text, "bad mimetype");
  EXPECT_LT(IndexOf(events, kError), IndexOf(events, kLoading, 0));
  Settle();
  EXPECT_EQ(Url(), server_.Url("/_images/logging_flow.png"));
  EXPECT_TRUE(screenawt::testing::Pixels() == before);
}

}  // namespace
}  // namespace nfbridge::testing
