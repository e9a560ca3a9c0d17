// Test helper: the DejaVu files that stand in for the device's four font files. Each style comes
// from a different family, so that widths tell which file a font was made from.
#pragma once

#include <string>

namespace port_testing {

constexpr char kNormalFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr char kBoldFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
constexpr char kItalicFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Oblique.ttf";
constexpr char kItalicBoldFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSerifCondensed-BoldItalic.ttf";

inline std::string FontLines() {
  return std::string("normalfont=") + kNormalFont + "\nboldfont=" + kBoldFont +
         "\nitalicfont=" + kItalicFont + "\nitalicboldfont=" + kItalicBoldFont;
}

}  // namespace port_testing
