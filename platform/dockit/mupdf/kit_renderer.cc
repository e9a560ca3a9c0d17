/*
 * Implements one view of a document: the current page, paging mode, viewport, environment and
 * navigation matrices, and highlights by kind, over the page geometry and text of a shared
 * DocumentCore. PageMatrix is the single transform used for text boxes, screen beginnings and
 * painting, so highlights line up with the drawn page. paint checks out the surface pixels, judges
 * whether the paint is a preview, gets a recorded page from the core, draws it with PaintPage,
 * inverts search highlights over the result, records missing images and failures in the core's
 * error list, reports them, and checks the pixels back in. page_ is clamped into range whenever it
 * is read through CurrentPage.
 */
#include "platform/dockit/mupdf/kit_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/dockit/embed/error_codes.h"
#include "platform/dockit/mupdf/cancel_poll.h"
#include "platform/dockit/mupdf/mark_device.h"

namespace dockit {
namespace {

// The cap per highlight kind; once it is reached, addHighlight returns -1.
constexpr int kMaxHighlights = 1000;
// A paint with at most 1 / kPreviewShare of the pixels of the paint before is a preview.
constexpr int64_t kPreviewShare = 8;

// The fields a through f map in order onto fz_matrix, narrowed from double to float.
fz_matrix ToFz(const embed::Matrix& m) {
  return fz_make_matrix(static_cast<float>(m.a), static_cast<float>(m.b), static_cast<float>(m.c),
                        static_cast<float>(m.d), static_cast<float>(m.e), static_cast<float>(m.f));
}

// A box edge in pixels, held to [low, high] before it becomes an int: a far scroll puts boxes
// beyond what an int holds, and NaN goes to `low`.
int PixelWithin(double value, int low, int high) {
  // With x at 100 and a width of 200, an edge at 350.7 becomes 300.
  if (!(value > low)) return low;
  if (value >= high) return high;
  return static_cast<int>(value);
}

// Compares by page, then by index within the page.
bool Before(TextPosition a, TextPosition b) {
  return a.page != b.page ? a.page < b.page : a.index < b.index;
}

}  // namespace

KitRenderer::KitRenderer(std::shared_ptr<DocumentCore> core, embed::RendererHost* host)
    : core_(std::move(core)), host_(host) {}

// Stores the clamped page. With no pages, count-1 is -1 and is then raised to 0.
int KitRenderer::CurrentPage() {
  int count = core_->page_count();
  if (page_ >= count) page_ = count - 1;
  if (page_ < 0) page_ = 0;
  return page_;
}

void KitRenderer::getNaturalSize(double* width, double* height, bool* reflowable) {
  // The natural size is the bounds of the current page, in page units.
  fz_rect box = core_->PageBounds(CurrentPage());
  if (width != nullptr) *width = static_cast<double>(box.x1) - box.x0;
  if (height != nullptr) *height = static_cast<double>(box.y1) - box.y0;
  if (reflowable != nullptr) *reflowable = core_->reflowable();
}

void KitRenderer::FlowIfAsked() {
  // Outside reflow mode, Flow is called with false even without a viewport, so leaving reflow
  // always reaches the core.
  bool flow = mode_ == embed::kPagingModeReflow;
  // Text is laid out only once there is a viewport to lay it out for.
  if (flow && !(viewport_width_ > 0 && viewport_height_ > 0)) return;
  core_->Flow(flow, viewport_width_, viewport_height_);
}

void KitRenderer::setViewport(double width, double height, bool) {
  viewport_width_ = width;
  viewport_height_ = height;
  // A viewport change reflows only in reflow mode; setPagingMode always goes through FlowIfAsked.
  if (mode_ == embed::kPagingModeReflow) FlowIfAsked();
}

void KitRenderer::getViewport(double* width, double* height) {
  if (width != nullptr) *width = viewport_width_;
  if (height != nullptr) *height = viewport_height_;
}

void KitRenderer::setEnvironmentMatrix(const embed::Matrix& matrix) { environment_ = matrix; }

bool KitRenderer::getEnvironmentMatrix(embed::Matrix* matrix) {
  if (matrix != nullptr) *matrix = environment_;
  // Returns false only when the caller passes null.
  return matrix != nullptr;
}

void KitRenderer::setNavigationMatrix(const embed::Matrix& matrix) { navigation_ = matrix; }

bool KitRenderer::getNavigationMatrix(embed::Matrix* matrix) {
  if (matrix != nullptr) *matrix = navigation_;
  return matrix != nullptr;
}

void KitRenderer::setPagingMode(int mode) {
  mode_ = mode;
  FlowIfAsked();
}

void KitRenderer::navigateToLocation(const embed::Location* location) {
  TextPosition position;
  if (!PositionOf(location, &position)) return;
  // The page is stored first and then clamped, so an out-of-range location lands on the nearest
  // page.
  page_ = position.page;
  CurrentPage();
}

embed::Location* KitRenderer::getCurrentLocation() {
  if (core_->page_count() <= 0) return nullptr;
  // The current location is always the start of the current page.
  return new KitLocation(TextPosition{CurrentPage(), 0});
}

embed::Location* KitRenderer::getScreenBeginning() {
  if (core_->page_count() <= 0) return nullptr;
  int page = CurrentPage();
  // A scrolled screen begins at the first character whose middle lies below the top edge of the
  // drawing (a line cut in half or more by the edge belongs to the screen before).
  int index = 0;
  if (const PageText* text = core_->Text(page)) {
    fz_matrix ctm = PageMatrix(page);
    int count = static_cast<int>(text->quads.size());
    for (; index < count; ++index) {
      fz_rect box = fz_rect_from_quad(fz_transform_quad(text->quads[index], ctm));
      // y0+y1 > 0 means the middle lies below y = 0. A character spanning -6..4 (sum -2) is
      // skipped; one spanning -4..6 (sum 2) begins the screen. If no character qualifies, the
      // index is the count, after the last character.
      if (box.y0 + box.y1 > 0) break;
    }
  }
  return new KitLocation(TextPosition{page, index});
}

embed::Location* KitRenderer::getScreenEnd() {
  if (core_->page_count() <= 0) return nullptr;
  // A screen is one page, so it ends at the page's end.
  return new KitLocation(TextPosition{CurrentPage(), kEndOfPage});
}

int KitRenderer::nextScreen() {
  // At the last page the call returns 0 and stays put.
  if (CurrentPage() + 1 >= core_->page_count()) return 0;
  ++page_;
  return 1;
}

int KitRenderer::previousScreen() {
  if (CurrentPage() <= 0) return 0;
  --page_;
  return 1;
}

int KitRenderer::addHighlight(int kind, const embed::Location* start, const embed::Location* end) {
  TextPosition from, to;
  // Reversed ranges are refused; a range whose start equals its end is accepted.
  if (!PositionOf(start, &from) || !PositionOf(end, &to) || Before(to, from)) return -1;
  // operator[] creates the kind's list on first use.
  std::vector<Range>& ranges = highlights_[kind];
  if (ranges.size() >= kMaxHighlights) return -1;
  ranges.emplace_back(from, to);
  if (host_ != nullptr) host_->reportHighlightChange(kind);
  // The index is the range's place in its list; removing an earlier range shifts every later index
  // down by one.
  return static_cast<int>(ranges.size()) - 1;
}

int KitRenderer::getHighlightCount(int kind) {
  auto it = highlights_.find(kind);
  return it == highlights_.end() ? 0 : static_cast<int>(it->second.size());
}

bool KitRenderer::getHighlight(int kind, int index, embed::Location** start, embed::Location** end) {
  if (index < 0 || index >= getHighlightCount(kind)) return false;
  const Range& range = highlights_[kind][index];
  if (start != nullptr) *start = new KitLocation(range.first);
  if (end != nullptr) *end = new KitLocation(range.second);
  return true;
}

void KitRenderer::removeHighlight(int kind, int index) {
  if (index < 0 || index >= getHighlightCount(kind)) return;
  highlights_[kind].erase(highlights_[kind].begin() + index);
  if (host_ != nullptr) host_->reportHighlightChange(kind);
}

void KitRenderer::removeAllHighlights(int kind) {
  // The host hears of the change only when the kind had highlights.
  if (highlights_.erase(kind) > 0 && host_ != nullptr) host_->reportHighlightChange(kind);
}

void KitRenderer::navigateToHighlight(int kind, int index) {
  if (index < 0 || index >= getHighlightCount(kind)) return;
  page_ = highlights_[kind][index].first.page;
  CurrentPage();
}

// Moves the page's top-left corner to the origin, then applies the environment matrix, then the
// navigation matrix.
fz_matrix KitRenderer::PageMatrix(int page) {
  fz_rect box = core_->PageBounds(page);
  fz_matrix ctm = fz_translate(-box.x0, -box.y0);
  ctm = fz_concat(ctm, ToFz(environment_));
  return fz_concat(ctm, ToFz(navigation_));
}

// Covers only start.page, from start.index up to end.index when both lie on that page, or else to
// the page's end. Consecutive characters of one line are merged into a single union box, and a new
// box begins whenever the line number changes.
std::vector<Box> KitRenderer::BoxesOf(TextPosition start, TextPosition end) {
  std::vector<Box> boxes;
  const PageText* text = core_->Text(start.page);
  if (text == nullptr) return boxes;
  fz_matrix ctm = PageMatrix(start.page);
  int last = static_cast<int>(text->runes.size());
  if (end.page == start.page) last = std::min(last, end.index);
  int line = -1;
  for (int i = std::max(start.index, 0); i < last; ++i) {
    fz_rect r = fz_rect_from_quad(fz_transform_quad(text->quads[i], ctm));
    // Empty space quads are skipped so that they cannot stretch a line's box.
    if (fz_is_empty_rect(r) && text->runes[i] == ' ') continue;
    // Only the previous character's line is compared, so a line that is revisited after another
    // one starts a new box.
    if (text->lines[i] != line || boxes.empty()) {
      boxes.push_back(Box{r.x0, r.y0, r.x1, r.y1});
      line = text->lines[i];
    } else {
      Box& box = boxes.back();
      box.x0 = std::min<double>(box.x0, r.x0);
      box.y0 = std::min<double>(box.y0, r.y0);
      box.x1 = std::max<double>(box.x1, r.x1);
      box.y1 = std::max<double>(box.y1, r.y1);
    }
  }
  return boxes;
}

embed::RangeInfo* KitRenderer::getRangeInfo(const embed::Location* start, const embed::Location* end) {
  TextPosition from, to;
  if (!PositionOf(start, &from) || !PositionOf(end, &to) || Before(to, from)) return nullptr;
  if (from.page < 0 || from.page >= core_->page_count()) return nullptr;
  return new KitRangeInfo(BoxesOf(from, to));
}

// Inverts only kHighlightSearch ranges that start on page_. Each box is clipped to the painted
// rectangle, and each byte inside becomes 255 minus itself, taking one byte per pixel as paint's
// stride check against the width assumes. Row 0 of data is pixel row y, hence row-y and col-x.
void KitRenderer::InvertHighlights(unsigned char* data, int x, int y, int width, int height,
                                   unsigned stride) {
  auto it = highlights_.find(embed::kHighlightSearch);
  if (it == highlights_.end()) return;
  for (const Range& range : it->second) {
    if (range.first.page != page_) continue;
    for (const Box& box : BoxesOf(range.first, range.second)) {
      // floor and ceil widen each box so that partly covered pixels are inverted too.
      int x0 = PixelWithin(std::floor(box.x0), x, x + width);
      int y0 = PixelWithin(std::floor(box.y0), y, y + height);
      int x1 = PixelWithin(std::ceil(box.x1), x, x + width);
      int y1 = PixelWithin(std::ceil(box.y1), y, y + height);
      for (int row = y0; row < y1; ++row) {
        unsigned char* line = data + static_cast<size_t>(row - y) * stride;
        for (int col = x0; col < x1; ++col) line[col - x] = static_cast<unsigned char>(255 - line[col - x]);
      }
    }
  }
}

void KitRenderer::paint(int x, int y, int width, int height, embed::Surface* surface) {
  if (surface == nullptr) return;
  unsigned stride = 0;
  unsigned char* data = surface->checkOut(x, y, width, height, &stride);
  if (data == nullptr) return;
  // A stride of 0 means rows are packed at one byte per pixel of width.
  if (stride == 0) stride = static_cast<unsigned>(width > 0 ? width : 0);
  if (width > 0 && height > 0 && stride >= static_cast<unsigned>(width) && core_->loaded() &&
      core_->page_count() > 0) {
    int page = CurrentPage();
    PaintTarget target{data, x, y, width, height, stride};
    // A paint of at most an eighth of the pixels of the one before is a preview (a viewer's quick
    // probe or margin measurement, a sixteenth of its screen), which the page's full drawing
    // follows. The first paint has nothing to compare with; as a viewer's first drawing of a page
    // is often its probe, it records the page as a preview does.
    const int64_t pixels = int64_t{width} * height;
    const bool first = last_paint_pixels_ == 0;
    // After a 1600x1200 paint (1920000 pixels), a 400x300 paint (120000) is at most 240000 and
    // counts as a preview.
    const bool preview = !first && pixels <= last_paint_pixels_ / kPreviewShare;
    last_paint_pixels_ = pixels;
    // A paint that begins stopped draws nothing: it records nothing either.
    fz_display_list* recorded =
        CloseBookRaisedAlready() ? nullptr : core_->RecordedPage(page, preview || first);
    PaintOutcome outcome = PaintPage(core_->ctx(), core_->document(), page, recorded,
                                      PageMatrix(page), target, core_->warning_count(), preview);
    // The recorded list is used for this paint only and dropped right after.
    fz_drop_display_list(core_->ctx(), recorded);
    // Highlights are drawn only over a page that actually painted.
    if (outcome.painted) InvertHighlights(data, x, y, width, height, stride);
    if (outcome.missing_image || core_->HasMissingImage(page)) core_->NoteMissingImage(page);
    if (!outcome.painted) {
      // A failed paint becomes a reader warning in the error list and is also sent straight to the
      // host.
      core_->AddError(false, embed::kErrorDocumentWarning, outcome.message);
      if (host_ != nullptr) host_->reportRendererError(outcome.message);
    }
    core_->ReportErrors();
  }
  // Every successful checkOut is matched by a checkIn, whether or not anything was drawn.
  surface->checkIn(data);
}

}  // namespace dockit
