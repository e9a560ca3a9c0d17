// Rectangle helpers, computed in 64 bits so that no edge overflows.
#include <algorithm>

#include "platform/netfront/include/app/nf_base.h"

namespace {

int32_t Clamped(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
// Edges are summed in 64 bits, so x = INT32_MAX with width 10 gives a right edge of INT32_MAX + 10
// instead of wrapping.
int64_t Right(const TRect* r) { return int64_t{r->x} + r->width; }
int64_t Bottom(const TRect* r) { return int64_t{r->y} + r->height; }

}  // namespace

extern "C" {

TRect TRect_Intersect(const TRect* a, const TRect* b) {
  // A null or empty side makes the result the zero rectangle, whatever the other side is.
  if (a == nullptr || b == nullptr || TRect_IsEmpty(a) || TRect_IsEmpty(b))
    return TRect{0, 0, 0, 0};
  int64_t left = std::max<int64_t>(a->x, b->x);
  int64_t top = std::max<int64_t>(a->y, b->y);
  int64_t right = std::min(Right(a), Right(b));
  int64_t bottom = std::min(Bottom(a), Bottom(b));
  // Rectangles that only touch, with right == left, share no area and also give the zero
  // rectangle.
  if (right <= left || bottom <= top) return TRect{0, 0, 0, 0};
  return TRect{Clamped(left), Clamped(top), Clamped(right - left), Clamped(bottom - top)};
}

int32_t TRect_Intersects(const TRect* a, const TRect* b) {
  TRect common = TRect_Intersect(a, b);
  return TRect_IsEmpty(&common) ? 0 : 1;
}

TRect TRect_Union(const TRect* a, const TRect* b) {
  bool aEmpty = a == nullptr || TRect_IsEmpty(a);
  bool bEmpty = b == nullptr || TRect_IsEmpty(b);
  // An empty side adds nothing to the union, so the other side is returned as it is.
  if (aEmpty) return bEmpty ? TRect{0, 0, 0, 0} : *b;
  if (bEmpty) return *a;
  int64_t left = std::min<int64_t>(a->x, b->x);
  int64_t top = std::min<int64_t>(a->y, b->y);
  int64_t right = std::max(Right(a), Right(b));
  int64_t bottom = std::max(Bottom(a), Bottom(b));
  // Width and height are clamped, so a union wider than INT32_MAX is cut to INT32_MAX.
  return TRect{Clamped(left), Clamped(top), Clamped(right - left), Clamped(bottom - top)};
}

}  // extern "C"
