// The display list joins the runs of a line into one operation: replayed, it draws exactly what
// the runs drawn one by one through the peers draw, and it never joins what would draw otherwise.
#include "platform/netfront/page/display_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/netfront/include/port/wave_drawing_peers.h"
#include "platform/netfront/include/port/wave_font_peers.h"
#include "platform/netfront/page/tests/page_test_support.h"

namespace nfkit::page::testing {
namespace {

using screenawt::testing::Pixels;

class DisplayListTest : public PageTest {
 protected:
  struct Step {
    bool fill;
    std::string text;  // a run of text, drawn at (x, kTop); or a fill of `rect`
    int32_t x;
    TRect rect;
    uint32_t colour;
    TRect clip;
  };
  static constexpr int32_t kTop = 20;
  static constexpr TRect kAll{0, 0, kWidth, kHeight};

  void SetUp() override {
    PageTest::SetUp();
    const TFontRequest request{16, 0, 0};
    font_ = waveFindFontPeer(WAVE_DEVICE_SCREEN, nullptr, &request);
    TFontMetrics metrics{};
    waveGetFontInfoPeer(WAVE_DEVICE_SCREEN, font_, &metrics);
    height_ = metrics.height;
    space_ = Width(" ");
  }
  int32_t Width(const std::string& text) const {
    return waveGetTextWidthPeer(WAVE_DEVICE_SCREEN, text.data(),
                                static_cast<int32_t>(text.size()), font_);
  }
  void Clear() { waveFillRectPeer(WAVE_DEVICE_SCREEN, &kAll, 0xffffff); }

  int32_t font_ = 0;
  int32_t height_ = 0;
  int32_t space_ = 0;
};

TEST_F(DisplayListTest, JoinedRunsDrawWhatTheRunsDrawOneByOne) {
  const int32_t alpha = Width("alpha"), beta = Width("beta");
  const int32_t second = 10 + alpha + space_;  // where "beta" follows "alpha" after a space
  const TRect betaBox{second, kTop, beta, height_};
  const TRect underline{10, kTop + height_ - 2, alpha, 1};
  const struct {
    const char* what;
    std::vector<Step> steps;
    size_t operations;
  } kCases[] = {
      {"one space apart",
       {{false, "alpha", 10, {}, 0, kAll}, {false, "beta", second, {}, 0, kAll}},
       1},
      {"touching", {{false, "alpha", 10, {}, 0, kAll}, {false, "beta", 10 + alpha, {}, 0, kAll}}, 1},
      {"two spaces apart",
       {{false, "alpha", 10, {}, 0, kAll}, {false, "beta", second + space_, {}, 0, kAll}},
       2},
      {"another colour",
       {{false, "alpha", 10, {}, 0, kAll}, {false, "beta", second, {}, 0x404040, kAll}},
       2},
      {"past the first run's underline",
       {{false, "alpha", 10, {}, 0, kAll},
        {true, "", 0, underline, 0, kAll},
        {false, "beta", second, {}, 0, kAll}},
       2},
      // A background between the two covers the second word: it must be drawn after it.
      {"past a fill over the second run",
       {{false, "alpha", 10, {}, 0, kAll},
        {true, "", 0, betaBox, 0xc0c0c0, kAll},
        {false, "beta", second, {}, 0, kAll}},
       3},
      {"the second run clipped",
       {{false, "alpha", 10, {}, 0, kAll},
        {false, "beta", second, {}, 0, TRect{0, 0, second + beta / 2, kHeight}}},
       2},
      {"adjacent fills", {{true, "", 0, {10, 50, 30, 2}, 0, kAll}, {true, "", 0, {40, 50, 5, 2}, 0, kAll}}, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // Each step drawn through the peers as it comes.
    Clear();
    for (const Step& step : c.steps) {
      if (step.fill) {
        waveFillRectPeer(WAVE_DEVICE_SCREEN, &step.rect, step.colour);
      } else {
        waveDrawTextPeer(WAVE_DEVICE_SCREEN, step.x, kTop, step.text.data(),
                         static_cast<int32_t>(step.text.size()), step.colour, font_, &step.clip);
      }
    }
    const std::vector<uint8_t> oneByOne = Pixels();

    DisplayList list;
    for (const Step& step : c.steps) {
      if (step.fill) {
        list.Fill(step.rect, step.colour);
      } else {
        list.Text(step.clip, step.x, kTop, Width(step.text), height_, step.text, step.colour,
                  font_, space_);
      }
    }
    ASSERT_TRUE(list.Finish());
    EXPECT_EQ(list.size(), c.operations);
    Clear();
    list.Replay(kAll, 0, 0, nullptr);
    EXPECT_TRUE(Pixels() == oneByOne);
    if (!c.steps.back().fill) {
      EXPECT_GT(DarkPixels(TRect{second, kTop, beta, height_}, 100), 0) << "the second word";
    }
  }
}

}  // namespace
}  // namespace nfkit::page::testing
