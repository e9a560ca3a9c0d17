// The text of viewmode.dat: one line per site, oldest first, "<mode> <domain>\n", the mode in
// signed decimal and the domain exactly as stored (blanks included). Nothing else is in the file.
//
//   nfbridge::ReadViewModeLines(text, [&](std::string_view domain, int32_t mode) { ... });
//   std::string line = nfbridge::ViewModeLine(3, "example.org");   // "3 example.org\n"
#pragma once

#include <stdint.h>

#include <string>
#include <string_view>

namespace nfbridge {

// A domain that can be stored and written as one line: not empty, and without a control
// character (CR, LF, TAB, DEL, ...), which would break the line or could never match a host.
bool IsStorableDomain(std::string_view domain);

// Calls take(domain, mode) for every entry of the file's text, in order. Only lines that end in
// a line feed count; each splits at its first blank into the mode and the domain. A line is
// skipped when its mode is not a whole decimal number within 32 bits (an optional "-", then
// digits) or its domain is not storable.
template <typename Take>
void ReadViewModeLines(std::string_view text, Take&& take);

// One line of the file for the entry.
std::string ViewModeLine(int32_t mode, std::string_view domain);

// The mode text of a line as a number; false when it is not one.
bool ParseViewMode(std::string_view text, int32_t* mode);

template <typename Take>
void ReadViewModeLines(std::string_view text, Take&& take) {
  for (size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos) continue;
    int32_t mode = 0;
    const std::string_view domain = line.substr(blank + 1);
    if (!ParseViewMode(line.substr(0, blank), &mode) || !IsStorableDomain(domain)) continue;
    take(domain, mode);
  }
}

}  // namespace nfbridge
