// Locations of the stand-in: a page and the index of a character in the page's text (0 is the
// page's start; kEndOfPage lies after its last character).
#pragma once

#include <climits>
#include <cstddef>
#include <vector>

#include "platform/dockit/embed/location.h"

namespace dockit {

struct TextPosition {
  int page = 0;
  int index = 0;
};

inline constexpr int kEndOfPage = INT_MAX;

class KitLocation : public embed::Location {
 public:
  explicit KitLocation(TextPosition position) : position_(position) {}

  void release() override { delete this; }
  embed::Location* clone() const override { return new KitLocation(position_); }
  int compare(const embed::Location* other) const override;

  TextPosition position() const { return position_; }

 private:
  ~KitLocation() override = default;
  TextPosition position_;
};

// The position of a location handed in by a caller; false for null.
bool PositionOf(const embed::Location* location, TextPosition* position);

// One line's box of a text range, in pixels.
struct Box {
  double x0, y0, x1, y1;
};

class KitRangeInfo : public embed::RangeInfo {
 public:
  explicit KitRangeInfo(std::vector<Box> boxes) : boxes_(std::move(boxes)) {}

  void release() override { delete this; }
  int getBoxCount() const override { return static_cast<int>(boxes_.size()); }
  bool getBox(int index, double* xMin, double* yMin, double* xMax, double* yMax,
              embed::Matrix* matrix) const override;

 private:
  ~KitRangeInfo() override = default;
  std::vector<Box> boxes_;
};

}  // namespace dockit
