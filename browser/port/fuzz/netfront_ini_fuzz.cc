// Feeds arbitrary bytes to the netfront.ini reader as a file, then looks up every key it stored
// with both lookups, so that the integer parsing of every stored value is exercised too.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include <string>

#include "platform/netfront/include/port/nf_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (file == nullptr) return 0;
  const int32_t stored = NF_ReadConfigLines(file);
  fclose(file);
  if (stored < 0 || stored > NF_CFG_ENTRIES) __builtin_trap();

  // Look up each line's key as the reader would have cut it.
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start < text.size()) {
    const size_t equals = text.find('=', start);
    if (equals == std::string::npos) break;
    const std::string key = text.substr(start, equals - start).substr(0, NF_CFG_KEY_MAX);
    const char* value = NF_IniStr(key.c_str(), nullptr);
    if (value != nullptr && std::string(value).size() > NF_CFG_VALUE_MAX) __builtin_trap();
    NF_IniInt(key.c_str(), 0);
    const size_t newline = text.find('\n', equals);
    if (newline == std::string::npos) break;
    start = newline + 1;
  }
  return 0;
}
