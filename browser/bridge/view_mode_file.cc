/*
 * Checks domains, reads mode text and formats lines for viewmode.dat. The header's line reader
 * accepts a line only when ParseViewMode and IsStorableDomain both succeed, and ViewModeLine
 * writes that same form back.
 */
#include "browser/bridge/view_mode_file.h"

#include <charconv>

namespace nfbridge {

bool IsStorableDomain(std::string_view domain) {
  if (domain.empty()) return false;
  for (const char c : domain) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return false;
  }
  return true;
}

bool ParseViewMode(std::string_view text, int32_t* mode) {
  // from_chars takes a leading "-" but no "+" and no blanks, as the file is written.
  if (text.empty() || (text[0] == '-' && text.size() == 1)) return false;
  const char* end = text.data() + text.size();
  // from_chars reports an error for a value beyond int32_t, and a ptr short of end rejects
  // trailing text such as "3x".
  const std::from_chars_result read = std::from_chars(text.data(), end, *mode, 10);
  return read.ec == std::errc() && read.ptr == end;
}

std::string ViewModeLine(int32_t mode, std::string_view domain) {
  std::string line = std::to_string(mode);
  line += ' ';
  line += domain;
  line += '\n';
  return line;
}

}  // namespace nfbridge
