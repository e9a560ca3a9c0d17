// Arithmetic over the ISO sample tables: which chunk holds a sample, and sample start times.
#include "audio/audiobook/mpeg4_tables.h"

#include <gtest/gtest.h>

namespace tessar::audiobook::mpeg4 {
namespace {

TEST(Mpeg4Tables, SampleToChunkMapping) {
  // Chunks 1-2 hold 10 samples each, chunks 3-4 hold 5 each.
  const std::vector<SampleToChunk> entries = {{1, 10}, {3, 5}};
  struct Case {
    uint64_t sample;
    int result;
    uint32_t chunk;
    uint64_t first;
    uint32_t per_chunk;
  } cases[] = {
      {0, QZX_OK, 0, 0, 10},  {19, QZX_OK, 1, 10, 10}, {20, QZX_OK, 2, 20, 5},
      {29, QZX_OK, 3, 25, 5}, {30, QZX_ERR_BAD_SEEK, 0, 0, 0},
  };
  for (const Case& c : cases) {
    ChunkPlace place;
    ASSERT_EQ(LocateSample(entries, 4, c.sample, &place), c.result) << c.sample;
    if (c.result != QZX_OK) continue;
    EXPECT_EQ(place.chunk_index, c.chunk) << c.sample;
    EXPECT_EQ(place.first_sample, c.first) << c.sample;
    EXPECT_EQ(place.samples_in_chunk, c.per_chunk) << c.sample;
  }
}

TEST(Mpeg4Tables, SampleToChunkRefusesTablesThatDoNotRise) {
  ChunkPlace place;
  EXPECT_EQ(LocateSample({{1, 10}, {1, 5}}, 4, 12, &place), QZX_ERR_MALFORMED);
  EXPECT_EQ(LocateSample({{1, 10}, {3, 5}, {2, 5}}, 4, 29, &place), QZX_ERR_MALFORMED);
  // An entry past the chunk count covers nothing; one of 0 samples per chunk neither.
  EXPECT_EQ(LocateSample({{1, 10}, {9, 5}}, 4, 40, &place), QZX_ERR_BAD_SEEK);
  EXPECT_EQ(LocateSample({{1, 0}, {3, 5}}, 4, 0, &place), QZX_OK);
  EXPECT_EQ(place.chunk_index, 2u);
  EXPECT_EQ(LocateSample({}, 4, 0, &place), QZX_ERR_BAD_SEEK);
  // Huge counts are worked out in 64 bits.
  EXPECT_EQ(LocateSample({{1, 0xFFFFFFFF}}, 0xFFFFFFFF, 0xFFFFFFFE, &place), QZX_OK);
  EXPECT_EQ(place.chunk_index, 0u);
}

TEST(Mpeg4Tables, SampleStartSumsDurations) {
  const std::vector<TimeToSample> entries = {{3, 10}, {2, 100}};
  EXPECT_EQ(SampleStart(entries, 0), 0u);
  EXPECT_EQ(SampleStart(entries, 3), 30u);
  EXPECT_EQ(SampleStart(entries, 4), 130u);
  EXPECT_EQ(SampleStart(entries, 9), 230u);  // past the table adds nothing
  EXPECT_EQ(SampleStart({{0xFFFFFFFF, 0xFFFFFFFF}}, 0xFFFFFFFF), 0xFFFFFFFE00000001ull);  // 64-bit sum
}

}  // namespace
}  // namespace tessar::audiobook::mpeg4
