// Writes the seed inputs of the audiobook fuzz targets, made by the test builders, into
// <folder>/<target>/ for each target named on the command line (an empty folder for targets
// without seeds of their own).
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "audio/audiobook/tests/support/mp4_builder.h"
#include "audio/audiobook/tests/support/qzf4_builder.h"

namespace {

using namespace tessar::audiobook::testing;
using tonvale_testing::PositionFileBytes;
using tonvale_testing::Qzf4Builder;

// Each seed is a selector byte, 16 position-file bytes, then the book, as content_information_fuzz
// reads them. Selector 16 writes all 16 bytes, 0 writes an empty position file, and 17 gives no
// position file. The fifth seed's book is a single 24-byte ftyp box with zero fields.
std::vector<std::string> ContentSeeds() {
  Qzf4Builder small;
  small.codec = 0xC00C;
  small.durationSeconds = 3;
  small.entries = {{2000}, {1000, 2000}, {500, 500, 1000}};
  small.tags = {{"title", "T&#233;"}, {"author", "A"}, {"narrator", "N"}};
  small.cover = std::string("\xFF\xD8\xFF\xE0 cover \xFF\xD9");

  Qzf4Builder plain;
  plain.durationSeconds = 1;
  plain.entries = {{416}};

  // The book starts right after these bytes, so each string must be 16 bytes long to keep the book
  // in place. The two strings differ only in PositionFileBytes' second argument.
  const std::string position = PositionFileBytes(1000, 0);
  const std::string finished = PositionFileBytes(1000, 1);
  return {
      std::string(1, 16) + position + small.Bytes(),
      std::string(1, 16) + finished + small.Bytes(),
      std::string(1, 0) + position + plain.Bytes(),
      std::string(1, 17) + position + plain.Bytes(),
      std::string(1, 16) + position + std::string("\0\0\0\x18" "ftyp" "M4B " "\0\0\0\0" "\0\0\0\0" "\0\0\0\0", 24),
      std::string(1, 16) + position + BuildBook(StandardAudiobook()).bytes,
      std::string(1, 16) + finished + BuildBook(MakerStyleAudiobook()).bytes,
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s folder target...\n", argv[0]);
    return 2;
  }
  const std::map<std::string, std::vector<std::string>> seeds = {
      {"content_information_fuzz", ContentSeeds()},
  };
  // mkdir's result is ignored, so folders that already exist are reused.
  mkdir(argv[1], 0755);
  for (int i = 2; i < argc; ++i) {
    const std::string folder = std::string(argv[1]) + "/" + argv[i];
    mkdir(folder.c_str(), 0755);
    auto found = seeds.find(argv[i]);
    // A target without seeds of its own keeps its empty folder.
    if (found == seeds.end()) continue;
    for (size_t k = 0; k < found->second.size(); ++k) {
      // Seeds are written in binary as seed-0, seed-1 and so on, so their zero bytes survive.
      std::ofstream(folder + "/seed-" + std::to_string(k), std::ios::binary) << found->second[k];
    }
  }
  return 0;
}
