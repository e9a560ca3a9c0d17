/*
 * Shapes white space as isspace sees it: trims it from both ends, turns each run into one blank,
 * or does both.
 */
#include "platform/netfront/page/text_shaping.h"

#include <ctype.h>

namespace nfkit::page {
namespace {

bool IsSpace(char c) { return isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string TrimSpaces(std::string_view text) {
  size_t start = 0, end = text.size();
  while (start < end && IsSpace(text[start])) ++start;
  while (end > start && IsSpace(text[end - 1])) --end;
  return std::string(text.substr(start, end - start));
}

std::string SqueezeSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool inRun = false;
  for (char c : text) {
    if (IsSpace(c)) {
      if (!inRun) out += ' ';
      inRun = true;
    } else {
      out += c;
      inRun = false;
    }
  }
  return out;
}

// Squeezing first leaves at most one blank at each end to trim: "  a \t b " becomes " a b ", then
// "a b".
std::string CollapseSpaces(std::string_view text) { return TrimSpaces(SqueezeSpaces(text)); }

}  // namespace nfkit::page
