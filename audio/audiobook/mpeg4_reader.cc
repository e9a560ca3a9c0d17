/*
 * Implements the MPEG-4 entries of the media vector table over a heap Mpeg4State that
 * OpenFileMPEG4 creates and CloseFileMPEG4 deletes; every other entry returns QZX_ERR_NULL_HANDLE
 * while handle->mpeg4 is null. Sequential reading keeps the current chunk in handle->currentChunk,
 * the current frame in handle->frameInfo and handle->currentFrame, and the position within the
 * chunk and chunk table in Mpeg4State. ReadNextChunkHeader moves to the header stored after the
 * current chunk's data; when that fails, SeekToFrameMPEG4 rebuilds the position from the stsc and
 * stco tables through InitAudioFrameInfo. The stsc map, the per-track sample tables and the
 * per-chapter ilst table are each read on their first use and kept in the state.
 */
#include "audio/audiobook/mpeg4_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "audio/audiobook/four_cc.h"
#include "audio/audiobook/mpeg4_metadata.h"
#include "audio/audiobook/playback_position.h"

using namespace tessar::audiobook::mpeg4;

// Aggregate initialisation is positional, so these entries must stay in the order of
// MediaVectorTable's members.
const MediaVectorTable mvtMPEG4 = {
    OpenFileMPEG4,          CloseFileMPEG4,      GetMetadataLocalesMPEG4,
    GetMetadataByNameMPEG4, SeekToFrameMPEG4,    SkipNextFrameMPEG4,
    GetEncodedAudioMPEG4,   DecodePCMFrameMPEG4, GetFrameInfoMPEG4,
};

const MediaVectorTable* GetMediaVectorTableMPEG4() { return &mvtMPEG4; }

namespace {

// The fixed part of a chunk header holds the header size at byte 0, four fields at bytes 4 to 16,
// the data total at 20 and the sample count at 24; `count` four-byte sample sizes follow, so a
// chunk of 3 samples has a 40-byte header.
constexpr uint32_t kChunkHeaderFixedBytes = 28;
constexpr uint32_t kAdtsHeaderBytes = 7;

// Only these two sample entry types are read as audio; a chunk of any other type is passed over by
// GetEncodedAudioMPEG4 and advanced sample by sample by SkipNextFrameMPEG4.
bool IsAudioChunk(uint32_t type) { return type == FourCC("qzvd") || type == FourCC("mp4a"); }

// Saturates rather than truncates: 2^32 + 5 gives 0xFFFFFFFF.
uint32_t Clamp32(uint64_t value) {
  return static_cast<uint32_t>(std::min<uint64_t>(value, std::numeric_limits<uint32_t>::max()));
}

// A track id missing from the table yields flags 0 instead of failing.
uint32_t FlagsOfTrack(const Movie& movie, uint32_t track_id) {
  const int64_t index = movie.trackIndex.FindId(track_id);
  return index < 0 ? 0 : movie.trackTable[index].headerFlags;
}

// No current chunk and no current frame.
void ClearChunk(QZXFileHandle* handle) {
  OQZfree(handle->currentChunk.sampleSizes);
  // Nulled so that CloseFileMPEG4 or the next ClearChunk does not free the same list again.
  handle->currentChunk.sampleSizes = nullptr;
  handle->currentChunk.chunkType = 0;
  handle->currentChunk.sampleCount = 0;
  handle->frameInfo.type = 0;
}

// Asks for at least one byte so that a zero-sample chunk still gets a non-null list; callers read
// a null result only as out of memory.
uint32_t* AllocateSizes(uint32_t count) {
  return static_cast<uint32_t*>(OQZmalloc(std::max<size_t>(1, size_t{count} * sizeof(uint32_t))));
}

// Sizes of anchor samples first .. first + count - 1: table entries while the table lasts, the
// constant size after it; `total` adds them up.
int GetSamplesSizes(QZXFileHandle* handle, uint64_t first, uint32_t count, uint32_t* sizes,
                    uint64_t* total) {
  const Movie& movie = handle->mpeg4->movie;
  // For example, with 10 table entries, first 8 and count 5, two sizes come from the table and the
  // last three take constantSampleSize; from first 10 on, every size is the constant.
  const uint64_t in_table = first >= movie.sampleSizeTableCount
                                ? 0
                                : std::min<uint64_t>(count, movie.sampleSizeTableCount - first);
  int rc = ReadU32Entries(handle->mpeg4->source, movie.sampleSizeTableOffset, first,
                          static_cast<uint32_t>(in_table), sizes);
  if (rc != QZX_OK) return rc;
  std::fill(sizes + in_table, sizes + count, movie.constantSampleSize);
  *total = 0;
  // Summed in 64 bits so that many 32-bit sizes cannot wrap the total.
  for (uint32_t i = 0; i < count; ++i) *total += sizes[i];
  return QZX_OK;
}

// The current chunk and frame of the anchor track after a seek, built from the sample tables:
// `chunkSampleIndex` and `chunkSampleCount` are set, `currentFrame` is the frame sought.
void InitAudioFrameInfo(QZXFileHandle* handle, uint32_t chunk_offset) {
  Mpeg4State& state = *handle->mpeg4;
  const Movie& movie = state.movie;
  ClearChunk(handle);
  CurrentChunk& chunk = handle->currentChunk;
  const TrackEntry& anchor = movie.trackTable[movie.anchorTrackIndex];
  const uint32_t count = state.chunkSampleCount;
  // The chunk's first sample: the frame sought minus its place in the chunk, both set by
  // SeekToFrameMPEG4 just before.
  const uint32_t first = handle->currentFrame - state.chunkSampleIndex;
  // Without an anchor track the chunk type stays 0, which the readers treat as no audio chunk.
  const uint32_t type = movie.anchorTrackId != 0 ? anchor.sampleEntryType : 0;
  chunk.trackId = movie.anchorTrackId;
  chunk.startMs = GetSampleTimeMs(handle, first);
  chunk.firstSampleIndex = first;
  // The header size is computed as though the chunk carried a header of `count` sizes, matching
  // the check in ReadNextChunkHeader.
  chunk.headerSize = kChunkHeaderFixedBytes + 4 * count;

  uint64_t total = 0;
  // A chunk holds at most the book's frames, and its size list is never larger than the file.
  const bool plausible = count <= handle->frameCount && uint64_t{count} * 4 <= state.source.Size();
  uint32_t* sizes = plausible ? AllocateSizes(count) : nullptr;
  // A count that fails the plausibility test is reported the same way as a failed allocation.
  int rc = sizes != nullptr ? GetSamplesSizes(handle, first, count, sizes, &total) : QZX_ERR_NO_MEMORY;
  // The chunk's data must end inside the file; since the file size comes from a positive 32-bit
  // value, this also keeps the later 32-bit casts of offsets and totals exact.
  if (rc == QZX_OK && !FitsIn(chunk_offset, total, state.source.Size())) rc = QZX_ERR_MALFORMED;
  // On failure the chunk is already cleared and the chunk counters are zeroed, so chunkType stays
  // 0 and the next read tries the following header or reseeks.
  if (rc != QZX_OK) {
    OQZfree(sizes);
    chunk.totalBytes = chunk.firstSampleOffset = 0;
    state.chunkSampleCount = state.chunkSampleIndex = 0;
    return;
  }
  chunk.chunkType = type;
  chunk.sampleSizes = sizes;
  chunk.sampleCount = count;
  chunk.totalBytes = static_cast<uint32_t>(total);
  chunk.firstSampleOffset = chunk_offset;

  uint64_t offset = chunk_offset;
  // The current frame's offset is the chunk start plus the sizes of the samples before it: sizes
  // {100, 120, 90} with index 2 give chunk_offset + 220.
  for (uint32_t i = 0; i < state.chunkSampleIndex; ++i) offset += sizes[i];
  handle->frameInfo = FrameInfo{type,
                                GetSampleTimeMs(handle, handle->currentFrame),
                                handle->currentFrame,
                                sizes[state.chunkSampleIndex],
                                static_cast<uint32_t>(offset),
                                anchor.headerFlags};
}

// The current frame moves to the next sample of the current chunk.
void UpdateFrameInfo(QZXFileHandle* handle, bool audio) {
  const Mpeg4State& state = *handle->mpeg4;
  FrameInfo& frame = handle->frameInfo;
  const CurrentChunk& chunk = handle->currentChunk;
  // Callers raise chunkSampleIndex before this call; past the chunk's last sample the frame is
  // dropped.
  if (chunk.sampleSizes == nullptr || state.chunkSampleIndex >= chunk.sampleCount) {
    frame.type = 0;
    return;
  }
  // Samples of a chunk lie back to back, so the next one starts where the previous one ended.
  frame.offset += frame.size;
  frame.index += 1;
  frame.size = chunk.sampleSizes[state.chunkSampleIndex];
  // A non-audio sample keeps the start time of its chunk.
  if (audio) frame.startMs = GetSampleTimeMs(handle, frame.index);
}

// Past the current audio frame: the next sample of the chunk, or the next chunk's header. When
// that header fails, the tables reposition the reader and their result is returned; when this
// call repositioned already, the chunk stays cleared and the next read repositions.
int32_t AdvanceAudio(QZXFileHandle* handle, bool reseeked) {
  Mpeg4State& state = *handle->mpeg4;
  handle->currentFrame += 1;
  state.chunkSampleIndex += 1;
  if (state.chunkSampleIndex < state.chunkSampleCount) {
    UpdateFrameInfo(handle, true);
    return QZX_OK;
  }
  state.chunkSampleIndex = 0;
  state.chunkIndex += 1;
  // Past the last chunk nothing is read; AtEnd then reports the end on the next call.
  if (state.chunkIndex >= state.movie.chunkCount) return QZX_OK;
  // After a failed header, `reseeked` set means a reposition happened already in this call, so the
  // cleared chunk is left for the next read.
  if (ReadNextChunkHeader(handle) == QZX_OK || reseeked) return QZX_OK;
  return SeekToFrameMPEG4(handle, handle->currentFrame);
}

// Reads the next chunk header; when it fails, repositions by the tables once. The result is
// an error unless the reader stands on a chunk afterwards.
int32_t NextChunkOrReseek(QZXFileHandle* handle, bool* reseeked) {
  int32_t rc = ReadNextChunkHeader(handle);
  if (rc == QZX_OK) return QZX_OK;
  // The shared flag limits a call, including its loop in GetEncodedAudioMPEG4, to one reposition.
  if (*reseeked) return rc;
  *reseeked = true;
  int32_t seek = SeekToFrameMPEG4(handle, handle->currentFrame);
  // A seek that succeeds but leaves no chunk type (InitAudioFrameInfo failed) returns the original
  // header error.
  return seek != QZX_OK ? seek : (handle->currentChunk.chunkType != 0 ? QZX_OK : rc);
}

bool AtEnd(const QZXFileHandle* handle) {
  return handle->mpeg4->chunkIndex >= handle->mpeg4->movie.chunkCount ||
         handle->currentFrame >= handle->frameCount;
}

void CopyMovieToHandle(Movie& movie, QZXFileHandle* handle) {
  handle->durationMs = movie.durationMs;
  handle->avgBitrate = movie.avgBitrate;
  handle->maxBitrate = movie.maxBitrate;
  handle->channelCount = movie.channelCount;
  handle->sampleRate = movie.sampleRate;
  handle->samplesPerFrame = movie.samplesPerFrame;
  handle->frameCount = movie.frameCount;
  handle->chapterCount = movie.chapterCount;
  // The handle points into the movie's vector, which lives as long as the state; DeleteState
  // clears the pointer.
  handle->chapterStarts = movie.chapterCount != 0 ? movie.chapterStarts.data() : nullptr;
  handle->linkCount = movie.linkCount;
  handle->imageCount = movie.imageCount;
  handle->saveSkipReload = movie.saveSkipReload;
  // The skip counter starts at its reload value.
  handle->saveSkipCounter = movie.saveSkipReload;
}

void DeleteState(QZXFileHandle* handle) {
  delete handle->mpeg4;
  handle->mpeg4 = nullptr;
  // chapterStarts pointed into the movie just deleted.
  handle->chapterStarts = nullptr;
  handle->chapterCount = 0;
}

}  // namespace

int32_t OpenFileMPEG4(QZXFileHandle* handle, TonvaleInputStream* stream) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  if (stream == nullptr) return QZX_ERR_NULL_ARGUMENT;
  // The stream is stored even when opening fails below.
  handle->stream = stream;
  Mpeg4State* state = new (std::nothrow) Mpeg4State(stream);
  if (state == nullptr) return QZX_ERR_NO_MEMORY;
  handle->mpeg4 = state;
  int32_t rc;
  // ReadMovie's vectors may throw std::bad_alloc, which becomes an error code here.
  try {
    rc = ReadMovie(state->source, &state->movie);
  } catch (const std::bad_alloc&) {
    rc = QZX_ERR_NO_MEMORY;
  }
  // After a failed open handle->mpeg4 is null, so every later entry returns QZX_ERR_NULL_HANDLE.
  if (rc != QZX_OK) {
    DeleteState(handle);
    return rc;
  }
  CopyMovieToHandle(state->movie, handle);
  return QZX_OK;
}

int32_t CloseFileMPEG4(QZXFileHandle* handle) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  // The position is saved before the decoder and state are torn down.
  SavePlaybackPos(handle, kSaveOnClose);
  if (handle->decoderState != nullptr && handle->decoderTable != nullptr) {
    handle->decoderTable->Close(handle->decoderState);
    handle->decoderState = nullptr;
  }
  // DeleteState does not touch currentChunk, so its size list is freed here.
  OQZfree(handle->currentChunk.sampleSizes);
  handle->currentChunk.sampleSizes = nullptr;
  DeleteState(handle);
  return QZX_OK;
}

int32_t ReadNextChunkHeader(QZXFileHandle* handle) {
  Mpeg4State& state = *handle->mpeg4;
  Source& source = state.source;
  CurrentChunk& chunk = handle->currentChunk;
  // The next header sits right after the current chunk's data; the position is taken before the
  // chunk is cleared.
  const uint64_t at = uint64_t{chunk.firstSampleOffset} + chunk.totalBytes;
  ClearChunk(handle);
  // Zeroed first so that any failure below leaves no current chunk and no current frame.
  state.chunkSampleCount = state.chunkSampleIndex = 0;

  uint8_t fields[kChunkHeaderFixedBytes];
  int32_t rc = source.ReadAt(at, fields, kChunkHeaderFixedBytes);
  if (rc != QZX_OK) return rc;
  const uint32_t header_size = LoadBe32(fields);
  const uint32_t total = LoadBe32(fields + 20);
  const uint32_t count = LoadBe32(fields + 24);
  const uint64_t first_sample = at + header_size;
  // Each header lies after the previous chunk and inside the file, so the walk only moves forward.
  if (header_size != kChunkHeaderFixedBytes + 4 * uint64_t{count} ||
      !FitsIn(at, header_size, source.Size()) || !FitsIn(first_sample, total, source.Size())) {
    return QZX_ERR_MALFORMED;
  }
  uint32_t* sizes = AllocateSizes(count);
  if (sizes == nullptr) return QZX_ERR_NO_MEMORY;
  // The sizes follow the 28 fixed bytes and are checked against the stored total, so the data
  // extent used for the next header agrees with its samples.
  rc = ReadU32Entries(source, at + kChunkHeaderFixedBytes, 0, count, sizes);
  uint64_t sum = 0;
  for (uint32_t i = 0; rc == QZX_OK && i < count; ++i) sum += sizes[i];
  if (rc == QZX_OK && sum != total) rc = QZX_ERR_MALFORMED;
  if (rc != QZX_OK) {
    OQZfree(sizes);
    return rc;
  }
  chunk = CurrentChunk{header_size,
                       LoadBe32(fields + 4),
                       LoadBe32(fields + 8),
                       LoadBe32(fields + 12),
                       LoadBe32(fields + 16),
                       total,
                       count,
                       sizes,
                       static_cast<uint32_t>(first_sample)};
  // chunkSampleIndex stays 0: the current frame is the chunk's first sample.
  state.chunkSampleCount = count;
  handle->frameInfo = FrameInfo{chunk.chunkType,
                                chunk.startMs,
                                chunk.firstSampleIndex,
                                count != 0 ? sizes[0] : 0,
                                chunk.firstSampleOffset,
                                FlagsOfTrack(state.movie, chunk.trackId)};
  return QZX_OK;
}

int32_t SeekToFrameMPEG4(QZXFileHandle* handle, uint32_t frame) {
  if (handle == nullptr || handle->mpeg4 == nullptr) return QZX_ERR_NULL_HANDLE;
  Mpeg4State& state = *handle->mpeg4;
  const Movie& movie = state.movie;
  // Also rejects every seek while the file has no stsc entries or no tracks.
  if (movie.sampleToChunkCount == 0 || movie.trackTable.empty() || frame >= handle->frameCount) {
    return QZX_ERR_BAD_SEEK;
  }
  // The stsc map is read once; the flag is set only after success, so a failed read is retried on
  // the next seek.
  if (!state.sampleToChunkRead) {
    try {
      std::vector<SampleToChunk> entries;
      int32_t rc = ReadStscEntries(state.source, {movie.sampleToChunkCount, movie.sampleToChunkTableOffset},
                                   &entries);
      if (rc != QZX_OK) return rc;
      state.sampleToChunk = SampleToChunkMap(entries, movie.chunkCount);
    } catch (const std::bad_alloc&) {
      return QZX_ERR_NO_MEMORY;
    }
    state.sampleToChunkRead = true;
  }
  ChunkPlace place;
  int32_t rc = state.sampleToChunk.Locate(frame, &place);
  if (rc != QZX_OK) return rc;
  uint32_t chunk_offset = 0;
  // stco holds one four-byte offset per chunk, indexed from 0: chunk index 5 reads the entry at
  // table offset + 20.
  rc = ReadU32At(state.source, movie.chunkOffsetTableOffset + 4 * uint64_t{place.chunk_index}, &chunk_offset);
  if (rc != QZX_OK) return rc;
  // place.first_sample is the first sample of the located chunk, so this is the frame's place
  // within it.
  state.chunkSampleIndex = static_cast<uint32_t>(frame - place.first_sample);
  state.chunkSampleCount = place.samples_in_chunk;
  state.chunkIndex = place.chunk_index;
  handle->currentFrame = frame;
  InitAudioFrameInfo(handle, chunk_offset);
  return QZX_OK;
}

int32_t SkipNextFrameMPEG4(QZXFileHandle* handle) {
  if (handle == nullptr || handle->mpeg4 == nullptr) return QZX_ERR_NULL_HANDLE;
  Mpeg4State& state = *handle->mpeg4;
  // At the end this returns QZX_ERR_END without moving.
  if (AtEnd(handle)) return QZX_ERR_END;
  if (IsAudioChunk(handle->frameInfo.type)) return AdvanceAudio(handle, false);
  // A chapter text, link or image sample (or no frame): its chunk's next sample, else the next
  // chunk. The audio frame count does not move.
  if (handle->frameInfo.type != 0 && state.chunkSampleIndex + 1 < state.chunkSampleCount) {
    state.chunkSampleIndex += 1;
    UpdateFrameInfo(handle, false);
    return QZX_OK;
  }
  bool reseeked = false;
  return NextChunkOrReseek(handle, &reseeked);
}

int32_t GetEncodedAudioMPEG4(QZXFileHandle* handle, uint8_t* destination, uint32_t capacity,
                             uint32_t* length) {
  if (handle == nullptr || handle->mpeg4 == nullptr) return QZX_ERR_NULL_HANDLE;
  if (destination == nullptr || length == nullptr) return QZX_ERR_NULL_ARGUMENT;
  *length = 0;
  bool reseeked = false;
  // Non-audio chunks are skipped header by header until an audio chunk is current.
  while (!IsAudioChunk(handle->currentChunk.chunkType)) {
    if (AtEnd(handle)) return QZX_ERR_END;
    int32_t rc = NextChunkOrReseek(handle, &reseeked);
    if (rc != QZX_OK) return rc;
  }
  if (AtEnd(handle)) return QZX_ERR_END;
  const FrameInfo& frame = handle->frameInfo;
  const uint32_t header = handle->adtsHeadersEnabled ? kAdtsHeaderBytes : 0;
  // Compared in 64 bits so that a size near 2^32 cannot wrap past the capacity.
  if (uint64_t{capacity} < uint64_t{frame.size} + header) return QZX_ERR_BUFFER_TOO_SMALL;
  if (header != 0) {
    std::memcpy(destination, handle->mpeg4->movie.adtsHeader, kAdtsHeaderBytes);
    // The ADTS frame length counts the header: a 300-byte frame gives 307, so byte 3 gains (307 >>
    // 11) & 3 = 0, byte 4 becomes 307 >> 3 = 38 and byte 5 becomes (307 & 7) << 5 | 0x1F = 0x7F.
    const uint32_t frame_length = (frame.size + kAdtsHeaderBytes) & 0xFFFF;
    destination[3] = static_cast<uint8_t>(destination[3] | ((frame_length >> 11) & 0x3));
    destination[4] = static_cast<uint8_t>(frame_length >> 3);
    destination[5] = static_cast<uint8_t>(((frame_length & 0x7) << 5) | 0x1F);
  }
  int32_t rc = handle->mpeg4->source.ReadAt(frame.offset, destination + header, frame.size);
  if (rc != QZX_OK) return rc;
  *length = header + frame.size;
  // The reposition flag of the loop above is handed on, so advancing cannot reposition a second
  // time in the same call.
  return AdvanceAudio(handle, reseeked);
}

int32_t DecodePCMFrameMPEG4(QZXFileHandle* handle, const uint8_t* input, uint32_t inputLength,
                            uint8_t* output, uint32_t outputCapacity, uint32_t* produced) {
  if (handle == nullptr || handle->mpeg4 == nullptr) return QZX_ERR_NULL_HANDLE;
  // Without a decoder table the UnsupportedDecoder table is used.
  const AudioDecoderTable* decoder = handle->decoderTable != nullptr ? handle->decoderTable : &UnsupportedDecoder;
  // The decoder is opened on the first call with the decoder configuration bytes read from the
  // file; the buffer is freed whether or not opening succeeds.
  if (handle->decoderState == nullptr) {
    const Movie& movie = handle->mpeg4->movie;
    uint8_t* config = static_cast<uint8_t*>(OQZmalloc(std::max<uint32_t>(1, movie.decoderConfigLength)));
    if (config == nullptr) return QZX_ERR_NO_MEMORY;
    int32_t rc = handle->mpeg4->source.ReadAt(movie.decoderConfigOffset, config, movie.decoderConfigLength);
    if (rc == QZX_OK) rc = decoder->Open(&handle->decoderState, config, movie.decoderConfigLength);
    OQZfree(config);
    if (rc != QZX_OK) return rc;
  }
  return decoder->Decode(handle->decoderState, input, inputLength, output, outputCapacity, produced);
}

int32_t GetFrameInfoMPEG4(QZXFileHandle* handle, uint32_t type, uint32_t index, FrameInfo* info) {
  if (handle == nullptr || handle->mpeg4 == nullptr) return QZX_ERR_NULL_HANDLE;
  if (info == nullptr) return QZX_ERR_NULL_ARGUMENT;
  *info = FrameInfo{};
  Mpeg4State& state = *handle->mpeg4;
  Source& source = state.source;
  // Only the first track of `type` with kSelectedTrackFlag set is described.
  const int64_t found = state.movie.trackIndex.FindSelected(type);
  if (found < 0) return QZX_ERR_NOT_FOUND;
  const TrackEntry& track = state.movie.trackTable[found];
  // Sample tables are cached by track index and read on the first description of that track.
  auto samples = state.trackSamples.find(static_cast<uint32_t>(found));
  if (samples == state.trackSamples.end()) {
    try {
      TrackSamples read;
      read.Read(source, track.stblOffset);
      samples = state.trackSamples.emplace(static_cast<uint32_t>(found), std::move(read)).first;
    } catch (const std::bad_alloc&) {
      return QZX_ERR_NO_MEMORY;
    }
  }
  SamplePlace place;
  int32_t rc = samples->second.Describe(source, index, &place);
  if (rc != QZX_OK) return rc;
  *info = FrameInfo{type,
                    ConvertSampleTimeToMs(handle, place.start),
                    index,
                    place.size,
                    Clamp32(place.offset),
                    track.headerFlags};
  // A chapter-text frame stays the whole sample, its 16-bit length field included: the reader of
  // the title skips that field, once. A link frame grows by its text length for UTF-16 output.
  if (type == FourCC("tx3g") && (handle->unicodeFormat & 2) != 0) {
    uint16_t text_length = 0;
    if ((rc = ReadU16At(source, info->offset, &text_length)) != QZX_OK) return rc;
    info->size += text_length;
  }
  return QZX_OK;
}

int32_t GetMetadataLocalesMPEG4(QZXFileHandle* handle, uint32_t* locales, uint32_t* count) {
  if (handle == nullptr || handle->mpeg4 == nullptr) return QZX_ERR_NULL_HANDLE;
  if (count == nullptr) return QZX_ERR_NULL_ARGUMENT;
  Mpeg4State& state = *handle->mpeg4;
  if (state.movie.movieIlstOffset == 0) return QZX_ERR_MALFORMED;
  std::vector<uint32_t> found;
  try {
    int32_t rc = CollectMetadataLocales(state.source, state.movie.movieIlstOffset, &found);
    if (rc != QZX_OK) return rc;
  } catch (const std::bad_alloc&) {
    return QZX_ERR_NO_MEMORY;
  }
  // `count` is the capacity on entry and the number of locales on return, also when the buffer is
  // too small, so a caller can ask again with the right size.
  const uint32_t capacity = *count;
  *count = static_cast<uint32_t>(found.size());
  if (capacity < found.size()) return QZX_ERR_BUFFER_TOO_SMALL;
  // A null `locales` is accepted only when there is nothing to copy.
  if (!found.empty() && locales == nullptr) return QZX_ERR_NULL_ARGUMENT;
  std::copy(found.begin(), found.end(), locales);
  return QZX_OK;
}

int32_t GetMetadataByNameMPEG4(QZXFileHandle* handle, int32_t chapter, uint32_t code,
                               uint32_t* locale, uint32_t* encoding, uint32_t* valueOffset,
                               uint32_t* valueSize) {
  if (handle == nullptr || handle->mpeg4 == nullptr) return QZX_ERR_NULL_HANDLE;
  if (locale == nullptr || encoding == nullptr || valueOffset == nullptr || valueSize == nullptr) {
    return QZX_ERR_NULL_ARGUMENT;
  }
  *valueSize = 0;
  *encoding = 0;
  Mpeg4State& state = *handle->mpeg4;
  uint32_t ilst = 0;
  // Chapter -1 asks for movie-level metadata; any other value indexes the chapters.
  if (chapter == -1) {
    ilst = state.movie.movieIlstOffset;
    if (ilst == 0) return QZX_ERR_MALFORMED;
  } else {
    // Other negative chapters turn into large unsigned values and fail here.
    if (static_cast<uint32_t>(chapter) >= handle->chapterCount) return QZX_ERR_INDEX;
    if (state.movie.trackIlstOffset == 0) return QZX_ERR_NOT_FOUND;
    if (!state.chapterIlstTableBuilt) {
      try {
        state.chapterIlstTable =
            BuildChapterIlstTable(state.source, state.movie.trackIlstOffset, handle->chapterCount);
      } catch (const std::bad_alloc&) {
        return QZX_ERR_NO_MEMORY;
      }
      state.chapterIlstTableBuilt = true;
    }
    // An entry of 0 marks a chapter with no item list.
    ilst = state.chapterIlstTable[chapter];
    if (ilst == 0) return QZX_ERR_NOT_FOUND;
  }
  MetadataValue value;
  int32_t rc = FindMetadataValue(state.source, ilst, GetMPEG4MetadataTag(code), locale, &value);
  if (rc != QZX_OK) return rc;
  *encoding = value.encoding;
  *valueOffset = value.offset;
  *valueSize = value.size;
  return QZX_OK;
}
