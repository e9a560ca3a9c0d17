// Porting interface, implemented by the platform port: the kit's file peers: open, read, write,
// seek, close, delete and rename mapped onto the Linux file calls. Every failure is -1; nothing is
// logged and nothing retried.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Bits of the kit's open mode.
enum {
  SLIM_FILE_READ = 1,
  SLIM_FILE_WRITE = 2,       // write only; without it the file is opened for reading only
  SLIM_FILE_CREATE = 4,
  SLIM_FILE_TRUNCATE = 8,
  SLIM_FILE_EXCLUSIVE = 16,  // with CREATE: the file must not exist (TRUNCATE is then ignored)
  SLIM_FILE_PRIVATE = 32,    // with CREATE: a new file is readable and writable by its owner only
};

// Opens `path` as `mode` says; new files get 0666 (0600 with SLIM_FILE_PRIVATE) less the
// file-creation mask. A descriptor, or -1.
int32_t slimFileOpenPeer(const char* path, int32_t mode);
// Bytes read, 0 at the end of the file, -1 on error (a negative size too).
int32_t slimFileReadPeer(int32_t fd, void* buffer, int32_t size);
// Bytes written, possibly fewer than `length`; -1 on error (a negative length too).
int32_t slimFileWritePeer(int32_t fd, const void* data, int32_t length);
// Moves to `offset` from the start (origin 0), the current position (1) or the end (2) and returns
// the new position; -1 for another origin, on error, or when the position does not fit 31 bits.
int32_t slimFileSeekPeer(int32_t fd, int32_t offset, int32_t origin);
// 0, or -1.
int32_t slimFileClosePeer(int32_t fd);
// 0, or -1 when the file could not be removed.
int32_t slimFileDeletePeer(const char* path);
// Bytes that may still be written to the file system that holds `path` by a writer without
// privileges; -1 when that cannot be told (no such path).
int64_t slimFileFreeSpacePeer(const char* path);
// Moves the file `from` to `to` in one step, replacing a file there: anyone who opens `to` finds
// either the old file or the new one whole. Both must lie on one file system. 0, or -1 (nothing
// moved).
int32_t slimFileRenamePeer(const char* from, const char* to);
// Moves the file `from` to `to` only when nothing is there, deciding that in the same step as the
// move: a file that appears at `to` at any moment before is never replaced. Both must lie on one
// file system. 0, or -1 (nothing moved; also when `to` exists).
int32_t slimFileRenameNoReplacePeer(const char* from, const char* to);

#ifdef __cplusplus
}  // extern "C"
#endif
