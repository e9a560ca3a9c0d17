/*
 * Builds a book's position-file name by putting ".pos" in place of the path's extension. Any '.'
 * counts for short paths, but only a '.' in the file name counts for long ones. A warning is
 * logged when no '.' qualifies, and another when the result would not fit.
 */
#include "audio/audiobook/entry/position_file_name.h"

#include <cstring>
#include <string>
#include <string_view>

#include "audio/audiobook/entry/tonvale_log.h"

namespace {
constexpr size_t kDeviceNameBytes = 255;  // the longest path the device has named a position for
}  // namespace

void GetPositionFileName(const char* path, PositionFileRef* ref) {
  ref->file = nullptr;
  ref->name[0] = '\0';
  const std::string_view book(path);
  const size_t slash = book.rfind('/');
  // file_name is 0 for paths of up to 255 bytes or without a '/', so any '.' qualifies. Otherwise
  // only a '.' after the last '/' qualifies. For a 300-byte path ending "/x.y/book", no '.'
  // qualifies, so ".pos" is appended to the whole path.
  const size_t file_name = book.size() <= kDeviceNameBytes || slash == std::string_view::npos
                               ? 0
                               : slash + 1;
  const size_t dot = book.rfind('.');
  std::string name;
  if (dot != std::string_view::npos && dot >= file_name) {
    name.assign(book.substr(0, dot)).append(".pos");
  } else {
    kTonvaleLog.Warning("def:psl::No . found in file name.  Making one up");
    name.assign(book).append(".pos");
  }
  // The name and its terminator must fit in kTonvalePathBytes. If they do not, ref->name keeps the
  // empty string set at the top.
  if (name.size() >= kTonvalePathBytes) {
    kTonvaleLog.Warning("def:psl::File name too long to make position file");
    return;
  }
  memcpy(ref->name, name.c_str(), name.size() + 1);
}
