// The sample tables of a track that is described sample by sample (chapter titles, links,
// images), read once: a chapter menu asks for every sample in turn, and reading the tables again
// for each would cost the product of the samples and the tables' length.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/audiobook/mpeg4_source.h"
#include "audio/audiobook/mpeg4_tables.h"

namespace tessar::audiobook::mpeg4 {

struct SamplePlace {
  uint64_t start = 0;  // in the track's time units
  uint64_t offset = 0;
  uint32_t size = 0;
};

class TrackSamples {
 public:
  // Reads the tables of the "stbl" at `stbl_offset` (0: the track has none). May throw
  // std::bad_alloc; what it finds wrong in the tables is kept and answered by Describe.
  void Read(Source& source, uint32_t stbl_offset);

  // Where sample `index` lies: 0, or in this order the error of the "stts" or "stsz", QZX_ERR_INDEX,
  // the error of the "stsc" or "stco", the chunk look-up's error, a read error, and
  // QZX_ERR_MALFORMED for a sample that does not lie in the file.
  int Describe(Source& source, uint32_t index, SamplePlace* place) const;

 private:
  int times_and_sizes_status_ = QZX_OK;
  int chunks_status_ = QZX_OK;
  int size_table_status_ = QZX_OK;
  SampleTimes times_;
  SampleSizes sizes_;
  SampleToChunkMap chunks_;
  TableAtom stco_;
  std::vector<uint64_t> size_before_;  // without a constant size: bytes of samples 0 .. i - 1
};

}  // namespace tessar::audiobook::mpeg4
