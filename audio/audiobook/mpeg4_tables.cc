/*
 * Parses the sample table atoms that the MPEG-4 reader needs: count-prefixed tables are checked
 * against their atom and kept as offset and count, stsz gives the constant or per-sample sizes,
 * and stts and stsc entries are loaded into vectors. SampleTimes and SampleToChunkMap turn those
 * entries into runs with running sums, so a sample's start time or chunk is found by binary search
 * instead of a walk. ReadU32Entries reads a slice of a big-endian table and converts it in place.
 */
#include "audio/audiobook/mpeg4_tables.h"

#include <algorithm>

namespace tessar::audiobook::mpeg4 {

int ReadTableAtom(Source& source, const AtomHeader& atom, uint32_t entry_size, TableAtom* table) {
  // The table body starts with the version and flags word, then the entry count at +4, then
  // entries at +8.
  const uint64_t first = atom.body() + 8;
  if (first > atom.end()) return QZX_ERR_MALFORMED;
  uint32_t count = 0;
  int rc = ReadU32At(source, atom.body() + 4, &count);
  if (rc != QZX_OK) return rc;
  // For example, 3 entries of 8 bytes need 24 bytes between the first entry and the atom's end.
  if (uint64_t{count} * entry_size > atom.end() - first) return QZX_ERR_MALFORMED;
  table->count = count;
  table->offset = first;
  return QZX_OK;
}

int ReadSampleSizes(Source& source, const AtomHeader& stsz, SampleSizes* sizes) {
  // stsz holds version and flags, the constant size, the sample count, then the per-sample table
  // at +12.
  const uint64_t first = stsz.body() + 12;
  if (first > stsz.end()) return QZX_ERR_MALFORMED;
  uint8_t fields[8];
  int rc = source.ReadAt(stsz.body() + 4, fields, 8);
  if (rc != QZX_OK) return rc;
  SampleSizes read;
  read.constant = LoadBe32(fields);
  read.count = LoadBe32(fields + 4);
  read.table_offset = first;
  read.table_count = static_cast<uint32_t>((stsz.end() - first) / 4);
  if (read.constant == 0) {
    // With per-sample sizes, the count is cut to the entries the atom holds.
    read.count = std::min(read.count, read.table_count);
  } else if (uint64_t{read.count} * read.constant > source.Size()) {
    return QZX_ERR_MALFORMED;
  }
  *sizes = read;
  return QZX_OK;
}

int ReadsttsAtom(Source& source, const AtomHeader& stts, std::vector<TimeToSample>* entries) {
  TableAtom table;
  int rc = ReadTableAtom(source, stts, 8, &table);
  if (rc != QZX_OK) return rc;
  std::vector<uint8_t> bytes(size_t{table.count} * 8);
  if (!bytes.empty() && (rc = source.ReadAt(table.offset, bytes.data(), static_cast<uint32_t>(bytes.size()))) != QZX_OK) {
    return rc;
  }
  entries->resize(table.count);
  for (uint32_t i = 0; i < table.count; ++i) {
    (*entries)[i] = {LoadBe32(&bytes[8 * i]), LoadBe32(&bytes[8 * i + 4])};
  }
  return QZX_OK;
}

// Zero-count entries are skipped, so runs start at strictly rising samples: entries (3 samples,
// delta 10) and (2, 5) give runs starting at sample 0 time 0 and sample 3 time 30, ending at
// sample 5, time 40; Start(4) is 30 + 5 = 35 and Start(7) is 40.
SampleTimes::SampleTimes(const std::vector<TimeToSample>& entries) {
  for (const TimeToSample& entry : entries) {
    if (entry.count == 0) continue;
    runs_.push_back({end_sample_, end_, entry.delta});
    end_sample_ += entry.count;
    // Sums wrap at 64 bits, as the running sum over the entries did.
    end_ += uint64_t{entry.count} * entry.delta;
  }
}

uint64_t SampleTimes::Start(uint64_t sample) const {
  if (sample >= end_sample_) return end_;
  // The last run starting at or before the sample.
  auto after = std::upper_bound(runs_.begin(), runs_.end(), sample,
                                [](uint64_t s, const Run& run) { return s < run.first_sample; });
  if (after == runs_.begin()) return 0;
  const Run& run = *(after - 1);
  return run.start + (sample - run.first_sample) * run.delta;
}

// Builds the runs on every call.
uint64_t SampleStart(const std::vector<TimeToSample>& entries, uint64_t sample) {
  return SampleTimes(entries).Start(sample);
}

// Chapter k starts at the start time of sample k, summed in 32 bits: entries (3, 10) and (2, 5)
// with 4 chapters give {0, 10, 20, 30}; chapters past the last sample get the total duration.
std::vector<uint32_t> ChapterStarts(const std::vector<TimeToSample>& entries, uint32_t count) {
  std::vector<uint32_t> starts(count, 0);
  uint32_t chapter = 1;
  uint32_t sum = 0;
  uint64_t covered = 0;
  for (const TimeToSample& entry : entries) {
    if (chapter >= count) break;
    while (chapter < count && chapter <= covered + entry.count) {
      starts[chapter] = sum + static_cast<uint32_t>(chapter - covered) * entry.delta;
      ++chapter;
    }
    sum += entry.count * entry.delta;
    covered += entry.count;
  }
  for (; chapter < count; ++chapter) starts[chapter] = sum;
  return starts;
}

int ReadStscEntries(Source& source, const TableAtom& stsc, std::vector<SampleToChunk>* entries) {
  std::vector<uint8_t> bytes(size_t{stsc.count} * 12);
  int rc = bytes.empty() ? QZX_OK : source.ReadAt(stsc.offset, bytes.data(), static_cast<uint32_t>(bytes.size()));
  if (rc != QZX_OK) return rc;
  entries->resize(stsc.count);
  for (uint32_t i = 0; i < stsc.count; ++i) {
    (*entries)[i] = {LoadBe32(&bytes[12 * i]), LoadBe32(&bytes[12 * i + 4])};
  }
  return QZX_OK;
}

// For example, entries (first chunk 1, 4 per chunk) and (3, 2) with 5 chunks give runs {sample 0,
// chunk 1, 4} over 8 samples and {sample 8, chunk 3, 2} over 6, so end_ is 14.
SampleToChunkMap::SampleToChunkMap(const std::vector<SampleToChunk>& entries, uint32_t chunk_count) {
  uint64_t before = 0;
  uint64_t first = 1;
  for (size_t j = 0; j < entries.size(); ++j) {
    // The last entry runs to chunk_count, the 1-based chunk just past the end.
    uint64_t next = uint64_t{chunk_count} + 1;
    if (j + 1 < entries.size()) {
      // A first chunk that does not rise ends the map with the runs built so far and marks it, so
      // seeks past them report a malformed table.
      if (entries[j + 1].first_chunk <= first) {
        stops_rising_ = true;
        return;
      }
      next = std::min<uint64_t>(next, entries[j + 1].first_chunk);
    }
    const uint32_t per = entries[j].samples_per_chunk;
    // Strictly rising first chunks give runs that share no chunk, so the sums stay below 2^64.
    if (next > first && per > 0) {
      const uint64_t samples = (next - first) * per;
      // A non-empty run starts at a chunk no later than `chunk_count`.
      runs_.push_back({before, static_cast<uint32_t>(first), per});
      before += samples;
      end_ = before;
    }
    if (j + 1 < entries.size()) first = entries[j + 1].first_chunk;
  }
}

int SampleToChunkMap::Locate(uint64_t sample, ChunkPlace* place) const {
  // The last run starting at or before the sample.
  auto after = std::upper_bound(runs_.begin(), runs_.end(), sample,
                                [](uint64_t s, const Run& run) { return s < run.first_sample; });
  const uint64_t end = after == runs_.end() ? end_ : after->first_sample;
  if (after == runs_.begin() || sample >= end) {
    return stops_rising_ ? QZX_ERR_MALFORMED : QZX_ERR_BAD_SEEK;
  }
  const Run& run = *(after - 1);
  const uint64_t k = (sample - run.first_sample) / run.samples_per_chunk;
  // Chunk numbers in stsc count from 1, the index from 0: with the runs above, sample 10 is in
  // index 3, starting at sample 10, with 2 samples.
  place->chunk_index = static_cast<uint32_t>(run.first_chunk - 1 + k);
  place->first_sample = run.first_sample + k * run.samples_per_chunk;
  place->samples_in_chunk = run.samples_per_chunk;
  return QZX_OK;
}

int LocateSample(const std::vector<SampleToChunk>& entries, uint32_t chunk_count, uint64_t sample,
                 ChunkPlace* place) {
  return SampleToChunkMap(entries, chunk_count).Locate(sample, place);
}

int ReadU32Entries(Source& source, uint64_t offset, uint64_t first, uint32_t count, uint32_t* out) {
  if (count == 0) return QZX_OK;
  // The raw bytes land in `out` and are converted to host order in place below.
  int rc = source.ReadAt(offset + 4 * first, out, count * 4);
  if (rc != QZX_OK) return rc;
  for (uint32_t i = 0; i < count; ++i) out[i] = LoadBe32(reinterpret_cast<const uint8_t*>(&out[i]));
  return QZX_OK;
}

}  // namespace tessar::audiobook::mpeg4
