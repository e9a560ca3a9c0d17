// URLs come from the caller: the decoder and the type table must take any text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "docview/file_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<char[]> decoded(urlDecode(text.c_str()));
  if (decoded != nullptr && std::strlen(decoded.get()) > std::strlen(text.c_str())) __builtin_trap();
  std::unique_ptr<char[]> type(getFileMimeType(text.c_str()));
  if (type == nullptr) __builtin_trap();
  return 0;
}
