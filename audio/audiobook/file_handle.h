// QZXFileHandle: everything the SDK knows about one open audiobook. QZXOpenFile allocates it
// zero-filled and QZXCloseFile frees it; clients hold it as an opaque pointer.
//
// After a successful open: mediaTable and decoderTable are never null, currentFrame <= frameCount,
// and chapterStarts holds chapterCount entries (null when there are none).
#pragma once

#include <cstdint>

#include "audio/audiobook/frame_info.h"
#include "audio/audiobook/iqz_helpers.h"
#include "audio/audiobook/media_vector_table.h"
#include "audio/audiobook/platform_hooks.h"

// The chunk (MPEG-4) or block (QZF4) of audio that holds the current frame.
struct CurrentChunk {
  uint32_t headerSize;
  uint32_t chunkType;
  uint32_t startMs;
  uint32_t firstSampleIndex;
  uint32_t trackId;
  uint32_t totalBytes;
  uint32_t sampleCount;
  uint32_t* sampleSizes;  // sampleCount sizes, owned by the handle; null in QZF4 files
  uint32_t firstSampleOffset;
};

// QZF4 reader state.
struct Qzf4CommonHeader {
  int16_t version;
  uint16_t reserved;
  uint32_t magic;
  uint32_t words[4];
};

struct Qzf4SpecificHeader {
  uint16_t first;
  uint32_t audioByteSize;
  uint32_t durationSeconds;
};

struct AudioBlock {
  uint32_t offset;  // absolute file offset of the block's audio data
  uint32_t size;    // bytes of audio data
};

struct TocEntry {
  int16_t blockCount;
  uint32_t byteSize;
  AudioBlock* blocks;  // this entry's share of the handle's block array
};

struct Qzf4Toc {
  uint16_t entryCount;
  TocEntry* entries;
  uint16_t codecId;  // the last entry's codec identifier
};

struct Qzf4State {
  Qzf4CommonHeader commonHeader;
  Qzf4SpecificHeader specificHeader;
  Qzf4Toc toc;
  uint32_t timePositionMs;  // used instead of the block position unless 0xFFFFFFFF
  AudioBlock* blocks;       // every block of every entry, in file order
  uint32_t blockCount;
  uint32_t currentBlock;
  uint32_t blockByteOffset;  // offset of the current frame in its block, whole frames
  uint16_t codecId;
  uint16_t frameBytes;
  uint16_t bitrate;
  uint16_t sampleRateShort;
  CircBuf circularBuffer;  // emptied whenever the audio is repositioned
};

// The MPEG-4 reader's state is its own business: it allocates it in its OpenFile, keeps it here
// and frees it in its CloseFile.
struct Mpeg4State;

struct QZXFileHandle {
  TonvaleInputStream* stream;
  PositionFileRef* positionFile;  // null when the client keeps no position
  uint32_t fileType;              // 1..7, see IdentifyMajorFileType
  uint32_t durationMs;
  uint32_t avgBitrate;
  uint32_t maxBitrate;
  uint32_t channelCount;
  uint32_t sampleRate;
  uint32_t samplesPerFrame;
  uint32_t frameCount;
  uint32_t currentFrame;
  uint32_t positionRestored;  // 1 once a reading call applied the saved position
  uint32_t positionFileOpen;  // 1 once OQZPlayPosOpen succeeded for this handle
  uint64_t* chapterStarts;    // chapterCount starts in samples, owned by the container reader
  uint32_t chapterCount;
  uint32_t linkCount;
  uint32_t imageCount;
  uint32_t preferredDisplayWidth;
  uint32_t preferredDisplayHeight;
  uint32_t saveSkipReload;   // reloaded into saveSkipCounter after each save
  uint32_t saveSkipCounter;  // saves of kind 2 are skipped while it is positive
  uint32_t decoderResetPending;
  uint32_t chapterTextEnabled;
  uint32_t chapterLinksEnabled;
  uint32_t chapterImagesEnabled;
  uint32_t adtsHeadersEnabled;
  uint32_t imageQuality;
  uint32_t unicodeFormat;  // output text format: 1 UTF-8, 3 UTF-16, else 8-bit text
  uint32_t metadataLocale;
  const MediaVectorTable* mediaTable;
  void* decoderState;
  const AudioDecoderTable* decoderTable;
  CurrentChunk currentChunk;
  FrameInfo frameInfo;  // the current frame
  Mpeg4State* mpeg4;
  Qzf4State qzf4;
};
