/*
 * Turns an inline svg's width, height and viewBox attributes into a box size for litehtml, and
 * lays the element out as a replaced element. parse_attributes reads the attributes once into
 * attrWidth_, attrHeight_ and the viewBox sides, and passes pixel or percent lengths on as the
 * element's own style. Intrinsic derives a size from those fields alone. render combines that size
 * with the CSS width, height and max-width the style resolved. Every side passes through HeldSide,
 * so the products in Scaled stay far inside 64 bits.
 */
#include "platform/netfront/page/svg_element.h"

#include <ctype.h>
#include <math.h>
#include <string.h>
#include <stdlib.h>

#include <algorithm>
#include <string>

#include "platform/netfront/base/clamp.h"

namespace nfkit::page {
namespace {

// Values below `least`, and NaN, for which every comparison is false, give `least`. Values above
// kLargestSvgSide give kLargestSvgSide, and values in between give the nearest integer.
int32_t HeldSide(double value, int32_t least) {
  if (!(value >= least)) return least;  // NaN too
  const double held = std::min(value, static_cast<double>(kLargestSvgSide));
  return Clamp32(static_cast<int64_t>(lround(held)));
}

int32_t HeldSide(int64_t value) { return Clamp32(std::clamp<int64_t>(value, 0, kLargestSvgSide)); }

const char* SkipSeparators(const char* text) {
  while (*text != '\0' && (isspace(static_cast<unsigned char>(*text)) || *text == ',')) ++text;
  return text;
}

// `a` * `b` / `c` in 64 bits, held; `c` is positive.
int32_t Scaled(int64_t a, int64_t b, int64_t c) { return HeldSide(a * b / c); }

}  // namespace

int32_t SvgPixels(const char* value) {
  if (value == nullptr) return -1;
  const char* start = SkipSeparators(value);
  char* end = nullptr;
  const double number = strtod(start, &end);
  if (end == start) return -1;
  std::string unit(end);
  while (!unit.empty() && isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
  // Only trailing spaces are dropped, so a unit such as "10em" is refused. A negative number
  // passes and becomes 0.
  if (!unit.empty() && unit != "px") return -1;
  return HeldSide(number, 0);
}

bool SvgViewBoxSize(const char* value, int32_t* width, int32_t* height) {
  if (value == nullptr) return false;
  double numbers[4];
  const char* at = value;
  for (double& number : numbers) {
    at = SkipSeparators(at);
    char* end = nullptr;
    number = strtod(at, &end);
    if (end == at) return false;
    at = end;
  }
  // Text after the fourth number, or a width or height that is zero, negative or NaN, refuses the
  // whole viewBox. For example "0,0 100 50" gives 100 x 50, and "0 0 0.4 2" gives 1 x 2, since
  // held sides are at least 1.
  if (*SkipSeparators(at) != '\0' || !(numbers[2] > 0) || !(numbers[3] > 0)) return false;
  *width = HeldSide(numbers[2], 1);
  *height = HeldSide(numbers[3], 1);
  return true;
}

void KitSvg::parse_attributes() {
  // The attributes are the element's own style, which the page's sheets override.
  static const char* const kSides[] = {"width", "height"};
  for (const char* side : kSides) {
    const char* value = get_attr(side);
    const int32_t pixels = SvgPixels(value);
    std::string css;
    if (pixels >= 0) {
      css = std::to_string(pixels) + "px";
    } else if (value != nullptr) {
      // The value is not in pixels, so the part before the first '%' is read as a number. "50%"
      // thus becomes "50%" in the style while the side stays -1, and "50em" passes nothing on.
      const int32_t percent = SvgPixels(std::string(value).substr(0, strcspn(value, "%")).c_str());
      if (percent >= 0 && strchr(value, '%') != nullptr) css = std::to_string(percent) + "%";
    }
    if (!css.empty()) m_style.add_property(side, css.c_str(), nullptr, false, this);
    (side == kSides[0] ? attrWidth_ : attrHeight_) = pixels;
  }
  // Both sides are set or zeroed together, so boxWidth_ > 0 always means boxHeight_ > 0 too.
  if (!SvgViewBoxSize(get_attr("viewbox"), &boxWidth_, &boxHeight_)) boxWidth_ = boxHeight_ = 0;
  html_tag::parse_attributes();
}

bool KitSvg::appendChild(const litehtml::element::ptr&) {
  // Nothing of what is drawn in it is text of the page.
  return true;
}

litehtml::size KitSvg::Intrinsic() const {
  litehtml::size size;
  const bool box = boxWidth_ > 0 && boxHeight_ > 0;
  if (attrWidth_ >= 0 && attrHeight_ >= 0) {
    size.width = attrWidth_;
    size.height = attrHeight_;
  } else if (attrWidth_ >= 0) {
    size.width = attrWidth_;
    // With only the width given and a viewBox, its proportions give the height: width 200 and a
    // 100 x 50 viewBox give 200 * 50 / 100 = 100. Without a viewBox the height is 150.
    size.height = box ? Scaled(attrWidth_, boxHeight_, boxWidth_) : 150;
  } else if (attrHeight_ >= 0) {
    size.height = attrHeight_;
    size.width = box ? Scaled(attrHeight_, boxWidth_, boxHeight_) : 300;
  } else if (box) {
    size.width = boxWidth_;
    size.height = boxHeight_;
  } else {
    size.width = 300;
    size.height = 150;
  }
  return size;
}

void KitSvg::get_content_size(litehtml::size& sz, int) { sz = Intrinsic(); }

int KitSvg::render(int x, int y, int max_width, bool) {
  calc_outlines(max_width);
  m_pos.move_to(x, y);
  litehtml::document::ptr doc = get_document();
  const litehtml::size intrinsic = Intrinsic();
  const bool ratio = intrinsic.width > 0 && intrinsic.height > 0;
  int64_t width = intrinsic.width, height = intrinsic.height;
  const bool cssWidth = !m_css_width.is_predefined(), cssHeight = !m_css_height.is_predefined();
  // A percentage width resolves against max_width, while the height has 0 to resolve against.
  if (cssWidth) width = HeldSide(int64_t{doc->cvt_units(m_css_width, m_font_size, max_width)});
  if (cssHeight) height = HeldSide(int64_t{doc->cvt_units(m_css_height, m_font_size, 0)});
  if (!cssWidth && !cssHeight && attrWidth_ < 0 && attrHeight_ < 0 && boxWidth_ > 0) {
    // A viewBox alone gives proportions, not a size: the svg fills the width it has.
    width = HeldSide(int64_t{max_width});
    // For example, max_width 600 and a 100 x 50 viewBox give 600 x 300.
    height = Scaled(width, boxHeight_, boxWidth_);
  }
  // When CSS gives one side alone, the other follows the intrinsic proportions: CSS width 400 on
  // an intrinsic 300 x 150 gives height 400 * 150 / 300 = 200.
  if (cssWidth && !cssHeight && ratio) height = Scaled(width, intrinsic.height, intrinsic.width);
  if (cssHeight && !cssWidth && ratio) width = Scaled(height, intrinsic.width, intrinsic.height);
  if (!m_css_max_width.is_predefined()) {
    const int64_t most = HeldSide(int64_t{doc->cvt_units(m_css_max_width, m_font_size, max_width)});
    if (width > most) {
      // The height shrinks by the same ratio unless CSS fixed it, so 800 x 400 under max-width 400
      // becomes 400 x 200. The check width > 0 keeps the division defined.
      if (!cssHeight && width > 0) height = Scaled(most, height, width);
      width = most;
    }
  }
  m_pos.width = HeldSide(width);
  m_pos.height = HeldSide(height);
  calc_auto_margins(max_width);
  // The content box sits inside the margins, and the returned width includes the left and right
  // margins.
  m_pos.x += content_margins_left();
  m_pos.y += content_margins_top();
  return m_pos.width + content_margins_left() + content_margins_right();
}

}  // namespace nfkit::page
