// The descriptive content of an open audiobook: metadata by four-character code ("@tit", "@car",
// ...), locales, buffer-size estimates, chapter texts, links, images, and the walk over frames.
//
//   uint32_t bytes = 0;
//   QZXGetMetadataInfo(book, FourCC("@tit"), 0, &bytes);    // buffer size for unicodeFormat
//   std::vector<char> title(bytes);
//   QZXGetMetadata(book, FourCC("@tit"), title.data(), bytes);
//
// The cover ("@car") is copied raw; every text is converted into the handle's unicodeFormat.
// A null handle gives -2, a null required pointer -18.
#pragma once

#include <cstdint>

#include "audio/audiobook/file_handle.h"

int32_t QZXGetMetadata(QZXFileHandle* handle, uint32_t code, void* buffer, uint32_t capacity);
int32_t QZXGetMetadataInfo(QZXFileHandle* handle, uint32_t code, uint32_t locale,
                           uint32_t* size);
int32_t QZXGetChapterMetadata(QZXFileHandle* handle, uint32_t chapter, uint32_t code,
                              void* buffer, uint32_t capacity);
int32_t QZXGetChapterMetadataInfo(QZXFileHandle* handle, uint32_t chapter, uint32_t code,
                                  uint32_t locale, uint32_t* size);
int32_t QZXGetMetadataLocaleList(QZXFileHandle* handle, uint32_t* locales, uint32_t* count);
// *size: the byte size of a source text on entry, the buffer size for unicodeFormat on return.
int32_t EstimateUnicodeBufferSize(const QZXFileHandle* handle, uint32_t sourceEncoding,
                                  uint32_t* size);

int32_t QZXGetChapterInfo(QZXFileHandle* handle, uint32_t index, FrameInfo* info);
int32_t QZXGetLinkInfo(QZXFileHandle* handle, uint32_t index, FrameInfo* info);
int32_t QZXGetLinkStartTime(QZXFileHandle* handle, uint32_t index, uint32_t* ms);
int32_t QZXGetImageInfo(QZXFileHandle* handle, uint32_t index, FrameInfo* info);
int32_t QZXGetImageStartTime(QZXFileHandle* handle, uint32_t index, uint32_t* ms);
// Reading the current frame's text, link or image also steps the walk past it.
int32_t QZXGetChapterText(QZXFileHandle* handle, const FrameInfo* frame, void* buffer,
                          uint32_t capacity);
// The URL, a zero byte, then the link text converted into what is left of the buffer.
int32_t QZXGetLink(QZXFileHandle* handle, const FrameInfo* frame, void* buffer,
                   uint32_t capacity);
int32_t QZXGetEncodedImage(QZXFileHandle* handle, const FrameInfo* frame, uint32_t start,
                           void* buffer, uint32_t capacity, uint32_t* count);
// Reads `length` bytes at `offset` and puts the stream back; *count gets what was read.
int32_t ReadFileData(QZXFileHandle* handle, void* buffer, uint32_t offset, uint32_t length,
                     uint32_t* count);

// The next frame of a reported kind (audio of the delivered track, and the kinds switched on);
// not consumed. -24 at the end.
int32_t QZXGetNextFrameInfo(QZXFileHandle* handle, FrameInfo* info);
int32_t QZXSkipNextFrame(QZXFileHandle* handle);
int32_t QZXGetEncodedAudio(QZXFileHandle* handle, uint8_t* buffer, uint32_t size,
                           uint32_t* count);
