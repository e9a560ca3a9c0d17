// What the MPEG-4 reader learns at open: anchor and referenced tracks, chapter starts, duration,
// the decoder configuration, the sample tables, and how it refuses damaged atom trees.
#include "audio/audiobook/mpeg4_movie.h"

#include <gtest/gtest.h>

#include "audio/audiobook/mpeg4_atoms.h"
#include "audio/audiobook/tests/support/mp4_builder.h"

namespace tessar::audiobook::mpeg4 {
namespace {

using namespace tessar::audiobook::testing;

int Read(const std::string& bytes, Movie* movie) {
  MemorySource source(bytes);
  return ReadMovie(source, movie);
}

Movie ReadOk(const std::string& bytes) {
  Movie movie;
  EXPECT_EQ(Read(bytes, &movie), QZX_OK);
  return movie;
}

TrackSpec Track(const char* type, uint32_t id, uint32_t flags, uint32_t samples) {
  TrackSpec track;
  track.id = id;
  track.tkhd_flags = flags;
  track.entry_type = type;
  track.samples = NumberedSamples(samples, 20);
  return track;
}

TEST(Mpeg4Movie, AnchorIsTheSelectedQzvdTrackElseTheFirstTrack) {
  struct Case {
    const char* name;
    std::vector<TrackSpec> tracks;
    uint32_t anchor_index, anchor_id;
  } cases[] = {
      {"text, then qzvd with flag 0x1000",
       {Track("text", 5, 0x1001, 3), Track("qzvd", 6, 0x1001, 40)}, 1, 6},
      {"mp4a without qzvd", {Track("mp4a", 5, 7, 40), Track("text", 6, 0, 3)}, 0, 0},
      {"qzvd without the flag", {Track("text", 5, 0, 3), Track("qzvd", 6, 1, 40)}, 0, 0},
      {"the last of two selected qzvd tracks",
       {Track("qzvd", 5, 0x1000, 40), Track("qzvd", 6, 0x1000, 30)}, 1, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BookSpec spec;
    spec.tracks = c.tracks;
    Movie movie = ReadOk(BuildBook(spec).bytes);
    ASSERT_EQ(movie.trackTable.size(), c.tracks.size());
    EXPECT_EQ(movie.anchorTrackIndex, c.anchor_index);
    EXPECT_EQ(movie.anchorTrackId, c.anchor_id);
    EXPECT_EQ(movie.frameCount, c.tracks[c.anchor_index].samples.size());
    EXPECT_EQ(movie.trackTable[1].trackId, 6u);
    EXPECT_EQ(movie.trackTable[1].sampleEntryType,
              LoadBe32(reinterpret_cast<const uint8_t*>(c.tracks[1].entry_type.data())));
  }
}

TEST(Mpeg4Movie, ChapterStartsSumTheTextTrackDurations) {
  struct Case {
    uint32_t samples;
    std::vector<uint64_t> starts;
  } cases[] = {
      {3, {0, 1000, 2000}},
      {5, {0, 1000, 2000, 3000, 3000}},  // stts covers three of five samples
  };
  for (const Case& c : cases) {
    BookSpec spec;
    spec.tracks = {Track("mp4a", 1, 7, 10), Track("text", 2, 0, c.samples)};
    spec.tracks[0].chapter_refs = {2};
    spec.tracks[1].sample_delta = 1000;
    std::string bytes = BuildBook(spec).bytes;
    if (c.samples == 5) {
      // Rewrite the text track's stts to cover only three samples.
      const std::string full = Stts({{5, 1000}});
      const std::string partial = FullAtom("stts", 0, 0, Be32(1) + Be32(3) + Be32(1000));
      size_t at = bytes.rfind(full);
      ASSERT_NE(at, std::string::npos);
      bytes.replace(at, full.size(), partial);
    }
    Movie movie = ReadOk(bytes);
    EXPECT_EQ(movie.chapterCount, c.samples);
    EXPECT_EQ(movie.chapterStarts, c.starts);
  }
}

TEST(Mpeg4Movie, ReferencedTracksGiveTheCounts) {
  BookSpec spec;
  spec.tracks = {Track("mp4a", 1, 7, 10), Track("text", 2, 0, 4), Track("jpeg", 3, 0, 2),
                 Track("tx3g", 9, 0, 6)};
  spec.tracks[0].chapter_refs = {2, 3, 77};  // the link track is not referenced; 77 is no track
  Movie movie = ReadOk(BuildBook(spec).bytes);
  EXPECT_EQ(movie.chapterCount, 4u);
  EXPECT_EQ(movie.linkCount, 0u);
  EXPECT_EQ(movie.imageCount, 2u);
  EXPECT_EQ(movie.chapterTextTrackIndex, 1u);
  EXPECT_EQ(movie.imageTrackIndex, 2u);

  spec.tracks[0].chapter_refs = {2, 3, 9};
  movie = ReadOk(BuildBook(spec).bytes);
  EXPECT_EQ(movie.linkCount, 6u);
  EXPECT_EQ(movie.linkTrackId, 9u);
}

TEST(Mpeg4Movie, ReferencedIdOfSeveralTracksNamesTheFirst) {
  BookSpec spec;
  spec.tracks = {Track("mp4a", 1, 7, 10), Track("jpeg", 3, 0, 2), Track("text", 3, 0, 4),
                 Track("jpeg", 3, 0, 5)};
  spec.tracks[0].chapter_refs = {3};
  Movie movie = ReadOk(BuildBook(spec).bytes);
  EXPECT_EQ(movie.imageTrackIndex, 1u);
  EXPECT_EQ(movie.imageCount, 2u);
  EXPECT_EQ(movie.chapterTextTrackId, 0u);
  EXPECT_EQ(movie.chapterCount, 0u);
}

TEST(Mpeg4Movie, DurationInWholeTenthsOfASecond) {
  struct Case {
    uint32_t timescale;
    uint64_t duration;
    uint8_t version;
    uint32_t ms;
  } cases[] = {
      {1000, 3723456, 0, 3723400},
      {44100, 441000000, 0, 10000000},  // the tenfold product needs more than 32 bits
      {0, 5000, 0, 0},                  // no time scale: no duration, and no division by zero
      {1000, (uint64_t{7} << 32) | 3723456, 1, 3723400},  // version 1 keeps the low 32 bits
  };
  for (const Case& c : cases) {
    std::string bytes = Ftyp("M4A ") + Atom("moov", Mvhd(c.timescale, c.duration, c.version));
    EXPECT_EQ(ReadOk(bytes).durationMs, c.ms) << c.timescale << " " << c.duration;
  }
}

TEST(Mpeg4Movie, AnchorTimeScaleSetsRateAndSaveSkip) {
  BookSpec spec = StandardAudiobook();
  TrackSpec image = Track("jpeg", 3, 0, 1);
  image.timescale = 600;
  spec.tracks.push_back(image);
  Movie movie = ReadOk(BuildBook(spec).bytes);
  EXPECT_EQ(movie.sampleRate, 44100u);
  EXPECT_EQ(movie.saveSkipReload, 1291u);  // AAC frames in 30 seconds
}

TEST(Mpeg4Movie, ChapterStartsInTheAnchorsSamples) {
  // ffmpeg's chapter track counts 1000 units a second, whatever the audio's rate.
  Movie movie = ReadOk(BuildBook(FfmpegAudiobook("mp4a", 720, {0, 185250, 400000})).bytes);
  EXPECT_EQ(movie.sampleRate, 44100u);
  EXPECT_EQ(movie.chapterStarts, (std::vector<uint64_t>{0, 8169525, 17640000}));
}

TEST(Mpeg4Movie, AnchorDecoderConfigurationAndTables) {
  BuiltBook book = BuildBook(StandardAudiobook());
  Movie movie = ReadOk(book.bytes);
  EXPECT_EQ(movie.channelCount, 2u);
  EXPECT_EQ(movie.maxBitrate, 128000u);
  EXPECT_EQ(movie.avgBitrate, 64000u);
  EXPECT_EQ(movie.audioSpecificConfig, 0x1210);
  const uint8_t adts[7] = {0xFF, 0xF9, 0x50, 0xB0, 0x00, 0x1F, 0xFC};
  EXPECT_EQ(0, memcmp(movie.adtsHeader, adts, 7));
  EXPECT_EQ(movie.decoderConfigLength, 25u);
  EXPECT_EQ(static_cast<uint8_t>(book.bytes[movie.decoderConfigOffset]), 0x04);  // its tag
  EXPECT_EQ(movie.samplesPerFrame, 1024u);
  EXPECT_EQ(movie.frameCount, 30u);
  EXPECT_EQ(movie.sampleSizeTableCount, 30u);
  EXPECT_EQ(movie.chunkCount, 3u);
  EXPECT_EQ(movie.sampleToChunkCount, 1u);
  EXPECT_EQ(movie.sampleRate, 44100u);
  EXPECT_EQ(movie.durationMs, 3723400u);
  EXPECT_EQ(movie.chapterCount, 3u);
  EXPECT_NE(movie.movieIlstOffset, 0u);
  EXPECT_EQ(book.bytes.substr(movie.movieIlstOffset + 4, 4), "ilst");
}

TEST(Mpeg4Movie, ConstantSampleSizeHasNoTable) {
  BookSpec spec;
  spec.tracks = {Track("mp4a", 1, 7, 12)};
  spec.tracks[0].constant_sample_size = 1024;
  Movie movie = ReadOk(BuildBook(spec).bytes);
  EXPECT_EQ(movie.constantSampleSize, 1024u);
  EXPECT_EQ(movie.sampleSizeTableCount, 0u);
  EXPECT_EQ(movie.frameCount, 12u);
}

TEST(Mpeg4Movie, TablesThatDoNotFitAreRefused) {
  const std::string good = BuildBook(StandardAudiobook()).bytes;
  auto patch = [&](const char* type, size_t field, uint32_t value, size_t nth = 0) {
    std::string bytes = good;
    size_t at = bytes.find(type);
    while (nth-- > 0) at = bytes.find(type, at + 4);
    bytes.replace(at + 4 + field, 4, Be32(value));  // fields counted from the version word
    return ReadOk(bytes);
  };
  // An stco whose count claims more entries than its atom holds: no chunks.
  EXPECT_EQ(patch("stco", 4, 0x40000000).chunkCount, 0u);
  // An stsz whose count claims more samples than its table holds: the table decides.
  EXPECT_EQ(patch("stsz", 8, 0xFFFFFFF0).frameCount, 30u);
  // The chapter track's constant sample size times its count exceeds the file: no chapters.
  Movie movie = patch("stsz", 4, 0x10000000, 1);
  EXPECT_EQ(movie.chapterCount, 0u);
  EXPECT_TRUE(movie.chapterStarts.empty());
  // The chapter track's stts claims more entries than it holds: no chapters either.
  EXPECT_EQ(patch("stts", 4, 0x20000000, 1).chapterCount, 0u);
}

TEST(Mpeg4Movie, DamagedAtomSizes) {
  const std::string moov = Atom("moov", Mvhd(1000, 5000));
  struct Case {
    const char* name;
    std::string bytes;
    int result;
    uint32_t duration;
  } cases[] = {
      {"size below 8 at the top", Ftyp("M4A ") + RawAtom(4, "free", "") + moov, QZX_ERR_MALFORMED, 0},
      {"64-bit size", Ftyp("M4A ") + RawAtom(1, "mdat", Be64(16)) + moov, QZX_ERR_MALFORMED, 0},
      {"top-level atom past the end of the file", Ftyp("M4A ") + moov + RawAtom(100, "free", ""),
       QZX_ERR_MALFORMED, 5000},
      {"size 0 ends the top-level walk", Ftyp("M4A ") + moov + RawAtom(0, "mdat", "xxxx"), QZX_OK, 5000},
      {"child past its parent",
       Ftyp("M4A ") + RawAtom(8 + 16, "moov", RawAtom(200, "mvhd", std::string(8, '\0'))),
       QZX_ERR_MALFORMED, 0},
      {"child of size 0", Ftyp("M4A ") + Atom("moov", RawAtom(0, "free", "") + Mvhd(1000, 5000)),
       QZX_ERR_MALFORMED, 0},
      {"mvhd too short for its fields", Ftyp("M4A ") + Atom("moov", FullAtom("mvhd", 0, 0, "abc")),
       QZX_ERR_MALFORMED, 0},
      {"padding after the last child", Ftyp("M4A ") + Atom("moov", Mvhd(1000, 5000) + Be32(0)), QZX_OK,
       5000},
      {"two movies", Ftyp("M4A ") + moov + Atom("moov", Mvhd(1000, 7000)), QZX_OK, 7000},
      {"ftyp only", Ftyp("M4A "), QZX_OK, 0},
      {"empty file", "", QZX_OK, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Movie movie;
    EXPECT_EQ(Read(c.bytes, &movie), c.result);
    EXPECT_EQ(movie.durationMs, c.duration);
  }
}

// Counts the reads a walk makes.
class CountingSource : public MemorySource {
 public:
  using MemorySource::MemorySource;
  int ReadAt(uint64_t offset, void* out, uint32_t length) override {
    ++reads;
    return MemorySource::ReadAt(offset, out, length);
  }
  uint64_t reads = 0;
};

// The track table always describes the first movie; further "moov" atoms must not walk it again,
// or a file of many small movies costs the square of its size.
TEST(Mpeg4Movie, FurtherMoviesDoNotWalkTheFirstAgain) {
  const std::string book = BuildBook(StandardAudiobook()).bytes;
  std::string movies = book;
  for (int i = 0; i < 100; ++i) movies += Atom("moov", "");
  CountingSource once(book), again(movies);
  Movie first, last;
  ASSERT_EQ(ReadMovie(once, &first), QZX_OK);
  ASSERT_EQ(ReadMovie(again, &last), QZX_OK);
  EXPECT_LE(again.reads, once.reads + 100);  // one header read per further movie
  EXPECT_EQ(last.trackTable.size(), 2u);
  EXPECT_EQ(last.chapterStarts, first.chapterStarts);
  EXPECT_EQ(last.frameCount, 30u);
}

TEST(Mpeg4Movie, DamageInsideATrackOnlyLeavesItsFieldsEmpty) {
  BookSpec spec = StandardAudiobook();
  std::string bytes = BuildBook(spec).bytes;
  // The text track's "tkhd" is cut to its version word: the track id cannot be read.
  size_t tkhd = bytes.find("tkhd", bytes.find("tkhd") + 4);
  ASSERT_NE(tkhd, std::string::npos);
  uint32_t size = LoadBe32(reinterpret_cast<const uint8_t*>(&bytes[tkhd - 4]));
  bytes.replace(tkhd - 4, size, RawAtom(12, "tkhd", "") + Be32(0) + Atom("free", std::string(size - 20, '\0')));
  Movie movie = ReadOk(bytes);
  ASSERT_EQ(movie.trackTable.size(), 2u);
  EXPECT_EQ(movie.trackTable[1].trackId, 0u);
  EXPECT_EQ(movie.chapterCount, 0u);  // the chapter reference no longer finds its track
  EXPECT_EQ(movie.frameCount, 30u);
}

TEST(Mpeg4Movie, AnchorWithoutSampleTables) {
  const std::string trak = Atom("trak", Tkhd(7, 0x1001) + Atom("mdia", Mdhd(22050)));
  Movie movie = ReadOk(Ftyp("M4B ") + Atom("moov", Mvhd(1000, 5000) + trak));
  ASSERT_EQ(movie.trackTable.size(), 1u);
  EXPECT_EQ(movie.trackTable[0].trackId, 7u);
  EXPECT_EQ(movie.trackTable[0].stblOffset, 0u);
  EXPECT_EQ(movie.frameCount, 0u);
  EXPECT_EQ(movie.sampleRate, 22050u);
}

TEST(Mpeg4Movie, TrackHeaderVersionOne) {
  BookSpec spec = StandardAudiobook();
  std::string bytes = BuildBook(spec).bytes;
  const std::string v0 = Tkhd(2, 0);
  const std::string v1 = Tkhd(2, 0, 3, 1);
  size_t at = bytes.find(v0);
  ASSERT_NE(at, std::string::npos);
  // The text track's header becomes version 1, 12 bytes longer; its trak and the moov grow with
  // it (the samples lie before the moov, so no offset moves).
  bytes.replace(at, v0.size(), v1);
  auto grow = [&](size_t before, const char* type) {
    size_t pos = bytes.rfind(type, before);
    uint32_t size = LoadBe32(reinterpret_cast<const uint8_t*>(&bytes[pos - 4]));
    bytes.replace(pos - 4, 4, Be32(size + 12));
  };
  grow(at, "trak");
  grow(at, "moov");
  Movie movie = ReadOk(bytes);
  EXPECT_EQ(movie.trackTable[1].trackId, 2u);
  EXPECT_EQ(movie.trackTable[1].alternateGroup, 3u);
  EXPECT_EQ(movie.chapterCount, 3u);
}

}  // namespace
}  // namespace tessar::audiobook::mpeg4
