/*
 * Records what a layout paints as a flat list of fills, text runs and images, keeps every run's
 * bytes in one shared string, and then indexes the operations by horizontal bands of document
 * height. The calls go in this order: Clear, then Fill, Text and Image (with SetLine tagging the
 * current line), then Finish, which builds the bands and charges the heap reservation. Replay
 * paints the area white, then draws the operations that meet the area in their recording order,
 * skipping those whose line is hidden. Text runs that go on from the previous one on the same row
 * merge into one operation. When the reservation is refused, Finish empties the list.
 */
#include "platform/netfront/page/display_list.h"

#include <algorithm>

#include "platform/netfront/include/app/nf_base.h"
#include "platform/netfront/include/port/wave_drawing_peers.h"
#include "platform/netfront/page/image_store.h"

namespace nfkit::page {
namespace {

constexpr uint32_t kWhite = 0xffffff;

// Rounds toward negative infinity, while / truncates toward zero. So FloorDiv(-1, 128) is -((1 +
// 127) / 128) = -1, not 0, and content above the document's top falls in bands below zero.
int32_t FloorDiv(int32_t value, int32_t divisor) {
  return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

TRect Moved(const TRect& r, int32_t dx, int32_t dy) {
  return TRect{r.x + dx, r.y + dy, r.width, r.height};
}

// Glyphs may reach a little past a run's advance: its operation keeps a margin inside the clip.
TRect TextReach(int32_t x, int32_t y, int32_t width, int32_t height) {
  // Example: a run at (10, 20), 30 wide and 12 high, may touch (6, 18) with size 38 x 16.
  return TRect{x - 4, y - 2, width + 8, height + 4};
}

bool SameRect(const TRect& a, const TRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

void DisplayList::Clear() {
  ops_.clear();
  text_.clear();
  bands_.clear();
  // Resetting the band height and the origin means a later Replay of an empty list draws only
  // white; Resize(0) gives back what the heap account held.
  band_ = kBand;
  firstBand_ = 0;
  line_ = -1;
  hold_.Resize(0);
}

void DisplayList::Fill(const TRect& rect, uint32_t colour) {
  if (TRect_IsEmpty(&rect)) return;
  // A fill that goes on from the last one in its row (the underlines of a link's words and of
  // the spaces between them) widens it: the two cover what the wider one covers.
  if (!ops_.empty()) {
    Op& last = ops_.back();
    // Joining needs the same colour, line and row, and the new fill must start exactly where the
    // last ends. The width bound keeps the sum from overflowing. Example: a fill at x=10, 40 wide,
    // then one at x=50, 6 wide, becomes one fill at x=10, 46 wide.
    if (last.kind == Kind::Fill && last.colour == colour && last.line == line_ &&
        last.clip.y == rect.y && last.clip.height == rect.height &&
        int64_t{last.clip.x} + last.clip.width == rect.x &&
        int64_t{last.clip.width} + rect.width <= INT32_MAX / 2) {
      last.clip.width += rect.width;
      // For a fill, width mirrors clip.width, so the two stay equal after widening.
      last.width = last.clip.width;
      return;
    }
  }
  Op op{Kind::Fill, colour, 0, rect, rect.x, rect.y, rect.width, rect.height, line_, {}};
  // Fills use no union member; the image pointer is set to null so the operation holds no stray
  // value.
  op.image = nullptr;
  ops_.push_back(op);
}

void DisplayList::Text(const TRect& clip, int32_t x, int32_t y, int32_t width, int32_t height,
                       std::string_view text, uint32_t colour, int32_t font, int32_t spaceWidth) {
  const TRect reach = TextReach(x, y, width, height);
  TRect bounds = TRect_Intersect(&clip, &reach);
  // A run that its clip hides entirely, or an empty run, records nothing.
  if (TRect_IsEmpty(&bounds) || text.empty()) return;
  if (JoinLastText(reach, bounds, x, y, width, height, text, colour, font, spaceWidth)) return;
  Op op{Kind::Text, colour, font, bounds, x, y, width, height, line_, {}};
  // Operations refer to their text by offset, never by pointer, because appending to text_ may
  // move its bytes.
  op.text.offset = static_cast<uint32_t>(text_.size());
  op.text.length = static_cast<uint32_t>(text.size());
  ops_.push_back(op);
  text_ += text;
}

bool DisplayList::JoinLastText(const TRect& reach, const TRect& bounds, int32_t x, int32_t y,
                               int32_t width, int32_t height, std::string_view text,
                               uint32_t colour, int32_t font, int32_t spaceWidth) {
  if (ops_.empty()) return false;
  // A run's decoration (its underline) comes right after it: the next run may join the run
  // before it, drawn before that fill rather than after, since the fill lies outside its box.
  size_t at = ops_.size() - 1;
  const TRect box{x, y, width, height};
  // Steps back over a fill on the same line that lies outside the new run's box, that is, the
  // previous run's underline.
  if (at > 0 && ops_[at].kind == Kind::Fill && ops_[at].line == line_ &&
      !TRect_Intersects(&ops_[at].clip, &box)) {
    --at;
  }
  Op& last = ops_[at];
  if (last.kind != Kind::Text || last.font != font || last.colour != colour ||
      last.line != line_ || last.y != y || last.height != height) {
    return false;
  }
  const int64_t end = int64_t{last.x} + last.width;
  const bool touching = x == end;
  // Example: the last run ends at 10 + 30 = 40; with spaceWidth 4, a run at x=44 joins, and a ' '
  // is stored between the two runs.
  const bool spaced = spaceWidth > 0 && x == end + spaceWidth;
  if (!touching && !spaced) return false;
  // Only runs their clips leave whole: the joined run is then clipped to its own reach alone.
  if (!SameRect(bounds, reach) ||
      !SameRect(last.clip, TextReach(last.x, last.y, last.width, last.height))) {
    return false;
  }
  const size_t length = last.text.length + (spaced ? 1 : 0) + text.size();
  // The joined run reaches from the last run's left edge to the new run's right edge.
  const int64_t joinedWidth = int64_t{x} + width - last.x;
  // The port draws at most WAVE_TEXT_MAX bytes at once.
  if (length > WAVE_TEXT_MAX || joinedWidth > INT32_MAX / 2) return false;
  if (spaced) text_ += ' ';
  text_ += text;
  last.text.length = static_cast<uint32_t>(length);
  last.width = static_cast<int32_t>(joinedWidth);
  // The clip is recomputed for the wider run; this is exact only because both runs were unclipped.
  last.clip = TextReach(last.x, last.y, last.width, last.height);
  return true;
}

void DisplayList::Image(const TRect& clip, int32_t x, int32_t y, int32_t width, int32_t height,
                        TWWWImage* image) {
  TRect box{x, y, width, height};
  TRect bounds = TRect_Intersect(&clip, &box);
  // Nothing is recorded for a null image or one wholly outside its clip.
  if (TRect_IsEmpty(&bounds) || image == nullptr) return;
  Op op{Kind::Image, 0, 0, bounds, x, y, width, height, line_, {}};
  op.image = image;
  ops_.push_back(op);
}

bool DisplayList::Finish() {
  bands_.clear();
  ops_.shrink_to_fit();
  text_.shrink_to_fit();
  // An empty list releases its reservation and reports whether that succeeded.
  if (ops_.empty()) return hold_.Resize(0);
  int32_t top = INT32_MAX, bottom = INT32_MIN;
  for (Op& op : ops_) {
    // Nothing reaches past the coordinates' range (a layout of absurd sizes could).
    op.clip.height = static_cast<int32_t>(
        std::min<int64_t>(op.clip.height, static_cast<int64_t>(INT32_MAX) - op.clip.y));
    top = std::min(top, op.clip.y);
    bottom = std::max(bottom, op.clip.y + op.clip.height);
  }
  const int64_t span = static_cast<int64_t>(bottom) - top;
  // Bands are at least 128 high and grow so there are never more than 65536. Example: a span of
  // 20,000,000 gives (20,000,000 + 65535) / 65536 = 306.
  band_ = static_cast<int32_t>(std::max<int64_t>(kBand, (span + kMostBands - 1) / kMostBands));
  firstBand_ = FloorDiv(top, band_);
  const int32_t lastBand = FloorDiv(bottom - 1, band_);
  bands_.resize(static_cast<size_t>(lastBand - firstBand_ + 1));
  for (uint32_t i = 0; i < ops_.size(); ++i) {
    const TRect& c = ops_[i].clip;
    // Each operation is listed in every band its clip meets, so a replay starting from any of
    // those bands finds it.
    for (int32_t band = FloorDiv(c.y, band_); band <= FloorDiv(c.y + c.height - 1, band_); ++band) {
      bands_[static_cast<size_t>(band - firstBand_)].push_back(i);
    }
  }
  for (auto& band : bands_) band.shrink_to_fit();
  refused_ = 0;
  // The list is measured after shrinking and after the bands are built. When refused, the list is
  // emptied, so Replay draws only white.
  if (!hold_.Resize(bytes())) {
    refused_ = bytes();
    ops_.clear();
    text_.clear();
    bands_.clear();
    return false;
  }
  return true;
}

void DisplayList::ForEachImage(
    const std::function<void(TWWWImage*, int32_t, int32_t)>& visit) const {
  // Images are visited in recording order, once per operation that shows them.
  for (const Op& op : ops_) {
    if (op.kind == Kind::Image) visit(op.image, op.width, op.height);
  }
}

int64_t DisplayList::bytes() const {
  // bytes() counts capacities rather than sizes, which is why Finish shrinks the containers first.
  int64_t total = static_cast<int64_t>(ops_.capacity() * sizeof(Op) + text_.capacity() +
                                       bands_.capacity() * sizeof(bands_[0]));
  for (const auto& band : bands_) total += static_cast<int64_t>(band.capacity() * sizeof(uint32_t));
  return total;
}

void DisplayList::Replay(const TRect& area, int32_t dx, int32_t dy, ImageStore* images,
                         const std::vector<uint8_t>* shownLines) const {
  if (TRect_IsEmpty(&area)) return;
  // The white goes over the whole area even when no operation meets it.
  waveFillRectPeer(WAVE_DEVICE_SCREEN, &area, kWhite);
  if (bands_.empty()) return;
  const TRect documentArea = Moved(area, -dx, -dy);
  // The band range is clamped to the bands that exist, so an area above or below the content skips
  // drawing.
  const int32_t first = std::max(FloorDiv(documentArea.y, band_) - firstBand_, 0);
  const int32_t last = std::min(FloorDiv(documentArea.y + documentArea.height - 1, band_) - firstBand_,
                                static_cast<int32_t>(bands_.size()) - 1);
  if (first > last) return;
  // Operations are drawn in the order they were recorded, each once.
  const std::vector<uint32_t>* indexes = &bands_[static_cast<size_t>(first)];
  // A single band already lists its indexes in ascending order. Several bands are merged, sorted
  // and deduplicated, because an operation spanning bands appears in each of them.
  if (first != last) {
    scratch_.clear();
    for (int32_t band = first; band <= last; ++band) {
      const auto& list = bands_[static_cast<size_t>(band)];
      scratch_.insert(scratch_.end(), list.begin(), list.end());
    }
    std::sort(scratch_.begin(), scratch_.end());
    scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
    indexes = &scratch_;
  }
  for (uint32_t index : *indexes) {
    const Op& op = ops_[index];
    // Operations with line -1, or with a line outside the table, are always drawn.
    if (shownLines != nullptr && op.line >= 0 && static_cast<size_t>(op.line) < shownLines->size() &&
        (*shownLines)[static_cast<size_t>(op.line)] == 0) {
      continue;
    }
    const TRect onScreen = Moved(op.clip, dx, dy);
    // Each operation is drawn only where its own clip and the area overlap.
    const TRect clip = TRect_Intersect(&onScreen, &area);
    if (TRect_IsEmpty(&clip)) continue;
    switch (op.kind) {
      case Kind::Fill:
        waveFillRectPeer(WAVE_DEVICE_SCREEN, &clip, op.colour);
        break;
      case Kind::Text:
        waveDrawTextPeer(WAVE_DEVICE_SCREEN, op.x + dx, op.y + dy, text_.data() + op.text.offset,
                         static_cast<int32_t>(op.text.length), op.colour, op.font, &clip);
        break;
      case Kind::Image: {
        int32_t rows = 0;
        ImageStore::Scaled scaled;
        const uint8_t* pixels = images->PixelsAt(op.image, op.width, op.height, &rows, &scaled);
        if (pixels == nullptr) break;
        const int32_t left = op.x + dx, top = op.y + dy;
        // Only the rows decoded so far: the peer's part of the image ends with them.
        TRect shown = clip;
        // Example: an image whose screen top is 100 has 40 rows decoded, and the clip starts at
        // y=120 with height 50; the drawn height is min(170, 140) - 120 = 20.
        shown.height = std::min(shown.y + shown.height, top + rows) - shown.y;
        if (shown.height <= 0) break;
        // The source offset is the clip's position relative to the image's top-left corner on
        // screen.
        waveBitBltGreyPeer(WAVE_DEVICE_SCREEN, shown.x - left, shown.y - top, pixels, 1, op.width,
                           rows, &shown);
        break;
      }
    }
  }
}

}  // namespace nfkit::page
