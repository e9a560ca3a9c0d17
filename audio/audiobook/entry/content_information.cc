/*
 * Reads a book's content information in one pass through the SDK. It opens the book on the
 * caller's stream with its position file and switches text output to UTF-8. It then queries the
 * texts, the cover, the duration, the saved position, the chapter starts and the file type into
 * the caller's record. A failed query leaves its field at its default or empty optional instead of
 * failing the call. Only the open's error is returned, and an OpenBook guard closes the handle on
 * every return.
 */
#include "audio/audiobook/entry/content_information.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "audio/audiobook/entry/tonvale_log.h"
#include "audio/audiobook/four_cc.h"
#include "audio/audiobook/playback_position.h"
#include "audio/audiobook/qzx.h"
#include "audio/audiobook/qzx_metadata.h"
#include "audio/audiobook/text_conversion.h"

namespace {

// Gives the part of __FILE__ after its last '/', for the location in the debug line; a name
// without '/' is returned whole.
const char* SourceName() {
  const char* slash = strrchr(__FILE__, '/');
  return slash != nullptr ? slash + 1 : __FILE__;
}

// Closes the book on every way out.
struct OpenBook {
  QZXFileHandle* handle = nullptr;
  // Closes whatever handle QZXOpenFile left here; a handle that stayed null is left alone.
  ~OpenBook() {
    if (handle != nullptr) QZXCloseFile(handle);
  }
};

// A failed query gives nullopt. strnlen bounds the length by the buffer, so an answer without a
// terminator still gives at most kMetadataTextBytes bytes.
std::optional<std::string> Text(QZXFileHandle* handle, uint32_t code) {
  char buffer[kMetadataTextBytes];
  buffer[0] = '\0';
  if (QZXGetMetadata(handle, code, buffer, sizeof(buffer)) != QZX_OK) return std::nullopt;
  return std::string(buffer, strnlen(buffer, sizeof(buffer)));
}

std::optional<std::vector<uint8_t>> Cover(QZXFileHandle* handle) {
  uint32_t size = 0;
  // The size is asked for first, so the cover is then fetched into a buffer of exactly that many
  // bytes.
  if (QZXGetMetadataInfo(handle, FourCC("@car"), 0, &size) != QZX_OK) return std::nullopt;
  std::vector<uint8_t> bytes(size);
  // A zero-sized cover still needs a valid buffer pointer.
  uint8_t none = 0;
  if (QZXGetMetadata(handle, FourCC("@car"), size != 0 ? bytes.data() : &none, size) != QZX_OK) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

int32_t ReadContentInformation(TonvaleInputStream* stream, PositionFileRef* position,
                               ContentInformationData* out) {
  OpenBook book;
  // The open writes straight into the guard, so the handle is closed even when a later step
  // returns early.
  int32_t result = QZXOpenFile(&book.handle, stream, position);
  if (result != QZX_OK) return result;
  QZXFileHandle* handle = book.handle;
  // Set before any text query, so that the texts arrive as UTF-8 as the record expects.
  QZXSetUnicodeFormat(handle, kEncodingUtf8);

  for (size_t i = 0; i < kContentTextCodes.size(); ++i) {
    out->texts[i] = Text(handle, kContentTextCodes[i]);
  }
  out->cover = Cover(handle);

  uint32_t value = 0;
  // Milliseconds become whole seconds, rounded down: 90999 ms gives 90.
  if (QZXGetDuration(handle, &value) == QZX_OK) out->durationSeconds = int32_t(value / 1000);

  uint32_t positionMs = 0;
  result = QZXGetPlaybackPosition(handle, &positionMs);
  if (result != QZX_OK) {
    kTonvaleLog.Warning("def:tonmeta:aret=%d:Audio QZXGetPlaybackPosition error", result);
  } else {
    // The value is clamped so that it stays positive as an int32: 3000000000 ms becomes
    // 2147483647.
    out->playbackPositionMs = static_cast<int32_t>(std::min<uint32_t>(positionMs, INT32_MAX));
    kTonvaleLog.Debug("def:Audio QZXGetPlaybackPosition success: playback_position=%lu (%s:%s:%d)",
                      static_cast<unsigned long>(positionMs), "tonvale_content_information",
                      SourceName(), __LINE__);
  }

  uint32_t chapters = 0;
  // With zero chapters or a failed count, chapterCount stays 0 and chapterStartSeconds stays
  // absent.
  if (QZXGetChapterCount(handle, &chapters) == QZX_OK && chapters > 0) {
    out->chapterCount = static_cast<int32_t>(chapters);
    std::vector<int32_t> starts(chapters, 0);
    for (uint32_t i = 0; i < chapters; ++i) {
      uint32_t ms = 0;
      // A chapter whose start cannot be read keeps 0. Starts are rounded down to seconds: 61500 ms
      // gives 61.
      if (QZXGetChapterStartTime(handle, i, &ms) == QZX_OK) starts[i] = int32_t(ms / 1000);
    }
    out->chapterStartSeconds = std::move(starts);
  }

  uint32_t type = 0;
  if (QZXGetFileType(handle, &type) == QZX_OK) {
    out->fileType = static_cast<int32_t>(type);
    // Types outside 1 to 4 leave playable false, and so does a failed type query.
    out->playable = type >= 1 && type <= 4;
  }
  // Success is reported even when every query after the open failed.
  return QZX_OK;
}
