// The MPEG-4 container reader behind mvtMPEG4: open and close, sequential frame reading over the
// maker's chunk headers, seeking through the sample tables, frame descriptions of the chapter
// text, link and image tracks, decoding, and the metadata look-ups.
//
// Sequential reading walks from chunk header to chunk header; whenever a header cannot be read or
// fails its checks, the reader repositions itself once by the sample tables. Files without chunk
// headers (standard audiobooks) therefore give an error from the frame reader instead of looping.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "audio/audiobook/file_handle.h"
#include "audio/audiobook/mpeg4_movie.h"
#include "audio/audiobook/mpeg4_source.h"
#include "audio/audiobook/mpeg4_tables.h"
#include "audio/audiobook/mpeg4_track_samples.h"

struct Mpeg4State {
  explicit Mpeg4State(TonvaleInputStream* stream) : source(stream) {}
  tessar::audiobook::mpeg4::StreamSource source;
  tessar::audiobook::mpeg4::Movie movie;
  uint32_t chunkSampleIndex = 0;  // current sample within the current chunk
  uint32_t chunkIndex = 0;        // current audio chunk, 0-based as in "stco"
  uint32_t chunkSampleCount = 0;  // samples in the current chunk
  tessar::audiobook::mpeg4::SampleToChunkMap sampleToChunk;  // read on the first seek
  bool sampleToChunkRead = false;
  // Tables of the tracks described frame by frame, by track index; read on the first description.
  std::map<uint32_t, tessar::audiobook::mpeg4::TrackSamples> trackSamples;
  std::vector<uint32_t> chapterIlstTable;  // built on the first per-chapter look-up
  bool chapterIlstTableBuilt = false;
};

int32_t OpenFileMPEG4(QZXFileHandle* handle, TonvaleInputStream* stream);
int32_t CloseFileMPEG4(QZXFileHandle* handle);
int32_t GetMetadataLocalesMPEG4(QZXFileHandle* handle, uint32_t* locales, uint32_t* count);
int32_t GetMetadataByNameMPEG4(QZXFileHandle* handle, int32_t chapter, uint32_t code,
                               uint32_t* locale, uint32_t* encoding, uint32_t* valueOffset,
                               uint32_t* valueSize);
int32_t SeekToFrameMPEG4(QZXFileHandle* handle, uint32_t frame);
int32_t SkipNextFrameMPEG4(QZXFileHandle* handle);
int32_t GetEncodedAudioMPEG4(QZXFileHandle* handle, uint8_t* destination, uint32_t capacity,
                             uint32_t* length);
int32_t DecodePCMFrameMPEG4(QZXFileHandle* handle, const uint8_t* input, uint32_t inputLength,
                            uint8_t* output, uint32_t outputCapacity, uint32_t* produced);
int32_t GetFrameInfoMPEG4(QZXFileHandle* handle, uint32_t type, uint32_t index, FrameInfo* info);

// Reads the chunk header after the current chunk and makes it current.
int32_t ReadNextChunkHeader(QZXFileHandle* handle);
