// The reader of the QZF4 sectioned container (file types 4 to 6).
//
// File: a header (file size, magic 0x57907536, section count, a word), a table of sections
// (id, offset, size), and the sections: 1 common header, 2 tags, 3 specific header, 5 (required,
// unused), 6 table of contents (one entry per chapter), 10 audio blocks, 11 cover image. The audio
// is the data of all blocks in order; frames have a constant size per codec.
#pragma once

#include <cstdint>

#include "audio/audiobook/file_handle.h"

enum : uint32_t {
  kQzf4CommonHeader = 1,
  kQzf4Tags = 2,
  kQzf4SpecificHeader = 3,
  kQzf4Required5 = 5,
  kQzf4Toc = 6,
  kQzf4AudioBlocks = 10,
  kQzf4Cover = 11,
};

inline constexpr uint32_t kQzf4MaxTocEntries = 1000;
inline constexpr uint32_t kQzf4MaxChapters = 128;
inline constexpr uint32_t kQzf4FrameFlags = 0x1001;
inline constexpr int32_t kQzf4MaxTagName = 31;

// The codec table.
struct CodecInfo {
  uint32_t codecId;
  uint32_t bitrate;  // bits per second
  int32_t frameBytes;
  int32_t samplesPerFrame;
  int32_t sampleRate;
  int32_t bitsPerSample;
};

// Fills everything but codecId from the table; the rate of unknown codecs is computed from the
// audio size and duration (0 when the duration is 0).
void IQZFillCodecInfoFromInternalData(CodecInfo* info, uint32_t audioBytes,
                                      uint32_t durationSeconds);

// The section `id`: its size, and the stream placed at its start. -24 when absent, -7 when the
// table places it outside the file.
int32_t IQZFindSection(TonvaleInputStream* stream, uint32_t id, uint32_t* size);
// File size word and magic at offset 0: -7, -8 or 0.
int32_t QZValidateFile(TonvaleInputStream* stream);
// The first table-of-contents entry's codec, or the low 16 bits of the error.
uint16_t GetCodecID(TonvaleInputStream* stream);
int32_t QZGetMetaCodec(TonvaleInputStream* stream, CodecInfo* info);
// Size of the cover (section 11); -24 without one.
int32_t QZGetMetaImageSize(TonvaleInputStream* stream, uint32_t* size);
// Copies up to *capacity cover bytes; *capacity becomes the count copied. -3 for a short read.
int32_t QZGetMetaImage(TonvaleInputStream* stream, uint8_t* buffer, uint32_t* capacity);
// Reads min(capacity - 1, available) bytes and a terminating zero; returns the count read.
uint32_t IQZReadString(TonvaleInputStream* stream, uint32_t available, char* buffer,
                       uint32_t capacity);

// The QZF4 tag name of a metadata code ("@tit" -> "title"); "" for codes without one.
const char* GetQZF4MetadataTag(uint32_t code);

// Container operations of mvtQZF4.
int32_t QZOpenFileQZF4(QZXFileHandle* handle, TonvaleInputStream* stream);
int32_t QZCloseFileQZF4(QZXFileHandle* handle);
int32_t GetMetadataLocalesQZF4(QZXFileHandle* handle, uint32_t* locales, uint32_t* count);
int32_t GetMetadataByNameQZF4(QZXFileHandle* handle, int32_t chapter, uint32_t code,
                              uint32_t* locale, uint32_t* encoding, uint32_t* offset,
                              uint32_t* size);
int32_t SeekToFrameQZF4(QZXFileHandle* handle, uint32_t frame);
int32_t SkipNextFrameQZF4(QZXFileHandle* handle);
int32_t GetEncodedAudioQZF4(QZXFileHandle* handle, uint8_t* buffer, uint32_t size,
                            uint32_t* count);
int32_t DecodePCMFrameQZF4(QZXFileHandle* handle, const uint8_t* input, uint32_t inputLength,
                           uint8_t* output, uint32_t outputCapacity, uint32_t* outputLength);
int32_t GetFrameInfoQZF4(QZXFileHandle* handle, uint32_t type, uint32_t index, FrameInfo* info);

// Positions in audio bytes, milliseconds and audio sections (table-of-contents entries). Byte
// and time results are 32-bit; 0xFFFFFFFF stands for -1.
int32_t QZSetAudioBytePos(QZXFileHandle* handle, uint32_t bytePosition);
uint32_t QZTimeMsToBytes(const QZXFileHandle* handle, uint32_t ms);
uint32_t QZBytesToTimeMs(const QZXFileHandle* handle, uint32_t bytes);
uint32_t QZGetAudioBytePos(const QZXFileHandle* handle);
uint32_t QZGetAudioTimePos(const QZXFileHandle* handle);
uint32_t QZGetAudioSection(const QZXFileHandle* handle);
int32_t QZBytesToSection(const QZXFileHandle* handle, uint32_t bytePosition);
int32_t QZSetAudioSection(QZXFileHandle* handle, uint32_t section);
int32_t QZSetAudioTimePos(QZXFileHandle* handle, uint32_t ms);
int32_t QZMoveNextSection(QZXFileHandle* handle);
// Back to the start of the current section, or to the previous one when the current one began
// less than 5 seconds ago.
int32_t QZMovePrevSection(QZXFileHandle* handle);
