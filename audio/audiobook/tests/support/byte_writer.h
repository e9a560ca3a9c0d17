// Builds binary test files the way the containers store them: big-endian numbers, four-character
// codes, raw bytes, and patches of words already written.
//
//   ByteWriter w;
//   w.U32(0).Tag("ftyp").Tag("M4B ");     // size patched below
//   w.PatchU32(0, w.size());
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tonvale_testing {

class ByteWriter {
 public:
  ByteWriter& U8(uint8_t v);
  ByteWriter& U16(uint16_t v);
  ByteWriter& U32(uint32_t v);
  ByteWriter& Tag(std::string_view four);  // exactly four characters
  ByteWriter& Bytes(std::string_view bytes);
  ByteWriter& Zeros(size_t count);
  void PatchU32(size_t offset, uint32_t v);

  size_t size() const { return data_.size(); }
  const std::string& data() const { return data_; }

 private:
  std::string data_;
};

// The big-endian bytes of one word.
std::string BigEndian32(uint32_t v);

}  // namespace tonvale_testing
