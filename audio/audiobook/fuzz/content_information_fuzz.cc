// The Java entry's sequence of SDK calls (open, nine texts, cover, duration, position, chapters,
// type, close) on a book read from memory.
//
// Input: one byte choosing the position file (0..16: that many of the next 16 bytes; otherwise
// no position file at all), 16 bytes for it, then the book.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio/audiobook/entry/content_information.h"
#include "audio/audiobook/tests/support/memory_stream.h"

namespace {

constexpr size_t kPositionBytes = 16;

std::string g_folder;

void RemoveFolder() {
  unlink((g_folder + "/book.pos").c_str());
  rmdir(g_folder.c_str());
}

// A private temporary folder for the position file, removed at exit.
const std::string& PositionPath() {
  static const std::string path = [] {
    char folder[] = "/tmp/tonvale-fuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr) abort();
    g_folder = folder;
    atexit(RemoveFolder);
    return g_folder + "/book.pos";
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 + kPositionBytes) return 0;
  const size_t positionLength = data[0] % 18;
  const std::string& path = PositionPath();
  unlink(path.c_str());
  if (positionLength <= kPositionBytes) {
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr) abort();
    fwrite(data + 1, 1, positionLength, file);
    fclose(file);
  }
  tonvale_testing::MemoryStream stream(data + 1 + kPositionBytes, size - 1 - kPositionBytes);
  PositionFileRef position{};
  snprintf(position.name, sizeof(position.name), "%s", path.c_str());
  ContentInformationData info;
  ReadContentInformation(stream.get(), &position, &info);
  return 0;
}
