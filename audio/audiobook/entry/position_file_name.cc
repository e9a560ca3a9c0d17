#include "audio/audiobook/entry/position_file_name.h"

#include <cstring>

#include "audio/audiobook/entry/tonvale_log.h"

namespace {
constexpr size_t kMaxName = kTonvalePathBytes - 1;  // 255
constexpr size_t kLastExtensionAt = kMaxName - 4;   // 251: ".pos" still fits
}  // namespace

void GetPositionFileName(const char* path, PositionFileRef* ref) {
  char* name = ref->name;
  const size_t length = strnlen(path, kTonvalePathBytes);
  memcpy(name, path, length < kMaxName ? length : kMaxName);
  name[length < kMaxName ? length : kMaxName] = '\0';
  name[kMaxName] = '\0';
  if (length > kMaxName) {
    kTonvaleLog.Warning("def:psl::File name too long to make position file");
    memcpy(name + kLastExtensionAt, ".pos", 5);
  }
  const char* dot = strrchr(name, '.');
  if (dot != nullptr) {
    size_t at = static_cast<size_t>(dot - name);
    memcpy(name + (at <= kLastExtensionAt ? at : kLastExtensionAt), ".pos", 5);
  } else {
    kTonvaleLog.Warning("def:psl::No . found in file name.  Making one up");
    size_t end = strlen(name);
    memcpy(name + (end + 4 <= kMaxName ? end : end - 4), ".pos", 5);
  }
  ref->file = nullptr;
}
