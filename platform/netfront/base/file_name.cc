#include "platform/netfront/base/file_name.h"

#include "platform/netfront/base/charsets.h"

namespace nfkit {
namespace {

struct Range {
  uint32_t first;
  uint32_t last;
};

// Unicode 15's format characters, in order.
constexpr Range kFormatCharacters[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
    {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

// What a name cannot show as it is: format characters, and the C1 controls (which a listing
// may take for terminal commands).
bool Hidden(uint32_t code) { return (code >= 0x80 && code <= 0x9F) || IsFormatCharacter(code); }

}  // namespace

bool IsFormatCharacter(uint32_t code) {
  for (const Range& range : kFormatCharacters) {
    if (code < range.first) return false;
    if (code <= range.last) return true;
  }
  return false;
}

std::string SafeFileName(std::string_view name) {
  std::string safe;
  safe.reserve(name.size());
  for (size_t at = 0; at < name.size();) {
    size_t length = 0;
    const uint32_t code = charsets::DecodeOne(name, at, &length);
    if (length == 0) {  // not UTF-8: kept
      safe += name[at++];
      continue;
    }
    if (Hidden(code)) {
      safe += '_';
    } else {
      safe.append(name, at, length);
    }
    at += length;
  }
  safe.erase(0, safe.find_first_not_of('.'));
  return safe;
}

}  // namespace nfkit
