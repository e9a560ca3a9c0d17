// Four-character codes as the containers store them: the first character in the most significant
// byte, so FourCC("ftyp") equals the big-endian word read from the file.
#pragma once

#include <cstdint>

constexpr uint32_t FourCC(const char (&code)[5]) {
  return (uint32_t{static_cast<uint8_t>(code[0])} << 24) |
         (uint32_t{static_cast<uint8_t>(code[1])} << 16) |
         (uint32_t{static_cast<uint8_t>(code[2])} << 8) | uint32_t{static_cast<uint8_t>(code[3])};
}
