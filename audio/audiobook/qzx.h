// The public interface of the audiobook SDK: open and close, recognition, format values and
// switches, decoding. Every function returns a result code (result_codes.h); a null handle is
// reported first (-2), then a null required pointer (-18), and nothing changes when either fails.
//
//   TonvaleInputStream stream;
//   PositionFileRef position = {};              // or pass null: no saved position
//   MyInitInputStream(&stream, path);
//   QZXFileHandle* book = nullptr;
//   if (QZXOpenFile(&book, &stream, &position) != QZX_OK) return;   // nothing left to close
//   uint32_t ms = 0;
//   QZXGetDuration(book, &ms);
//   QZXCloseFile(book);                         // closes the stream and the position file
#pragma once

#include <cstdint>

#include "audio/audiobook/file_handle.h"
#include "audio/audiobook/result_codes.h"

// File types, set by IdentifyMajorFileType.
enum : uint32_t {
  kFileTypeMpeg4 = 1,          // "ftyp" with any other major brand
  kFileTypeMpeg4M4b = 2,       // major brand "m4b "
  kFileTypeMpeg4Qzx = 3,       // major brand "qzx "
  kFileTypeQzf4Mp3 = 4,        // codec 0xC00D
  kFileTypeQzf4Ace16k = 5,     // codec 0xC00C
  kFileTypeQzf4Ace8k = 6,      // codec 0xC010
  kFileTypeQzf4Unsupported = 7,  // any other codec; cannot be opened
};

inline constexpr uint32_t kQzf4Magic = 0x57907536;

// Opens an audiobook. On success *handle owns the open stream; on failure *handle is null and the
// stream is closed again. `positionFile` may be null.
int32_t QZXOpenFile(QZXFileHandle** handle, TonvaleInputStream* stream,
                    PositionFileRef* positionFile);
// The container's CloseFile, the position file (when this handle opened it), the stream, the
// handle. -2 for null, else 0.
int32_t QZXCloseFile(QZXFileHandle* handle);

// Recognises the container by content and sets fileType (1..7); -8 when it is neither.
int32_t IdentifyMajorFileType(QZXFileHandle* handle, TonvaleInputStream* stream);

int32_t QZXGetFileType(const QZXFileHandle* handle, uint32_t* value);
int32_t QZXGetSampleRate(const QZXFileHandle* handle, uint32_t* value);
int32_t QZXGetAvgBitrate(const QZXFileHandle* handle, uint32_t* value);
int32_t QZXGetMaxBitrate(const QZXFileHandle* handle, uint32_t* value);
int32_t QZXGetDuration(const QZXFileHandle* handle, uint32_t* value);
int32_t QZXGetAudioChannelCount(const QZXFileHandle* handle, uint32_t* value);
int32_t QZXGetChapterCount(const QZXFileHandle* handle, uint32_t* value);
int32_t QZXGetImageCount(const QZXFileHandle* handle, uint32_t* value);
int32_t QZXGetLinkCount(const QZXFileHandle* handle, uint32_t* value);
int32_t QZXGetImageQuality(const QZXFileHandle* handle, uint32_t* value);
int32_t QZXGetUnicodeFormat(const QZXFileHandle* handle, uint32_t* value);
int32_t QZXGetMetadataLocale(const QZXFileHandle* handle, uint32_t* value);

int32_t QZXSetImageQuality(QZXFileHandle* handle, uint32_t value);
int32_t QZXSetUnicodeFormat(QZXFileHandle* handle, uint32_t value);  // any value is kept
int32_t QZXSetMetadataLocale(QZXFileHandle* handle, uint32_t value);
int32_t QZXSetPreferredDisplaySize(QZXFileHandle* handle, uint32_t width, uint32_t height);

int32_t QZXEnableChapterText(QZXFileHandle* handle);
int32_t QZXDisableChapterText(QZXFileHandle* handle);
int32_t QZXEnableChapterLinks(QZXFileHandle* handle);
int32_t QZXDisableChapterLinks(QZXFileHandle* handle);
int32_t QZXEnableChapterImages(QZXFileHandle* handle);
int32_t QZXDisableChapterImages(QZXFileHandle* handle);
int32_t QZXEnableADTSHeaders(QZXFileHandle* handle);
int32_t QZXDisableADTSHeaders(QZXFileHandle* handle);

// Resets the decoder once after a seek, then the container's DecodePCMFrame (-22 on this device).
int32_t QZXDecodePCMFrame(QZXFileHandle* handle, const uint8_t* input, uint32_t inputLength,
                          uint8_t* output, uint32_t outputCapacity, uint32_t* outputLength);
