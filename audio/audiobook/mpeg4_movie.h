// What the MPEG-4 reader learns when it opens a file: the track table, the anchor (audio) track
// and its sample tables, the referenced chapter, link and image tracks, the chapter starts, the
// duration and the places of the metadata item lists.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "audio/audiobook/mpeg4_source.h"

namespace tessar::audiobook::mpeg4 {

struct TrackEntry {
  uint32_t trackId = 0;
  uint32_t sampleEntryType = 0;
  uint32_t headerFlags = 0;  // tkhd version and flags word; 0x1000 selects a track
  uint32_t alternateGroup = 0;
  uint32_t trakOffset = 0;
  uint32_t stblOffset = 0;  // 0: the track has no "stbl"
  uint32_t timescale = 0;   // the "mdhd" time scale: the track's time units a second
};

constexpr uint32_t kSelectedTrackFlag = 0x1000;

// Finds tracks of the track table by id and by sample entry type without walking the table each
// time: a file can hold as many tracks as ids that name them. Where several tracks match, the
// first in the table wins.
class TrackIndex {
 public:
  void Build(const std::vector<TrackEntry>& tracks);
  void Clear();
  // The index of the first track with `track_id`, or -1.
  int64_t FindId(uint32_t track_id) const;
  // The index of the first track of `sample_entry_type` with kSelectedTrackFlag set, or -1.
  int64_t FindSelected(uint32_t sample_entry_type) const;

 private:
  std::vector<std::pair<uint32_t, uint32_t>> by_id_;        // (id, index), sorted
  std::vector<std::pair<uint32_t, uint32_t>> selected_;     // (type, index), first of each type
};

struct Movie {
  uint32_t durationMs = 0;
  uint32_t avgBitrate = 0;
  uint32_t maxBitrate = 0;
  uint32_t channelCount = 0;
  uint32_t sampleRate = 0;  // the anchor track's time scale: its samples a second
  uint32_t samplesPerFrame = 0;
  uint32_t frameCount = 0;
  uint32_t chapterCount = 0;
  uint32_t linkCount = 0;
  uint32_t imageCount = 0;
  uint32_t saveSkipReload = 0;
  std::vector<uint64_t> chapterStarts;  // chapterCount entries, in the anchor track's samples

  uint16_t audioSpecificConfig = 0;
  uint32_t decoderConfigOffset = 0;
  uint32_t decoderConfigLength = 0;
  uint32_t sampleSizeTableOffset = 0;
  uint32_t sampleSizeTableCount = 0;
  uint32_t constantSampleSize = 0;
  uint32_t chunkOffsetTableOffset = 0;
  uint32_t chunkCount = 0;
  uint32_t sampleToChunkCount = 0;
  uint32_t sampleToChunkTableOffset = 0;
  uint8_t adtsHeader[7] = {};
  uint32_t movieIlstOffset = 0;
  uint32_t trackIlstOffset = 0;

  std::vector<TrackEntry> trackTable;
  TrackIndex trackIndex;  // over trackTable
  uint32_t anchorTrackId = 0, anchorTrackIndex = 0;
  uint32_t chapterTextTrackId = 0, chapterTextTrackIndex = 0;
  uint32_t linkTrackId = 0, linkTrackIndex = 0;
  uint32_t imageTrackId = 0, imageTrackIndex = 0;
};

// Walks the whole file and fills `movie`: 0, or the first error of the top-level walk or of the
// movie's own atoms. Problems inside the track table's pass only leave fields at 0.
int ReadMovie(Source& source, Movie* movie);

// The seven-byte ADTS header template for a two-byte AudioSpecificConfig (frame length 0).
void BuildAdtsTemplate(uint16_t audio_specific_config, uint8_t out[7]);

}  // namespace tessar::audiobook::mpeg4
