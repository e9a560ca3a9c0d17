/*
 * Times litehtml on its own by parsing a document, rendering it at a width and drawing one screen.
 * Drawing goes through PeerContainer, a document_container that sends fonts, text and filled
 * rectangles to the port's drawing peers. Images, clipping, links, imports and custom elements do
 * nothing, so the measured time is parsing, layout, text measurement and fills. One litehtml
 * context, loaded once with the kit's default style sheet, is shared by every call. Each call
 * makes a fresh container and with it a fresh text-width cache.
 */
#include "bench/browser/litehtml_baseline.h"

#include <litehtml.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <string>
#include <unordered_map>

#include "browser/port/font_peers.h"
#include "platform/netfront/include/port/wave_drawing_peers.h"
#include "platform/netfront/page/default_style.h"

namespace browser_bench {
namespace {

// Packs the colour as 0xRRGGBB and drops alpha: red 0x12, green 0x34, blue 0x56 gives 0x123456.
uint32_t Rgb(const litehtml::web_color& c) {
  return (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
}

void Fill(const litehtml::position& p, const litehtml::web_color& colour) {
  // Empty boxes and fully transparent colours draw nothing. Any other alpha is drawn opaque.
  if (p.width <= 0 || p.height <= 0 || colour.alpha == 0) return;
  const TRect r{p.x, p.y, p.width, p.height};
  waveFillRectPeer(WAVE_DEVICE_SCREEN, &r, Rgb(colour));
}

// The least a container needs: fonts, text and fills through the peers, no images, no clips.
// Text widths are remembered for the document, as any container worth the name does.
class PeerContainer : public litehtml::document_container {
 public:
  PeerContainer(int width, int height) : width_(width), height_(height) {}

  litehtml::uint_ptr create_font(const litehtml::tchar_t*, int size, int weight,
                                 litehtml::font_style italic, unsigned int,
                                 litehtml::font_metrics* fm) override {
    // The family name and decoration are ignored, so a font is chosen by size, slant and weight
    // alone. Weights of 600 and up become bold.
    const TFontRequest request{size, italic == litehtml::fontStyleItalic ? WAVE_SLANT_ITALIC : 0,
                               weight >= 600 ? WAVE_WEIGHT_BOLD : 0};
    const int32_t font = waveFindFontPeer(WAVE_DEVICE_SCREEN, nullptr, &request);
    TFontMetrics metrics{};
    waveGetFontInfoPeer(WAVE_DEVICE_SCREEN, font, &metrics);
    if (fm != nullptr) {
      fm->ascent = metrics.ascent;
      fm->descent = metrics.descent;
      fm->height = metrics.height;
      // x_height is approximated as half the ascent.
      fm->x_height = metrics.ascent / 2;
      fm->draw_spaces = true;
    }
    // The handle is the peer's font id, so delete_font has nothing to release.
    return static_cast<litehtml::uint_ptr>(font);
  }
  void delete_font(litehtml::uint_ptr) override {}
  // Words come back again and again: each is measured once per font.
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override {
    // The NUL separator keeps font 1 with "2x" apart from font 12 with "x". Without it both keys
    // would read "12x".
    std::string key = std::to_string(font) + '\0' + text;
    auto known = widths_.find(key);
    if (known != widths_.end()) return known->second;
    const int width = waveGetTextWidthPeer(WAVE_DEVICE_SCREEN, text,
                                           static_cast<int32_t>(strlen(text)),
                                           static_cast<int32_t>(font));
    widths_.emplace(std::move(key), width);
    return width;
  }
  void draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                 litehtml::web_color colour, const litehtml::position& pos) override {
    const TRect clip{0, 0, width_, height_};
    waveDrawTextPeer(WAVE_DEVICE_SCREEN, pos.x, pos.y, text, static_cast<int32_t>(strlen(text)),
                     Rgb(colour), static_cast<int32_t>(font), &clip);
  }
  // Assumes 96 pixels per inch, so 12 pt gives 16 px. Integer division truncates, so 10 pt gives
  // 13.
  int pt_to_px(int pt) const override { return pt * 96 / 72; }
  int get_default_font_size() const override { return 16; }
  const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }
  void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) override {
    // Markers are drawn as filled boxes of their colour, never as glyphs or images.
    Fill(marker.pos, marker.color);
  }
  void load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) override {}
  void get_image_size(const litehtml::tchar_t*, const litehtml::tchar_t*,
                      litehtml::size& size) override {
    // Images take no space in layout.
    size.width = size.height = 0;
  }
  void draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) override {
    // Only the background colour is filled over the clip box, and background images are skipped.
    Fill(bg.clip_box, bg.color);
  }
  void draw_borders(litehtml::uint_ptr, const litehtml::borders& b, const litehtml::position& p,
                    bool) override {
    // Each side is drawn as a solid strip inside p whatever its style, and adjacent strips overlap
    // at the corners.
    if (b.top.width > 0) Fill({p.x, p.y, p.width, b.top.width}, b.top.color);
    if (b.bottom.width > 0) Fill({p.x, p.bottom() - b.bottom.width, p.width, b.bottom.width}, b.bottom.color);
    if (b.left.width > 0) Fill({p.x, p.y, b.left.width, p.height}, b.left.color);
    if (b.right.width > 0) Fill({p.right() - b.right.width, p.y, b.right.width, p.height}, b.right.color);
  }
  void set_caption(const litehtml::tchar_t*) override {}
  void set_base_url(const litehtml::tchar_t*) override {}
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
    // The change is byte by byte through the C locale functions, so only single-byte letters
    // change.
    for (char& c : text) {
      const auto u = static_cast<unsigned char>(c);
      if (tt == litehtml::text_transform_uppercase) c = static_cast<char>(toupper(u));
      if (tt == litehtml::text_transform_lowercase) c = static_cast<char>(tolower(u));
    }
  }
  // Imported sheets add nothing, so callers must write their sheets inline.
  void import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) override {}
  void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
  void del_clip() override {}
  void get_client_rect(litehtml::position& client) const override {
    client = litehtml::position(0, 0, width_, height_);
  }
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*,
                                                    const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    // Returning null leaves every element for litehtml to create itself.
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override {
    media.type = litehtml::media_type_screen;
    media.width = media.device_width = width_;
    media.height = media.device_height = height_;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
  }
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
    language = "en";
    culture.clear();
  }

 private:
  int width_;
  int height_;
  // The cache lives only as long as the container, which is one call.
  std::unordered_map<std::string, int> widths_;
};

}  // namespace

double LitehtmlParseLayoutDraw(const std::string& html, int width, int height) {
  // Built on the first call and never freed, so the master style sheet is parsed once rather than
  // in every timed run.
  static litehtml::context* context = [] {
    auto* made = new litehtml::context;
    made->load_master_stylesheet(nfkit::page::kDefaultStyleSheet);
    return made;
  }();
  PeerContainer container(width, height);
  // Timing starts after the container is built, so it covers parsing, layout, the white fill and
  // drawing.
  const auto start = std::chrono::steady_clock::now();
  litehtml::document::ptr document =
      litehtml::document::createFromUTF8(html.c_str(), &container, context);
  // Layout uses only the width. Height limits what draw paints.
  document->render(width);
  const litehtml::position screen(0, 0, width, height);
  const TRect white{0, 0, width, height};
  waveFillRectPeer(WAVE_DEVICE_SCREEN, &white, 0xffffff);
  document->draw(0, 0, 0, &screen);
  // The duration is taken before document is destroyed at scope end, so teardown is excluded.
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace browser_bench
