// The saved playback position and the time arithmetic of the SDK.
#include "audio/audiobook/playback_position.h"

#include "audio/audiobook/qzx.h"

namespace {

void PutBigEndian(uint8_t* out, uint32_t value) {
  out[0] = static_cast<uint8_t>(value >> 24);
  out[1] = static_cast<uint8_t>(value >> 16);
  out[2] = static_cast<uint8_t>(value >> 8);
  out[3] = static_cast<uint8_t>(value);
}

uint32_t GetBigEndian(const uint8_t* in) {
  return (uint32_t{in[0]} << 24) | (uint32_t{in[1]} << 16) | (uint32_t{in[2]} << 8) | in[3];
}

// The sum covers only the position and flag words, not the version or the check word itself. For
// example, position 1000 ms (bytes 00 00 03 E8) with flag 0 sums to 235, giving a check word of
// 0xFFFFFF14.
uint32_t CheckWord(const uint8_t bytes[16]) {
  uint32_t sum = 0;
  for (int i = 8; i < 16; ++i) sum += bytes[i];
  return ~sum;
}

int32_t OpenPositionFileOnce(QZXFileHandle* handle) {
  // The flag makes the open happen once per handle, and only on success, so a failed open is tried
  // again on the next call.
  if (handle->positionFileOpen) return QZX_OK;
  int32_t result = OQZPlayPosOpen(handle->positionFile);
  if (result != QZX_OK) return result;
  handle->positionFileOpen = 1;
  return QZX_OK;
}

// Moves to the saved position (or to 0 without one). A finished book goes to its last frame.
int32_t ApplySavedPosition(QZXFileHandle* handle) {
  uint32_t position = 0, finished = 0;
  if (handle->positionFile != nullptr &&
      LoadPlaybackPos(handle, &position, &finished) != QZX_OK) {
    position = 0;
    finished = 0;
  }
  if (finished != 0) {
    // An empty book has no last frame to go to: it starts at 0 instead.
    if (handle->frameCount == 0) return QZXSeek(handle, 0);
    // The last frame is set directly and the seek's result is returned without saving a position,
    // unlike the path through QZXSeek.
    handle->currentFrame = handle->frameCount - 1;
    return handle->mediaTable->SeekToFrame(handle, handle->currentFrame);
  }
  return QZXSeek(handle, position);
}

// The start of the current frame. Never past the book's duration when the book states one: the
// last frame of an AAC book can start after it, by the encoder's priming samples.
uint32_t CurrentTimeMs(const QZXFileHandle* handle) {
  const uint32_t ms = GetSampleTimeMs(handle, handle->currentFrame);
  return handle->durationMs != 0 && ms > handle->durationMs ? handle->durationMs : ms;
}

}  // namespace

void EncodePositionRecord(uint32_t positionMs, uint32_t finished, uint8_t bytes[16]) {
  PutBigEndian(bytes, kPositionRecordVersion);
  PutBigEndian(bytes + 8, positionMs);
  PutBigEndian(bytes + 12, finished);
  // The check word is written last because it covers the bytes written before it; its own bytes
  // 4..7 are outside the sum.
  PutBigEndian(bytes + 4, CheckWord(bytes));
}

int32_t DecodePositionRecord(const uint8_t bytes[16], PositionRecord* record) {
  record->version = GetBigEndian(bytes);
  record->check = GetBigEndian(bytes + 4);
  record->positionMs = GetBigEndian(bytes + 8);
  record->finished = GetBigEndian(bytes + 12);
  // The fields are filled in even when the record is rejected.
  if (record->version != kPositionRecordVersion || record->check != CheckWord(bytes)) {
    return QZX_ERR_READ;
  }
  return QZX_OK;
}

uint32_t SamplesToMs(const QZXFileHandle* handle, uint64_t samples) {
  const uint64_t rate = handle->sampleRate;
  if (rate == 0) return 0;  // a file without a rate has no time
  // Splitting into whole seconds and a remainder avoids forming samples x 1000. At 44100 Hz, 44150
  // samples give 1 second plus 50 x 1000 / 44100 = 1, so 1001 ms.
  const uint64_t seconds = samples / rate;
  if (seconds > UINT32_MAX / 1000) return UINT32_MAX;
  // The remainder is below the rate, so its product with 1000 cannot overflow either.
  const uint64_t ms = seconds * 1000 + samples % rate * 1000 / rate;
  return ms > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(ms);
}

uint32_t ConvertSampleTimeToMs(const QZXFileHandle* handle, uint64_t samples) {
  const uint64_t perFrame = handle->samplesPerFrame;
  // At 1024 samples per frame, 3000 samples round down to 2048.
  if (perFrame != 0) samples = perFrame * (samples / perFrame);
  return SamplesToMs(handle, samples);
}

uint32_t GetSampleTimeMs(const QZXFileHandle* handle, uint32_t frames) {
  // The product is taken in 64 bits, so frames x samplesPerFrame cannot wrap.
  return SamplesToMs(handle, uint64_t{handle->samplesPerFrame} * frames);
}

int32_t LoadPlaybackPos(QZXFileHandle* handle, uint32_t* positionMs, uint32_t* finished) {
  if (handle->positionFile == nullptr) return QZX_OK;
  int32_t result = OpenPositionFileOnce(handle);
  if (result != QZX_OK) return result;
  uint8_t bytes[kPositionRecordBytes];
  // A record shorter than 16 bytes, as in a freshly created position file, fails here and is
  // treated as having no saved position.
  result = OQZLoadPlaybackPos(handle->positionFile, bytes, kPositionRecordBytes);
  if (result != QZX_OK) return result;
  PositionRecord record;
  result = DecodePositionRecord(bytes, &record);
  if (result != QZX_OK) return result;
  *positionMs = record.positionMs;
  *finished = record.finished;
  return QZX_OK;
}

int32_t SavePlaybackPos(QZXFileHandle* handle, int32_t kind) {
  if (handle->positionFile == nullptr) return QZX_OK;
  int32_t result = OpenPositionFileOnce(handle);
  if (result != QZX_OK) return result;
  if (kind == kSaveAfterAudio && handle->saveSkipCounter > 0) {
    // Counted down, so that audio reading saves once per reload's worth of frames.
    --handle->saveSkipCounter;
    return QZX_OK;
  }
  uint8_t bytes[kPositionRecordBytes];
  // A frame at or past the last one marks the book as finished, so the next restore goes to its
  // last frame.
  uint32_t finished = handle->currentFrame >= handle->frameCount - 1 ? 1 : 0;
  EncodePositionRecord(CurrentTimeMs(handle), finished, bytes);
  result = OQZSavePlaybackPos(handle->positionFile, bytes, kPositionRecordBytes, kind);
  // The counter is reloaded after every save that reaches the hook, whatever its kind and result.
  handle->saveSkipCounter = handle->saveSkipReload;
  return result;
}

int32_t SetInitialPlayPosition(QZXFileHandle* handle, PositionFileRef* positionFile) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  // The reference is stored before the restore, so that LoadPlaybackPos can open the file through
  // it.
  handle->positionFile = positionFile;
  return ApplySavedPosition(handle);
}

void RestorePositionForReading(QZXFileHandle* handle) {
  if (handle->positionRestored) return;
  ApplySavedPosition(handle);
  handle->positionRestored = 1;
}

int32_t RestorePositionForQuery(QZXFileHandle* handle) {
  // Once any load or save has opened the position file, a query no longer restores, so a query
  // never overrides a position already applied.
  if (handle->positionFile == nullptr || handle->positionFileOpen) return QZX_OK;
  return ApplySavedPosition(handle);
}

int32_t QZXGetPlaybackPosition(QZXFileHandle* handle, uint32_t* positionMs) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  if (positionMs == nullptr) return QZX_ERR_NULL_ARGUMENT;
  int32_t result = RestorePositionForQuery(handle);
  if (result != QZX_OK) return result;
  *positionMs = CurrentTimeMs(handle);
  return QZX_OK;
}

int32_t QZXSavePlaybackPosition(QZXFileHandle* handle, int32_t kind) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  return SavePlaybackPos(handle, kind);
}

int32_t QZXSeek(QZXFileHandle* handle, uint32_t ms) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  // ms x rate / (1000 x samplesPerFrame) in 32 bits, the time split at 4096 ms.
  uint32_t r = handle->sampleRate / 50;
  uint32_t d = 20 * handle->samplesPerFrame;
  if (d == 0) return QZX_ERR_BAD_SEEK;  // no frame size, no frame to seek to
  uint32_t hi = ms / 4096, lo = ms % 4096;
  uint32_t c = hi * r;
  uint32_t frame = (c / d) * 4096 + (lo * r + (c % d) * 4096) / d;
  // A failed seek saves nothing and leaves the reset flag untouched.
  if (frame >= handle->frameCount) return QZX_ERR_BAD_SEEK;
  if (handle->mediaTable->SeekToFrame(handle, frame) != QZX_OK) return QZX_ERR_BAD_SEEK;
  SavePlaybackPos(handle, kSaveAfterSeek);
  handle->decoderResetPending = 1;
  return QZX_OK;
}

int32_t QZXSeekToChapter(QZXFileHandle* handle, uint32_t chapter) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  if (chapter >= handle->chapterCount) return QZX_ERR_INDEX;
  if (handle->samplesPerFrame == 0) return QZX_ERR_BAD_SEEK;
  // The chapter's start in samples is divided by the frame size, rounding down to the frame that
  // holds it.
  const uint64_t start = handle->chapterStarts[chapter] / handle->samplesPerFrame;
  if (start > UINT32_MAX) return QZX_ERR_BAD_SEEK;
  const uint32_t frame = static_cast<uint32_t>(start);
  if (handle->mediaTable->SeekToFrame(handle, frame) != QZX_OK) return QZX_ERR_BAD_SEEK;
  handle->currentFrame = frame;
  SavePlaybackPos(handle, kSaveAfterSeek);
  handle->decoderResetPending = 1;
  return QZX_OK;
}

int32_t QZXGetChapterStartTime(const QZXFileHandle* handle, uint32_t chapter, uint32_t* ms) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  if (ms == nullptr) return QZX_ERR_NULL_ARGUMENT;
  if (chapter >= handle->chapterCount) return QZX_ERR_INDEX;
  *ms = ConvertSampleTimeToMs(handle, handle->chapterStarts[chapter]);
  return QZX_OK;
}

int32_t QZXGetCurrentChapter(QZXFileHandle* handle, uint32_t* chapter) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  if (chapter == nullptr) return QZX_ERR_NULL_ARGUMENT;
  if (handle->chapterCount == 0) return QZX_ERR_NOT_FOUND;
  // A failed restore is reported as QZX_ERR_NOT_FOUND, not with the seek's own code.
  if (RestorePositionForQuery(handle) != QZX_OK) return QZX_ERR_NOT_FOUND;
  uint32_t now = CurrentTimeMs(handle);
  *chapter = 0;
  // Chapters are scanned from the last one down, and the first whose start is at or before now is
  // chosen. With one chapter the loop does not run and the answer stays 0. k is unsigned, so the
  // loop ends once k reaches 0.
  for (uint32_t k = handle->chapterCount - 1; k >= 1; --k) {
    uint32_t start = 0;
    QZXGetChapterStartTime(handle, k, &start);
    if (start <= now) {
      *chapter = k;
      break;
    }
  }
  return QZX_OK;
}
