// The tables through which the SDK core reaches a container reader and an audio decoder.
//
// One constant MediaVectorTable exists per container: mvtQZF4 (file types 4 to 6), mvtMPEG4
// (types 1 to 3) and UnsupportedFileFormat, whose every operation returns -8. The core picks one
// at open (GetMediaVectorTable) and calls nothing container-specific except through it.
#pragma once

#include <cstdint>

#include "audio/audiobook/frame_info.h"

struct QZXFileHandle;
struct TonvaleInputStream;

struct MediaVectorTable {
  // Fills the handle's format fields, counts, chapter starts and the reader's state.
  int32_t (*OpenFile)(QZXFileHandle* handle, TonvaleInputStream* stream);
  // Releases what the reader allocated; its result is ignored.
  int32_t (*CloseFile)(QZXFileHandle* handle);
  // 0, or -19 with the needed count in *count when `capacity` (the count on entry) is too small.
  int32_t (*GetMetadataLocales)(QZXFileHandle* handle, uint32_t* locales, uint32_t* count);
  // chapter -1 is the whole book. Reports where the raw value lies and how it is encoded.
  int32_t (*GetMetadataByName)(QZXFileHandle* handle, int32_t chapter, uint32_t code,
                               uint32_t* locale, uint32_t* encoding, uint32_t* offset,
                               uint32_t* size);
  int32_t (*SeekToFrame)(QZXFileHandle* handle, uint32_t frame);  // makes `frame` current
  int32_t (*SkipNextFrame)(QZXFileHandle* handle);                // 0, or -24 at the end
  // Delivers the current audio frame into buffer and moves on.
  int32_t (*GetEncodedAudio)(QZXFileHandle* handle, uint8_t* buffer, uint32_t size,
                             uint32_t* count);
  int32_t (*DecodePCMFrame)(QZXFileHandle* handle, const uint8_t* input, uint32_t inputLength,
                            uint8_t* output, uint32_t outputCapacity, uint32_t* outputLength);
  // Describes the index-th frame of the given type.
  int32_t (*GetFrameInfo)(QZXFileHandle* handle, uint32_t type, uint32_t index, FrameInfo* info);
};

// Decoder operations handed out by OQZGetAudioDecoder. None exists on this device.
struct AudioDecoderTable {
  int32_t (*Open)(void** state, const uint8_t* config, uint32_t configLength);
  int32_t (*Close)(void* state);
  int32_t (*Reset)(void* state);
  int32_t (*Decode)(void* state, const uint8_t* input, uint32_t inputLength, uint8_t* output,
                    uint32_t outputCapacity, uint32_t* produced);
};

extern const MediaVectorTable UnsupportedFileFormat;  // every slot: FileFormatError, -8
extern const AudioDecoderTable UnsupportedDecoder;    // every slot: DecoderFormatError, -22
extern const MediaVectorTable mvtQZF4;
extern const MediaVectorTable mvtMPEG4;

int32_t FileFormatError();
int32_t DecoderFormatError();

const MediaVectorTable* GetMediaVectorTableQZF4();
const MediaVectorTable* GetMediaVectorTableMPEG4();
// The table for the handle's file type; UnsupportedFileFormat for type 7, 0 or a null handle.
const MediaVectorTable* GetMediaVectorTable(const QZXFileHandle* handle);
