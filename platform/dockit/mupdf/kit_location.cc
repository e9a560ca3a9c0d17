/*
 * Orders KitLocations by page and then by character index, turns locations handed in by callers
 * back into positions, and hands out a range's per-line boxes by index.
 */
#include "platform/dockit/mupdf/kit_location.h"

namespace dockit {

int KitLocation::compare(const embed::Location* other) const {
  TextPosition theirs;
  // A null location sorts before every location.
  if (!PositionOf(other, &theirs)) return 1;
  if (position_.page != theirs.page) return position_.page < theirs.page ? -1 : 1;
  if (position_.index != theirs.index) return position_.index < theirs.index ? -1 : 1;
  return 0;
}

bool PositionOf(const embed::Location* location, TextPosition* position) {
  // Every location in this process comes from this kit.
  const auto* ours = static_cast<const KitLocation*>(location);
  if (ours == nullptr) return false;
  *position = ours->position();
  return true;
}

bool KitRangeInfo::getBox(int index, double* xMin, double* yMin, double* xMax, double* yMax,
                          embed::Matrix* matrix) const {
  if (index < 0 || static_cast<size_t>(index) >= boxes_.size()) return false;
  const Box& box = boxes_[index];
  if (xMin != nullptr) *xMin = box.x0;
  if (yMin != nullptr) *yMin = box.y0;
  if (xMax != nullptr) *xMax = box.x1;
  if (yMax != nullptr) *yMax = box.y1;
  // Every box is reported with a default-constructed embed::Matrix.
  if (matrix != nullptr) *matrix = embed::Matrix{};
  return true;
}

}  // namespace dockit
