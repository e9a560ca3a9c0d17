// Document bytes through the scan that finds script elements, in pieces as a socket gives them:
// what it hands on plus the elements it finds must be the whole input, in order, every time.
#include <stddef.h>
#include <stdint.h>

#include <cstdlib>
#include <string>

#include "platform/netfront/app/page_scripts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the piece size.
  const size_t piece = 1 + data[0] % 64;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string input;
  std::string passed;
  size_t offered = 0;
  for (;;) {
    bool final = offered >= rest.size();
    if (!final) {
      size_t n = std::min(piece, rest.size() - offered);
      input.append(rest.substr(offered, n));
      offered += n;
      final = offered >= rest.size();
    }
    for (;;) {
      nfkit::app::ScriptElement element;
      bool found = false;
      size_t ready = nfkit::app::ScanForScript(input, final, &element, &found);
      if (ready > input.size()) abort();
      if (found && (element.end <= ready || element.end > input.size())) abort();
      size_t take = found ? element.end : ready;
      passed.append(input, 0, take);
      input.erase(0, take);
      if (!found) break;
    }
    if (final) break;
  }
  // At the end nothing is held back.
  if (!input.empty() || passed != rest) abort();
  return 0;
}
