// ConvertUnicodeString over every pair of source encoding and output format, with any capacity:
// the output must end with its terminator inside the capacity, and a destination without room
// for one must stay untouched. The destination is a heap block of exactly the capacity, so that
// AddressSanitizer catches any write past it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/audiobook/file_handle.h"
#include "audio/audiobook/text_conversion.h"

namespace {
const uint32_t kEncodings[] = {0, kEncodingUtf8, 2, kEncodingUtf16, kEncodingBinary};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  uint32_t from = kEncodings[data[0] % 5];
  uint32_t to = kEncodings[data[1] % 5];
  uint32_t capacity = data[2] * 4u + (data[0] >> 4);
  data += 3;
  size -= 3;

  // The callers end a value with zero bytes so that it is terminated in any encoding; the units
  // of a UTF-16 value of odd length need one more.
  std::vector<uint16_t> source(size / 2 + 3, 0);
  memcpy(source.data(), data, size);

  QZXFileHandle handle{};
  handle.unicodeFormat = to;
  auto* destination = static_cast<uint8_t*>(malloc(capacity == 0 ? 1 : capacity));
  memset(destination, 0xA5, capacity == 0 ? 1 : capacity);
  if (ConvertUnicodeString(&handle, destination, capacity, source.data(), from) != 0) abort();

  if (to == kEncodingUtf16) {
    uint32_t units = capacity / 2;
    bool terminated = units == 0;
    for (uint32_t i = 0; i < units && !terminated; ++i) {
      terminated = destination[2 * i] == 0 && destination[2 * i + 1] == 0;
    }
    if (!terminated) abort();
    if (units == 0 && capacity == 1 && destination[0] != 0xA5) abort();
  } else {
    bool terminated = capacity == 0 || memchr(destination, 0, capacity) != nullptr;
    if (!terminated) abort();
    if (capacity == 0 && destination[0] != 0xA5) abort();
  }
  free(destination);
  return 0;
}
