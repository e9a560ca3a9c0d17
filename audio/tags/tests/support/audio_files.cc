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

void AppendLittleEndian(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

TagLib::String Text(const std::string& utf8) { return TagLib::String(utf8, TagLib::String::UTF8); }

TagLib::ByteVector Bytes(const std::string& bytes) {
  return TagLib::ByteVector(bytes.data(), static_cast<unsigned>(bytes.size()));
}

}  // namespace

std::string MpegStream(int frames) {
  std::string frame(kMpegFrameBytes, '\0');
  frame.replace(0, sizeof kMpegHeader, reinterpret_cast<const char*>(kMpegHeader),
                sizeof kMpegHeader);
  std::string stream;
  for (int i = 0; i < frames; ++i) stream += frame;
  return stream;
}

std::string Wav(int sample_rate, int channels, int seconds) {
  constexpr int kBytesPerSample = 2;
  const uint32_t block_align = channels * kBytesPerSample;
  const uint32_t byte_rate = sample_rate * block_align;
  const uint32_t data_size = byte_rate * seconds;
  std::string wav = "RIFF";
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
  TagLib::MPEG::File file(path.c_str(), false);
  if (!file.isValid()) return false;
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
    frame->setTextEncoding(TagLib::String::UTF8);
    tag->addFrame(frame.release());
  }
  for (const auto& [description, text] : contents.user_texts) {
    tag->addFrame(new TagLib::ID3v2::UserTextIdentificationFrame(
        Text(description), TagLib::StringList(Text(text)), TagLib::String::UTF8));
  }
  return file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v4,
                   TagLib::File::DoNotDuplicate);
}

}  // namespace tessar::tags::testing
