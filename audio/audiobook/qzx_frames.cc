// Chapter texts, links, images, and the walk over the frames of a book.
#include <cstring>

#include "audio/audiobook/four_cc.h"
#include "audio/audiobook/playback_position.h"
#include "audio/audiobook/qzx.h"
#include "audio/audiobook/qzx_metadata.h"
#include "audio/audiobook/text_conversion.h"

namespace {

// These three types are governed by the text, link and image switches; "tx3g" frames are treated
// as links.
constexpr uint32_t kText = FourCC("text");
constexpr uint32_t kLink = FourCC("tx3g");
constexpr uint32_t kImage = FourCC("jpeg");

// Reading the frame the walk stands on moves the walk past it.
void StepPastIfCurrent(QZXFileHandle* handle, const FrameInfo* frame) {
  // A frame looked up by index that is not the walk's current frame leaves the walk where it is.
  if (CheckCurrentFrameInfo(handle, frame)) handle->mediaTable->SkipNextFrame(handle);
}

// count bounds index. Callers pass chapterCount or linkCount, or UINT32_MAX for images, where only
// UINT32_MAX itself fails the test.
int32_t InfoOf(QZXFileHandle* handle, uint32_t type, uint32_t index, uint32_t count,
               FrameInfo* info) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  if (info == nullptr) return QZX_ERR_NULL_ARGUMENT;
  if (index >= count) return QZX_ERR_INDEX;
  return handle->mediaTable->GetFrameInfo(handle, type, index, info);
}

int32_t StartOf(QZXFileHandle* handle, uint32_t type, uint32_t index, uint32_t count,
                uint32_t* ms) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  if (ms == nullptr) return QZX_ERR_NULL_ARGUMENT;
  FrameInfo info{};
  int32_t result = InfoOf(handle, type, index, count, &info);
  // *ms is written only on success; on any failure it keeps what the caller had.
  if (result == QZX_OK) *ms = info.startMs;
  return result;
}

// The frame's sample, read whole into a block with `padding` zero bytes after it. With `held`, a
// frame that the end of the file cuts short is accepted, and `*held` counts the bytes read.
int32_t ReadSample(QZXFileHandle* handle, const FrameInfo* frame, uint32_t padding,
                   uint8_t** sample, uint32_t* held = nullptr) {
  *sample = static_cast<uint8_t*>(IQZMalloc(uint64_t{frame->size} + padding));
  // The size is formed in 64 bits, so a frame size near UINT32_MAX plus padding cannot wrap to a
  // small block.
  if (*sample == nullptr) return QZX_ERR_NO_MEMORY;
  uint32_t got = 0;
  int32_t result = ReadFileData(handle, *sample, frame->offset, frame->size, &got);
  // Without held, a short read becomes a read error. With held, the short count is reported and
  // the call succeeds.
  if (result == QZX_OK && got < frame->size && held == nullptr) result = QZX_ERR_READ;
  if (held != nullptr) *held = got;
  // On failure the block is freed and *sample set to null, so callers free only after success.
  if (result != QZX_OK) {
    IQZFree(*sample);
    *sample = nullptr;
  }
  return result;
}

bool Reported(const QZXFileHandle* handle, const FrameInfo& frame) {
  if (frame.type == kText) return handle->chapterTextEnabled != 0;
  if (frame.type == kLink) return handle->chapterLinksEnabled != 0;
  if (frame.type == kImage) return handle->chapterImagesEnabled != 0;
  // Every frame that is not text, link or image is reported only when it carries
  // kDeliveredTrackFlag.
  return (frame.flags & kDeliveredTrackFlag) != 0;
}

// The fields are big-endian; for example, the bytes 0x01 0x2C give 300.
uint16_t BigEndian16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

int32_t QZXGetChapterInfo(QZXFileHandle* handle, uint32_t index, FrameInfo* info) {
  return InfoOf(handle, kText, index, handle != nullptr ? handle->chapterCount : 0, info);
}

int32_t QZXGetLinkInfo(QZXFileHandle* handle, uint32_t index, FrameInfo* info) {
  return InfoOf(handle, kLink, index, handle != nullptr ? handle->linkCount : 0, info);
}

int32_t QZXGetLinkStartTime(QZXFileHandle* handle, uint32_t index, uint32_t* ms) {
  return StartOf(handle, kLink, index, handle != nullptr ? handle->linkCount : 0, ms);
}

// Images are not checked against imageCount: the container decides what exists.
int32_t QZXGetImageInfo(QZXFileHandle* handle, uint32_t index, FrameInfo* info) {
  return InfoOf(handle, kImage, index, UINT32_MAX, info);
}

int32_t QZXGetImageStartTime(QZXFileHandle* handle, uint32_t index, uint32_t* ms) {
  return StartOf(handle, kImage, index, UINT32_MAX, ms);
}

int32_t QZXGetChapterText(QZXFileHandle* handle, const FrameInfo* frame, void* buffer,
                          uint32_t capacity) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  if (frame == nullptr || buffer == nullptr || capacity == 0) return QZX_ERR_NULL_ARGUMENT;
  if (frame->index >= handle->chapterCount) return QZX_ERR_INDEX;
  // An empty sample writes up to two zero bytes, enough for an empty UTF-8 or UTF-16 string, and
  // returns NOT_FOUND without stepping the walk.
  if (frame->size == 0) {
    memset(buffer, 0, capacity < 2 ? capacity : 2);
    return QZX_ERR_NOT_FOUND;
  }
  uint8_t* sample = nullptr;
  // Two padding bytes after the sample give the title its end for the conversion.
  int32_t result = ReadSample(handle, frame, 2, &sample);
  if (result == QZX_OK) {
    // The title follows the sample's 16-bit length field.
    const uint8_t* title = frame->size >= 2 ? sample + 2 : sample + frame->size;
    result = ConvertUnicodeString(handle, buffer, capacity, title, kEncodingUtf8);
    IQZFree(sample);
  }
  // The walk steps past the frame even when the read or the conversion failed.
  StepPastIfCurrent(handle, frame);
  return result;
}

int32_t QZXGetLink(QZXFileHandle* handle, const FrameInfo* frame, void* buffer,
                   uint32_t capacity) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  if (frame == nullptr || buffer == nullptr) return QZX_ERR_NULL_ARGUMENT;
  if (frame->index >= handle->linkCount) return QZX_ERR_INDEX;
  // For UTF-16 output an MPEG-4 link frame also counts room for the wider text, so it may reach
  // past the end of the file: the link is parsed in what the file holds.
  uint8_t* sample = nullptr;
  uint32_t held = 0;
  // held receives the bytes actually read, which may be fewer than frame->size when the frame
  // reaches past the end of the file.
  int32_t result = ReadSample(handle, frame, 0, &sample, &held);
  if (result != QZX_OK) {
    // A failed read still steps the walk past the frame.
    StepPastIfCurrent(handle, frame);
    return result;
  }
  // Text length, text, then an "href" box: size, type, two character fields, URL length, URL.
  const uint64_t size = held;
  // With fewer than two bytes there is no length field, and the tests below give NOT_FOUND.
  const uint64_t textLength = size >= 2 ? BigEndian16(sample) : 0;
  const uint64_t box = 2 + textLength;
  result = QZX_ERR_NOT_FOUND;
  // The 13 bytes are size (4), type (4), two 16-bit fields (4) and the URL length (1). Example: a
  // text length of 5 puts the box at 7, the type at 11, the URL length at 19 and the URL from 20.
  if (size >= 2 && box + 13 <= size && BigEndian32(sample + box + 4) == FourCC("href")) {
    const uint64_t urlLength = sample[box + 12];
    // The whole URL must lie inside what was read.
    if (box + 13 + urlLength > size) {
      result = QZX_ERR_NOT_FOUND;
    } else if (capacity <= urlLength) {
      result = QZX_ERR_BUFFER_TOO_SMALL;
    } else {
      auto* out = static_cast<uint8_t*>(buffer);
      memcpy(out, sample + box + 13, urlLength);
      out[urlLength] = 0;
      // The text has no terminator in the sample: convert a terminated copy of exactly it.
      auto* text = static_cast<uint8_t*>(IQZMalloc(textLength + 2));
      if (text == nullptr) {
        result = QZX_ERR_NO_MEMORY;
      } else {
        memcpy(text, sample + 2, textLength);
        // The text goes after the URL's zero byte. Example: a capacity of 64 and a 20-byte URL
        // leave 43 bytes for the converted text.
        result = ConvertUnicodeString(handle, out + urlLength + 1,
                                      capacity - static_cast<uint32_t>(urlLength) - 1, text,
                                      kEncodingUtf8);
        IQZFree(text);
      }
    }
  }
  IQZFree(sample);
  // The walk steps past the frame whether or not a link was found.
  StepPastIfCurrent(handle, frame);
  return result;
}

int32_t QZXGetEncodedImage(QZXFileHandle* handle, const FrameInfo* frame, uint32_t start,
                           void* buffer, uint32_t capacity, uint32_t* count) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  if (frame == nullptr || buffer == nullptr || count == nullptr) return QZX_ERR_NULL_ARGUMENT;
  // A start at or past the end of the image gives NOT_FOUND before the type is checked.
  if (start >= frame->size) return QZX_ERR_NOT_FOUND;
  if (frame->type != kImage) return QZX_ERR_NULL_ARGUMENT;
  // The read is clipped to the smaller of capacity and what is left. Example: a size of 1000, a
  // start of 600 and a capacity of 512 read 400 bytes.
  const uint32_t left = frame->size - start;
  const uint64_t offset = uint64_t{frame->offset} + start;
  // The offset is formed in 64 bits; one past UINT32_MAX gives a seek error without reading.
  int32_t result = offset > UINT32_MAX
                       ? QZX_ERR_SEEK
                       : ReadFileData(handle, buffer, static_cast<uint32_t>(offset),
                                      capacity < left ? capacity : left, count);
  StepPastIfCurrent(handle, frame);
  return result;
}

int32_t QZXGetNextFrameInfo(QZXFileHandle* handle, FrameInfo* info) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  if (info == nullptr) return QZX_ERR_NULL_ARGUMENT;
  // Any saved position is applied before the walk is inspected.
  RestorePositionForReading(handle);
  if (handle->currentFrame >= handle->frameCount) return QZX_ERR_END;
  // Unreported frames are skipped through the container. The reported frame is copied but left
  // current, so calling again returns the same frame until something steps past it.
  while (!Reported(handle, handle->frameInfo)) {
    int32_t result = handle->mediaTable->SkipNextFrame(handle);
    // A failing skip ends the search with the container's code.
    if (result != QZX_OK) return result;
  }
  *info = handle->frameInfo;
  return QZX_OK;
}

int32_t QZXSkipNextFrame(QZXFileHandle* handle) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  // A current frame of type 0 gives NOT_FOUND before any position is restored.
  if (handle->frameInfo.type == 0) return QZX_ERR_NOT_FOUND;
  RestorePositionForReading(handle);
  if (handle->currentFrame >= handle->frameCount) return QZX_ERR_END;
  return handle->mediaTable->SkipNextFrame(handle);
}

int32_t QZXGetEncodedAudio(QZXFileHandle* handle, uint8_t* buffer, uint32_t size,
                           uint32_t* count) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  if (buffer == nullptr || count == nullptr) return QZX_ERR_NULL_ARGUMENT;
  RestorePositionForReading(handle);
  int32_t result = handle->mediaTable->GetEncodedAudio(handle, buffer, size, count);
  // The position is saved after every audio read, whatever its result.
  SavePlaybackPos(handle, kSaveAfterAudio);
  return result;
}
