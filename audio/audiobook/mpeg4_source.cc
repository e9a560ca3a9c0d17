/*
 * StreamSource reads through the TonvaleInputStream operations table, checking each range against
 * the size taken at construction, seeking to the offset and requiring the full byte count; the
 * ReadUxxAt helpers decode big-endian integers.
 */
#include "audio/audiobook/mpeg4_source.h"

#include <cstring>

namespace tessar::audiobook::mpeg4 {

StreamSource::StreamSource(TonvaleInputStream* stream) : stream_(stream), size_(0) {
  const int32_t size = stream->ops->GetFileSize(stream);
  // A zero or negative size leaves size_ at 0, so every non-empty read fails with
  // QZX_ERR_MALFORMED.
  if (size > 0) size_ = static_cast<uint64_t>(size);
}

int StreamSource::ReadAt(uint64_t offset, void* out, uint32_t length) {
  int rc = FitsIn(offset, length, size_) ? QZX_OK : QZX_ERR_MALFORMED;
  uint32_t count = 0;
  // The range check keeps the offset within a size that came from a positive 32-bit value, so this
  // cast is exact.
  if (rc == QZX_OK) rc = stream_->ops->SetCurrentPos(stream_, static_cast<int32_t>(offset));
  if (rc == QZX_OK) rc = stream_->ops->Read(stream_, out, length, &count);
  if (rc == QZX_OK && count != length) rc = QZX_ERR_READ;
  if (rc != QZX_OK) std::memset(out, 0, length);
  return rc;
}

int ReadU8At(Source& source, uint64_t offset, uint8_t* value) {
  return source.ReadAt(offset, value, 1);
}

int ReadU16At(Source& source, uint64_t offset, uint16_t* value) {
  uint8_t b[2];
  int rc = source.ReadAt(offset, b, 2);
  *value = static_cast<uint16_t>((b[0] << 8) | b[1]);
  return rc;
}

int ReadU32At(Source& source, uint64_t offset, uint32_t* value) {
  uint8_t b[4];
  int rc = source.ReadAt(offset, b, 4);
  *value = LoadBe32(b);
  return rc;
}

int ReadU64At(Source& source, uint64_t offset, uint64_t* value) {
  uint8_t b[8];
  int rc = source.ReadAt(offset, b, 8);
  *value = (uint64_t{LoadBe32(b)} << 32) | LoadBe32(b + 4);
  return rc;
}

}  // namespace tessar::audiobook::mpeg4
