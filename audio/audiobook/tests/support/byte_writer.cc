/*
 * Builds binary test inputs by appending big-endian integers, four-character tags, raw bytes and
 * runs of zeros to one string. Each append returns the writer so calls chain, and PatchU32
 * overwrites a word already written, such as a size known only at the end.
 */
#include "audio/audiobook/tests/support/byte_writer.h"

#include <stdexcept>

namespace tonvale_testing {

ByteWriter& ByteWriter::U8(uint8_t v) {
  data_.push_back(static_cast<char>(v));
  return *this;
}

ByteWriter& ByteWriter::U16(uint16_t v) { return U8(static_cast<uint8_t>(v >> 8)).U8(v & 0xFF); }

ByteWriter& ByteWriter::U32(uint32_t v) {
  data_ += BigEndian32(v);
  return *this;
}

ByteWriter& ByteWriter::Tag(std::string_view four) {
  if (four.size() != 4) throw std::invalid_argument("a tag has four characters");
  data_ += four;
  return *this;
}

ByteWriter& ByteWriter::Bytes(std::string_view bytes) {
  data_ += bytes;
  return *this;
}

ByteWriter& ByteWriter::Zeros(size_t count) {
  data_.append(count, '\0');
  return *this;
}

void ByteWriter::PatchU32(size_t offset, uint32_t v) { data_.replace(offset, 4, BigEndian32(v)); }

std::string BigEndian32(uint32_t v) {
  std::string out(4, '\0');
  // Shift 24 for i = 0 puts the most significant byte first: 0x12345678 becomes 12 34 56 78.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(v >> (24 - 8 * i));
  return out;
}

}  // namespace tonvale_testing
