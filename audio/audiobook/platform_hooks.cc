// The platform layer on the C library: heap functions and buffered stdio files.
#include "audio/audiobook/platform_hooks.h"

#include <sys/types.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "audio/audiobook/result_codes.h"

void* OQZmalloc(size_t size) { return malloc(size); }
void* OQZrealloc(void* block, size_t size) { return realloc(block, size); }
void OQZfree(void* block) { free(block); }
// A zero count returns at once, so the C function never gets pointers that may be null. The C
// standard requires valid pointers even when the count is zero.
void* OQZmemcpy(void* destination, const void* source, size_t count) {
  return count == 0 ? destination : memcpy(destination, source, count);
}
void* OQZmemmove(void* destination, const void* source, size_t count) {
  return count == 0 ? destination : memmove(destination, source, count);
}
void* OQZmemset(void* destination, int value, size_t count) {
  return count == 0 ? destination : memset(destination, value, count);
}
int OQZmemcmp(const void* left, const void* right, size_t count) {
  return count == 0 ? 0 : memcmp(left, right, count);
}
// The count is reduced to 0..31, and 0 is handled separately because shifting a 32-bit value by 32
// is undefined. For example, rotating 0x80000001 left by 1 gives 0x00000003.
uint32_t OQZlrotl(uint32_t value, int count) {
  count &= 31;
  return count == 0 ? value : (value << count) | (value >> (32 - count));
}
uint32_t OQZlrotr(uint32_t value, int count) {
  count &= 31;
  return count == 0 ? value : (value >> count) | (value << (32 - count));
}

namespace {

// The file's size in 64 bits, or -1; the position is put back.
off_t StdioFileSize(FILE* file) {
  // If the first ftello fails, the position cannot be put back and stays at the end of the file.
  off_t here = ftello(file);
  if (fseeko(file, 0, SEEK_END) != 0) return -1;
  off_t size = ftello(file);
  if (here >= 0) fseeko(file, here, SEEK_SET);
  return size;
}

}  // namespace

int32_t OQZInputOpen(TonvaleInputStream* stream) {
  if (stream == nullptr) return QZX_ERR_OPEN;
  // An empty path fails with QZX_ERR_OPEN without calling fopen.
  stream->file = stream->path[0] == '\0' ? nullptr : fopen(stream->path, "rb");
  return stream->file == nullptr ? QZX_ERR_OPEN : QZX_OK;
}

int32_t OQZInputClose(TonvaleInputStream* stream) {
  if (stream == nullptr) return QZX_OK;
  if (stream->file != nullptr) {
    fclose(stream->file);
    stream->file = nullptr;
  }
  return QZX_OK;
}

// At the end of the file this returns QZX_OK with a count of 0, so callers must tell the end of
// the data by the count, not by the result.
int32_t OQZRead(TonvaleInputStream* stream, void* buffer, uint32_t length, uint32_t* count) {
  if (stream == nullptr || stream->file == nullptr) return QZX_ERR_NULL_HANDLE;
  size_t got = fread(buffer, 1, length, stream->file);
  // The retry happens only when no byte arrived. A partial read is returned as it is.
  if (got == 0 && length != 0) {
    // One retry after a transient error (an interrupted read on the device's card).
    if (ferror(stream->file)) clearerr(stream->file);
    got = fread(buffer, 1, length, stream->file);
  }
  if (count != nullptr) *count = static_cast<uint32_t>(got);
  return QZX_OK;
}

int32_t OQZSetCurrentPos(TonvaleInputStream* stream, int32_t position) {
  if (stream == nullptr || stream->file == nullptr) return QZX_ERR_NULL_HANDLE;
  // A position equal to the size is allowed, which puts the stream at the end. If the size cannot
  // be taken, its negative error code makes every non-negative position fail this check.
  if (position < 0 || position > OQZGetFileSize(stream)) return QZX_ERR_SEEK;
  return fseeko(stream->file, position, SEEK_SET) == 0 ? QZX_OK : QZX_ERR_SEEK;
}

int32_t OQZGetCurrentPos(TonvaleInputStream* stream) {
  if (stream == nullptr || stream->file == nullptr) return QZX_ERR_NULL_HANDLE;
  off_t here = ftello(stream->file);
  // A failed ftello, or a position beyond 31 bits, is reported as QZX_ERR_SEEK rather than
  // truncated.
  return here < 0 || here > INT32_MAX ? QZX_ERR_SEEK : static_cast<int32_t>(here);
}

int32_t OQZGetFileSize(TonvaleInputStream* stream) {
  if (stream == nullptr || stream->file == nullptr) return QZX_ERR_NULL_HANDLE;
  off_t size = StdioFileSize(stream->file);
  // Positions are signed 32-bit: a bigger file cannot be addressed, so it is refused.
  return size < 0 || size > INT32_MAX ? QZX_ERR_SEEK : static_cast<int32_t>(size);
}

// These wrappers fill the table's slots, so each must keep the exact signature of its slot.
int32_t TonvaleInputStream_Open(TonvaleInputStream* stream) { return OQZInputOpen(stream); }
int32_t TonvaleInputStream_Close(TonvaleInputStream* stream) { return OQZInputClose(stream); }
int32_t TonvaleInputStream_Read(TonvaleInputStream* stream, void* buffer, uint32_t length,
                                uint32_t* count) {
  return OQZRead(stream, buffer, length, count);
}
int32_t TonvaleInputStream_SetCurrentPos(TonvaleInputStream* stream, int32_t position) {
  return OQZSetCurrentPos(stream, position);
}
int32_t TonvaleInputStream_GetCurrentPos(TonvaleInputStream* stream) {
  return OQZGetCurrentPos(stream);
}
int32_t TonvaleInputStream_GetFileSize(TonvaleInputStream* stream) {
  return OQZGetFileSize(stream);
}

// The initializer is positional: its order must match the field order of TonvaleInputStreamVT.
const TonvaleInputStreamVT stm_TonvaleInputStreamVT = {
    TonvaleInputStream_Open,          TonvaleInputStream_Close,
    TonvaleInputStream_Read,          TonvaleInputStream_SetCurrentPos,
    TonvaleInputStream_GetCurrentPos, TonvaleInputStream_GetFileSize,
};

int32_t OQZPlayPosOpen(PositionFileRef* ref) {
  if (ref == nullptr || ref->name[0] == '\0') return QZX_ERR_OPEN;
  // Update mode first, so that an existing position survives; read-only where the storage or the
  // file allows no more; created (empty) only when missing, never truncated.
  ref->file = fopen(ref->name, "rb+");
  if (ref->file == nullptr) ref->file = fopen(ref->name, "rb");
  // The "x" flag (C11) fails if the file appeared since the two attempts above, so an existing
  // file is never truncated.
  if (ref->file == nullptr) ref->file = fopen(ref->name, "wb+x");
  return ref->file == nullptr ? QZX_ERR_OPEN : QZX_OK;
}

// Every load reads from offset 0. A freshly created empty file yields fewer bytes than asked for,
// and so QZX_ERR_READ.
int32_t OQZLoadPlaybackPos(PositionFileRef* ref, void* buffer, uint32_t length) {
  if (ref == nullptr || ref->file == nullptr) return QZX_ERR_SEEK;
  if (fseeko(ref->file, 0, SEEK_SET) != 0) return QZX_ERR_SEEK;
  return fread(buffer, 1, length, ref->file) == length ? QZX_OK : QZX_ERR_READ;
}

int32_t OQZSavePlaybackPos(PositionFileRef*, const void*, uint32_t, int32_t) { return QZX_OK; }

int32_t OQZPlayPosClose(PositionFileRef* ref) {
  if (ref == nullptr || ref->file == nullptr) return QZX_OK;
  fclose(ref->file);
  ref->file = nullptr;
  return QZX_OK;
}

const AudioDecoderTable* OQZGetAudioDecoder(QZXFileHandle*) { return nullptr; }

// Only the table pointer is set. MyInitInputStream then clears the file and the path.
TonvaleInputStream* QZXInitInputStream(TonvaleInputStream* stream) {
  if (stream != nullptr) stream->ops = &stm_TonvaleInputStreamVT;
  return stream;
}

TonvaleInputStream* MyInitInputStream(TonvaleInputStream* stream, const char* path) {
  if (QZXInitInputStream(stream) == nullptr) return nullptr;
  stream->file = nullptr;
  stream->path[0] = '\0';
  if (path != nullptr) {
    size_t length = strnlen(path, kTonvalePathBytes);
    // The copy includes the terminating zero (length + 1 bytes). A path that fills the whole
    // buffer without a terminator leaves the path empty.
    if (length < kTonvalePathBytes) memcpy(stream->path, path, length + 1);
  }
  return stream;
}
