// Walking MPEG-4 atoms: one level of siblings at a time, each child checked to lie inside its
// parent and the file. Every step moves forward by at least eight bytes, so no walk can loop.
#pragma once

#include <cstdint>

#include "audio/audiobook/four_cc.h"
#include "audio/audiobook/mpeg4_source.h"
#include "audio/audiobook/stream_readers.h"

namespace tessar::audiobook::mpeg4 {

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

  // 1 with the next atom in `atom`, 0 at the end of the level, or an error: QZX_ERR_MALFORMED for an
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
// 0, QZX_ERR_NOT_FOUND, or the walk's error.
int FindChild(Source& source, const AtomHeader& parent, const char* name, AtomHeader* found,
              uint64_t skip = 0);

// The atom at `offset`, which must lie whole inside the file.
int ReadAtomAt(Source& source, uint64_t offset, AtomHeader* atom);

}  // namespace tessar::audiobook::mpeg4
