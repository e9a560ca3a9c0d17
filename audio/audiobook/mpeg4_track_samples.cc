/*
 * Reads one track's sample tables once and then answers, for each sample, where it lies and when
 * it starts. Read finds the "stts", "stsc", "stco" and "stsz" children of the "stbl" and builds a
 * start-time index, a chunk map and, for samples of varying size, running byte totals. Errors are
 * kept in three statuses, one per stage; a later stage runs only when the earlier ones succeeded.
 * Describe checks those statuses in order, locates the sample's chunk, reads that chunk's offset
 * from the "stco", and adds the sizes of the chunk's earlier samples.
 */
#include "audio/audiobook/mpeg4_track_samples.h"

#include <utility>

#include "audio/audiobook/mpeg4_atoms.h"

namespace tessar::audiobook::mpeg4 {

namespace {

// The sample tables of one track's "stbl"; QZX_ERR_SEEK when one is missing.
struct TrackTables {
  AtomHeader stts, stsc, stco, stsz;
};

int FindTrackTables(Source& source, uint32_t stbl_offset, TrackTables* tables) {
  if (stbl_offset == 0) return QZX_ERR_SEEK;
  AtomHeader stbl;
  int rc = ReadAtomAt(source, stbl_offset, &stbl);
  // The loop searches only while rc is still QZX_OK, so a failed "stbl" read or the first missing
  // table stops all later searches.
  const std::pair<const char*, AtomHeader*> wanted[] = {
      {"stts", &tables->stts}, {"stsc", &tables->stsc}, {"stco", &tables->stco}, {"stsz", &tables->stsz}};
  for (const auto& [name, atom] : wanted) {
    if (rc == QZX_OK) rc = FindChild(source, stbl, name, atom);
  }
  // A missing table is reported as QZX_ERR_SEEK, the same as a track without an "stbl".
  return rc == QZX_ERR_NOT_FOUND ? QZX_ERR_SEEK : rc;
}

}  // namespace

void TrackSamples::Read(Source& source, uint32_t stbl_offset) {
  TrackTables tables;
  std::vector<TimeToSample> times;
  int rc = FindTrackTables(source, stbl_offset, &tables);
  if (rc == QZX_OK) rc = ReadsttsAtom(source, tables.stts, &times);
  if (rc == QZX_OK) rc = ReadSampleSizes(source, tables.stsz, &sizes_);
  // When this stage fails, chunks_status_ stays QZX_OK, but Describe checks this status first, so
  // the chunk status is never consulted.
  times_and_sizes_status_ = rc;
  if (rc != QZX_OK) return;
  times_ = SampleTimes(times);

  TableAtom stsc;
  std::vector<SampleToChunk> chunks;
  // Each "stsc" entry is three 32-bit fields (12 bytes), and each "stco" entry is one 32-bit
  // offset.
  if ((rc = ReadTableAtom(source, tables.stsc, 12, &stsc)) == QZX_OK &&
      (rc = ReadStscEntries(source, stsc, &chunks)) == QZX_OK &&
      (rc = ReadTableAtom(source, tables.stco, 4, &stco_)) == QZX_OK) {
    chunks_ = SampleToChunkMap(chunks, stco_.count);
  }
  chunks_status_ = rc;
  // With a constant size there is no per-sample table to read, so size_table_status_ stays QZX_OK.
  if (rc != QZX_OK || sizes_.constant != 0) return;

  // The counted entries lie inside the "stsz", which lies inside the file.
  std::vector<uint32_t> entries(sizes_.count);
  size_table_status_ = ReadU32Entries(source, sizes_.table_offset, 0, sizes_.count, entries.data());
  if (size_table_status_ != QZX_OK) return;
  // The extra slot holds 0 for sample 0, so sizes 10, 20, 5 become 0, 10, 30, 35. The 64-bit sums
  // cannot overflow even for 2^32 samples of 2^32 bytes each.
  size_before_.resize(size_t{sizes_.count} + 1);
  for (uint32_t i = 0; i < sizes_.count; ++i) size_before_[i + 1] = size_before_[i] + entries[i];
}

int TrackSamples::Describe(Source& source, uint32_t index, SamplePlace* place) const {
  if (times_and_sizes_status_ != QZX_OK) return times_and_sizes_status_;
  if (index >= sizes_.count) return QZX_ERR_INDEX;
  if (chunks_status_ != QZX_OK) return chunks_status_;
  ChunkPlace chunk;
  int rc = chunks_.Locate(index, &chunk);
  if (rc != QZX_OK) return rc;
  uint32_t chunk_offset = 0;
  // The 64-bit product keeps the entry position from wrapping for large chunk indexes.
  if ((rc = ReadU32At(source, stco_.offset + 4 * uint64_t{chunk.chunk_index}, &chunk_offset)) != QZX_OK) {
    return rc;
  }
  if (size_table_status_ != QZX_OK) return size_table_status_;
  // The sample's size and where it lies after the chunk's earlier samples.
  uint64_t offset = chunk_offset;
  uint32_t size = sizes_.constant;
  if (sizes_.constant != 0) {
    // first_sample is 64-bit, so the product is taken in 64 bits. For example, a chunk starting at
    // sample 8 with 400-byte samples puts sample 10 at 800 bytes past the chunk's offset.
    offset += (index - chunk.first_sample) * sizes_.constant;
  } else {
    // With sizes 10, 20, 5 all in a chunk starting at sample 0, sample 2 lies 30 bytes in and is 5
    // bytes long.
    offset += size_before_[index] - size_before_[chunk.first_sample];
    size = static_cast<uint32_t>(size_before_[index + 1] - size_before_[index]);
  }
  // A sample table may name any size: the sample must lie in the file.
  if (!FitsIn(offset, size, source.Size())) return QZX_ERR_MALFORMED;
  *place = SamplePlace{times_.Start(index), offset, size};
  return QZX_OK;
}

}  // namespace tessar::audiobook::mpeg4
