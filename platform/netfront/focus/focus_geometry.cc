// The geometry of the smart focus: a target's bottom and first line without the highlight the
// device draws below links, the rectangles a target is sought in, and how a candidate lies
// against the focused target for vertical and horizontal moves, with the device's axis bias.
//
// Overlaps: h is the horizontal overlap of two rectangles (the smaller right edge less the larger
// left edge; negative for a gap), v the vertical one. With the axis bias num / den a candidate
// lies more across than up or down while num * h < den * v.
#include <algorithm>

#include "platform/netfront/base/clamp.h"
#include "platform/netfront/focus/focus_internal.h"
#include "platform/netfront/include/app/nf_device.h"

namespace nfkit::focus {
namespace {

int64_t Right(const TRect& r) { return int64_t{r.x} + r.width; }
int64_t Bottom(const TRect& r) { return int64_t{r.y} + r.height; }

int64_t HorizontalOverlap(const TRect& a, const TRect& b) {
  return std::min(Right(a), Right(b)) - std::max<int64_t>(a.x, b.x);
}
int64_t VerticalOverlap(const TRect& a, const TRect& b) {
  return std::min(Bottom(a), Bottom(b)) - std::max<int64_t>(a.y, b.y);
}

// The device's axis bias, asked at every use.
struct AxisBias {
  int64_t num = 7;
  int64_t den = 4;
};
AxisBias CurrentBias() {
  int32_t num = 7, den = 4;
  NF_GetSmartFocusParams(&num, &den);
  return AxisBias{num, den};
}

// True when the candidate lies more across than up or down from the reference: num * h < den * v.
// For a vertical move it then lies aside; for a horizontal one, in the direction of the move.
// In 128 bits: the bias comes from the configuration and the overlaps from the page.
bool Across(const AxisBias& bias, int64_t h, int64_t v) {
  return static_cast<__int128>(bias.num) * h < static_cast<__int128>(bias.den) * v;
}


}  // namespace

int32_t CandidateRects(TFocusHandler* handler, const TFocusMoveInfo& info, TRect out[2]) {
  const TRect& r = info.rect;
  int32_t left = TFOCUS_NO_TARGET, firstBottom = TFOCUS_NO_TARGET;
  SmartFocusHandler_TargetExInfo(handler, &info, &left, &firstBottom);
  const int64_t bottom = TFocusMoveInfo_Bottom(&info);
  if (left == TFOCUS_NO_TARGET || left <= r.x || info.target == nullptr) {
    out[0] = TRect{r.x, r.y, r.width, Clamp32(std::max<int64_t>(bottom - r.y, 0))};
    return 1;
  }
  // A target broken over lines that starts within its first line: that line from where the
  // target starts, and the lines below it across the target's whole width.
  out[0] = TRect{left, r.y, Clamp32(std::max<int64_t>(Right(r) - left, 0)),
                 Clamp32(std::max<int64_t>(int64_t{firstBottom} - r.y, 0))};
  const int64_t restTop = info.target->exBottom;
  if (bottom <= restTop) return 1;
  out[1] = TRect{r.x, Clamp32(restTop), r.width, Clamp32(bottom - restTop)};
  return 2;
}

int32_t HorizontalRating(int32_t direction, const TRect& a, const TRect& b) {
  const AxisBias bias = CurrentBias();
  const int64_t h = HorizontalOverlap(a, b);
  const int64_t v = VerticalOverlap(a, b);
  const bool rightward = direction == TFOCUS_DIRECTION_RIGHT;
  const bool wholly = rightward ? b.x >= Right(a) : Right(b) <= a.x;
  if (wholly) {
    if (v > 0) return 7;
    return Across(bias, h, v) ? 6 : 4;
  }
  // Partly over the target: it counts when it starts and ends further that way, on its lines.
  const bool further = rightward ? b.x > a.x && Right(b) > Right(a) : b.x < a.x && Right(b) < Right(a);
  return further && v > 0 ? 2 : 0;
}

int64_t GapDistance(const TRect& a, const TRect& b) {
  // Each gap held within 32 bits, so that the sum of their squares stays within 64.
  const int64_t gx = std::clamp<int64_t>(-HorizontalOverlap(a, b), 0, INT32_MAX);
  const int64_t gy = std::clamp<int64_t>(-VerticalOverlap(a, b), 0, INT32_MAX);
  return gx * gx + gy * gy;
}

}  // namespace nfkit::focus

extern "C" {

int32_t TFocusMoveInfo_Bottom(const TFocusMoveInfo* info) {
  if (info == nullptr) return 0;
  const int64_t bottom = nfkit::focus::Bottom(info->rect) - NF_GetHighlightLinkSize(info);
  return nfkit::Clamp32(bottom);
}

void SmartFocusHandler_TargetExInfo(TFocusHandler*, const TFocusMoveInfo* info, int32_t* left,
                                    int32_t* bottom) {
  if (info == nullptr || info->pane == nullptr || info->target == nullptr) {
    if (left != nullptr) *left = TFOCUS_NO_TARGET;
    if (bottom != nullptr) *bottom = TFOCUS_NO_TARGET;
    return;
  }
  if (left != nullptr) *left = info->target->exLeft;
  if (bottom != nullptr) {
    *bottom = nfkit::Clamp32(int64_t{info->target->exBottom} - NF_GetHighlightLinkSize(info));
  }
}

int32_t TSmartStandardFocusHandler_AxisOverlapDirection(TFocusHandler* handler, int32_t downward,
                                                        const TRect* a, const TRect* b,
                                                        int32_t* code, int32_t* side) {
  int32_t c = 0, s = -1;
  int64_t v = 0;
  if (a != nullptr && b != nullptr) {
    const nfkit::focus::AxisBias bias = nfkit::focus::CurrentBias();
    const int32_t m = handler != nullptr ? handler->mode : 0;
    const int64_t h = nfkit::focus::HorizontalOverlap(*a, *b);
    v = nfkit::focus::VerticalOverlap(*a, *b);
    const int32_t biasCode = nfkit::focus::Across(bias, h, v) ? 4 : 7;
    const int64_t aTop = a->y, aBottom = nfkit::focus::Bottom(*a), bTop = b->y,
                  bBottom = nfkit::focus::Bottom(*b);
    if (downward == 0) {
      if (bBottom <= aTop) {
        c = biasCode;
        s = 1;
      } else if (bBottom >= aBottom) {
        c = 0;
        s = m != 0 ? 1 : (bTop < aTop ? 0 : -1);
      } else if (bTop < aTop) {
        c = h > 0 ? 8 : biasCode;
        s = m != 0 ? 1 : 0;
      } else if (m == 0) {
        c = 0;
        s = -1;
      } else {
        c = h > 0 ? 8 : 4;
        s = 1;
      }
    } else {
      if (bTop >= aBottom) {
        c = biasCode;
        s = 0;
      } else if (bTop <= aTop) {
        c = 0;
        s = m != 1 ? 0 : (bBottom > aBottom ? 1 : -1);
      } else if (bBottom > aBottom) {
        c = h > 0 ? 8 : biasCode;
        s = m != 1 ? 0 : 1;
      } else if (m == 1) {
        c = 0;
        s = -1;
      } else {
        c = h > 0 ? 8 : 4;
        s = 0;
      }
    }
  }
  if (code != nullptr) *code = c;
  if (side != nullptr) *side = s;
  return nfkit::Clamp32(v);
}

}  // extern "C"
