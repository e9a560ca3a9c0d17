// Random-access reading of an MPEG-4 file for the MPEG-4 reader.
//
// The reader addresses everything by absolute file offset, so each read names where it reads
// and no walk depends on where an earlier read left the stream. Every read is checked against the
// file size in 64 bits before it is made.
#pragma once

#include <cstdint>
#include <string>

#include "audio/audiobook/platform_hooks.h"
#include "audio/audiobook/result_codes.h"

namespace tessar::audiobook::mpeg4 {

class Source {
 public:
  virtual ~Source() = default;
  virtual uint64_t Size() = 0;
  // Reads exactly `length` bytes at `offset`: 0, QZX_ERR_MALFORMED when they do not lie inside the
  // file, or the stream's error. The output is zeroed on failure.
  virtual int ReadAt(uint64_t offset, void* out, uint32_t length) = 0;
};

// A TonvaleInputStream: every read goes through its operations table. The size is taken once.
class StreamSource : public Source {
 public:
  explicit StreamSource(TonvaleInputStream* stream);
  uint64_t Size() override { return size_; }
  int ReadAt(uint64_t offset, void* out, uint32_t length) override;

 private:
  TonvaleInputStream* stream_;
  uint64_t size_;
};

// Whether [offset, offset + length) lies inside [0, limit), computed without overflow.
inline bool FitsIn(uint64_t offset, uint64_t length, uint64_t limit) {
  return offset <= limit && length <= limit - offset;
}

int ReadU8At(Source& source, uint64_t offset, uint8_t* value);
int ReadU16At(Source& source, uint64_t offset, uint16_t* value);
int ReadU32At(Source& source, uint64_t offset, uint32_t* value);
int ReadU64At(Source& source, uint64_t offset, uint64_t* value);

inline uint32_t LoadBe32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace tessar::audiobook::mpeg4
