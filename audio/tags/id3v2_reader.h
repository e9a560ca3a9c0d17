// The ID3v2 tag of a file, read where the format puts it and nowhere else: at the very start of
// the file, or appended at its end and found from there through its footer (only an ID3v1 tag may
// follow it). The file is opened read-only and never searched, so a gigabyte audiobook costs as
// little as a song, and a stray "ID3" inside other data is not taken for a tag.
//
//   const Id3v2Reader reader(path);
//   if (reader.tag() == nullptr) ...                // no tag, or a file that cannot be opened
//   for (const auto& [id, frames] : reader.tag()->frameListMap()) ...
#pragma once

#include <taglib/id3v2tag.h>
#include <taglib/tfile.h>
#include <taglib/tfilestream.h>

#include <memory>
#include <optional>
#include <string>

namespace tessar::tags {

// The offset of the file's ID3v2 tag, as described above, or nullopt.
std::optional<long> FindId3v2Tag(TagLib::IOStream& stream);

class Id3v2Reader {
 public:
  // Opens `path` read-only. A path holding a zero byte (U+0000 from Java) names no file: it is not
  // cut short and opened.
  explicit Id3v2Reader(const std::string& path);
  // Reads from `stream`, which the reader keeps.
  explicit Id3v2Reader(std::unique_ptr<TagLib::IOStream> stream);
  Id3v2Reader(const Id3v2Reader&) = delete;
  Id3v2Reader& operator=(const Id3v2Reader&) = delete;

  // The tag, owned by the reader; null when the file has none or cannot be opened.
  const TagLib::ID3v2::Tag* tag() const { return tag_.get(); }

 private:
  // TagLib reads a tag through a File; this one only lends it the stream.
  class StreamFile : public TagLib::File {
   public:
    explicit StreamFile(TagLib::IOStream* stream) : TagLib::File(stream) {}
    TagLib::Tag* tag() const override { return nullptr; }
    TagLib::AudioProperties* audioProperties() const override { return nullptr; }
    bool save() override { return false; }
  };

  void Read();

  std::unique_ptr<TagLib::IOStream> stream_;
  std::unique_ptr<StreamFile> file_;
  std::unique_ptr<TagLib::ID3v2::Tag> tag_;  // reads through file_: declared last, freed first
};

}  // namespace tessar::tags
