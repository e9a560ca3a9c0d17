/*
 * Checks font creation, metrics, handle lifetime and text drawing with DejaVu Sans at a fixed
 * system path, on a 200 by 60 screen. Each SetUp resets the screen and fonts, opens the face at 20
 * pixels as the only live font, which is handle 1, and sets black. Drawn text is judged through
 * the testing interface: InkBox bounds every non-white pixel, and tests compare that box with
 * StringWidth and the GetFontInfo metrics.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/screenawt/screenawt.h"
#include "platform/screenawt/screenawt_testing.h"

namespace sa = screenawt::testing;

namespace {

constexpr char kSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kWidth = 200;
constexpr int kHeight = 60;

std::vector<uint16_t> Ucs2(const char* ascii) {
  std::vector<uint16_t> text;
  for (; *ascii != '\0'; ++ascii) text.push_back(static_cast<uint8_t>(*ascii));
  return text;
}

class FontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sa::Reset(kWidth, kHeight, 4);
    engine_ = getScreenGraphicsEngine();
    font_ = CreateFont(kSans, 20);
    ASSERT_NE(font_, 0);
    SetColor(engine_, 0xFF000000);
  }

  void Draw(const char* ascii, int x, int baseline) {
    std::vector<uint16_t> text = Ucs2(ascii);
    DrawText(engine_, font_, text.data(), static_cast<int32_t>(text.size()), x, baseline);
  }

  // The box of every non-white pixel: x0, y0, x1, y1 (exclusive); x1 = 0 when nothing is inked.
  static std::vector<int> InkBox() {
    // The box starts inverted, so x1 stays 0 when no pixel is inked.
    std::vector<int> box{kWidth, kHeight, 0, 0};
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (sa::Pixel(x, y) == 255) continue;
        box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1), std::max(box[3], y + 1)};
      }
    }
    return box;
  }

  ScreenEngine engine_ = 0;
  ScreenFont font_ = 0;
};

TEST_F(FontsTest, CreateFontFailsWithZero) {
  EXPECT_EQ(CreateFont("/nonexistent/font.ttf", 20), 0);
  EXPECT_EQ(CreateFont(nullptr, 20), 0);
  EXPECT_EQ(CreateFont(kSans, 0), 0);
  EXPECT_EQ(CreateFont(kSans, 5000), 0);
  // Failed creations take no slot, so only the SetUp font is live.
  EXPECT_EQ(sa::LiveFonts(), 1);
}

TEST_F(FontsTest, InfoGrowsWithSizeAndUnknownHandlesFail) {
  ScreenFont large = CreateFont(kSans, 40);
  ASSERT_NE(large, 0);
  EXPECT_NE(large, font_);
  ScreenFontInfo small_info{}, large_info{};
  ASSERT_EQ(GetFontInfo(font_, &small_info), 0);
  ASSERT_EQ(GetFontInfo(large, &large_info), 0);
  EXPECT_GT(small_info.ascent, 10);
  EXPECT_GT(small_info.descent, 0);
  EXPECT_EQ(small_info.height, small_info.ascent + small_info.descent);
  EXPECT_GT(large_info.ascent, small_info.ascent);

  ScreenFontInfo unknown{7, 7, 7, 7};
  // large is handle 2, so large + 5 = 7 lies past the table, and the record must come back zeroed.
  EXPECT_EQ(GetFontInfo(large + 5, &unknown), -1);
  EXPECT_EQ(unknown.ascent, 0);
  EXPECT_EQ(GetFontInfo(font_, nullptr), -1);
}

TEST_F(FontsTest, DestroyedHandlesStayDeadAndAreNotReused) {
  DestroyFont(font_);
  EXPECT_EQ(sa::LiveFonts(), 0);
  ScreenFontInfo info{};
  EXPECT_EQ(GetFontInfo(font_, &info), -1);
  std::vector<uint16_t> text = Ucs2("abc");
  EXPECT_EQ(StringWidth(font_, text.data(), 3), 0);
  // The destroyed slot stays empty, so the new font gets handle 2.
  EXPECT_NE(CreateFont(kSans, 20), font_);
}

TEST_F(FontsTest, TextInksInsideItsBoxFromThePenAndBaseline) {
  std::vector<uint16_t> text = Ucs2("Hxlg");
  int32_t width = StringWidth(font_, text.data(), 4);
  ScreenFontInfo info{};
  GetFontInfo(font_, &info);
  Draw("Hxlg", 10, 30);
  std::vector<int> box = InkBox();
  EXPECT_GE(box[0], 10);
  EXPECT_LE(box[2], 10 + width);
  EXPECT_GE(box[1], 30 - info.ascent);
  EXPECT_LE(box[3], 30 + info.descent);
  EXPECT_LT(box[1], 30 - info.ascent / 2);  // the H reaches well above the baseline
  EXPECT_GT(box[3], 30);                    // the g below it
  int darkest = 255;
  for (uint8_t grey : sa::Pixels()) darkest = std::min<int>(darkest, grey);
  EXPECT_EQ(darkest, 0);
}

TEST_F(FontsTest, StringWidthIsThePenAdvanceOfDrawText) {
  std::vector<uint16_t> first = Ucs2("Wa");
  Draw("Wa", 5, 40);
  // The second piece starts where StringWidth says the first ended, so both drawings put each
  // glyph at the same pen position.
  Draw("ve", 5 + StringWidth(font_, first.data(), 2), 40);
  std::vector<uint8_t> in_pieces = sa::Pixels();
  ASSERT_NE(InkBox()[2], 0);

  sa::Reset(kWidth, kHeight, 4);
  // Reset destroyed every font, so the face is opened again; the engine value is unchanged.
  font_ = CreateFont(kSans, 20);
  SetColor(engine_, 0xFF000000);
  Draw("Wave", 5, 40);
  EXPECT_EQ(in_pieces, sa::Pixels());
}

TEST_F(FontsTest, GreyTextNeverGoesDarkerThanItsColourAndRespectsTheClip) {
  SetColor(engine_, 0xFFAAAAAA);
  ChangeClipRect(engine_, 0, 0, 30, kHeight);
  Draw("llll", 10, 40);
  std::vector<int> box = InkBox();
  EXPECT_LE(box[2], 30);
  int darkest = 255;
  for (uint8_t grey : sa::Pixels()) darkest = std::min<int>(darkest, grey);
  // Full coverage reaches exactly 0xAA, and partial coverage stays between it and white.
  EXPECT_EQ(darkest, 0xAA);
}

}  // namespace
