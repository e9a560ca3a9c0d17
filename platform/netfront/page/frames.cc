/*
 * Computes the rectangles of a frameset page's frames. SplitFrameLengths reads a rows or cols list
 * of pixels, percentages and "*" shares and divides a total among them in whole pixels. Lay uses
 * it on both axes, fills the grid row by row with frame and frameset children, and recurses into
 * nested framesets. LayFrameset returns the flat list of frame and rectangle pairs, and
 * DocumentFrameset finds the first frameset directly under the root.
 */
#include "platform/netfront/page/frames.h"

#include <string.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/netfront/page/element_kinds.h"

namespace nfkit::page {
namespace {

using litehtml::element;

// A frameset nested this deep is not laid out, and its frames get no rectangle.
constexpr int32_t kMostDepth = 8;

struct Length {
  enum Kind { kPixels, kPercent, kShare } kind;
  double value;
};

// "*" alone is one share, "2*" two shares, "30%" thirty percent, and anything else pixels. Blanks
// are dropped, empty items skipped, and at most kMostFrameLengths items are read.
std::vector<Length> ReadLengths(std::string_view spec) {
  std::vector<Length> lengths;
  size_t at = 0;
  // The "<=" lets an empty item after a trailing comma be reached, where the loop stops.
  while (at <= spec.size() && lengths.size() < kMostFrameLengths) {
    size_t end = spec.find(',', at);
    if (end == std::string_view::npos) end = spec.size();
    std::string item(spec.substr(at, end - at));
    item.erase(std::remove_if(item.begin(), item.end(),
                              [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }),
               item.end());
    at = end + 1;
    if (item.empty()) {
      if (end == spec.size()) break;
      continue;
    }
    char* rest = nullptr;
    double value = strtod(item.c_str(), &rest);
    // strtod read nothing: a leading "*" is one share, anything else zero.
    if (rest == item.c_str()) value = item[0] == '*' ? 1 : 0;  // "*" alone
    // Negative, NaN and huge values become zero.
    if (!(value >= 0) || value > 1e9) value = 0;
    const char unit = item.back();
    lengths.push_back(Length{unit == '*'   ? Length::kShare
                             : unit == '%' ? Length::kPercent
                                           : Length::kPixels,
                             value});
  }
  // An empty or unreadable list is one share, the whole area.
  if (lengths.empty()) lengths.push_back(Length{Length::kShare, 1});
  return lengths;
}

void Lay(element* frameset, const TRect& area, int32_t depth,
         std::vector<std::pair<element*, TRect>>* out) {
  const char* rowsAttr = frameset->get_attr("rows");
  const char* colsAttr = frameset->get_attr("cols");
  const std::vector<int32_t> rows = SplitFrameLengths(rowsAttr ? rowsAttr : "", area.height);
  const std::vector<int32_t> cols = SplitFrameLengths(colsAttr ? colsAttr : "", area.width);
  size_t cell = 0;
  const size_t cells = rows.size() * cols.size();
  // Children beyond the grid's cells are ignored; children that are neither frames nor framesets
  // take no cell.
  for (size_t i = 0; i < frameset->get_children_count() && cell < cells; ++i) {
    element* child = frameset->get_child(static_cast<int>(i)).get();
    const bool frame = IsTag(child, "frame");
    if (!frame && !IsTag(child, "frameset")) continue;
    const size_t row = cell / cols.size(), col = cell % cols.size();
    ++cell;
    TRect rect{area.x, area.y, cols[col], rows[row]};
    // With cols "100,*" over 300 pixels, the second column starts at x + 100 and is 200 wide.
    for (size_t c = 0; c < col; ++c) rect.x += cols[c];
    for (size_t r = 0; r < row; ++r) rect.y += rows[r];
    if (frame) {
      out->emplace_back(child, rect);
    } else if (depth < kMostDepth) {
      Lay(child, rect, depth + 1, out);
    }
  }
}

}  // namespace

std::vector<int32_t> SplitFrameLengths(std::string_view spec, int32_t total) {
  const std::vector<Length> lengths = ReadLengths(spec);
  const double whole = std::max(total, 0);
  std::vector<double> sizes(lengths.size(), 0);
  double pixels = 0, percent = 0, shares = 0;
  for (const Length& l : lengths) {
    (l.kind == Length::kPixels ? pixels : l.kind == Length::kPercent ? percent : shares) += l.value;
  }
  // Pixels first, scaled down when they do not fit; then percentages of the whole, scaled to
  // what is left; the rest goes to the shares, or, without any, to every size by its weight.
  const double pixelScale = pixels > whole ? whole / pixels : 1;
  double left = whole - std::min(pixels, whole);
  const double percentWanted = percent * whole / 100;
  // Percentages wanting more than the pixels left over are scaled down to fit; with no room left
  // at all they get zero.
  const double percentScale = percentWanted > left ? (percentWanted > 0 ? left / percentWanted : 0) : 1;
  left -= std::min(percentWanted, left);
  double given = 0;
  for (size_t i = 0; i < lengths.size(); ++i) {
    const Length& l = lengths[i];
    if (l.kind == Length::kPixels) sizes[i] = l.value * pixelScale;
    if (l.kind == Length::kPercent) sizes[i] = l.value * whole / 100 * percentScale;
    if (l.kind == Length::kShare && shares > 0) sizes[i] = left * l.value / shares;
    given += sizes[i];
  }
  // With no shares, sizes short of the whole are stretched by their weight: "100,100" over 400
  // gives 200 and 200.
  if (shares <= 0 && given > 0 && given < whole) {
    for (double& size : sizes) size *= whole / given;
  }
  // Whole pixels that add up to the total: each edge rounded, not each size.
  std::vector<int32_t> out(sizes.size());
  // Rounding running edges keeps the sum exact: "3*,1*" over 10 gives sizes 7.5 and 2.5, edges 8
  // and 10, so 8 and 2.
  double edge = 0;
  int32_t placed = 0;
  for (size_t i = 0; i < sizes.size(); ++i) {
    edge += sizes[i];
    // The last edge is the whole total, so the sizes add up to it; when nothing was given every
    // size stays zero.
    const int32_t next = i + 1 == sizes.size() && given > 0 ? static_cast<int32_t>(whole)
                                                              : static_cast<int32_t>(edge + 0.5);
    // Never negative, even if a rounded edge falls behind the pixels already placed.
    out[i] = std::max(next - placed, 0);
    placed += out[i];
  }
  return out;
}

std::vector<std::pair<element*, TRect>> LayFrameset(element* frameset, const TRect& area) {
  std::vector<std::pair<element*, TRect>> out;
  // A null frameset lays out nothing.
  if (frameset != nullptr) Lay(frameset, area, 0, &out);
  return out;
}

// Only direct children of the root are searched, and the first frameset wins.
element* DocumentFrameset(element* root) {
  if (root == nullptr) return nullptr;
  for (size_t i = 0; i < root->get_children_count(); ++i) {
    element* child = root->get_child(static_cast<int>(i)).get();
    if (IsTag(child, "frameset")) return child;
  }
  return nullptr;
}

}  // namespace nfkit::page
