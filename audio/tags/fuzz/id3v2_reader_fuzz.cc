// Finding and reading the ID3v2 tag of a file held in memory: at its start, or appended at its
// end behind a footer and perhaps an ID3v1 tag. Every frame found is rendered again.
#include <taglib/id3v2frame.h>
#include <taglib/tbytevectorstream.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "audio/tags/id3v2_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto stream = std::make_unique<TagLib::ByteVectorStream>(
      TagLib::ByteVector(reinterpret_cast<const char*>(data), static_cast<unsigned>(size)));
  const tessar::tags::Id3v2Reader reader(std::move(stream));
  if (reader.tag() == nullptr) return 0;
  for (const auto& [id, frames] : reader.tag()->frameListMap()) {
    for (const TagLib::ID3v2::Frame* frame : frames) frame->render();
  }
  return 0;
}
