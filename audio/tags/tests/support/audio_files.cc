/*
 * Builds audio test inputs as byte strings: MP3 frame streams, a PCM WAV of zero samples, an MP3
 * whose ID3v2.3 and ID3v1 tags are written by hand, and bare appended or ID3v1 tags. WriteId3v2Tag
 * instead lets TagLib write an ID3v2.4 tag into an existing file. Shared helpers encode big-endian
 * sizes with 7 or 8 bits per byte, little-endian WAV fields, UTF-16 text with a byte-order mark
 * and zero-padded fixed-width ID3v1 fields.
 */
#include "audio/tags/tests/support/audio_files.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>

#include <cstdint>
#include <memory>

namespace tessar::tags::testing {
namespace {

// Sync word, MPEG-1, Layer III, no CRC | bitrate index 9 (128 kb/s), 44 100 Hz, no padding |
// joint stereo.
constexpr unsigned char kMpegHeader[] = {0xFF, 0xFB, 0x90, 0x40};

// Writes the low byte first: 0x1234 with two bytes gives 34 12.
void AppendLittleEndian(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

TagLib::String Text(const std::string& utf8) { return TagLib::String(utf8, TagLib::String::UTF8); }

TagLib::ByteVector Bytes(const std::string& bytes) {
  return TagLib::ByteVector(bytes.data(), static_cast<unsigned>(bytes.size()));
}

// Writes four bytes, high first, each holding bits_per_byte bits. With 7 this is the ID3v2
// synchsafe size: 200 gives 00 00 01 48. With 8 it is plain big-endian.
std::string BigEndian32(uint32_t value, int bits_per_byte) {
  const uint32_t mask = (1u << bits_per_byte) - 1;
  std::string out;
  for (int shift = 3 * bits_per_byte; shift >= 0; shift -= bits_per_byte) {
    out.push_back(static_cast<char>((value >> shift) & mask));
  }
  return out;
}

// "ID3" or "3DI", the version, the flags and the size as four 7-bit bytes.
std::string TagHeader(const char* identifier, int version, uint8_t flags, size_t size) {
  // The zero byte is the revision. The size excludes the 10-byte header and any footer.
  return std::string(identifier) + static_cast<char>(version) + '\0' + static_cast<char>(flags) +
         BigEndian32(static_cast<uint32_t>(size), 7);
}

// An ID3v2.3 frame: its size is a plain 32-bit number.
std::string Frame23(const char* id, const std::string& body) {
  // The two zero bytes are the frame flags.
  return id + BigEndian32(static_cast<uint32_t>(body.size()), 8) + std::string(2, '\0') + body;
}

// Encoding 1: UTF-16 with a little-endian byte-order mark, from ASCII.
std::string Utf16(const std::string& ascii) {
  // Each ASCII character becomes two bytes, low first, to match the FF FE mark; no terminator is
  // added.
  std::string out = "\xFF\xFE";
  for (char c : ascii) out += std::string{c, '\0'};
  return out;
}

// Cuts or zero-pads to exactly `size` bytes: ("abc", 5) gives "abc\0\0".
std::string Fixed(const std::string& text, size_t size) {
  std::string out = text.substr(0, size);
  out.resize(size, '\0');
  return out;
}

}  // namespace

std::string MpegStream(int frames) {
  std::string frame(kMpegFrameBytes, '\0');
  frame.replace(0, sizeof kMpegHeader, reinterpret_cast<const char*>(kMpegHeader),
                sizeof kMpegHeader);
  std::string stream;
  // The frames are identical copies placed back to back; 0 frames gives an empty string.
  for (int i = 0; i < frames; ++i) stream += frame;
  return stream;
}

std::string Wav(int sample_rate, int channels, int seconds) {
  constexpr int kBytesPerSample = 2;
  // Samples are 16-bit. Stereo at 44,100 Hz gives a block of 4 bytes, a rate of 176,400 bytes per
  // second, and 176,400 data bytes per second.
  const uint32_t block_align = channels * kBytesPerSample;
  const uint32_t byte_rate = sample_rate * block_align;
  const uint32_t data_size = byte_rate * seconds;
  std::string wav = "RIFF";
  // The RIFF size counts everything after its own field: "WAVE" (4), the fmt chunk (24), the data
  // header (8) and the data.
  AppendLittleEndian(&wav, 36 + data_size, 4);
  wav += "WAVEfmt ";
  AppendLittleEndian(&wav, 16, 4);
  AppendLittleEndian(&wav, 1, 2);  // PCM
  AppendLittleEndian(&wav, channels, 2);
  AppendLittleEndian(&wav, sample_rate, 4);
  AppendLittleEndian(&wav, byte_rate, 4);
  AppendLittleEndian(&wav, block_align, 2);
  AppendLittleEndian(&wav, 8 * kBytesPerSample, 2);
  wav += "data";
  AppendLittleEndian(&wav, data_size, 4);
  wav.append(data_size, '\0');
  return wav;
}

bool WriteId3v2Tag(const std::string& path, const TagContents& contents) {
  // false skips reading audio properties. isValid() below is false when TagLib cannot open or
  // parse the file as MPEG.
  TagLib::MPEG::File file(path.c_str(), false);
  if (!file.isValid()) return false;
  // true creates the ID3v2 tag when the file has none.
  TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
  tag->setTitle(Text(contents.title));
  tag->setArtist(Text(contents.artist));
  tag->setAlbum(Text(contents.album));
  tag->setComment(Text(contents.comment));
  tag->setGenre(Text(contents.genre));
  tag->setYear(contents.year);
  tag->setTrack(contents.track);
  for (const Picture& picture : contents.pictures) {
    auto frame = std::make_unique<TagLib::ID3v2::AttachedPictureFrame>();
    frame->setPicture(Bytes(picture.data));
    frame->setDescription(Text(picture.description));
    frame->setMimeType(Text(picture.mime_type));
    frame->setType(static_cast<TagLib::ID3v2::AttachedPictureFrame::Type>(picture.type));
    // The UTF-8 encoding exists only in ID3v2.4, which is the version save() writes below.
    frame->setTextEncoding(TagLib::String::UTF8);
    // The tag takes ownership of added frames, so the unique_ptr gives the frame up here.
    tag->addFrame(frame.release());
  }
  for (const auto& [description, text] : contents.user_texts) {
    tag->addFrame(new TagLib::ID3v2::UserTextIdentificationFrame(
        Text(description), TagLib::StringList(Text(text)), TagLib::String::UTF8));
  }
  // StripNone keeps any other tags the file has. DoNotDuplicate keeps the fields from being copied
  // into other tag types.
  return file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v4,
                   TagLib::File::DoNotDuplicate);
}

std::string LameMp3(const TagContents& contents, int frames) {
  // The first body byte is the text encoding: 0 for Latin-1, 1 for UTF-16 with a byte-order mark.
  // TLEN is in milliseconds at about 26 ms per frame, so 100 frames give "2600". The COMM frame's
  // empty description is ended by two zero bytes, as UTF-16 requires.
  const std::pair<const char*, std::string> texts[] = {
      {"TSSE", '\0' + std::string("LAME 64bits version 3.100 (http://lame.sf.net)")},
      {"TIT2", '\x01' + Utf16(contents.title)},
      {"TPE1", '\x01' + Utf16(contents.artist)},
      {"TALB", '\x01' + Utf16(contents.album)},
      {"TYER", '\x01' + Utf16(std::to_string(contents.year))},
      {"TRCK", '\x01' + Utf16(std::to_string(contents.track))},
      {"TCON", '\0' + contents.genre},
      {"COMM", "\x01" "eng" + std::string(2, '\0') + Utf16(contents.comment)},  // no description
      {"TLEN", '\0' + std::to_string(frames * 26)},
  };
  std::string body;
  for (const auto& [id, text] : texts) body += Frame23(id, text);
  // The ID3v1 tag: title, artist, album, year, comment, a zero, the track, genre 101 (Speech).
  const std::string v1 = "TAG" + Fixed(contents.title, 30) + Fixed(contents.artist, 30) +
                         Fixed(contents.album, 30) + Fixed(std::to_string(contents.year), 4) +
                         Fixed(contents.comment, 28) + '\0' +
                         static_cast<char>(contents.track) + '\x65';
  // 3 + 30 + 30 + 30 + 4 + 28 + 1 + 1 + 1 makes 128 bytes of ID3v1. The ID3v2 tag comes first,
  // without padding, so FindId3v2Tag finds it at offset 0.
  return TagHeader("ID3", 3, 0, body.size()) + body + MpegStream(frames) + v1;
}

// A v2.4 tag with a footer, placed last, for the end-of-file search. Its frame size is synchsafe.
// For title "Hi", the text is 3 bytes, the frame 13, and the whole tag 33.
std::string AppendedId3v2Tag(const std::string& title) {
  constexpr uint8_t kFooterPresent = 0x10;
  const std::string text = '\0' + title;
  const std::string frame =
      "TIT2" + BigEndian32(static_cast<uint32_t>(text.size()), 7) + std::string(2, '\0') + text;
  return TagHeader("ID3", 4, kFooterPresent, frame.size()) + frame +
         TagHeader("3DI", 4, kFooterPresent, frame.size());
}

std::string Id3v1Tag(const std::string& title) {
  // 3 + 30 + 94 + 1 makes the 128 bytes of an ID3v1 tag; the last byte is the genre, 0xFF.
  return "TAG" + Fixed(title, 30) + std::string(94, '\0') + '\xFF';
}

}  // namespace tessar::tags::testing
