/*
 * Finds an ID3v2 tag by checking three fixed places: the start of the stream, a footer ending at
 * the stream's end, and a footer ending just before a trailing 128-byte ID3v1 tag. Only then does
 * TagLib parse it. Each constructor ends in Read(), which calls FindId3v2Tag and, only when a
 * start is found, wraps stream_ in a StreamFile and builds tag_ from that offset; otherwise tag_
 * stays null. Every probe seeks before it reads, so probes may run in any order.
 */
#include "audio/tags/id3v2_reader.h"

#include <taglib/id3v2header.h>
#include <taglib/id3v2synchdata.h>

#include <utility>

namespace tessar::tags {
namespace {

constexpr long kHeaderBytes = 10;  // a footer has the same size
constexpr long kId3v1Bytes = 128;

// Near the end of the stream readBlock can return fewer bytes than asked for, so callers check the
// size or compare the contents.
TagLib::ByteVector ReadAt(TagLib::IOStream& stream, long offset, unsigned long length) {
  stream.seek(offset);
  return stream.readBlock(length);
}

// The start of a tag whose footer ends at `end`, or nullopt.
std::optional<long> TagEndingAt(TagLib::IOStream& stream, long end) {
  // A footer plus its matching header take 20 bytes, so an end before byte 20 cannot close a tag.
  if (end < 2 * kHeaderBytes) return std::nullopt;
  const TagLib::ByteVector footer = ReadAt(stream, end - kHeaderBytes, kHeaderBytes);
  if (footer.size() != kHeaderBytes || !footer.startsWith("3DI")) return std::nullopt;
  // The version bytes are never 0xFF; the size is four 7-bit bytes.
  const auto byte = [&footer](unsigned i) { return static_cast<unsigned char>(footer[i]); };
  if (byte(3) == 0xFF || byte(4) == 0xFF) return std::nullopt;
  for (unsigned i = 6; i < 10; ++i) {
    if (byte(i) >= 0x80) return std::nullopt;
  }
  const long size = static_cast<long>(TagLib::ID3v2::SynchData::toUInt(footer.mid(6, 4)));
  // The size counts the bytes between header and footer. For example, footer size bytes 00 00 00
  // 64 give 100, and a footer ending at 1000 puts the header at 1000 - 20 - 100 = 880.
  const long start = end - 2 * kHeaderBytes - size;
  // A negative start means the size claims more bytes than precede the footer. Finding "ID3" at
  // the computed start confirms that header and footer belong to one tag.
  if (start < 0 || ReadAt(stream, start, 3) != TagLib::ID3v2::Header::fileIdentifier()) {
    return std::nullopt;
  }
  return start;
}

}  // namespace

std::optional<long> FindId3v2Tag(TagLib::IOStream& stream) {
  // A tag at offset 0 is taken without looking at the end of the file.
  if (ReadAt(stream, 0, 3) == TagLib::ID3v2::Header::fileIdentifier()) return 0;
  const long length = stream.length();
  if (const std::optional<long> start = TagEndingAt(stream, length)) return start;
  // For example, in a 10,000-byte file whose last 128 bytes begin with "TAG", the footer is looked
  // for ending at byte 9,872.
  if (length >= kId3v1Bytes && ReadAt(stream, length - kId3v1Bytes, 3) == "TAG") {
    return TagEndingAt(stream, length - kId3v1Bytes);
  }
  return std::nullopt;
}

Id3v2Reader::Id3v2Reader(const std::string& path) {
  if (path.find('\0') != std::string::npos) return;
  // A file that cannot be opened still gives a stream object; Read sees isOpen() false and leaves
  // tag_ null.
  stream_ = std::make_unique<TagLib::FileStream>(path.c_str(), /*openReadOnly=*/true);
  Read();
}

Id3v2Reader::Id3v2Reader(std::unique_ptr<TagLib::IOStream> stream) : stream_(std::move(stream)) {
  Read();
}

void Id3v2Reader::Read() {
  if (stream_ == nullptr || !stream_->isOpen()) return;
  const std::optional<long> start = FindId3v2Tag(*stream_);
  if (!start) return;
  // The tag is parsed from *start through file_, while stream_ stays owned by the reader.
  file_ = std::make_unique<StreamFile>(stream_.get());
  tag_ = std::make_unique<TagLib::ID3v2::Tag>(file_.get(), *start);
}

}  // namespace tessar::tags
