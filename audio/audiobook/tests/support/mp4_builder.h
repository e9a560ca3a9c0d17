// Writes MPEG-4 audiobooks atom by atom for the tests, the fuzz seeds and the benchmark.
//
// Two layers: free functions that each write one atom (so a test can assemble any tree, including
// atoms with wrong sizes through RawAtom), and BookSpec/BuildBook, which lays out a whole book
// (ftyp, mdat with the samples, moov with the sample tables pointing into mdat). The presets give
// the standard iTunes-style audiobook and the maker-style variant with chunk headers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "audio/audiobook/mpeg4_source.h"

namespace tessar::audiobook::testing {

std::string Be16(uint32_t value);
std::string Be32(uint32_t value);
std::string Be64(uint64_t value);

// An atom whose size word counts the header and the body.
std::string Atom(std::string_view type, std::string_view body);
// An atom with a version byte and 24 flag bits before the body.
std::string FullAtom(std::string_view type, uint8_t version, uint32_t flags, std::string_view body);
// An atom whose size word is written as given, whatever the body's length.
std::string RawAtom(uint32_t size, std::string_view type, std::string_view body);

std::string Ftyp(std::string_view major_brand);
std::string Mvhd(uint32_t timescale, uint64_t duration, uint8_t version = 0);
std::string Tkhd(uint32_t track_id, uint32_t flags, uint16_t alternate_group = 0, uint8_t version = 0);
std::string Mdhd(uint32_t timescale, uint64_t duration = 0, uint8_t version = 0);
// An "esds" with every descriptor length written in four bytes and two AudioSpecificConfig bytes.
std::string Esds(uint32_t max_bitrate, uint32_t avg_bitrate, uint8_t asc0, uint8_t asc1);
// An audio sample entry ("mp4a", "qzvd", "drms") followed by its child atoms.
std::string AudioEntry(std::string_view type, uint16_t channels, std::string_view children);
// A sample entry without fields of interest ("text", "tx3g", "jpeg").
std::string PlainEntry(std::string_view type);
std::string Stsd(const std::vector<std::string>& entries);
std::string Stts(const std::vector<std::pair<uint32_t, uint32_t>>& count_delta);
// Entries of {first chunk (1-based), samples per chunk, sample description index}.
std::string Stsc(const std::vector<std::array<uint32_t, 3>>& entries);
std::string Stsz(uint32_t constant_size, uint32_t count, const std::vector<uint32_t>& sizes);
std::string Stco(const std::vector<uint32_t>& offsets);
std::string Tref(std::string_view kind, const std::vector<uint32_t>& track_ids);
std::string DataAtom(uint32_t data_type, uint32_t locale, std::string_view value);
std::string Item(std::string_view type, const std::vector<std::string>& data_atoms);
std::string Ilst(const std::vector<std::string>& items);
std::string Meta(std::string_view children);
std::string Udta(std::string_view children);
// The reader's own header in front of a chunk's samples.
std::string ChunkHeader(std::string_view type, uint32_t start_ms, uint32_t first_sample,
                        uint32_t track_id, const std::vector<uint32_t>& sizes);
// A "text" sample: 16-bit length, then the text.
std::string TextSample(std::string_view text);
// A "tx3g" link sample: text, then an "href" box with the URL.
std::string LinkSample(std::string_view text, std::string_view url);

struct TrackSpec {
  uint32_t id = 1;
  uint32_t tkhd_flags = 7;
  std::string entry_type = "mp4a";  // "mp4a", "qzvd", "text", "tx3g" or "jpeg"
  uint32_t timescale = 44100;
  std::vector<std::string> samples;
  uint32_t sample_delta = 1024;     // one "stts" entry covering every sample
  std::vector<std::pair<uint32_t, uint32_t>> stts;  // non-empty: these (count, delta) entries
  uint32_t samples_per_chunk = 10;
  std::vector<uint32_t> chunk_samples;  // samples of each chunk; empty: samples_per_chunk each
  uint32_t constant_sample_size = 0;  // non-zero: "stsz" without a table
  uint32_t sample_count = 0;          // with a constant size and no samples: how many there are
  std::vector<uint32_t> chapter_refs;  // "tref"/"chap" ids
  std::vector<std::string> udta_ilsts;  // full "ilst" atoms in the track's udta/meta
  uint8_t asc0 = 0x12, asc1 = 0x10;    // audio tracks: AAC LC, 44.1 kHz, 2 channels
  uint32_t max_bitrate = 128000, avg_bitrate = 64000;
};

struct BookSpec {
  std::string brand = "M4B ";
  uint32_t movie_timescale = 1000;
  uint32_t movie_duration = 3723456;
  std::vector<TrackSpec> tracks;
  std::vector<std::string> movie_items;  // "ilst" items under moov/udta/meta
  bool chunk_headers = false;            // the maker's header before each chunk
};

struct BuiltBook {
  std::string bytes;
  // Per track, the file offset of each chunk's first sample (what "stco" holds).
  std::vector<std::vector<uint32_t>> chunk_offsets;
  // Per track, the file offset of each sample.
  std::vector<std::vector<uint32_t>> sample_offsets;
};

BuiltBook BuildBook(const BookSpec& spec);

// Samples of `size` bytes whose content depends on the index, so that each frame is recognisable.
std::vector<std::string> NumberedSamples(uint32_t count, uint32_t size);

// An iTunes-style audiobook: audio track (id 1) first, a "text" chapter track (id 2, three
// chapters of 1000 units), items for title (with U+1F600), author, narrator and the others, and a
// cover item holding a PNG then a JPEG. No chunk headers.
BookSpec StandardAudiobook();
// The maker's variant: a "text" track first, then the "qzvd" audio track with tkhd flag 0x1000,
// then "tx3g" and "jpeg" tracks; every chunk has a chunk header; chapter "ilst"s in the text
// track's udta.
BookSpec MakerStyleAudiobook();

// A book as ffmpeg writes an .m4b with chapters: brand "M4A ", the audio track first at 44 100 Hz
// ("mp4a": 1024-sample frames after 1024 priming samples; "alac": 4096-sample frames), its last
// frame partial and every frame in one chunk; the chapter track last, with a time scale of 1000
// and one "text" sample per chapter lasting the chapter's milliseconds; a movie of `seconds`
// with a time scale of 1000. `chapter_starts_ms` begins with 0.
BookSpec FfmpegAudiobook(std::string_view codec, uint32_t seconds,
                         const std::vector<uint32_t>& chapter_starts_ms);

// A standard-style book of `frames` AAC frames (1024 samples at 44 100 Hz) of `frame_bytes`
// each, 100 frames per chunk, with `chapters` chapters (none: no chapter track), the book's
// items and a cover of `cover_bytes`.
struct SparseBook {
  uint32_t frames = 0;
  uint32_t frame_bytes = 1000;
  uint32_t chapters = 10;
  size_t cover_bytes = 0;
};
// Writes `book` to `path` with the audio left as a hole, so that a book of a gigabyte costs little
// disk. False when the file cannot be written.
bool WriteSparseBook(const std::string& path, const SparseBook& book);

// An MPEG-4 file held in memory, for the reader's unit tests.
class MemorySource : public mpeg4::Source {
 public:
  explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
  uint64_t Size() override { return bytes_.size(); }
  int ReadAt(uint64_t offset, void* out, uint32_t length) override;

 private:
  std::string bytes_;
};

extern const std::string kPngCover;
extern const std::string kJpegCover;
extern const std::string kTitleWithEmoji;  // UTF-8

}  // namespace tessar::audiobook::testing
