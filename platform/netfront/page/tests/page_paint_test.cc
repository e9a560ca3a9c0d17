// What a reader sees of a page: its text and boxes on the screen, its size, and a repaint of any
// area that matches a full paint.
#include <gtest/gtest.h>

#include "platform/netfront/page/tests/page_test_support.h"

namespace nfkit::page::testing {
namespace {

using screenawt::testing::Pixel;
using screenawt::testing::Pixels;

TEST_F(PageTest, DrawsTextAndBoxesOfASmallPage) {
  auto page = Load(
      "<html><head><title> A  small\n page </title></head>"
      "<body style='margin:0'><div style='background:#000;width:100px;height:50px'></div>"
      "<p style='margin:0'>Hello reader</p></body></html>");
  ASSERT_EQ(host_.titles, std::vector<std::string>{"A small page"});
  EXPECT_EQ(page->Title(), "A small page");
  EXPECT_EQ(page->ContentWidth(), kWidth);
  EXPECT_GE(page->ContentHeight(), 50 + 16);
  EXPECT_GE(host_.layouts, 1);

  PaintScreen(page.get());
  EXPECT_EQ(DarkPixels({0, 0, 100, 50}), 100 * 50);  // the black box, whole
  EXPECT_EQ(Pixel(100, 10), 255);                   // nothing right of it
  EXPECT_GT(DarkPixels({0, 50, 200, 20}), 40);      // the text below it
  EXPECT_EQ(DarkPixels({0, 100, kWidth, kHeight - 100}), 0);
}

// Each run of text is drawn in its own element's colour, however the elements alternate: the
// words of an element's text after a child of another colour are dark again.
TEST_F(PageTest, TextTakesTheColourOfItsOwnElementAsElementsAlternate) {
  auto page = Load(
      "<body style='margin:0;font-size:24px;line-height:40px'><div style='color:#000'>WWWW"
      "<div style='color:#fff'>WWWW <b>WWWW</b></div>WWWW <i style='color:#fff'>WWWW</i> "
      "WWWW</div></body>");
  PaintScreen(page.get());
  EXPECT_GT(DarkPixels({0, 0, kWidth, 40}), 100);
  EXPECT_EQ(DarkPixels({0, 40, kWidth, 40}), 0);  // white, its bold child too
  const int64_t lastLine = DarkPixels({0, 80, kWidth, 40});
  EXPECT_GT(lastLine, 200);  // two dark words around a white one
  EXPECT_EQ(DarkPixels({0, 120, kWidth, kHeight - 120}), 0);
}

TEST_F(PageTest, ContentSizeFollowsTheDocument) {
  auto page = Load("<body style='margin:0'><div style='height:3000px;width:900px'>x</div></body>");
  EXPECT_EQ(page->ContentHeight(), 3000);
  EXPECT_EQ(page->ContentWidth(), 900);

  // However tall, the page is shown where it is scrolled to (one length is 262,144 px at most:
  // litehtml's max_length_px).
  page = Load("<body style='margin:0'><div style='height:262144px'></div>"
              "<div style='height:50px;background:#000'></div></body>");
  ASSERT_EQ(page->ContentHeight(), 262194);
  PaintScreen(page.get(), 262194 - kHeight);
  EXPECT_EQ(DarkPixels({0, kHeight - 50, kWidth, 50}), kWidth * 50);
  EXPECT_EQ(DarkPixels({0, 0, kWidth, kHeight - 50}), 0);
}

TEST_F(PageTest, ReplayOfAnyAreaEqualsAFullPaint) {
  std::string html = "<body><h1>Heading</h1><table border=1 cellpadding=4><tr><td bgcolor=#c0c0c0>"
                     "cell one</td><td>cell <a href='x'>two</a></td></tr></table><ul>";
  for (int i = 0; i < 60; ++i) html += "<li>Item number " + std::to_string(i) + " of the list</li>";
  html += "</ul></body>";
  auto page = Load(html);
  ASSERT_GT(page->ContentHeight(), kHeight);

  for (int32_t scroll : {0, 333}) {
    PaintScreen(page.get(), scroll);
    const std::vector<uint8_t> full = Pixels();
    for (const TRect& area : {TRect{0, 0, 600, 1}, TRect{13, 77, 301, 129}, TRect{590, 700, 10, 100},
                              TRect{0, 128, 600, 128}, TRect{250, 0, 1, 800}}) {
      for (int32_t y = area.y; y < area.y + area.height; ++y) {
        for (int32_t x = area.x; x < area.x + area.width; ++x) screenawt::testing::SetPixel(x, y, 77);
      }
      page->Paint(area, 0, 0, 0, scroll);
      ASSERT_EQ(Pixels(), full) << "area " << area.x << "," << area.y << " scroll " << scroll;
    }
  }
}

}  // namespace
}  // namespace nfkit::page::testing
