// The platform layer under the audiobook SDK: memory, the input stream over stdio, the playback
// position file and the decoder hook. The SDK never calls the C library for these itself.
//
//   TonvaleInputStream stream;
//   MyInitInputStream(&stream, "/books/a.qzf");     // closed stream, path copied
//   QZXOpenFile(&handle, &stream, &position);       // opens it through slot 0
//   ...                                              // QZXCloseFile closes it through slot 1
//
// Both records belong to the caller and must outlive the QZXFileHandle that points at them.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct QZXFileHandle;
struct AudioDecoderTable;
struct TonvaleInputStream;

// The six stream operations, called with the stream record first. Positions and sizes are signed
// 32-bit byte counts: files of 2 GiB or more are refused.
struct TonvaleInputStreamVT {
  int32_t (*Open)(TonvaleInputStream* stream);   // 0, or -1
  int32_t (*Close)(TonvaleInputStream* stream);  // always 0
  // 0 with the count of bytes read (a short read is no error), or -2 without an open file.
  int32_t (*Read)(TonvaleInputStream* stream, void* buffer, uint32_t length, uint32_t* count);
  int32_t (*SetCurrentPos)(TonvaleInputStream* stream, int32_t position);  // 0, -2 or -5
  int32_t (*GetCurrentPos)(TonvaleInputStream* stream);                    // position, or -2
  int32_t (*GetFileSize)(TonvaleInputStream* stream);  // size, -2 when closed, -5 when too big
};

// Room for any path the system opens, and its terminating zero.
inline constexpr size_t kTonvalePathBytes = PATH_MAX;

struct TonvaleInputStream {
  const TonvaleInputStreamVT* ops;
  FILE* file;  // null while the stream is closed
  char path[kTonvalePathBytes];
};

struct PositionFileRef {
  FILE* file;  // null until OQZPlayPosOpen succeeds
  char name[kTonvalePathBytes];
};

extern const TonvaleInputStreamVT stm_TonvaleInputStreamVT;

// Memory and bits.
void* OQZmalloc(size_t size);
void* OQZrealloc(void* block, size_t size);
void OQZfree(void* block);
void* OQZmemcpy(void* destination, const void* source, size_t count);
void* OQZmemmove(void* destination, const void* source, size_t count);
void* OQZmemset(void* destination, int value, size_t count);
int OQZmemcmp(const void* left, const void* right, size_t count);
uint32_t OQZlrotl(uint32_t value, int count);
uint32_t OQZlrotr(uint32_t value, int count);

// Input stream hooks; the table's slots forward to these.
int32_t OQZInputOpen(TonvaleInputStream* stream);
int32_t OQZInputClose(TonvaleInputStream* stream);
int32_t OQZRead(TonvaleInputStream* stream, void* buffer, uint32_t length, uint32_t* count);
int32_t OQZSetCurrentPos(TonvaleInputStream* stream, int32_t position);
int32_t OQZGetCurrentPos(TonvaleInputStream* stream);
int32_t OQZGetFileSize(TonvaleInputStream* stream);

int32_t TonvaleInputStream_Open(TonvaleInputStream* stream);
int32_t TonvaleInputStream_Close(TonvaleInputStream* stream);
int32_t TonvaleInputStream_Read(TonvaleInputStream* stream, void* buffer, uint32_t length,
                                uint32_t* count);
int32_t TonvaleInputStream_SetCurrentPos(TonvaleInputStream* stream, int32_t position);
int32_t TonvaleInputStream_GetCurrentPos(TonvaleInputStream* stream);
int32_t TonvaleInputStream_GetFileSize(TonvaleInputStream* stream);

// Position file hooks. Open keeps an existing file ("rb+", or "rb" on read-only storage) and
// creates a missing one empty; an empty name opens nothing.
int32_t OQZPlayPosOpen(PositionFileRef* ref);
// Reads `length` bytes from offset 0: 0, -3 when fewer arrived, -5 when the seek fails.
int32_t OQZLoadPlaybackPos(PositionFileRef* ref, void* buffer, uint32_t length);
// Writes nothing: the position file is only ever read on this device. Returns 0.
int32_t OQZSavePlaybackPos(PositionFileRef* ref, const void* record, uint32_t length,
                           int32_t kind);
// Closes the file and forgets it, so that a second close does nothing.
int32_t OQZPlayPosClose(PositionFileRef* ref);

// The decoder for a file; this device has none, so always null.
const AudioDecoderTable* OQZGetAudioDecoder(QZXFileHandle* handle);

// Stream set-up. MyInitInputStream leaves the path empty when it does not fit (no path the system
// opens is that long), so that the open fails with -1 instead of opening whatever file the cut
// path would name.
TonvaleInputStream* QZXInitInputStream(TonvaleInputStream* stream);
TonvaleInputStream* MyInitInputStream(TonvaleInputStream* stream, const char* path);
