/*
 * Walks MPEG-4 atom headers within fixed bounds: AtomWalk steps through one sibling level, and
 * FindChild and ReadAtomAt are single-purpose walks built on it.
 */
#include "audio/audiobook/mpeg4_atoms.h"

#include <algorithm>

namespace tessar::audiobook::mpeg4 {

// Clipping end to the file keeps a parent whose declared size runs past the file from admitting
// children beyond it.
AtomWalk::AtomWalk(Source& source, uint64_t begin, uint64_t end)
    : source_(source), pos_(begin), end_(std::min(end, source.Size())) {}

AtomWalk::AtomWalk(Source& source, const AtomHeader& parent, uint64_t skip)
    : AtomWalk(source, parent.body() + skip, parent.end()) {}

int AtomWalk::Next(AtomHeader* atom) {
  // Testing pos_ >= end_ first keeps end_ - pos_ from wrapping when a skip puts the start past the
  // end.
  if (pos_ >= end_ || end_ - pos_ < 8) {
    pos_ = end_;
    return 0;
  }
  uint8_t header[8];
  int rc = source_.ReadAt(pos_, header, 8);
  uint32_t size = LoadBe32(header);
  if (rc == QZX_OK && size == 0 && zero_size_ends_) {
    pos_ = end_;
    return 0;
  }
  if (rc == QZX_OK && (size < 8 || size > end_ - pos_)) rc = QZX_ERR_MALFORMED;
  if (rc != QZX_OK) {
    pos_ = end_;
    return rc;
  }
  atom->offset = pos_;
  atom->size = size;
  atom->type = LoadBe32(header + 4);
  pos_ += size;
  return 1;
}

int FindChild(Source& source, const AtomHeader& parent, const char* name, AtomHeader* found,
              uint64_t skip) {
  AtomWalk walk(source, parent, skip);
  int rc;
  while ((rc = walk.Next(found)) == 1) {
    if (CompareAtomType(found->type, name)) return QZX_OK;
  }
  return rc == 0 ? QZX_ERR_NOT_FOUND : rc;
}

int ReadAtomAt(Source& source, uint64_t offset, AtomHeader* atom) {
  AtomWalk walk(source, offset, source.Size());
  int rc = walk.Next(atom);
  // A walk that ends at once, such as at an offset past the file or inside its last 7 bytes,
  // counts as malformed here, because an atom was required.
  return rc == 1 ? QZX_OK : (rc == 0 ? QZX_ERR_MALFORMED : rc);
}

}  // namespace tessar::audiobook::mpeg4
