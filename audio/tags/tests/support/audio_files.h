// Audio files for the tag reader's tests and benchmark, made here rather than committed: silent
// MPEG audio streams, PCM WAV files, and ID3v2 tags written into them through TagLib.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tessar::tags::testing {

// Every MPEG frame made here: MPEG-1 Layer III, 128 kb/s, 44 100 Hz, joint stereo, no padding.
inline constexpr int kMpegBitrate = 128;
inline constexpr int kMpegSampleRate = 44100;
inline constexpr int kMpegChannels = 2;
inline constexpr int kMpegFrameBytes = 144 * kMpegBitrate * 1000 / kMpegSampleRate;  // 417

// `frames` silent frames, without any tag.
std::string MpegStream(int frames);

// A 16-bit PCM WAV file of silence.
std::string Wav(int sample_rate, int channels, int seconds);

struct Picture {
  std::string data;
  std::string description;  // UTF-8
  std::string mime_type;
  int type = 3;  // front cover
};

// What WriteId3v2Tag() puts into a file. Texts are UTF-8; empty texts and zero numbers are left
// out, as TagLib does.
struct TagContents {
  std::string title, artist, album, comment, genre;
  unsigned year = 0;
  unsigned track = 0;
  std::vector<Picture> pictures;  // "APIC" frames, in this order after the basic frames
  // "TXXX" frames (description, text), in this order after the pictures.
  std::vector<std::pair<std::string, std::string>> user_texts;
};

// Writes `contents` as an ID3v2.4 tag into the MPEG file at `path` through TagLib. False when
// TagLib could not open or save the file.
bool WriteId3v2Tag(const std::string& path, const TagContents& contents);

// An MP3 file as lame writes it with --add-id3v2: an ID3v2.3 tag (TSSE, TIT2, TPE1, TALB, TYER,
// TRCK, TCON, COMM and TLEN, the texts in UTF-16 with a byte-order mark, without padding), then
// `frames` MPEG frames, then an ID3v1 tag. Takes the ASCII texts, year and track of `contents`.
std::string LameMp3(const TagContents& contents, int frames);

// An ID3v2.4 tag with a footer, as it is appended at the end of a file, holding one TIT2 frame
// with `title` (ASCII).
std::string AppendedId3v2Tag(const std::string& title);

// An ID3v1 tag with `title` (ASCII, at most 30 bytes) and nothing else.
std::string Id3v1Tag(const std::string& title);

}  // namespace tessar::tags::testing
