// Walking MPEG-4 atoms: one level of siblings at a time, each child checked to lie inside its
// parent and the file. Every step moves forward by at least eight bytes, so no walk can loop.
#pragma once

#include <cstdint>

#include "audio/audiobook/mpeg4_source.h"

namespace tessar::audiobook::mpeg4 {

constexpr uint32_t FourCC(const char (&name)[5]) {
  return (uint32_t{static_cast<uint8_t>(name[0])} << 24) |
         (uint32_t{static_cast<uint8_t>(name[1])} << 16) |
         (uint32_t{static_cast<uint8_t>(name[2])} << 8) | uint32_t{static_cast<uint8_t>(name[3])};
}

// Whether `type` spells the four lower-case letters of `name`, letters A to Z of the type taken as lower case.
bool IsAtomType(uint32_t type, const char* name);

struct AtomHeader {
  uint64_t offset = 0;
  uint64_t size = 0;
  uint32_t type = 0;
  uint64_t body() const { return offset + 8; }
  uint64_t end() const { return offset + size; }
};

// One level of sibling atoms in [begin, end); end is clipped to the file size.
class AtomWalk {
 public:
  AtomWalk(Source& source, uint64_t begin, uint64_t end);
  // The children of `parent`, starting `skip` bytes into its body (full atoms, sample entries).
  AtomWalk(Source& source, const AtomHeader& parent, uint64_t skip = 0);

  // 1 with the next atom in `atom`, 0 at the end of the level, or an error: kErrMalformed for an
  // atom smaller than 8 bytes or running past the level, or the read error. After an error the
  // walk stays ended. Fewer than 8 bytes left end the level (padding).
  int Next(AtomHeader* atom);
  // A top-level walk ends at an atom of size 0 instead of failing on it.
  void EndAtZeroSize() { zero_size_ends_ = true; }

 private:
  Source& source_;
  uint64_t pos_;
  uint64_t end_;
  bool zero_size_ends_ = false;
};

// The first child of `parent` (after `skip` body bytes) whose type is `name`:
// 0, kErrNotFound, or the walk's error.
int FindChild(Source& source, const AtomHeader& parent, const char* name, AtomHeader* found,
              uint64_t skip = 0);

// The atom at `offset`, which must lie whole inside the file.
int ReadAtomAt(Source& source, uint64_t offset, AtomHeader* atom);

}  // namespace tessar::audiobook::mpeg4
