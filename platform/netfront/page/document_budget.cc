/*
 * Derives a page's text budget from the heap limit, and picks cut points so that a shortened
 * document never splits a tag, a UTF-8 sequence or an entity.
 */
#include "platform/netfront/page/document_budget.h"

#include <algorithm>

namespace nfkit::page {

int64_t TextCap(int64_t limit) {
  if (limit <= 0) return INT64_MAX;
  // Each kept byte of text costs itself plus kPageBytesPerTextByte more, so the divisor is 20. For
  // example, a limit of 2 MiB gives (2097152 − 131072) / 20 = 98304.
  return std::max<int64_t>(limit - kArrivalBytes, 0) / (kPageBytesPerTextByte + 1);
}

int64_t ShownPageCeiling(int64_t limit) {
  if (limit <= 0) return 0;
  return std::max<int64_t>(limit - TextCap(limit) - kArrivalBytes, 1);
}

int64_t TextThatFits(int64_t room, int64_t bytesPerTextByte) {
  if (room <= 0 || bytesPerTextByte <= 0) return 0;
  return room / bytesPerTextByte;
}

size_t CutAtCharacter(const std::string& text, size_t length) {
  if (length > text.size()) return text.size();
  // Never inside a UTF-8 sequence.
  while (length > 0 && length < text.size() &&
         (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
    --length;
  }
  // Never inside an entity such as "&lt;".
  const size_t amp = text.rfind('&', length == 0 ? 0 : length - 1);
  // Backs off to the '&' when it lies fewer than ten bytes before the cut and no ';' closes it
  // before the cut.
  if (amp != std::string::npos && length > 0 && length - amp < 10 &&
      text.find(';', amp) >= length) {
    length = amp;
  }
  return length;
}

size_t CutAtTag(const std::string& text, size_t length) {
  if (length > text.size()) return text.size();
  const size_t tag = text.rfind('<', length);
  if (tag != std::string::npos) return tag;
  return CutAtCharacter(text, length);
}

}  // namespace nfkit::page
