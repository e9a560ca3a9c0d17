// The ISO sample tables ("stts", "stsc", "stsz", "stco"): where their entries lie, checked to fit
// inside their atom and the file, and the arithmetic over them.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/audiobook/mpeg4_atoms.h"
#include "audio/audiobook/mpeg4_source.h"

namespace tessar::audiobook::mpeg4 {

// A full atom holding an entry count and then `count` entries.
struct TableAtom {
  uint32_t count = 0;
  uint64_t offset = 0;  // first entry
};

// QZX_ERR_MALFORMED unless count x entry_size bytes fit inside the atom.
int ReadTableAtom(Source& source, const AtomHeader& atom, uint32_t entry_size, TableAtom* table);

struct SampleSizes {
  uint32_t constant = 0;     // non-zero: every sample has this size
  uint32_t count = 0;        // samples
  uint64_t table_offset = 0;
  uint32_t table_count = 0;  // entries the atom holds
};

// An "stsz". Samples beyond the entries the atom holds are not counted; with a constant size,
// count x size must not exceed the file.
int ReadSampleSizes(Source& source, const AtomHeader& stsz, SampleSizes* sizes);

struct TimeToSample {
  uint32_t count = 0;
  uint32_t delta = 0;
};

int ReadsttsAtom(Source& source, const AtomHeader& stts, std::vector<TimeToSample>* entries);

// The start of each run of samples of an "stts", so that a sample's start is a binary search
// rather than a sum over every entry before it.
class SampleTimes {
 public:
  SampleTimes() = default;
  explicit SampleTimes(const std::vector<TimeToSample>& entries);

  // Sum of the durations of samples 0 to sample - 1 (samples past the table add nothing).
  uint64_t Start(uint64_t sample) const;

 private:
  struct Run {
    uint64_t first_sample = 0;
    uint64_t start = 0;
    uint32_t delta = 0;
  };
  std::vector<Run> runs_;  // entries of at least one sample, in order
  uint64_t end_sample_ = 0, end_ = 0;
};

// SampleTimes(entries).Start(sample), for a single look-up.
uint64_t SampleStart(const std::vector<TimeToSample>& entries, uint64_t sample);

// Starts of `count` chapters: chapter k begins after the first k samples (32-bit sums).
std::vector<uint32_t> ChapterStarts(const std::vector<TimeToSample>& entries, uint32_t count);

struct SampleToChunk {
  uint32_t first_chunk = 0;  // 1-based
  uint32_t samples_per_chunk = 0;
};

int ReadStscEntries(Source& source, const TableAtom& stsc, std::vector<SampleToChunk>* entries);

struct ChunkPlace {
  uint32_t chunk_index = 0;       // 0-based
  uint64_t first_sample = 0;      // of the chunk
  uint32_t samples_in_chunk = 0;
};

// The runs of chunks an "stsc" describes, each with its first sample, so that finding the chunk of
// a sample is a binary search: a reader that seeks at every chunk would otherwise walk the table
// once per chunk. The first entry starts at chunk 1; the last runs to `chunk_count`.
class SampleToChunkMap {
 public:
  SampleToChunkMap() = default;
  SampleToChunkMap(const std::vector<SampleToChunk>& entries, uint32_t chunk_count);

  // The chunk holding `sample`: 0, QZX_ERR_BAD_SEEK when no chunk holds it, QZX_ERR_MALFORMED when
  // the first chunks stop rising strictly before the entry that would hold it.
  int Locate(uint64_t sample, ChunkPlace* place) const;

 private:
  struct Run {
    uint64_t first_sample = 0;
    uint32_t first_chunk = 0;  // 1-based
    uint32_t samples_per_chunk = 0;
  };
  // Non-empty runs in order, up to the first entry that does not rise; each ends where the next
  // begins, the last at `end_`.
  std::vector<Run> runs_;
  uint64_t end_ = 0;
  bool stops_rising_ = false;
};

// SampleToChunkMap(entries, chunk_count).Locate(sample, place), for a single look-up.
int LocateSample(const std::vector<SampleToChunk>& entries, uint32_t chunk_count, uint64_t sample,
                 ChunkPlace* place);

// Reads `count` u32 table entries starting at entry `first` of a table at `offset`.
int ReadU32Entries(Source& source, uint64_t offset, uint64_t first, uint32_t count, uint32_t* out);

}  // namespace tessar::audiobook::mpeg4
