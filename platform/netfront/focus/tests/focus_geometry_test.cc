// The focus geometry with the device's values: a target's bottom and first line without the link
// highlight, and how a candidate lies against the focused target for an upward or downward move
// with the axis bias.
#include <gtest/gtest.h>

#include "platform/netfront/include/app/nf_browser.h"
#include "platform/netfront/include/app/nf_page.h"
#include "platform/netfront/testing/netfront_testing.h"

namespace {

class FocusGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override { NetFrontTesting_ResetDevice(); }
  void TearDown() override { NetFrontTesting_ResetDevice(); }

  // A target of `flags` at (x, y, w, h) as its focus-move information holds it; the pane is only
  // looked at for being there.
  TFocusMoveInfo Info(int32_t flags, const TRect& rect, int32_t exLeft, int32_t exBottom) {
    target_ = TEventTarget{};
    target_.kind = TEVENTTARGET_KIND_ELEMENT;
    target_.flags = flags;
    target_.element = target_.node = 7;
    target_.rect = rect;
    target_.exLeft = exLeft;
    target_.exBottom = exBottom;
    TFocusMoveInfo info{};
    info.pane = &pane_;
    info.target = &target_;
    info.rect = rect;
    info.candidate = 7;
    return info;
  }

  TEventTarget target_{};
  TBrowserPane pane_{};
};

TEST_F(FocusGeometryTest, TheBottomAndFirstLineLeaveOutTheLinkHighlightButNotAControls) {
  NetFrontTesting_SetLinkHighlight(2);
  const TRect box{40, 100, 80, 16};
  TFocusMoveInfo link = Info(TTARGET_FLAG_LINK, box, 40, 116);
  EXPECT_EQ(TFocusMoveInfo_Bottom(&link), 114);
  int32_t left = 0, bottom = 0;
  SmartFocusHandler_TargetExInfo(nullptr, &link, &left, &bottom);
  EXPECT_EQ(left, 40);
  EXPECT_EQ(bottom, 114);

  TFocusMoveInfo textBox = Info(TTARGET_FLAG_CONTROL, box, 40, 116);
  EXPECT_EQ(TFocusMoveInfo_Bottom(&textBox), 116);
  SmartFocusHandler_TargetExInfo(nullptr, &textBox, &left, &bottom);
  EXPECT_EQ(bottom, 116);

  // A link over two lines, starting within the first: its first line's bottom, one output only.
  TFocusMoveInfo wrapped = Info(TTARGET_FLAG_LINK, TRect{0, 100, 300, 40}, 180, 118);
  EXPECT_EQ(TFocusMoveInfo_Bottom(&wrapped), 138);
  bottom = 0;
  SmartFocusHandler_TargetExInfo(nullptr, &wrapped, nullptr, &bottom);
  EXPECT_EQ(bottom, 116);
}

TEST_F(FocusGeometryTest, InformationWithoutATargetGivesTheNoTargetValueForBoth) {
  NetFrontTesting_SetLinkHighlight(2);
  TFocusMoveInfo empty{};
  empty.pane = &pane_;
  int32_t left = 0, bottom = 0;
  SmartFocusHandler_TargetExInfo(nullptr, &empty, &left, &bottom);
  EXPECT_EQ(left, 0x7fffffff);
  EXPECT_EQ(bottom, 0x7fffffff);
  // Nor without a pane.
  TFocusMoveInfo noPane = Info(TTARGET_FLAG_LINK, TRect{0, 0, 10, 10}, 0, 10);
  noPane.pane = nullptr;
  left = bottom = 0;
  SmartFocusHandler_TargetExInfo(nullptr, &noPane, &left, &bottom);
  EXPECT_EQ(left, 0x7fffffff);
  EXPECT_EQ(bottom, 0x7fffffff);
}

TEST_F(FocusGeometryTest, CandidatesAreClassifiedWithTheAxisBiasAskedAtEveryCall) {
  const TRect reference{100, 200, 50, 20};
  const struct {
    int32_t num, den;
    int32_t downward;
    int32_t mode;
    TRect candidate;
    int32_t code, side, overlap;
  } kCases[] = {
      // Upward, the defaults: gap 50 across and 80 up (350 > 320) lies aside; gap 20 does not.
      {7, 4, 0, 0, {200, 100, 50, 20}, 4, 1, -80},
      {7, 4, 0, 0, {170, 100, 50, 20}, 7, 1, -80},
      // Its bottom inside the reference's span, its top above, overlapping across.
      {7, 4, 0, 0, {110, 190, 50, 20}, 8, 0, 10},
      // The bias turned round: the first candidate lies up.
      {4, 7, 0, 0, {200, 100, 50, 20}, 7, 1, -80},
      // Below the reference's bottom: not up at all.
      {7, 4, 0, 0, {100, 230, 50, 20}, 0, -1, -10},
      // Within the reference's span: rejected in mode 0, across in mode 1.
      {7, 4, 0, 0, {160, 205, 50, 10}, 0, -1, 10},
      {7, 4, 0, 1, {160, 205, 50, 10}, 4, 1, 10},
      // Downward: wholly below straight, wholly below far aside, and one reaching below.
      {7, 4, 1, 0, {110, 260, 50, 20}, 7, 0, -40},
      {7, 4, 1, 0, {300, 260, 50, 20}, 4, 0, -40},
      {7, 4, 1, 0, {120, 210, 50, 20}, 8, 0, 10},
      // Downward from a candidate starting at or above the reference's top: rejected.
      {7, 4, 1, 0, {100, 200, 80, 20}, 0, 0, 20},
      {7, 4, 1, 1, {100, 190, 80, 40}, 0, 1, 20},
      // Downward, within the span: across in mode 0, rejected in mode 1.
      {7, 4, 1, 0, {300, 205, 50, 10}, 4, 0, 10},
      {7, 4, 1, 1, {300, 205, 50, 10}, 0, -1, 10},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.candidate.x << "," << c.candidate.y << " down "
                                      << c.downward << " mode " << c.mode << " bias " << c.num
                                      << "/" << c.den);
    NetFrontTesting_SetAxisBias(c.num, c.den);
    TFocusHandler handler{TFOCUS_MOVEMENT_NORMAL, c.mode, 1, 0, 0, nullptr};
    int32_t code = -5, side = -5;
    EXPECT_EQ(TSmartStandardFocusHandler_AxisOverlapDirection(&handler, c.downward, &reference,
                                                              &c.candidate, &code, &side),
              c.overlap);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(side, c.side);
  }
}

}  // namespace
