/*
 * Connects the litehtml layout engine to the port's screen: fonts are resolved to port font peers,
 * and text, fills and images are recorded into a DisplayList. URLs, images, style sheets and the
 * page title go to the host, and media features report a grey, pointer-coarse device. Record is
 * the entry point for painting. It first builds paragraph lines from the finished layout
 * (FindLines), then runs the engine's draw with recording_ set, so that each text run's operations
 * are tagged with its line through LineOfRun. TPageEditor_PaintParagraphLines then tests those
 * lines against the painted area. StartDocument resets the per-build state (imports, parser
 * accounting, counters) before a document is built.
 */
#include "platform/netfront/base/clamp.h"
#include "platform/netfront/page/container.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "platform/netfront/base/url.h"
#include "platform/netfront/include/app/nf_base.h"
#include "platform/netfront/include/app/nf_device.h"
#include "platform/netfront/include/app/nf_prefs.h"
#include "platform/netfront/include/port/wave_drawing_peers.h"
#include "platform/netfront/include/port/wave_font_peers.h"
#include "platform/netfront/include/port/wave_types.h"
#include "platform/netfront/page/charset.h"
#include "platform/netfront/page/document_budget.h"
#include "platform/netfront/page/element_children.h"
#include "platform/netfront/page/form_controls.h"
#include "platform/netfront/page/html4_elements.h"

namespace nfkit::page {
namespace {

using litehtml::position;

// Half-extent of an unbounded clip: 2^28 = 268435456. Twice that still fits in int32, and so does
// the right edge of the unbounded box (-kUnbounded + 2 * kUnbounded).
constexpr int32_t kUnbounded = 1 << 28;
constexpr char kReplacementCharacter[] = "\xEF\xBF\xBD";

// Packs the colour as 0xRRGGBB and drops alpha. For example, red 0x12, green 0x34 and blue 0x56
// give 0x123456.
uint32_t Rgb(const litehtml::web_color& c) {
  return (static_cast<uint32_t>(c.red) << 16) | (static_cast<uint32_t>(c.green) << 8) | c.blue;
}

// Returns a zero-sized box when the two do not overlap; the extents are subtracted in 64 bits and
// clamped. For example, (0,0,10,10) and (5,5,10,10) give (5,5,5,5).
position Intersect(const position& a, const position& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
  return position(x0, y0, Clamp32(std::max<int64_t>(0, int64_t{x1} - x0)),
                  Clamp32(std::max<int64_t>(0, int64_t{y1} - y0)));
}

TRect ToRect(const position& p) { return TRect{p.x, p.y, p.width, p.height}; }


// Splits UTF-8 text into pieces the port takes whole (it reads at most 4096 bytes).
template <typename Piece>
void ForEachPiece(std::string_view text, Piece piece) {
  while (!text.empty()) {
    size_t end = std::min<size_t>(text.size(), WAVE_TEXT_MAX);
    // Backs the cut up over continuation bytes (10xxxxxx) so that no character is split. A 3-byte
    // character starting at WAVE_TEXT_MAX-1 makes end step back once, and the whole character
    // moves to the next piece.
    while (end < text.size() && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
      --end;
    }
    // A window made only of continuation bytes is cut at the maximum anyway, so every pass removes
    // at least one byte and the loop ends.
    if (end == 0) end = std::min<size_t>(text.size(), WAVE_TEXT_MAX);
    piece(text.substr(0, end));
    text.remove_prefix(end);
  }
}

// Builds the numeral by greedy subtraction over the table, largest value first. Values outside
// 1..3999 fall back to decimal. For example, 1994 gives m, then cm, then xc, then iv: "mcmxciv".
std::string RomanNumeral(int value, bool upper) {
  static const struct { int value; const char* text; } kDigits[] = {
      {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"},
      {50, "l"},   {40, "xl"},  {10, "x"},  {9, "ix"},   {5, "v"},   {4, "iv"}, {1, "i"}};
  if (value <= 0 || value >= 4000) return std::to_string(value);
  std::string out;
  for (const auto& digit : kDigits) {
    while (value >= digit.value) {
      out += digit.text;
      value -= digit.value;
    }
  }
  if (upper) {
    for (char& c : out) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

// Bijective base 26, so 1 gives a, 26 gives z and 27 gives aa. For 28: value 27 yields 27 % 26 =
// 1, which is 'b', and leaves 1; that decrements to 0, which is 'a', giving "ab". Zero and
// negative values fall back to decimal.
std::string AlphaNumeral(int value, bool upper) {
  if (value <= 0) return std::to_string(value);
  std::string out;
  while (value > 0) {
    --value;
    out.insert(out.begin(), static_cast<char>((upper ? 'A' : 'a') + value % 26));
    value /= 26;
  }
  return out;
}

}  // namespace

// Picks the entry of fonts.sizes nearest to the engine's size; on a tie the earlier entry wins,
// because the test is strict. The result is then scaled by the zoom percentage. For example, with
// 12 listed before 16, a request for 14 takes 12, and a zoom of 150 gives 18.
int32_t SnapFontSize(int32_t pixels, const FontSettings& fonts) {
  // Distances in 64 bits: the engine's size may lie anywhere in the 32-bit range.
  auto distance = [pixels](int32_t size) { return std::llabs(int64_t{size} - pixels); };
  int32_t best = fonts.sizes[0];
  for (int32_t size : fonts.sizes) {
    if (distance(size) < distance(best)) best = size;
  }
  // The zoom is held to 10..1000 percent, and the result is at least 1 pixel, so the port is never
  // asked for a size of zero or below.
  const int64_t zoomed = static_cast<int64_t>(best) * std::clamp(fonts.zoom, 10, 1000) / 100;
  return static_cast<int32_t>(std::max<int64_t>(zoomed, 1));
}

// Both pointers are kept and dereferenced by later calls (Resolve, FindImage, import_css and the
// rest).
PageContainer::PageContainer(ContainerHost* host, ImageStore* images)
    : host_(host), images_(images) {}

// The viewport feeds get_client_rect, get_media_features and the root background's extent. media
// is a TPREF_MEDIA_ value that get_media_features maps.
void PageContainer::SetViewport(int32_t width, int32_t height, int32_t media) {
  viewportWidth_ = width;
  viewportHeight_ = height;
  media_ = media;
}

// Clears the per-build state: the imported-sheet table, so deduplication and import depth start
// afresh, the parser over-limit flag and peak, and the counts of forms, controls and elements with
// an id.
void PageContainer::StartDocument() {
  importedThisBuild_.clear();
  parserOverLimit_ = false;
  parserPeak_ = 0;
  madeFormsOrControls_ = false;
  madeWithId_ = 0;
}

// Adds the reported change to the running total and records the peak at the counted scale. Once
// the hold refuses the size, parserOverLimit_ stays set until StartDocument.
void PageContainer::parser_memory_changed(long long bytes) {
  parserBytes_ += bytes;
  // Counted at the scale of the rest of the page's account, as the engine's tree is.
  const int64_t counted = parserBytes_ / kParserBytesPerCountedByte;
  parserPeak_ = std::max(parserPeak_, counted);
  if (!parserHold_.Resize(counted)) parserOverLimit_ = true;
}

void PageContainer::style_sheets_applied(const std::shared_ptr<litehtml::element>& root) {
  // Hands the styled tree to the host once the style sheets have been applied.
  host_->ElementsMade(root.get());
}

// The order of steps matters. FindLines must fill runLines_ before draw so that draw_text can look
// up each run's line. The hold is sized for the lines plus the run table while both exist, and is
// shrunk to the lines alone once drawing ends.
void PageContainer::Record(litehtml::document* document, const litehtml::size& canvas,
                           DisplayList* list) {
  list->Clear();
  canvas_ = canvas;
  bool found = false;
  linesRefused_ = 0;
  // A std::bad_alloc thrown while building the vectors leaves found false, so the page falls back
  // to no lines rather than failing the recording.
  try {
    FindLines(document->root().get());
    // The lines stay with the page; the table of runs only while the recording reads it.
    const int64_t wanted =
        LinesBytes() + static_cast<int64_t>(runLines_.capacity() * sizeof(RunLine));
    found = linesHold_.Resize(wanted);
    if (!found) linesRefused_ = wanted;
  } catch (const std::bad_alloc&) {
  }
  if (!found) {
    // Without its lines the page paints every run, as it does text of no line.
    paragraphs_ = {};
    lineCount_ = 0;
  }
  recording_ = list;
  clips_.clear();
  // Draws the whole document at origin 0,0 with no clip rectangle. Every callback records into
  // recording_ and uses clips_ as its clip stack, which starts and ends empty.
  document->draw(0, 0, 0, nullptr);
  recording_ = nullptr;
  clips_.clear();
  // Swapping with an empty vector releases the table's memory; clear() would keep the capacity.
  std::vector<RunLine>().swap(runLines_);
  // Keeps the hold at exactly what the retained lines cost, or at zero when they were dropped.
  linesHold_.Resize(found ? LinesBytes() : 0);
}

// Drops every paragraph and line and returns their bytes to the hold.
void PageContainer::ForgetLines() {
  paragraphs_ = {};
  lineCount_ = 0;
  linesHold_.Resize(0);
}

// Estimates the bytes the lines cost: the paragraph vector's capacity plus one Line per line. Each
// paragraph's line vector is asked to shrink to fit in FindLines, so lineCount_ is taken as its
// size.
int64_t PageContainer::LinesBytes() const {
  return static_cast<int64_t>(paragraphs_.capacity() * sizeof(ParagraphLines)) +
         static_cast<int64_t>(lineCount_) * static_cast<int64_t>(sizeof(ParagraphLines::Line));
}

// Returns the line of the run drawn at (x, y), or -1 if no run is there. When several entries
// share a place, the fast path is taken only if the previous entry is elsewhere, so it never
// disagrees with lower_bound, which finds the first duplicate.
int32_t PageContainer::LineOfRun(int32_t x, int32_t y) {
  // Runs are drawn mostly in the order of the table: the one after the last found comes first.
  if (nextRun_ < runLines_.size() && runLines_[nextRun_].y == y && runLines_[nextRun_].x == x &&
      (nextRun_ == 0 || runLines_[nextRun_ - 1].y != y || runLines_[nextRun_ - 1].x != x)) {
    return runLines_[nextRun_++].line;
  }
  const auto at = std::lower_bound(
      runLines_.begin(), runLines_.end(), std::make_pair(y, x),
      [](const RunLine& run, const std::pair<int32_t, int32_t>& key) {
        return run.y < key.first || (run.y == key.first && run.x < key.second);
      });
  if (at == runLines_.end() || at->y != y || at->x != x) return -1;
  // The next lookup tries the entry after this one first.
  nextRun_ = static_cast<size_t>(at - runLines_.begin()) + 1;
  return at->line;
}

// Fills paragraphs_ and runLines_ from the laid-out tree. Runs are grouped by paragraph, sorted
// top to bottom, and merged into lines wherever they overlap vertically.
void PageContainer::FindLines(litehtml::element* root) {
  paragraphs_.clear();
  runLines_.clear();
  nextRun_ = 0;
  lineCount_ = 0;
  if (root == nullptr) return;
  // One walk in document order. Each element carries its paragraph (the nearest ancestor that is
  // not inline) and where its parent's box lies, so that no run looks up its ancestors.
  struct Step {
    litehtml::element* element;
    int32_t paragraph;  // index into `found`, or -1
    // Absolute position of the parent's box; each element's own position is added to it, since
    // positions are relative to the parent.
    int64_t originX, originY;
  };
  struct Found {
    litehtml::element* element;
    position placement;
  };
  struct Run {
    int32_t paragraph;
    position place;
  };
  std::vector<Found> found;  // each element is walked once: found at most once
  std::vector<Run> runs;
  std::vector<Step> walk{{root, -1, 0, 0}};
  while (!walk.empty()) {
    // Copied by value before pop_back, which would otherwise leave the reference dangling.
    const Step step = walk.back();
    walk.pop_back();
    litehtml::element* at = step.element;
    const position& own = at->get_position();
    const int64_t x = step.originX + own.x, y = step.originY + own.y;
    if (IsTextRun(at)) {
      // Runs with no enclosing non-inline element, or with no height, get no entry in the run
      // table, so LineOfRun returns -1 for them.
      if (step.paragraph < 0 || own.height <= 0) continue;
      runs.push_back({step.paragraph, position(Clamp32(x), Clamp32(y), own.width, own.height)});
      continue;
    }
    int32_t paragraph = step.paragraph;
    // Every element that is not inline, including the root, starts a paragraph of its own for the
    // runs beneath it.
    if (at->get_display() != litehtml::display_inline) {
      paragraph = static_cast<int32_t>(found.size());
      found.push_back({at, position(Clamp32(x), Clamp32(y), own.width, own.height)});
    }
    const litehtml::elements_vector& children = ChildrenOf(at);
    // Children are pushed in reverse so that the first child is popped first, keeping the walk in
    // document order.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      walk.push_back({child->get(), paragraph, x, y});
    }
  }
  // Paragraphs in the order of their first runs, each one's runs top to bottom (document order
  // where they stand level).
  std::vector<int32_t> order(found.size(), -1);
  // Renumbers paragraphs by their first run; paragraphs with no runs keep -1 and are dropped. For
  // example, runs in paragraphs 3, 1, 3 and 5 give 3 the number 0, 1 the number 1 and 5 the number
  // 2.
  int32_t next = 0;
  for (Run& run : runs) {
    if (order[static_cast<size_t>(run.paragraph)] < 0) order[static_cast<size_t>(run.paragraph)] = next++;
    run.paragraph = order[static_cast<size_t>(run.paragraph)];
  }
  std::vector<litehtml::element*> byOrder(static_cast<size_t>(next));
  std::vector<position> placements(static_cast<size_t>(next));
  for (size_t i = 0; i < found.size(); ++i) {
    if (order[i] < 0) continue;
    byOrder[static_cast<size_t>(order[i])] = found[i].element;
    placements[static_cast<size_t>(order[i])] = found[i].placement;
  }
  // Runs come in document order: mostly sorted already.
  const auto byParagraphThenTop = [](const Run& a, const Run& b) {
    return a.paragraph < b.paragraph || (a.paragraph == b.paragraph && a.place.y < b.place.y);
  };
  // The check skips the sort in the common case. stable_sort keeps document order among runs with
  // the same paragraph and the same top.
  if (!std::is_sorted(runs.begin(), runs.end(), byParagraphThenTop)) {
    std::stable_sort(runs.begin(), runs.end(), byParagraphThenTop);
  }
  paragraphs_.reserve(static_cast<size_t>(next));
  runLines_.reserve(runs.size());
  // After the sort, each paragraph's runs form one contiguous group [first, end).
  for (size_t first = 0; first < runs.size();) {
    const int32_t index = runs[first].paragraph;
    size_t end = first;
    while (end < runs.size() && runs[end].paragraph == index) ++end;
    litehtml::element* element = byOrder[static_cast<size_t>(index)];
    ParagraphLines paragraph;
    const position content = placements[static_cast<size_t>(index)];
    paragraph.box = ToRect(content);
    const litehtml::margins padding = element->get_paddings(), border = element->get_borders();
    // Padding and border widen the paragraph's box on each side when
    // TPageEditor_PaintParagraphLines tests it.
    paragraph.insetLeft = padding.left + border.left;
    paragraph.insetRight = padding.right + border.right;
    // Lines are numbered across the whole page, paragraph after paragraph. firstLine is this
    // paragraph's first global index.
    paragraph.firstLine = lineCount_;
    // In 64 bits: a layout of absurd sizes may place runs anywhere in the 32-bit range.
    int64_t top = 0, bottom = 0, left = 0, right = 0;
    // Stores the finished line: its top as an offset from the paragraph's top, its height, and the
    // absolute left and right of its runs, each clamped to 32 bits.
    auto close = [&] {
      paragraph.lines.back() = {Clamp32(top - content.y), Clamp32(bottom - top), Clamp32(left),
                                Clamp32(right)};
    };
    for (size_t i = first; i < end; ++i) {
      const position& run = runs[i].place;
      const int64_t runBottom = int64_t{run.y} + run.height;
      const int64_t runRight = int64_t{run.x} + run.width;
      // A run starts a new line when its top is at or below the current line's bottom; otherwise
      // it joins and widens the line. For example, A (y 0, h 20) opens a line; B (y 10, h 20)
      // joins it, and the bottom becomes 30; C at y 30 opens the next line.
      if (paragraph.lines.empty() || run.y >= bottom) {
        if (!paragraph.lines.empty()) close();
        paragraph.lines.push_back({0, 0, 0, 0});
        top = run.y;
        bottom = runBottom;
        left = run.x;
        right = runRight;
      } else {
        top = std::min<int64_t>(top, run.y);
        bottom = std::max(bottom, runBottom);
        left = std::min<int64_t>(left, run.x);
        right = std::max(right, runRight);
      }
      // Each run is tagged with the global index of the line it has just joined or opened.
      runLines_.push_back(
          {run.y, run.x, paragraph.firstLine + static_cast<int32_t>(paragraph.lines.size()) - 1});
    }
    // Every group holds at least one run, so there is always a last line to close.
    close();
    paragraph.lines.shrink_to_fit();
    lineCount_ += static_cast<int32_t>(paragraph.lines.size());
    paragraphs_.push_back(std::move(paragraph));
    first = end;
  }
  // Two runs at one place: the first in document order names the line.
  const auto byPlace = [](const RunLine& a, const RunLine& b) {
    return a.y < b.y || (a.y == b.y && a.x < b.x);
  };
  // After a stable sort by place, the first run of a group of duplicates in document order comes
  // first, and that is the one lower_bound in LineOfRun finds.
  if (!std::is_sorted(runLines_.begin(), runLines_.end(), byPlace)) {
    std::stable_sort(runLines_.begin(), runLines_.end(), byPlace);
  }
}

// Clears the shown flag of each line of the paragraph that does not count as painted, and clears
// paintedWhole along with it; it never sets either one. shown is indexed by global line number,
// and indexes past its end are skipped.
void TPageEditor_PaintParagraphLines(const ParagraphLines& paragraph, const TRect& area,
                                     int32_t scrollX, int32_t scrollY,
                                     std::vector<uint8_t>* shown, PaintState* state) {
  const bool simpleView = NF_IsSimpleViewMode(nullptr) != 0;
  const TRect* bounds = NF_ViewPortBounds();
  // Left and width span the paragraph's border box with the insets added, in view coordinates
  // after scrolling. The sums are taken in 64 bits.
  const int64_t left = int64_t{paragraph.box.x} - paragraph.insetLeft - scrollX;
  const int64_t width = std::max<int64_t>(
      int64_t{paragraph.box.width} + paragraph.insetLeft + paragraph.insetRight, 0);
  for (size_t i = 0; i < paragraph.lines.size(); ++i) {
    const ParagraphLines::Line& line = paragraph.lines[i];
    const int64_t top = int64_t{paragraph.box.y} + line.offset - scrollY;
    bool painted;
    if (simpleView) {
      // Simple view demands the whole line box inside the viewport bounds. Without bounds, every
      // line counts as unpainted.
      painted = bounds != nullptr && left >= bounds->x && top >= bounds->y &&
                left + width <= int64_t{bounds->x} + bounds->width &&
                top + line.height <= int64_t{bounds->y} + bounds->height;
    } else {
      // The line's text counts too where it stands out of the paragraph's box.
      const int64_t from = std::min<int64_t>(left, int64_t{line.runsLeft} - scrollX);
      const int64_t to = std::max<int64_t>(left + width, int64_t{line.runsRight} - scrollX);
      painted = from < int64_t{area.x} + area.width && to > area.x &&
                top < int64_t{area.y} + area.height && top + line.height > area.y;
    }
    if (painted) continue;
    state->paintedWhole = false;
    const size_t index = static_cast<size_t>(paragraph.firstLine) + i;
    if (index < shown->size()) (*shown)[index] = 0;
  }
}

std::string PageContainer::Resolve(const std::string& reference, const std::string& base) const {
  // An empty base means the document's base. A reference that cannot be resolved gives an empty
  // string, which callers treat as no URL.
  return url::Resolve(base.empty() ? host_->DocumentBase() : base, reference).value_or("");
}

// ---------------------------------------------------------------- fonts and text
int PageContainer::get_default_font_size() const { return fonts_.sizes[4]; }

// Handles are 1-based indexes into fontList_, so 0 is never a font. Fonts are cached per (peer,
// decoration), so one peer with different decorations gets distinct handles. A weight of 600 or
// more selects bold.
litehtml::uint_ptr PageContainer::create_font(const litehtml::tchar_t*, int size, int weight,
                                              litehtml::font_style italic, unsigned int decoration,
                                              litehtml::font_metrics* fm) {
  // The port has one family in four styles: the face (serif, monospace...) cannot be honoured.
  // The size litehtml computed from the style sheets is snapped to the kit's sizes and zoomed.
  TFontRequest request{SnapFontSize(size, fonts_),
                       italic == litehtml::fontStyleItalic ? WAVE_SLANT_ITALIC : 0,
                       weight >= 600 ? WAVE_WEIGHT_BOLD : 0};
  const int32_t peer = waveFindFontPeer(WAVE_DEVICE_SCREEN, nullptr, &request);
  auto key = std::make_tuple(peer, decoration);
  litehtml::uint_ptr handle;
  auto found = fontIndex_.find(key);
  if (found != fontIndex_.end()) {
    handle = found->second;
  } else {
    auto font = std::make_unique<Font>();
    font->peer = peer;
    font->decoration = decoration;
    waveGetFontInfoPeer(WAVE_DEVICE_SCREEN, peer, &font->metrics);
    // A port that reports no height gets ascent plus descent instead, and at least 1.
    if (font->metrics.height <= 0) {
      font->metrics.height = std::max(1, font->metrics.ascent + font->metrics.descent);
    }
    font->spaceWidth = MeasureDrawable(peer, " ");
    fontList_.push_back(std::move(font));
    // The size after the push is the new font's 1-based handle.
    handle = fontList_.size();
    fontIndex_.emplace(key, handle);
  }
  if (fm != nullptr) {
    const Font& font = *fontList_[handle - 1];
    fm->ascent = font.metrics.ascent;
    fm->descent = font.metrics.descent;
    fm->height = font.metrics.height;
    fm->x_height = font.metrics.ascent * 55 / 100;  // the port gives no x-height
    // Spaces are passed to draw_text for italic or decorated fonts; for decorated ones, this lets
    // the decoration fills in draw_text cover the gaps between words.
    fm->draw_spaces = italic == litehtml::fontStyleItalic || decoration != 0;
    // The lines of the text are spaced by it too.
    fm->drawn_size = font.metrics.size;
  }
  return handle;
}

const PageContainer::Font* PageContainer::FontOf(litehtml::uint_ptr handle) const {
  // Zero and out-of-range handles give null, which is why every caller checks the result.
  return handle > 0 && handle <= fontList_.size() ? fontList_[handle - 1].get() : nullptr;
}

// Text with no byte of 0xF0 or above is returned as it is, with the same pointer, and DrawText
// relies on that. Otherwise each 4-byte sequence is replaced, and the view points into drawable_,
// which stays valid only until the next call.
std::string_view PageContainer::Drawable(std::string_view text) {
  bool wide = false;
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0xF0) {
      wide = true;
      break;
    }
  }
  if (!wide) return text;
  drawable_.clear();
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  for (size_t i = 0; i < text.size();) {
    if (s[i] < 0xF0) {
      drawable_ += static_cast<char>(s[i]);
      ++i;
      continue;
    }
    if (i + 4 > text.size()) {  // cut short: the port's decoder would refuse the whole text
      drawable_ += kReplacementCharacter;
      break;
    }
    // Takes 3 bits from the lead byte and 6 from each continuation byte. For example, F0 9F 98 80
    // gives 0x1F000 | 0x600 = 0x1F600.
    const uint32_t c = ((s[i] & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) |
                       ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
    auto known = substitutes_.find(c);
    if (known == substitutes_.end()) {
      std::string substitute = host_->Substitute(c);
      // A substitute must itself be drawable.
      bool usable = !substitute.empty();
      for (char b : substitute) usable = usable && static_cast<unsigned char>(b) < 0xF0;
      known = substitutes_.emplace(c, usable ? substitute : std::string(kReplacementCharacter)).first;
    }
    drawable_ += known->second;
    i += 4;
  }
  return drawable_;
}

// Sums the port's widths piece by piece; the text is expected to be drawable already.
int32_t PageContainer::MeasureDrawable(int32_t peer, std::string_view text) const {
  int32_t width = 0;
  ForEachPiece(text, [&](std::string_view piece) {
    width += waveGetTextWidthPeer(WAVE_DEVICE_SCREEN, piece.data(),
                                  static_cast<int32_t>(piece.size()), peer);
  });
  return width;
}

int32_t PageContainer::TextWidth(litehtml::uint_ptr handle, std::string_view text) {
  const Font* font = FontOf(handle);
  if (font == nullptr || text.empty()) return 0;
  // Substitutes before measuring, so that the layout's widths match what DrawText records.
  return MeasureDrawable(font->peer, Drawable(text));
}

int PageContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) {
  // A null text is measured as empty, giving width 0.
  return TextWidth(font, text != nullptr ? std::string_view(text) : std::string_view());
}

// Records text clipped to both the given clip and the clip stack. Nothing is recorded without a
// font, without an active recording or when the clip is empty. x advances by each piece's width,
// so pieces sit end to end.
void PageContainer::DrawText(litehtml::uint_ptr handle, std::string_view text, int32_t x,
                             int32_t top, uint32_t colour, const position& clip,
                             int32_t advance) {
  const Font* font = FontOf(handle);
  if (font == nullptr || recording_ == nullptr || text.empty()) return;
  const position bounds = Intersect(clip, CurrentClip());
  if (bounds.width <= 0 || bounds.height <= 0) return;
  std::string_view drawable = Drawable(text);
  // Text the port takes whole and as it stands was measured so by the layout already.
  const bool measured = advance >= 0 && drawable.data() == text.data() && text.size() <= WAVE_TEXT_MAX;
  ForEachPiece(drawable, [&](std::string_view piece) {
    const int32_t width = measured ? advance : MeasureDrawable(font->peer, piece);
    recording_->Text(ToRect(bounds), x, top, width, font->metrics.height, piece, colour,
                     font->peer, font->spaceWidth);
    x += width;
  });
}

void PageContainer::draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text,
                              litehtml::uint_ptr handle, litehtml::web_color color,
                              const position& pos) {
  const Font* font = FontOf(handle);
  if (font == nullptr || text == nullptr || color.alpha == 0) return;
  // The baseline lies descent above the box's bottom. For example, bottom 120, descent 4 and
  // ascent 12 give top 104 and baseline 116.
  const int32_t top = pos.bottom() - font->metrics.descent - font->metrics.ascent;
  const uint32_t colour = Rgb(color);
  // The run's operations, decorations too, belong to its line.
  if (recording_ != nullptr) recording_->SetLine(LineOfRun(pos.x, pos.y));
  // Glyphs may overhang the text's own box: only the clip stack limits them. The run's width is
  // its text's advance, as the layout measured it (TextWidth).
  DrawText(handle, text, pos.x, top, colour, CurrentClip(), pos.width);
  // The port draws no lines: decorations are one-pixel fills.
  const int32_t baseline = top + font->metrics.ascent;
  // A height of 32 gives a thickness of 2; anything under 32 gives 1.
  const int32_t thickness = std::max(1, font->metrics.height / 16);
  if (font->decoration & litehtml::font_decoration_underline) {
    // The underline sits one pixel below the baseline; the line-through sits 30% of the ascent
    // above it, which is 3 pixels for an ascent of 12.
    FillBox(position(pos.x, baseline + 1, pos.width, thickness), colour);
  }
  if (font->decoration & litehtml::font_decoration_linethrough) {
    FillBox(position(pos.x, baseline - font->metrics.ascent * 3 / 10, pos.width, thickness),
            colour);
  }
  if (font->decoration & litehtml::font_decoration_overline) {
    FillBox(position(pos.x, top, pos.width, thickness), colour);
  }
  // Operations recorded after this run, such as backgrounds and borders, belong to no line.
  if (recording_ != nullptr) recording_->SetLine(-1);
}

void PageContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
  // Capitalize changes only the first byte of the whole string, not the first of each word.
  if (tt == litehtml::text_transform_uppercase) {
    for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  } else if (tt == litehtml::text_transform_lowercase) {
    for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  } else if (tt == litehtml::text_transform_capitalize && !text.empty()) {
    text[0] = static_cast<char>(toupper(static_cast<unsigned char>(text[0])));
  }
}

// ---------------------------------------------------------------- drawing
position PageContainer::CurrentClip() const {
  // Starts from the unbounded box, so an empty stack clips nothing.
  position clip(-kUnbounded, -kUnbounded, 2 * kUnbounded, 2 * kUnbounded);
  for (const position& p : clips_) clip = Intersect(clip, p);
  return clip;
}

void PageContainer::FillBox(const position& box, uint32_t colour) {
  if (recording_ == nullptr) return;
  const position clipped = Intersect(box, CurrentClip());
  // Fills that are empty after clipping are not recorded.
  if (clipped.width > 0 && clipped.height > 0) recording_->Fill(ToRect(clipped), colour);
}

void PageContainer::DrawImage(TWWWImage* image, const position& box) {
  if (recording_ == nullptr || image == nullptr) return;
  // The image is recorded with the current clip and its own box; DrawImage does not cut it to its
  // box.
  recording_->Image(ToRect(CurrentClip()), box.x, box.y, box.width, box.height, image);
}

// Corner radii are ignored. An axis that is not valid becomes unbounded, so the clip limits only
// the other axis. Each set_clip is matched by a del_clip, and del_clip on an empty stack does
// nothing.
void PageContainer::set_clip(const position& pos, const litehtml::border_radiuses&, bool valid_x,
                             bool valid_y) {
  position clip = pos;
  if (!valid_x) {
    clip.x = -kUnbounded;
    clip.width = 2 * kUnbounded;
  }
  if (!valid_y) {
    clip.y = -kUnbounded;
    clip.height = 2 * kUnbounded;
  }
  clips_.push_back(clip);
}

void PageContainer::del_clip() {
  if (!clips_.empty()) clips_.pop_back();
}

void PageContainer::draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) {
  const uint32_t colour = Rgb(marker.color);
  std::string label;
  // Ordered types get a label with "." added; "none" draws nothing; every other type is drawn as a
  // bullet. For example, index 4 in upper roman gives "IV.".
  switch (marker.marker_type) {
    case litehtml::list_style_type_decimal:
      label = std::to_string(marker.index);
      break;
    case litehtml::list_style_type_lower_alpha:
    case litehtml::list_style_type_lower_latin:
      label = AlphaNumeral(marker.index, false);
      break;
    case litehtml::list_style_type_upper_alpha:
    case litehtml::list_style_type_upper_latin:
      label = AlphaNumeral(marker.index, true);
      break;
    case litehtml::list_style_type_lower_roman:
      label = RomanNumeral(marker.index, false);
      break;
    case litehtml::list_style_type_upper_roman:
      label = RomanNumeral(marker.index, true);
      break;
    case litehtml::list_style_type_none:
      return;
    default: {
      // Bullets as squares: the port draws no arcs.
      position box = marker.pos;
      // Insets by a quarter of the width on each side, so an 8-pixel marker box gives a 4-pixel
      // square. A circle wider than 2 pixels is outlined one pixel thick; anything else is filled.
      const int inset = box.width / 4;
      box.x += inset;
      box.y += inset;
      box.width -= 2 * inset;
      box.height -= 2 * inset;
      if (marker.marker_type == litehtml::list_style_type_circle && box.width > 2) {
        FillBox(position(box.x, box.y, box.width, 1), colour);
        FillBox(position(box.x, box.bottom() - 1, box.width, 1), colour);
        FillBox(position(box.x, box.y, 1, box.height), colour);
        FillBox(position(box.right() - 1, box.y, 1, box.height), colour);
      } else {
        FillBox(box, colour);
      }
      return;
    }
  }
  label += ".";
  const Font* font = FontOf(marker.font);
  const int32_t width = TextWidth(marker.font, label);
  const int32_t height = font != nullptr ? font->metrics.height : 0;
  // Aligns the label's right edge with the marker box's right and its bottom with the box's
  // bottom.
  DrawText(marker.font, label, marker.pos.right() - width, marker.pos.bottom() - height, colour,
           CurrentClip());
}

void PageContainer::draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) {
  // Fills the colour over the visible part of the border box, then tiles the image within it.
  position box = Intersect(bg.clip_box, bg.border_box);
  if (bg.is_root) {
    // The root's background is the canvas's: it covers the whole document.
    box = position(0, 0, std::max(canvas_.width, viewportWidth_),
                   std::max(canvas_.height, viewportHeight_));
  }
  if (bg.color.alpha != 0) FillBox(box, Rgb(bg.color));
  if (bg.image.empty()) return;
  TWWWImage* image = FindImage(bg.image, bg.baseurl);
  if (image == nullptr) return;
  const int32_t stepX = bg.image_size.width, stepY = bg.image_size.height;
  if (stepX <= 0 || stepY <= 0) return;
  // On an axis that does not repeat, the end is one past the start, so exactly one tile is drawn
  // on that axis.
  int32_t x0 = bg.position_x, y0 = bg.position_y, x1 = x0 + 1, y1 = y0 + 1;
  const bool repeatX = bg.repeat == litehtml::background_repeat_repeat ||
                       bg.repeat == litehtml::background_repeat_repeat_x;
  const bool repeatY = bg.repeat == litehtml::background_repeat_repeat ||
                       bg.repeat == litehtml::background_repeat_repeat_y;
  if (repeatX) {
    // Rewinds the start to the first tile at or before the box's edge. For example, a box at x 0,
    // position 25 and step 10 give (25 + 9) / 10 = 3 steps back, so the start is -5.
    if (x0 > box.x) x0 -= ((x0 - box.x + stepX - 1) / stepX) * stepX;
    x1 = box.right();
  }
  if (repeatY) {
    if (y0 > box.y) y0 -= ((y0 - box.y + stepY - 1) / stepY) * stepY;
    y1 = box.bottom();
  }
  // Tiles are skipped where they would flood the display list (a 1-pixel image over a page).
  const int64_t tiles = (static_cast<int64_t>(x1 - x0 + stepX - 1) / stepX) *
                        ((static_cast<int64_t>(y1 - y0) + stepY - 1) / stepY);
  // A 1x1 image over an 800x600 box would need 480000 tiles, which is over the limit, so nothing
  // is tiled.
  if (tiles > 4096) return;
  // The box is pushed as a clip so that tiles stop at its edges; it is popped once the tiles are
  // recorded.
  clips_.push_back(box);
  for (int32_t y = y0; y < y1; y += stepY) {
    for (int32_t x = x0; x < x1; x += stepX) DrawImage(image, position(x, y, stepX, stepY));
  }
  clips_.pop_back();
}

void PageContainer::draw_borders(litehtml::uint_ptr, const litehtml::borders& b, const position& p,
                                 bool) {
  // Every style is drawn solid: the port draws no dots, dashes or arcs.
  auto visible = [](const litehtml::border& edge) {
    return edge.width > 0 && edge.style != litehtml::border_style_none &&
           edge.style != litehtml::border_style_hidden && edge.color.alpha != 0;
  };
  // Top and bottom fill the full width, and left and right the full height, so the corners are
  // filled by both.
  if (visible(b.top)) FillBox(position(p.x, p.y, p.width, b.top.width), Rgb(b.top.color));
  if (visible(b.bottom)) {
    FillBox(position(p.x, p.bottom() - b.bottom.width, p.width, b.bottom.width), Rgb(b.bottom.color));
  }
  if (visible(b.left)) FillBox(position(p.x, p.y, b.left.width, p.height), Rgb(b.left.color));
  if (visible(b.right)) {
    FillBox(position(p.right() - b.right.width, p.y, b.right.width, p.height), Rgb(b.right.color));
  }
}

// ---------------------------------------------------------------- resources
TWWWImage* PageContainer::FindImage(const std::string& src, const std::string& base) {
  // Returns null for an empty source or when images are turned off.
  if (src.empty() || !imagesShown_) return nullptr;
  return images_->Find(Resolve(src, base));
}

void PageContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                               bool) {
  if (src == nullptr || *src == '\0') return;
  // Only a URL that resolves is requested from the host.
  std::string url = Resolve(src, baseurl != nullptr ? baseurl : "");
  if (!url.empty()) host_->RequestImage(url);
}

void PageContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                                   litehtml::size& sz) {
  // Reports 0x0 until the image is known and its size is known; while the size is unknown,
  // sizeWanted is set.
  sz.width = sz.height = 0;
  TWWWImage* image = FindImage(src != nullptr ? src : "", baseurl != nullptr ? baseurl : "");
  if (image == nullptr) return;
  if (!image->SizeKnown()) {
    image->sizeWanted = true;
    return;
  }
  sz.width = image->width;
  sz.height = image->height;
}

void PageContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url,
                               litehtml::tstring& baseurl) {
  // On any refusal the text stays empty, so the engine imports nothing.
  text.clear();
  // The engine hands over @import "a.css" and @import 'a.css' with their quotes.
  std::string_view address = url;
  if (address.size() >= 2 && (address.front() == '"' || address.front() == '\'') &&
      address.back() == address.front()) {
    address = address.substr(1, address.size() - 2);
  }
  std::string absolute = Resolve(std::string(address), baseurl);
  // Each sheet once: an @import loop ends here.
  if (absolute.empty() || importedThisBuild_.size() >= kMostStyleSheets ||
      importedThisBuild_.count(absolute) != 0) {
    return;
  }
  // The engine parses an import inside the sheet that imports it (the base it hands over): one
  // step deeper than that sheet, whose depth bounds the recursion.
  const auto importer = importedThisBuild_.find(baseurl);
  // The document's own base is not in the table, so sheets it imports get depth 0.
  const int depth = importer != importedThisBuild_.end() ? importer->second + 1 : 0;
  if (!host_->StyleSheet(absolute, depth, &text)) return;
  importedThisBuild_.emplace(absolute, depth);
  // The new base lets nested imports resolve against this sheet and find their depth as this one's
  // plus one.
  baseurl = absolute;
}

void PageContainer::set_caption(const litehtml::tchar_t* caption) {
  // A null caption becomes an empty title.
  host_->DocumentTitle(caption != nullptr ? caption : "");
}

void PageContainer::set_base_url(const litehtml::tchar_t* base_url) {
  if (base_url != nullptr) host_->DocumentBaseHref(base_url);
}

void PageContainer::get_client_rect(position& client) const {
  // The client area is the viewport at the origin.
  client = position(0, 0, viewportWidth_, viewportHeight_);
}

void PageContainer::get_media_features(litehtml::media_features& media) const {
  // The style sheets of the media the browser is set to (screen unless netfront.ini says
  // otherwise), for the device as it is: a light grey screen without colour, and no mouse (no
  // hover, a coarse pointer).
  switch (media_) {
    case TPREF_MEDIA_HANDHELD: media.type = litehtml::media_type_handheld; break;
    case TPREF_MEDIA_PRINT: media.type = litehtml::media_type_print; break;
    case TPREF_MEDIA_PROJECTION: media.type = litehtml::media_type_projection; break;
    default: media.type = litehtml::media_type_screen; break;
  }
  // The device's size is reported as the viewport's.
  media.width = media.device_width = viewportWidth_;
  media.height = media.device_height = viewportHeight_;
  media.color = 0;
  media.color_index = 0;
  // Greys of the frame buffer's depth; a screen the port does not describe (drawing off) is
  // still a grey one.
  TGraphicsCaps caps{};
  waveGetGraphicsCapsPeer(WAVE_DEVICE_SCREEN, &caps);
  // The bits per pixel are reported as the depth of grey; a port reporting 0 is given 1.
  media.monochrome = caps.bits_per_pixel > 0 ? caps.bits_per_pixel : 1;
  media.resolution = 96;
  media.color_scheme = litehtml::media_color_scheme_light;
  media.hover = litehtml::media_hover_none;
  media.pointer = litehtml::media_pointer_coarse;
}

void PageContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
  // The language is always "en", with no culture.
  language = "en";
  culture.clear();
}

std::shared_ptr<litehtml::element> PageContainer::create_element(
    const litehtml::tchar_t* tag, const litehtml::string_map& attributes,
    const std::shared_ptr<litehtml::document>& doc) {
  // Counts elements with an id, tries the form-control factory first, and marks the build when a
  // control or a form is made. Any other tag goes to the HTML 4 element factory. A null tag gives
  // null.
  if (tag == nullptr) return nullptr;
  if (attributes.count("id") != 0) ++madeWithId_;
  if (auto control = CreateFormControl(tag, attributes, doc, this)) {
    madeFormsOrControls_ = true;
    return control;
  }
  if (strcmp(tag, "form") == 0) madeFormsOrControls_ = true;
  return CreateHtml4Element(tag, attributes, doc, this);
}

}  // namespace nfkit::page
