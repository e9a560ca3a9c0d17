#include "audio/audiobook/mpeg4_atoms.h"

#include <algorithm>

namespace tessar::audiobook::mpeg4 {

namespace {

uint8_t Lower(uint8_t c) { return (c >= 'A' && c <= 'Z') ? static_cast<uint8_t>(c - 'A' + 'a') : c; }

}  // namespace

bool IsAtomType(uint32_t type, const char* name) {
  for (int i = 0; i < 4; ++i) {
    uint8_t c = static_cast<uint8_t>(type >> (24 - 8 * i));
    if (Lower(c) != static_cast<uint8_t>(name[i])) return false;
  }
  return true;
}

AtomWalk::AtomWalk(Source& source, uint64_t begin, uint64_t end)
    : source_(source), pos_(begin), end_(std::min(end, source.Size())) {}

AtomWalk::AtomWalk(Source& source, const AtomHeader& parent, uint64_t skip)
    : AtomWalk(source, parent.body() + skip, parent.end()) {}

int AtomWalk::Next(AtomHeader* atom) {
  if (pos_ >= end_ || end_ - pos_ < 8) {
    pos_ = end_;
    return 0;
  }
  uint8_t header[8];
  int rc = source_.ReadAt(pos_, header, 8);
  uint32_t size = LoadBe32(header);
  if (rc == kOk && size == 0 && zero_size_ends_) {
    pos_ = end_;
    return 0;
  }
  if (rc == kOk && (size < 8 || size > end_ - pos_)) rc = kErrMalformed;
  if (rc != kOk) {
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
    if (IsAtomType(found->type, name)) return kOk;
  }
  return rc == 0 ? kErrNotFound : rc;
}

int ReadAtomAt(Source& source, uint64_t offset, AtomHeader* atom) {
  AtomWalk walk(source, offset, source.Size());
  int rc = walk.Next(atom);
  return rc == 1 ? kOk : (rc == 0 ? kErrMalformed : rc);
}

}  // namespace tessar::audiobook::mpeg4
