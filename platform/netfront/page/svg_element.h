// An inline <svg>, which the kit cannot draw yet: a replaced element that takes the box its
// width and height attributes or the page's CSS give it (with a viewBox alone, the width it has in
// the viewBox's proportions; 300 x 150 with none of them), and
// keeps none of its content, so that the words of its <text> and the links inside it never reach
// the layout, the display list or the focus targets.
#pragma once

#include <litehtml.h>

#include <stdint.h>

#include <memory>

namespace nfkit::page {

// A length of an svg's width or height attribute in pixels: a number, "px" after it or nothing;
// -1 when it is not one (a percentage, another unit, words). Held within 0 ... kLargestSvgSide.
int32_t SvgPixels(const char* value);
// The width and height of a viewBox ("min-x min-y width height", spaces or commas between),
// each held within 1 ... kLargestSvgSide; false unless it holds four numbers with a positive
// width and height.
bool SvgViewBoxSize(const char* value, int32_t* width, int32_t* height);

// No box on a page is longer than this: larger sizes are held here, never wrapped.
constexpr int32_t kLargestSvgSide = 1 << 16;

class KitSvg : public litehtml::html_tag {
 public:
  using html_tag::html_tag;

  // litehtml
  void parse_attributes() override;
  bool appendChild(const litehtml::element::ptr& el) override;
  bool is_replaced() const override { return true; }
  int line_height() const override { return height(); }
  void get_content_size(litehtml::size& sz, int max_width) override;
  int render(int x, int y, int max_width, bool second_pass = false) override;

 private:
  // The size its attributes give: the width and height in pixels, else the viewBox's (the other
  // side in its proportions), else 300 x 150. What a shrinking box (a cell, a float) measures.
  litehtml::size Intrinsic() const;

  int32_t attrWidth_ = -1, attrHeight_ = -1;  // pixels, -1: not given in pixels
  int32_t boxWidth_ = 0, boxHeight_ = 0;      // the viewBox's, 0: none
};

}  // namespace nfkit::page
