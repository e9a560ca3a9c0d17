// The layout engine's view of the kit: litehtml asks it for fonts, text widths, images and style
// sheets, and draws through it. Fonts and text widths come from the port's font peers, sizes
// snapped to the kit's nine font sizes times the zoom; what litehtml draws is recorded into a
// display list (never drawn directly), which the page replays through the drawing peers.
#pragma once

#include <litehtml.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/netfront/base/clamp.h"
#include "platform/netfront/base/heap.h"
#include "platform/netfront/include/port/wave_types.h"
#include "platform/netfront/page/display_list.h"
#include "platform/netfront/page/image_store.h"

namespace nfkit::page {

// The style sheets a page may have (those its document names and those they import, each
// counted once), and how deep imports may nest (the sheets the document names are at depth 0):
// browsers stop at about this depth, and a tree of sheets that each import more ends there.
constexpr size_t kMostStyleSheets = 256;
constexpr int kMostImportDepth = 16;

// What the container needs from its page.
class ContainerHost {
 public:
  virtual ~ContainerHost() = default;
  // The page's base address (from <base>, else the document's).
  virtual const std::string& DocumentBase() const = 0;
  // The text of the style sheet at `url`, imported at `depth`, if it has come; otherwise it is
  // asked for (once) and the answer is false. Past the bounds above, also false: the page goes
  // without it.
  virtual bool StyleSheet(const std::string& url, int depth, std::string* text) = 0;
  // The image at `url`, asked for when new; null when the page shows no images.
  virtual TWWWImage* RequestImage(const std::string& url) = 0;
  virtual void DocumentTitle(const std::string& title) = 0;
  virtual void DocumentBaseHref(const std::string& href) = 0;
  // What to show for a character the port cannot draw (beyond 16 bits); empty: nothing given.
  virtual std::string Substitute(uint32_t character) = 0;
  // A new document's elements, before their styles are parsed: the browser's own style is added.
  virtual void ElementsMade(litehtml::element* root) = 0;
};

struct FontSettings {
  int32_t sizes[9] = {48, 32, 24, 18, 16, 14, 13, 12, 12};  // largest first; [4] is the normal size
  int32_t zoom = 100;                                       // percent
};

// A paragraph (a box that lays out lines of text: a block, a list item, a cell, an inline block)
// with its lines, as the page paints them.
//
// litehtml hands the container its text run by run without saying which line a run lies on, so
// the lines are told from the layout before each recording: the text runs of a paragraph are the
// text elements whose nearest ancestor that is not inline is the paragraph, and its lines are the
// runs grouped by their vertical extent (runs that overlap vertically share a line, a run below
// every line so far starts the next). Each run's operations are recorded with its line (the run is
// known by its position); what no line holds (list markers, the kit's controls) is always painted.
struct ParagraphLines {
  struct Line {
    int32_t offset;  // from the top of the paragraph's box
    int32_t height;
    int32_t runsLeft;   // the left and right edges of its text runs, document coordinates: text
    int32_t runsRight;  // may stand out of the paragraph's box (nowrap, a long word)
  };
  TRect box{};            // the paragraph's content box, document coordinates
  int32_t insetLeft = 0;  // its padding and border on the left and the right
  int32_t insetRight = 0;
  std::vector<Line> lines;  // top to bottom
  int32_t firstLine = 0;    // the index of lines[0] in the table of every line of the document
};

// What one paint did.
struct PaintState {
  bool paintedWhole = true;  // no line was left out
};

// Decides which lines of `paragraph` the paint of `area` shows. Both are in the frame's own
// coordinates: the document scrolled to (scrollX, scrollY). A line's rectangle is the paragraph's
// width widened by its insets (a negative width counts as 0), at the line's offset and height. In
// simple view (NF_IsSimpleViewMode) a line is painted only when its rectangle lies wholly inside
// the viewport bounds (NF_ViewPortBounds); otherwise when it or its text meets `area`. A line left
// out gets 0
// in `shown` (indexed by the document's line table) and flags `state` as not painted whole.
void TPageEditor_PaintParagraphLines(const ParagraphLines& paragraph, const TRect& area,
                                     int32_t scrollX, int32_t scrollY,
                                     std::vector<uint8_t>* shown, PaintState* state);

// Whether `element` is a run of text (a word or a space): the engine's one element without a tag
// that it lays out as text. Walks ask it of every element; a cast would cost several times more.
inline bool IsTextRun(const litehtml::element* element) {
  return element->get_display() == litehtml::display_inline_text &&
         element->get_tagName()[0] == '\0';
}

// The nearest of the nine sizes to `pixels`, times the zoom.
int32_t SnapFontSize(int32_t pixels, const FontSettings& fonts);

class PageContainer : public litehtml::document_container {
 public:
  struct Font {
    int32_t peer = 0;
    unsigned decoration = 0;
    TFontMetrics metrics{};
    int32_t spaceWidth = 0;  // the advance of a space
  };

  PageContainer(ContainerHost* host, ImageStore* images);

  void SetViewport(int32_t width, int32_t height, int32_t media);
  void SetFonts(const FontSettings& fonts) { fonts_ = fonts; }
  // With images off, the page's images are neither drawn nor sized (they stay in the store).
  void SetImagesShown(bool shown) { imagesShown_ = shown; }
  // Forgets what the last document asked for (fonts, style sheets seen while building, how its
  // parse fared).
  void StartDocument();
  // Records everything `document` draws into `list`; `canvas` is the size the root background
  // covers. The paragraphs and their lines are told again (paragraphs()).
  void Record(litehtml::document* document, const litehtml::size& canvas, DisplayList* list);
  // The paragraphs of the last recording, in document order, and the number of their lines.
  const std::vector<ParagraphLines>& paragraphs() const { return paragraphs_; }
  int32_t lineCount() const { return lineCount_; }
  // What the lines hold against the kit heap.
  int64_t linesBytes() const { return linesHold_.Bytes(); }
  // Lets the lines of the last recording go.
  void ForgetLines();
  // What the last recording's lines asked for in vain (0: they were held).
  int64_t linesRefused() const { return linesRefused_; }
  // The text as the port can draw it (characters beyond 16 bits replaced): good until the next
  // call.
  std::string_view DrawableText(std::string_view text) { return Drawable(text); }

  // Drawing and measuring for the kit's own elements, in document coordinates while recording.
  const Font* FontOf(litehtml::uint_ptr handle) const;
  int32_t TextWidth(litehtml::uint_ptr font, std::string_view text);
  // `advance`: the text's width as TextWidth gives it, when the caller has it (else -1).
  void DrawText(litehtml::uint_ptr font, std::string_view text, int32_t x, int32_t top,
                uint32_t colour, const litehtml::position& clip, int32_t advance = -1);
  void FillBox(const litehtml::position& box, uint32_t colour);
  void DrawImage(TWWWImage* image, const litehtml::position& box);
  litehtml::position CurrentClip() const;
  TWWWImage* FindImage(const std::string& src, const std::string& base);
  std::string Resolve(const std::string& reference, const std::string& base) const;

  // litehtml::document_container
  litehtml::uint_ptr create_font(const litehtml::tchar_t* face, int size, int weight,
                                 litehtml::font_style italic, unsigned int decoration,
                                 litehtml::font_metrics* fm) override;
  void delete_font(litehtml::uint_ptr) override {}
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override;
  void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                 litehtml::web_color color, const litehtml::position& pos) override;
  int pt_to_px(int pt) const override { return Clamp32(int64_t{pt} * 96 / 72); }
  int get_default_font_size() const override;
  const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
  void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                  bool redraw_on_ready) override;
  void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                      litehtml::size& sz) override;
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                    const litehtml::position& draw_pos, bool root) override;
  void set_caption(const litehtml::tchar_t* caption) override;
  void set_base_url(const litehtml::tchar_t* base_url) override;
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
  void import_css(litehtml::tstring& text, const litehtml::tstring& url,
                  litehtml::tstring& baseurl) override;
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& radius,
                bool valid_x, bool valid_y) override;
  void del_clip() override;
  void get_client_rect(litehtml::position& client) const override;
  std::shared_ptr<litehtml::element> create_element(
      const litehtml::tchar_t* tag, const litehtml::string_map& attributes,
      const std::shared_ptr<litehtml::document>& doc) override;
  void get_media_features(litehtml::media_features& media) const override;
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;
  // The HTML parser's memory, held against the kit heap while a document is parsed.
  void parser_memory_changed(long long bytes) override;
  void style_sheets_applied(const std::shared_ptr<litehtml::element>& root) override;

  // Whether the parse of the document built last went past the kit heap's limit.
  bool ParserOverLimit() const { return parserOverLimit_; }
  // What the elements made since StartDocument() hold, so that walks over the document can stop
  // short: whether any is a form or a control, and how many have an id attribute.
  bool MadeFormsOrControls() const { return madeFormsOrControls_; }
  int64_t MadeWithId() const { return madeWithId_; }
  // The most the parser was counted at while the document built last was parsed.
  int64_t ParserPeak() const { return parserPeak_; }

 private:
  // The text as the port can draw it: characters beyond 16 bits replaced.
  std::string_view Drawable(std::string_view text);
  int32_t MeasureDrawable(int32_t peer, std::string_view text) const;

  // Finds the paragraphs of `root` and their lines, and the line of each text run (runLines_).
  void FindLines(litehtml::element* root);
  // The line of the text run whose top-left corner is (x, y), or -1 (while recording).
  int32_t LineOfRun(int32_t x, int32_t y);
  // What the paragraphs and their lines hold.
  int64_t LinesBytes() const;

  ContainerHost* host_;
  ImageStore* images_;
  std::vector<ParagraphLines> paragraphs_;
  int32_t lineCount_ = 0;
  // Each text run's line by its position, sorted by (y, x): one entry a word, so it lives only
  // while a recording needs it.
  struct RunLine {
    int32_t y;
    int32_t x;
    int32_t line;
  };
  std::vector<RunLine> runLines_;
  size_t nextRun_ = 0;  // where LineOfRun looks first
  Reservation linesHold_;  // what the lines hold, against the kit heap
  int64_t linesRefused_ = 0;
  int64_t parserBytes_ = 0;
  int64_t parserPeak_ = 0;
  Reservation parserHold_;  // as much of parserBytes_ as the kit heap holds
  bool parserOverLimit_ = false;
  bool madeFormsOrControls_ = false;
  int64_t madeWithId_ = 0;
  FontSettings fonts_;
  int32_t viewportWidth_ = 600;
  int32_t viewportHeight_ = 800;
  int32_t media_ = 128;
  bool imagesShown_ = true;
  std::vector<std::unique_ptr<Font>> fontList_;
  std::map<std::tuple<int32_t, unsigned>, litehtml::uint_ptr> fontIndex_;
  std::map<uint32_t, std::string> substitutes_;
  std::string drawable_;
  std::map<std::string, int> importedThisBuild_;  // the sheets in this build, at their depth
  litehtml::size canvas_;
  DisplayList* recording_ = nullptr;
  std::vector<litehtml::position> clips_;
};

}  // namespace nfkit::page
