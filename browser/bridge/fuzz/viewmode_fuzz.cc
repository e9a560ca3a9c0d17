// Feeds arbitrary bytes to the viewmode.dat reader. Every entry it takes must be one the browser
// could have stored, and written back as a line it must read again as that same entry alone.
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <string_view>

#include "browser/bridge/view_mode_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t taken = 0;
  nfbridge::ReadViewModeLines(text, [&](std::string_view domain, int32_t mode) {
    ++taken;
    if (!nfbridge::IsStorableDomain(domain)) __builtin_trap();
    const std::string line = nfbridge::ViewModeLine(mode, domain);
    int again = 0;
    nfbridge::ReadViewModeLines(line, [&](std::string_view d, int32_t m) {
      if (d != domain || m != mode) __builtin_trap();
      ++again;
    });
    if (again != 1) __builtin_trap();
  });
  // One entry per line at most.
  size_t lines = 0;
  for (const char c : text) lines += c == '\n';
  if (taken > lines) __builtin_trap();
  return 0;
}
