// The saved playback position: the 16-byte record of the ".pos" file, restoring and saving it, the
// seeks that turn milliseconds and chapters into frames, and the sample-to-millisecond arithmetic.
//
// Record (big-endian words): version 2; check word = ~(sum of bytes 8..15); position in ms;
// finished flag (non-zero: the saved frame was the last one).
#pragma once

#include <cstdint>

#include "audio/audiobook/file_handle.h"

inline constexpr uint32_t kPositionRecordBytes = 16;
inline constexpr uint32_t kPositionRecordVersion = 2;

struct PositionRecord {
  uint32_t version;
  uint32_t check;
  uint32_t positionMs;
  uint32_t finished;
};

// Save kinds passed to the save hook.
enum : int32_t {
  kSaveOnClose = 0,
  kSaveAfterSeek = 1,
  kSaveAfterAudio = 2,
};

// The 16 bytes of a record for `positionMs` and `finished`, check word included.
void EncodePositionRecord(uint32_t positionMs, uint32_t finished, uint8_t bytes[16]);
// 0 and the fields, or -3 for a wrong version or check word.
int32_t DecodePositionRecord(const uint8_t bytes[16], PositionRecord* record);

// samples x 1000 / sampleRate, exact: a book of more than 2^32 samples (27 hours at 44.1 kHz) is
// no exception. Clamped to 32 bits; 0 when the sample rate is 0.
uint32_t SamplesToMs(const QZXFileHandle* handle, uint64_t samples);
// Rounds `samples` down to whole frames first (not when samplesPerFrame is 0).
uint32_t ConvertSampleTimeToMs(const QZXFileHandle* handle, uint64_t samples);
uint32_t GetSampleTimeMs(const QZXFileHandle* handle, uint32_t frames);

int32_t LoadPlaybackPos(QZXFileHandle* handle, uint32_t* positionMs, uint32_t* finished);
int32_t SavePlaybackPos(QZXFileHandle* handle, int32_t kind);
int32_t SetInitialPlayPosition(QZXFileHandle* handle, PositionFileRef* positionFile);

// Applies the saved position once per handle before the first reading call (errors ignored).
void RestorePositionForReading(QZXFileHandle* handle);
// Applies it before a position query while the position file is unopened; the seek's error is
// returned.
int32_t RestorePositionForQuery(QZXFileHandle* handle);

int32_t QZXGetPlaybackPosition(QZXFileHandle* handle, uint32_t* positionMs);
int32_t QZXSavePlaybackPosition(QZXFileHandle* handle, int32_t kind);
// -21 when the time lies at or beyond the last frame, or 20 x samplesPerFrame is 0.
int32_t QZXSeek(QZXFileHandle* handle, uint32_t ms);
int32_t QZXSeekToChapter(QZXFileHandle* handle, uint32_t chapter);
int32_t QZXGetChapterStartTime(const QZXFileHandle* handle, uint32_t chapter, uint32_t* ms);
int32_t QZXGetCurrentChapter(QZXFileHandle* handle, uint32_t* chapter);
