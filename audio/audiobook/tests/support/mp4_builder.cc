/*
 * Builds MPEG-4 files as byte strings for tests. Small functions each return one atom, a
 * big-endian size word, a four-character type and a body, and the larger builders nest these
 * strings. BuildBook lays out ftyp, then mdat with each track's chunks written round by round,
 * then moov. The moov's stco tables hold the offsets recorded while mdat was filled, and those
 * offsets are also returned to the caller. The presets only fill BookSpecs. WriteSparseBook
 * computes its own offsets and writes a file, seeking over the audio bytes instead of writing
 * them.
 */
#include "audio/audiobook/tests/support/mp4_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "audio/audiobook/tests/support/byte_writer.h"

namespace tessar::audiobook::testing {

using namespace std::string_literals;

const std::string kPngCover =
    "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89 png tail"s;
const std::string kJpegCover =
    "\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0jpeg body \0\x7f\x80\xFF\xD9"s;
const std::string kTitleWithEmoji = "Grin \xF0\x9F\x98\x80 and after";

// A read is refused whenever mpeg4::FitsIn rejects offset plus length against the string's size.
// The whole output buffer is then zeroed before QZX_ERR_MALFORMED is returned, so the caller never
// keeps stale bytes.
int MemorySource::ReadAt(uint64_t offset, void* out, uint32_t length) {
  if (!mpeg4::FitsIn(offset, length, bytes_.size())) {
    std::memset(out, 0, length);
    return QZX_ERR_MALFORMED;
  }
  std::memcpy(out, bytes_.data() + offset, length);
  return QZX_OK;
}

// Only the low 16 bits survive. For example, 0x12345 gives the bytes 0x23 0x45.
std::string Be16(uint32_t value) {
  return {static_cast<char>(value >> 8), static_cast<char>(value)};
}

std::string Be32(uint32_t value) { return tonvale_testing::BigEndian32(value); }

// High word first, then low word, giving eight bytes.
std::string Be64(uint64_t value) {
  return Be32(static_cast<uint32_t>(value >> 32)) + Be32(static_cast<uint32_t>(value));
}

std::string RawAtom(uint32_t size, std::string_view type, std::string_view body) {
  std::string out = Be32(size);
  out.append(type);
  out.append(body);
  return out;
}

// The size counts the 8-byte header plus the body: a 4-byte body gives a size of 12.
std::string Atom(std::string_view type, std::string_view body) {
  return RawAtom(static_cast<uint32_t>(8 + body.size()), type, body);
}

std::string FullAtom(std::string_view type, uint8_t version, uint32_t flags, std::string_view body) {
  // Version goes in the top byte and the flags are masked to 24 bits. Version 1 with flags 0x1001
  // gives the word 0x01001001.
  std::string head = Be32((static_cast<uint32_t>(version) << 24) | (flags & 0xFFFFFF));
  return Atom(type, head.append(body));
}

std::string Ftyp(std::string_view major_brand) {
  std::string body(major_brand);
  // Body: the major brand, a zero minor version, then the compatible brands "isom" and the major
  // brand again. With a four-character brand the atom is 24 bytes, which the mdat offsets below
  // rely on.
  body += Be32(0) + "isom" + std::string(major_brand);
  return Atom("ftyp", body);
}

namespace {

// Creation and modification times, time scale and duration, 64-bit wide in version 1.
std::string MediaTimes(uint8_t version, uint32_t timescale, uint64_t duration) {
  // Version 1 writes 64-bit times and duration (28 bytes). Version 0 writes 16 bytes, keeping only
  // the low 32 bits of `duration`.
  if (version == 1) return Be64(1) + Be64(2) + Be32(timescale) + Be64(duration);
  return Be32(1) + Be32(2) + Be32(timescale) + Be32(static_cast<uint32_t>(duration));
}

}  // namespace

std::string Mvhd(uint32_t timescale, uint64_t duration, uint8_t version) {
  std::string body = MediaTimes(version, timescale, duration);
  // After the times come the rate 0x00010000, the volume 0x0100, 10 reserved bytes, an all-zero
  // 36-byte matrix, 24 pre-defined bytes and a next track id of 9.
  body += Be32(0x00010000) + Be16(0x0100) + std::string(10, '\0') + std::string(36, '\0') +
          std::string(24, '\0') + Be32(9);
  return FullAtom("mvhd", version, 0, body);
}

// The creation and modification times are 1 and 2, and the duration is always 1000, 64-bit in
// version 1. After that come reserved bytes, layer 0, the given alternate group, volume 0x0100, a
// zero matrix, and width and height of 0.
std::string Tkhd(uint32_t track_id, uint32_t flags, uint16_t alternate_group, uint8_t version) {
  std::string body;
  if (version == 1) {
    body = Be64(1) + Be64(2) + Be32(track_id) + Be32(0) + Be64(1000);
  } else {
    body = Be32(1) + Be32(2) + Be32(track_id) + Be32(0) + Be32(1000);
  }
  body += std::string(8, '\0') + Be16(0) + Be16(alternate_group) + Be16(0x0100) + Be16(0) +
          std::string(36, '\0') + Be32(0) + Be32(0);
  return FullAtom("tkhd", version, flags, body);
}

std::string Mdhd(uint32_t timescale, uint64_t duration, uint8_t version) {
  // After the times comes a fixed language word, then a zero pre-defined word.
  return FullAtom("mdhd", version, 0, MediaTimes(version, timescale, duration) + Be16(0x55C4) + Be16(0));
}

namespace {

// The length is always written in four bytes: three 0x80 bytes, then one byte holding only the low
// byte of `body.size()`. A 2-byte body gives the tag, 80 80 80 02, then the body.
std::string Descriptor(uint8_t tag, std::string_view body) {
  std::string out(1, static_cast<char>(tag));
  out += std::string("\x80\x80\x80", 3);
  out += static_cast<char>(body.size());
  out.append(body);
  return out;
}

}  // namespace

std::string Esds(uint32_t max_bitrate, uint32_t avg_bitrate, uint8_t asc0, uint8_t asc1) {
  std::string asc{static_cast<char>(asc0), static_cast<char>(asc1)};
  std::string decoder_config = std::string("\x40\x15\x00\x18\x00", 5) + Be32(max_bitrate) +
                               Be32(avg_bitrate) + Descriptor(0x05, asc);
  // The ES descriptor (tag 3) holds ES id 1, a zero flags byte, the decoder config (tag 4) and a
  // one-byte SL config (tag 6). The decoder config holds a fixed five-byte prefix, both bitrates
  // and the decoder-specific info (tag 5) with the two ASC bytes.
  std::string es = Be16(1) + std::string(1, '\0') + Descriptor(0x04, decoder_config) +
                   Descriptor(0x06, std::string(1, '\x02'));
  return FullAtom("esds", 0, 0, Descriptor(0x03, es));
}

std::string AudioEntry(std::string_view type, uint16_t channels, std::string_view children) {
  // Fields: 6 reserved bytes, data reference index 1, 8 reserved bytes, channels, sample size 16,
  // two zero words, then the rate as 16.16 fixed point. The rate is always 44100, whatever the
  // track's time scale.
  std::string body = std::string(6, '\0') + Be16(1) + std::string(8, '\0') + Be16(channels) +
                     Be16(16) + Be16(0) + Be16(0) + Be32(44100u << 16);
  body.append(children);
  return Atom(type, body);
}

std::string PlainEntry(std::string_view type) {
  // Only the reserved bytes and data reference index 1, so every such entry is 16 bytes.
  return Atom(type, std::string(6, '\0') + Be16(1));
}

std::string Stsd(const std::vector<std::string>& entries) {
  // The entry count always equals `entries.size()`; the entries are concatenated as given.
  std::string body = Be32(static_cast<uint32_t>(entries.size()));
  for (const auto& entry : entries) body += entry;
  return FullAtom("stsd", 0, 0, body);
}

std::string Stts(const std::vector<std::pair<uint32_t, uint32_t>>& count_delta) {
  std::string body = Be32(static_cast<uint32_t>(count_delta.size()));
  for (const auto& [count, delta] : count_delta) body += Be32(count) + Be32(delta);
  return FullAtom("stts", 0, 0, body);
}

std::string Stsc(const std::vector<std::array<uint32_t, 3>>& entries) {
  std::string body = Be32(static_cast<uint32_t>(entries.size()));
  for (const auto& entry : entries) body += Be32(entry[0]) + Be32(entry[1]) + Be32(entry[2]);
  return FullAtom("stsc", 0, 0, body);
}

std::string Stsz(uint32_t constant_size, uint32_t count, const std::vector<uint32_t>& sizes) {
  // `count` is written as given and is not derived from `sizes`. A table is appended only from
  // `sizes`, so a constant size with an empty vector gives a header with no table.
  std::string body = Be32(constant_size) + Be32(count);
  for (uint32_t size : sizes) body += Be32(size);
  return FullAtom("stsz", 0, 0, body);
}

std::string Stco(const std::vector<uint32_t>& offsets) {
  std::string body = Be32(static_cast<uint32_t>(offsets.size()));
  for (uint32_t offset : offsets) body += Be32(offset);
  return FullAtom("stco", 0, 0, body);
}

std::string Tref(std::string_view kind, const std::vector<uint32_t>& track_ids) {
  std::string ids;
  for (uint32_t id : track_ids) ids += Be32(id);
  // One `kind` child listing the ids, each as a 32-bit word.
  return Atom("tref", Atom(kind, ids));
}

std::string DataAtom(uint32_t data_type, uint32_t locale, std::string_view value) {
  // The type word keeps only the low 24 bits, leaving its top byte zero. The locale follows, then
  // the raw value.
  std::string body = Be32(data_type & 0xFFFFFF) + Be32(locale);
  body.append(value);
  return Atom("data", body);
}

std::string Item(std::string_view type, const std::vector<std::string>& data_atoms) {
  std::string body;
  for (const auto& data : data_atoms) body += data;
  return Atom(type, body);
}

std::string Ilst(const std::vector<std::string>& items) {
  std::string body;
  for (const auto& item : items) body += item;
  return Atom("ilst", body);
}

// "meta" is a full atom (a version and flags word before its children); "udta" is a plain atom.
std::string Meta(std::string_view children) { return FullAtom("meta", 0, 0, children); }

std::string Udta(std::string_view children) { return Atom("udta", children); }

std::string ChunkHeader(std::string_view type, uint32_t start_ms, uint32_t first_sample,
                        uint32_t track_id, const std::vector<uint32_t>& sizes) {
  uint32_t total = 0;
  for (uint32_t size : sizes) total += size;
  // The size word covers only the header, not the samples after it: 8 bytes of size and type, five
  // words, and 4 bytes per sample. Three samples give 28 + 12 = 40.
  std::string out = Be32(static_cast<uint32_t>(28 + 4 * sizes.size()));
  out.append(type);
  out += Be32(start_ms) + Be32(first_sample) + Be32(track_id) + Be32(total) +
         Be32(static_cast<uint32_t>(sizes.size()));
  for (uint32_t size : sizes) out += Be32(size);
  return out;
}

std::string TextSample(std::string_view text) {
  // "Opening" gives 00 07 followed by its 7 bytes, 9 in all. Texts longer than 0xFFFF have their
  // length cut to 16 bits.
  return Be16(static_cast<uint32_t>(text.size())) + std::string(text);
}

std::string LinkSample(std::string_view text, std::string_view url) {
  std::string box = Be32(static_cast<uint32_t>(13 + url.size())) + "href" + Be16(0) +
                    Be16(static_cast<uint32_t>(text.size())) +
                    std::string(1, static_cast<char>(url.size())) + std::string(url);
  return TextSample(text) + box;
}

std::vector<std::string> NumberedSamples(uint32_t count, uint32_t size) {
  std::vector<std::string> samples;
  for (uint32_t i = 0; i < count; ++i) {
    std::string sample(size, '\0');
    // Byte j of sample i is (i*7+j) & 0xFF, then up to the first four bytes are overwritten with
    // the big-endian index. For i=2 and size 6: 00 00 00 02 12 13.
    for (uint32_t j = 0; j < size; ++j) sample[j] = static_cast<char>((i * 7 + j) & 0xFF);
    std::string index = Be32(i);
    std::copy_n(index.begin(), std::min<size_t>(4, size), sample.begin());
    samples.push_back(sample);
  }
  return samples;
}

namespace {

uint32_t SampleCount(const TrackSpec& track) {
  // Sample strings take precedence; `sample_count` counts only when there are none, as with
  // constant-size tracks.
  return track.samples.empty() ? track.sample_count : static_cast<uint32_t>(track.samples.size());
}

// Samples in each chunk of the track, in order.
std::vector<uint32_t> ChunkSamples(const TrackSpec& track) {
  // Without an explicit list, the samples are split into runs of `samples_per_chunk`, with 0
  // treated as 1. For example, 25 samples at 10 give 10, 10, 5, and no samples give no chunks.
  if (!track.chunk_samples.empty()) return track.chunk_samples;
  const uint32_t per = std::max<uint32_t>(1, track.samples_per_chunk);
  std::vector<uint32_t> chunks;
  for (uint32_t left = SampleCount(track); left > 0; left -= std::min(left, per)) {
    chunks.push_back(std::min(left, per));
  }
  return chunks;
}

uint32_t ChunkCountOf(const TrackSpec& track) {
  return static_cast<uint32_t>(ChunkSamples(track).size());
}

uint32_t SampleSize(const TrackSpec& track, size_t index) {
  // A non-zero constant size overrides each sample's own length. Without one, `index` must be
  // within `samples`.
  return track.constant_sample_size ? track.constant_sample_size
                                    : static_cast<uint32_t>(track.samples[index].size());
}

std::string Trak(const TrackSpec& track, const std::vector<uint32_t>& chunk_offsets) {
  const uint32_t count = SampleCount(track);
  // One entry per run of chunks with the same number of samples.
  std::vector<std::array<uint32_t, 3>> stsc;
  const std::vector<uint32_t> chunks = ChunkSamples(track);
  for (size_t i = 0; i < chunks.size(); ++i) {
    // A new entry starts only when the per-chunk count changes. Chunks of 10, 10, 5 give {1,10,1}
    // and {3,5,1}.
    if (stsc.empty() || stsc.back()[1] != chunks[i]) stsc.push_back({static_cast<uint32_t>(i + 1), chunks[i], 1});
  }
  std::vector<uint32_t> sizes;
  // With a constant size the table stays empty, so Stsz writes only the header.
  if (!track.constant_sample_size) {
    for (const auto& sample : track.samples) sizes.push_back(static_cast<uint32_t>(sample.size()));
  }
  std::string entry;
  // These three types get a stereo audio entry with an esds. "alac" gets a mono entry with an
  // "alac" child. Any other type gets a bare entry.
  if (track.entry_type == "mp4a" || track.entry_type == "qzvd" || track.entry_type == "drms") {
    entry = AudioEntry(track.entry_type, 2,
                       Esds(track.max_bitrate, track.avg_bitrate, track.asc0, track.asc1));
  } else if (track.entry_type == "alac") {
    // The decoder's configuration: 4096-sample frames, 16 bits, one channel, the track's rate.
    const std::string config = Be32(4096) + std::string(1, '\0') + "\x10\x28\x0A\x0E\x01" +
                               Be16(255) + Be32(0) + Be32(0) + Be32(track.timescale);
    entry = AudioEntry("alac", 1, FullAtom("alac", 0, 0, config));
  } else {
    entry = PlainEntry(track.entry_type);
  }
  // Without explicit entries, one entry covers all samples. The media duration is the sum of count
  // times delta: 30 samples of 1024 give 30720.
  const std::vector<std::pair<uint32_t, uint32_t>> stts =
      track.stts.empty() ? std::vector<std::pair<uint32_t, uint32_t>>{{count, track.sample_delta}}
                         : track.stts;
  uint64_t duration = 0;
  for (const auto& [samples, delta] : stts) duration += uint64_t{samples} * delta;
  std::string stbl = Atom("stbl", Stsd({entry}) + Stts(stts) + Stsc(stsc) +
                                      Stsz(track.constant_sample_size, count, sizes) +
                                      Stco(chunk_offsets));
  std::string mdia = Atom("mdia", Mdhd(track.timescale, duration) + Atom("minf", stbl));
  // The child order is tkhd, the optional tref, mdia, then the optional udta/meta holding the
  // track's "ilst" atoms.
  std::string body = Tkhd(track.id, track.tkhd_flags);
  if (!track.chapter_refs.empty()) body += Tref("chap", track.chapter_refs);
  body += mdia;
  if (!track.udta_ilsts.empty()) {
    std::string ilsts;
    for (const auto& ilst : track.udta_ilsts) ilsts += ilst;
    body += Udta(Meta(ilsts));
  }
  return Atom("trak", body);
}

}  // namespace

BuiltBook BuildBook(const BookSpec& spec) {
  BuiltBook book;
  std::string ftyp = Ftyp(spec.brand);
  // Media data comes first so that the chunk offsets are known when the tables are written.
  std::string mdat;
  // mdat starts right after ftyp, so its body begins at ftyp's size plus mdat's 8-byte header.
  // With "M4B " that is 24 + 8 = 32.
  const uint32_t mdat_body = static_cast<uint32_t>(ftyp.size() + 8);
  book.chunk_offsets.resize(spec.tracks.size());
  book.sample_offsets.resize(spec.tracks.size());
  std::vector<std::vector<uint32_t>> chunks;
  size_t rounds = 0;
  for (const auto& track : spec.tracks) {
    chunks.push_back(ChunkSamples(track));
    // There are as many rounds as the most chunks any track has. Round k writes chunk k of each
    // track, in track order, skipping tracks that have run out.
    rounds = std::max(rounds, chunks.back().size());
  }
  std::vector<size_t> next_sample(spec.tracks.size(), 0);
  for (size_t chunk = 0; chunk < rounds; ++chunk) {
    for (size_t t = 0; t < spec.tracks.size(); ++t) {
      const TrackSpec& track = spec.tracks[t];
      if (chunk >= chunks[t].size()) continue;
      const size_t first = next_sample[t];
      // Clamping to the sample strings means a track with only `sample_count` records chunk
      // offsets but writes no bytes.
      const size_t last = std::min(track.samples.size(), first + chunks[t][chunk]);
      next_sample[t] = last;
      if (spec.chunk_headers) {
        std::vector<uint32_t> sizes;
        for (size_t i = first; i < last; ++i) sizes.push_back(SampleSize(track, i));
        // The start time uses `sample_delta` and ignores any `stts` entries. First sample 10 with
        // delta 1024 at 44100 gives 232 ms; a zero time scale is treated as 1.
        uint64_t start_ms = uint64_t{first} * track.sample_delta * 1000 / std::max<uint32_t>(1, track.timescale);
        mdat += ChunkHeader(track.entry_type, static_cast<uint32_t>(start_ms),
                            static_cast<uint32_t>(first), track.id, sizes);
      }
      // This offset is recorded after the header, so "stco" points at the chunk's first sample,
      // not at its header.
      book.chunk_offsets[t].push_back(mdat_body + static_cast<uint32_t>(mdat.size()));
      for (size_t i = first; i < last; ++i) {
        book.sample_offsets[t].push_back(mdat_body + static_cast<uint32_t>(mdat.size()));
        std::string sample = track.samples[i];
        // Each sample is padded with zeros or cut to the constant size, so its bytes match what
        // "stsz" declares.
        sample.resize(SampleSize(track, i), '\0');
        mdat += sample;
      }
    }
  }
  std::string moov_body = Mvhd(spec.movie_timescale, spec.movie_duration);
  for (size_t t = 0; t < spec.tracks.size(); ++t) moov_body += Trak(spec.tracks[t], book.chunk_offsets[t]);
  if (!spec.movie_items.empty()) moov_body += Udta(Meta(Ilst(spec.movie_items)));
  // The layout must stay ftyp, mdat, moov for the offsets computed from `mdat_body` to hold.
  book.bytes = ftyp + Atom("mdat", mdat) + Atom("moov", moov_body);
  return book;
}

namespace {

std::string Text(std::string_view type, std::string_view value) {
  // Every text item is one data atom of type 1 with locale 0.
  return Item(type, {DataAtom(1, 0, value)});
}

std::vector<std::string> BookItems() {
  return {Text("\xA9nam", kTitleWithEmoji),
          Text("\xA9""ART", "An Author"),
          Text("\xA9nrt", "A Narrator"),
          Text("\xA9""day", "2009"),
          Text("\xA9""cmt", "Short description"),
          Text("\xA9""des", "Long description"),
          Text("\xA9""alb", "Parent"),
          Item("covr", {DataAtom(14, 0, kPngCover), DataAtom(13, 0, kJpegCover)})};
}

TrackSpec AudioTrack(std::string_view type, uint32_t id, uint32_t flags) {
  TrackSpec audio;
  audio.id = id;
  audio.tkhd_flags = flags;
  audio.entry_type = std::string(type);
  audio.timescale = 44100;
  audio.sample_delta = 1024;
  audio.samples_per_chunk = 10;
  // Sample i is the last of NumberedSamples(i + 1, …), so its leading bytes hold i. Its size is
  // 100 + (i*37) % 300: 100, 137, … and for i=9, 133. That gives three chunks of 10.
  for (uint32_t i = 0; i < 30; ++i) {
    audio.samples.push_back(NumberedSamples(i + 1, 100 + (i * 37) % 300).back());
  }
  return audio;
}

TrackSpec TimedTrack(std::string_view type, uint32_t id, uint32_t flags,
                     std::vector<std::string> samples) {
  TrackSpec track;
  track.id = id;
  track.tkhd_flags = flags;
  track.entry_type = std::string(type);
  track.timescale = 44100;
  track.sample_delta = 441000;  // ten seconds of audio samples
  track.samples_per_chunk = 1;
  track.samples = std::move(samples);
  return track;
}

}  // namespace

BookSpec StandardAudiobook() {
  BookSpec spec;
  spec.brand = "M4B ";
  // Both tracks have three chunks, so each round writes one audio chunk and then one chapter
  // sample.
  TrackSpec audio = AudioTrack("mp4a", 1, 7);
  audio.chapter_refs = {2};
  spec.tracks.push_back(audio);
  spec.tracks.push_back(TimedTrack("text", 2, 0,
                                   {TextSample("Opening"), TextSample("Middle"), TextSample("End")}));
  spec.movie_items = BookItems();
  return spec;
}

BookSpec MakerStyleAudiobook() {
  BookSpec spec;
  spec.brand = "qzx ";
  spec.chunk_headers = true;
  TrackSpec text = TimedTrack("text", 1, 0x1001,
                              {TextSample("Opening"), TextSample("Middle"), TextSample("End")});
  for (const char* name : {"First part", "Second part", "Third part"}) {
    text.udta_ilsts.push_back(Ilst({Text("\xA9nam", name)}));
  }
  spec.tracks.push_back(text);
  // Audio refers to the text, tx3g and jpeg tracks. The tx3g track runs out after two rounds and
  // the jpeg track after one.
  TrackSpec audio = AudioTrack("qzvd", 2, 0x1001);
  audio.chapter_refs = {1, 3, 4};
  spec.tracks.push_back(audio);
  spec.tracks.push_back(TimedTrack("tx3g", 3, 0x1000,
                                   {LinkSample("Site", "http://example.com/a"),
                                    LinkSample("More", "http://example.com/b")}));
  spec.tracks.push_back(TimedTrack("jpeg", 4, 0x1000, {kJpegCover}));
  spec.movie_items = BookItems();
  return spec;
}

BookSpec FfmpegAudiobook(std::string_view codec, uint32_t seconds,
                         const std::vector<uint32_t>& chapter_starts_ms) {
  constexpr uint32_t kRate = 44100;
  const bool aac = codec == "mp4a";
  const uint32_t frame = aac ? 1024 : 4096;
  // For "mp4a" the priming samples are added before splitting into frames. Ten seconds gives
  // 442024 samples: 431 whole frames and a last frame of 680. For "alac", 441000 samples give 107
  // frames of 4096 and a last frame of 2728.
  const uint64_t samples = uint64_t{seconds} * kRate + (aac ? 1024 : 0);
  const uint32_t whole = static_cast<uint32_t>(samples / frame);
  const uint32_t rest = static_cast<uint32_t>(samples % frame);
  TrackSpec audio;
  audio.id = 1;
  audio.tkhd_flags = 3;
  audio.entry_type = std::string(codec);
  audio.timescale = kRate;
  audio.stts = {{whole, frame}};
  if (rest != 0) audio.stts.push_back({1, rest});
  audio.samples = NumberedSamples(whole + (rest != 0 ? 1 : 0), aac ? 6 : 19);
  audio.samples_per_chunk = static_cast<uint32_t>(audio.samples.size());
  audio.chapter_refs = {2};

  TrackSpec text;
  text.id = 2;
  text.tkhd_flags = 2;
  text.entry_type = "text";
  text.timescale = 1000;
  for (size_t i = 0; i < chapter_starts_ms.size(); ++i) {
    // Each chapter lasts until the next start, and the last one until the end of the movie. Starts
    // {0, 4000} with 10 seconds give 4000 and 6000.
    const uint32_t end =
        i + 1 < chapter_starts_ms.size() ? chapter_starts_ms[i + 1] : seconds * 1000;
    text.stts.push_back({1, end - chapter_starts_ms[i]});
    text.samples.push_back(TextSample("Chapter " + std::to_string(i + 1)));
  }
  // Each track's samples all go into one chunk, so each track has one stco offset.
  text.samples_per_chunk = static_cast<uint32_t>(text.samples.size());

  BookSpec spec;
  spec.brand = "M4A ";
  spec.movie_timescale = 1000;
  spec.movie_duration = seconds * 1000;
  spec.tracks = {audio, text};
  spec.movie_items = {Text("\xA9nam", "A Book")};
  return spec;
}

bool WriteSparseBook(const std::string& path, const SparseBook& book) {
  TrackSpec audio = AudioTrack("mp4a", 1, 7);
  // The audio has no sample strings, only a constant size and a count, so no audio bytes are held
  // in memory.
  audio.samples.clear();
  audio.constant_sample_size = book.frame_bytes;
  audio.sample_count = book.frames;
  audio.samples_per_chunk = 100;
  std::vector<std::string> titles;
  for (uint32_t i = 0; i < book.chapters; ++i) {
    titles.push_back(TextSample("Chapter " + std::to_string(i)));
  }
  TrackSpec text = TimedTrack("text", 2, 0, titles);
  if (!titles.empty()) {
    audio.chapter_refs = {2};
    // The chapters divide the frames evenly, and the remainder is dropped: 1000 frames and 10
    // chapters give 100 × 1024 = 102400 units each. The chapter track keeps TimedTrack's 44100
    // time scale. With no chapters this branch is skipped, so there is no division by zero.
    text.sample_delta = audio.sample_count / book.chapters * audio.sample_delta;
  }

  const std::string ftyp = Ftyp("M4B ");
  const uint64_t audio_at = ftyp.size() + 8;
  // The offsets are computed here, not by BuildBook. The audio fills mdat from its start, and the
  // chapter titles follow right after the last frame.
  const uint64_t audio_end = audio_at + uint64_t{audio.sample_count} * book.frame_bytes;
  std::string text_data;
  std::vector<uint32_t> text_offsets;
  for (const auto& title : titles) {
    text_offsets.push_back(static_cast<uint32_t>(audio_end + text_data.size()));
    text_data += title;
  }
  std::vector<uint32_t> audio_offsets;
  const uint32_t chunk_count = ChunkCountOf(audio);
  for (uint32_t chunk = 0; chunk < chunk_count; ++chunk) {
    audio_offsets.push_back(
        static_cast<uint32_t>(audio_at + uint64_t{chunk} * 100 * book.frame_bytes));
  }
  std::vector<std::string> items = BookItems();
  // The cover is `cover_bytes` copies of a single byte, stored as one data atom.
  items.back() = Item("covr", {DataAtom(13, 0, std::string(book.cover_bytes, '\x5A'))});
  // For example, 1000 frames give 1000 × 1024 × 1000 / 44100 = 23219 ms.
  const uint64_t ms = uint64_t{audio.sample_count} * audio.sample_delta * 1000 / audio.timescale;
  const std::string chapter_track = titles.empty() ? "" : Trak(text, text_offsets);
  const std::string moov = Atom("moov", Mvhd(1000, ms) + Trak(audio, audio_offsets) +
                                            chapter_track + Udta(Meta(Ilst(items))));
  // The mdat size counts its header, the audio bytes and the titles; it is written as a 32-bit
  // word.
  const uint64_t mdat_size = 8 + (audio_end - audio_at) + text_data.size();

  FILE* file = fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const std::string head = ftyp + Be32(static_cast<uint32_t>(mdat_size)) + "mdat";
  // Only the head is written before the seek. The gap up to `audio_end` is left unwritten and
  // reads back as zeros, and the titles and moov follow it.
  bool ok = fwrite(head.data(), 1, head.size(), file) == head.size() &&
            fseeko(file, static_cast<off_t>(audio_end), SEEK_SET) == 0 &&
            fwrite(text_data.data(), 1, text_data.size(), file) == text_data.size() &&
            fwrite(moov.data(), 1, moov.size(), file) == moov.size();
  // fclose runs even after a failed write, and its result also counts, so a failed final flush
  // returns false.
  return fclose(file) == 0 && ok;
}

}  // namespace tessar::audiobook::testing
