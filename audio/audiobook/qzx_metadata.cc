// Metadata values, their sizes, and locales.
#include "audio/audiobook/qzx_metadata.h"

#include "audio/audiobook/four_cc.h"
#include "audio/audiobook/qzx.h"
#include "audio/audiobook/text_conversion.h"

namespace {

// Puts the stream back where it was when the scope ends.
class StreamPositionGuard {
 public:
  // The position is taken at construction; a negative value, an error from GetCurrentPos, makes
  // the destructor leave the stream alone.
  explicit StreamPositionGuard(TonvaleInputStream* stream)
      : stream_(stream), position_(stream->ops->GetCurrentPos(stream)) {}
  ~StreamPositionGuard() {
    if (position_ >= 0) stream_->ops->SetCurrentPos(stream_, position_);
  }
  StreamPositionGuard(const StreamPositionGuard&) = delete;
  StreamPositionGuard& operator=(const StreamPositionGuard&) = delete;

 private:
  TonvaleInputStream* stream_;
  int32_t position_;
};

// locale has no default, so every ValueLocation is built with the locale it asks for.
struct ValueLocation {
  uint32_t locale;
  uint32_t encoding = 0;
  uint32_t offset = 0;
  uint32_t size = 0;
};

int32_t LookUp(QZXFileHandle* handle, int32_t chapter, uint32_t code, ValueLocation* value) {
  // Whatever the lookup does to the stream position is undone on return.
  StreamPositionGuard back(handle->stream);
  return handle->mediaTable->GetMetadataByName(handle, chapter, code, &value->locale,
                                               &value->encoding, &value->offset, &value->size);
}

// Reads exactly `length` bytes at `offset`; a short read is an error, so no byte of the
// destination is left unwritten.
int32_t ReadExactly(QZXFileHandle* handle, void* buffer, uint32_t offset, uint32_t length) {
  uint32_t got = 0;
  int32_t result = ReadFileData(handle, buffer, offset, length, &got);
  if (result != QZX_OK) return result;
  return got == length ? QZX_OK : QZX_ERR_READ;
}

int32_t GetValue(QZXFileHandle* handle, int32_t chapter, uint32_t code, void* buffer,
                 uint32_t capacity) {
  // The handle's metadataLocale is asked for here, while the size queries use the caller's locale.
  ValueLocation value{handle->metadataLocale};
  int32_t result = LookUp(handle, chapter, code, &value);
  if (result != QZX_OK) return result;
  // The cover is copied raw with no conversion, so capacity must hold the whole value.
  if (code == FourCC("@car")) {
    if (capacity < value.size) return QZX_ERR_BUFFER_TOO_SMALL;
    return ReadExactly(handle, buffer, value.offset, value.size);
  }
  // Four zero bytes after the value: it is terminated whatever its encoding, and a UTF-16
  // value of odd length still ends on a whole zero unit.
  auto* copy = static_cast<uint8_t*>(IQZMalloc(uint64_t{value.size} + 4));
  if (copy == nullptr) return QZX_ERR_NO_MEMORY;
  result = ReadExactly(handle, copy, value.offset, value.size);
  if (result == QZX_OK) result = ConvertUnicodeString(handle, buffer, capacity, copy, value.encoding);
  IQZFree(copy);
  return result;
}

// Encodings 0 to 3 map source size s to a buffer size for the output format; s of 0 gives 0.
// Examples with s = 10: source 1 to output 2 gives 22, source 0 to output 1 gives 18, UTF-16 to
// output 0 gives 7.
uint32_t EstimateFor(uint32_t source, uint32_t output, uint32_t s) {
  if (s == 0) return 0;
  if (output > 3) return s + 2;
  const bool wideOut = output == 2 || output == 3;
  if (source == 0) return output == 0 ? s + 2 : output == 1 ? s + 8 : 2 * s + 8;
  if (source == 1) return wideOut ? 2 * s + 2 : s + 2;
  // UTF-16 sources (2 counts as 3 here).
  if (output == 0) return s / 2 + 2;
  if (output == 1) return (s + 12) / 2 + 2;
  return s + 2;
}

int32_t GetValueSize(QZXFileHandle* handle, int32_t chapter, uint32_t code, uint32_t locale,
                     uint32_t* size) {
  ValueLocation value{locale};
  int32_t result = LookUp(handle, chapter, code, &value);
  // On failure *size is set to 0, so the caller never sees a stale size.
  if (result != QZX_OK) {
    *size = 0;
    return result;
  }
  *size = value.size;
  // The cover is raw bytes whatever data type its container gives it.
  if (code != FourCC("@car") && value.size != 0 && value.encoding <= 3) {
    *size = EstimateFor(value.encoding, handle->unicodeFormat, value.size);
  }
  return QZX_OK;
}

}  // namespace

int32_t ReadFileData(QZXFileHandle* handle, void* buffer, uint32_t offset, uint32_t length,
                     uint32_t* count) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  if (count == nullptr) return QZX_ERR_NULL_ARGUMENT;
  *count = 0;
  // A zero length returns before any seek, leaving the stream untouched.
  if (length == 0) return QZX_OK;
  TonvaleInputStream* stream = handle->stream;
  const int32_t back = stream->ops->GetCurrentPos(stream);
  // SetCurrentPos takes an int32_t, so larger offsets cannot be reached.
  if (offset > INT32_MAX) return QZX_ERR_SEEK;
  int32_t result = stream->ops->SetCurrentPos(stream, static_cast<int32_t>(offset));
  if (result != QZX_OK) return result;
  result = stream->ops->Read(stream, buffer, length, count);
  if (result != QZX_OK) return result;
  // back is negative when GetCurrentPos failed; the stream then stays where the read left it.
  if (back >= 0) stream->ops->SetCurrentPos(stream, back);
  return QZX_OK;
}

int32_t QZXGetMetadata(QZXFileHandle* handle, uint32_t code, void* buffer, uint32_t capacity) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  if (buffer == nullptr) return QZX_ERR_NULL_ARGUMENT;
  // Chapter -1 asks for the whole book's value rather than a chapter's.
  return GetValue(handle, -1, code, buffer, capacity);
}

int32_t QZXGetChapterMetadata(QZXFileHandle* handle, uint32_t chapter, uint32_t code,
                              void* buffer, uint32_t capacity) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  if (buffer == nullptr) return QZX_ERR_NULL_ARGUMENT;
  // The chapter is checked against chapterCount before the container is asked.
  if (chapter >= handle->chapterCount) return QZX_ERR_INDEX;
  return GetValue(handle, static_cast<int32_t>(chapter), code, buffer, capacity);
}

int32_t QZXGetMetadataInfo(QZXFileHandle* handle, uint32_t code, uint32_t locale,
                           uint32_t* size) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  if (size == nullptr) return QZX_ERR_NULL_ARGUMENT;
  return GetValueSize(handle, -1, code, locale, size);
}

int32_t QZXGetChapterMetadataInfo(QZXFileHandle* handle, uint32_t chapter, uint32_t code,
                                  uint32_t locale, uint32_t* size) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  if (size == nullptr) return QZX_ERR_NULL_ARGUMENT;
  if (chapter >= handle->chapterCount) return QZX_ERR_INDEX;
  return GetValueSize(handle, static_cast<int32_t>(chapter), code, locale, size);
}

int32_t QZXGetMetadataLocaleList(QZXFileHandle* handle, uint32_t* locales, uint32_t* count) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  if (locales == nullptr || count == nullptr) return QZX_ERR_NULL_ARGUMENT;
  return handle->mediaTable->GetMetadataLocales(handle, locales, count);
}

int32_t EstimateUnicodeBufferSize(const QZXFileHandle* handle, uint32_t sourceEncoding,
                                  uint32_t* size) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  if (size == nullptr) return QZX_ERR_NULL_ARGUMENT;
  *size = EstimateFor(sourceEncoding > 3 ? 0 : sourceEncoding, handle->unicodeFormat, *size);
  return QZX_OK;
}
