/*
 * Lays out a QZF4 file from the builder's knobs and emits it either as a string or as a sparse
 * file on disk. Build computes the whole layout: a 16-byte header, a table of 12-byte section
 * entries, the small sections in file order, and the audio section last. The audio section's block
 * headers are kept apart as patches, and its data is described only by ranges. Bytes fills those
 * ranges with a counting pattern, while WriteSparse leaves them as holes, so both outputs share
 * one layout. AudioOffset and TotalSize rebuild the layout on every call.
 */
#include "audio/audiobook/tests/support/qzf4_builder.h"

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <stdexcept>

#include "audio/audiobook/playback_position.h"
#include "audio/audiobook/tests/support/byte_writer.h"

namespace tonvale_testing {

// Everything but the audio data, which is described by the block list.
struct Qzf4Builder::Layout {
  std::string head;              // header, section table and the small sections
  uint64_t audioStart = 0;       // section 10
  // Each patch is a block's 8-byte header: its data size, then the absolute file offset of its
  // data, both big-endian.
  std::vector<std::pair<uint64_t, std::string>> patches;  // block headers by offset
  std::vector<std::pair<uint64_t, uint64_t>> audio;       // data ranges (offset, size)
  uint64_t total = 0;
};

namespace {

std::string Tags(const Qzf4Builder& b) {
  ByteWriter w;
  // The count word can be overridden so that it disagrees with the number of tags actually written
  // after it.
  w.U32(b.tagCountWord ? static_cast<uint32_t>(*b.tagCountWord) : b.tags.size());
  for (const Qzf4Tag& tag : b.tags) {
    // Each tag is an end-flag byte, then the two length words, then the raw name and value bytes
    // with no terminator.
    w.U8(tag.endFlag);
    w.U32(static_cast<uint32_t>(tag.nameLength.value_or(static_cast<int32_t>(tag.name.size()))));
    w.U32(static_cast<uint32_t>(tag.valueLength.value_or(static_cast<int32_t>(tag.value.size()))));
    w.Bytes(tag.name).Bytes(tag.value);
  }
  return w.data();
}

std::string Toc(const Qzf4Builder& b) {
  ByteWriter w;
  w.U32(b.tocCountWord.value_or(static_cast<uint32_t>(b.entries.size())));
  for (size_t i = 0; i < b.entries.size(); ++i) {
    // The stored byte count is the sum of the block data sizes without their 8-byte headers; for
    // example, {1000, 2000} stores 3000.
    uint64_t bytes = 0;
    for (uint32_t size : b.entries[i]) bytes += size;
    // When blockCountWords is set, it must hold at least one word per entry, because it is indexed
    // by entry.
    uint32_t blocks = b.blockCountWords ? (*b.blockCountWords)[i]
                                        : static_cast<uint32_t>(b.entries[i].size());
    // Only the first entry can carry a list length; every other entry stores zero.
    uint32_t list = i == 0 ? b.tocListLength.value_or(0) : 0;
    uint16_t codec = i + 1 == b.entries.size() ? b.lastCodec.value_or(b.codec) : b.codec;
    // Each entry is 26 fixed bytes: six words and the 16-bit codec, placed before the last word.
    w.U32(blocks).U32(0).U32(0).U32(static_cast<uint32_t>(bytes)).U32(0).U16(codec).U32(list);
    // The list is written as zeros, 8 bytes per item, unless that would exceed 4096 bytes. In that
    // case nothing is written, and the stored length claims bytes that the following sections
    // occupy.
    w.Zeros(uint64_t{list} * 8 > 4096 ? 0 : list * 8);
  }
  return w.data();
}

std::string Specific(const Qzf4Builder& b) {
  // Always 74 bytes: a word of 1, 56 zero bytes, a zero word, the duration in seconds and two zero
  // words.
  return ByteWriter().U16(1).Zeros(56).U32(0).U32(b.durationSeconds).U32(0).U32(0).data();
}

std::string Common(const Qzf4Builder& b) {
  ByteWriter w;
  w.U16(static_cast<uint16_t>(b.version)).U16(b.reserved).U32(b.commonMagic).Zeros(16);
  std::string bytes = w.data();
  // The section is first written as 24 bytes. Resizing cuts it down or pads it with zeros to
  // commonHeaderBytes, so values under 24 lose part of the magic or the zeros.
  bytes.resize(b.commonHeaderBytes, '\0');
  return bytes;
}

}  // namespace

Qzf4Builder::Layout Qzf4Builder::Build() const {
  // Sections in file order; the audio blocks come last.
  std::vector<std::pair<uint32_t, std::string>> sections = {
      {1, Common(*this)}, {5, std::string(4, '\0')}, {3, Specific(*this)}};
  if (withTags) sections.push_back({2, Tags(*this)});
  sections.push_back({6, Toc(*this)});
  if (cover) sections.push_back({11, ""});  // filled once its offset is known
  sections.push_back({10, ""});

  // Omitted sections keep their bytes; only their entry in the table goes.
  size_t listedCount = 0;
  for (auto& s : sections) listedCount += omitSections.count(s.first) ? 0 : 1;
  // Worked default (tags on, no cover, one 2000-byte block): 6 listed sections give a tableEnd of
  // 88. Section 1 sits at 88, section 5 at 112, section 3 at 116 and the tags (only a count) at
  // 190. The 30-byte table of contents sits at 194, and the audio at 224, making the file 2232
  // bytes.
  const uint64_t tableEnd = 16 + 12 * listedCount;
  Layout layout;
  uint64_t at = tableEnd;
  std::map<uint32_t, std::pair<uint64_t, uint64_t>> placed;  // id -> offset, size
  std::string body;
  for (auto& [id, content] : sections) {
    if (id == 11) {
      // The image follows the size and offset words, so its stored offset is the section start
      // plus 8, shifted by coverOffsetAdjust.
      uint64_t imageOffset = at + 8 + coverOffsetAdjust;
      content = ByteWriter()
                    .U32(coverSizeWord.value_or(static_cast<uint32_t>(cover->size())))
                    .U32(static_cast<uint32_t>(imageOffset))
                    .Bytes(*cover)
                    .data();
    }
    // The audio bytes are never added to body; only their space is reserved, at 8 header bytes
    // plus the data size for each block.
    if (id == 10) {
      layout.audioStart = at;
      uint64_t size = 0;
      for (const auto& entry : entries) {
        for (uint32_t block : entry) size += 8 + uint64_t{block};
      }
      placed[id] = {at, size};
      at += size;
      continue;
    }
    placed[id] = {at, content.size()};
    body += content;
    at += content.size();
  }
  layout.total = at;

  ByteWriter head;
  // The adjusted size is cut to 32 bits, so a negative fileSizeAdjust yields the total minus that
  // amount modulo 2^32.
  head.U32(static_cast<uint32_t>(layout.total + fileSizeAdjust)).U32(magic);
  head.U32(static_cast<uint32_t>(sectionCount.value_or(static_cast<int32_t>(listedCount))));
  head.U32(0);
  for (auto& [id, content] : sections) {
    // An omitted section keeps the offset already assigned to it, so the offsets of the sections
    // after it do not move.
    if (omitSections.count(id)) continue;
    head.U32(id).U32(static_cast<uint32_t>(placed[id].first))
        .U32(static_cast<uint32_t>(placed[id].second));
  }
  // Because the audio section is placed last, head ends exactly at audioStart.
  layout.head = head.data() + body;

  uint64_t blockAt = layout.audioStart;
  bool first = true;
  for (const auto& entry : entries) {
    for (uint32_t block : entry) {
      // Only the first block of the whole file gets the adjustment, and only in its stored offset;
      // its data still lies directly after its header.
      uint64_t dataOffset = blockAt + 8 + (first ? firstBlockOffsetAdjust : 0);
      first = false;
      layout.patches.push_back(
          {blockAt, BigEndian32(block) + BigEndian32(static_cast<uint32_t>(dataOffset))});
      layout.audio.push_back({blockAt + 8, block});
      // Blocks of all entries follow one another back to back, in entry order.
      blockAt += 8 + uint64_t{block};
    }
  }
  return layout;
}

std::string Qzf4Builder::Bytes() const {
  Layout layout = Build();
  std::string out = layout.head;
  // Zero-filling up to the total reserves the audio area, including the block headers that the
  // patches overwrite later.
  out.resize(layout.total, '\0');
  uint64_t i = 0;
  for (const auto& [offset, size] : layout.audio) {
    // The counter runs across all blocks. For example, after a 2000-byte first block, the next
    // block starts with 2000 % 251 = 243.
    for (uint64_t k = 0; k < size; ++k, ++i) out[offset + k] = static_cast<char>(i % 251);
  }
  // Patches land only on the 8-byte headers, which the pattern never writes because each data
  // range starts after its header.
  for (const auto& [offset, bytes] : layout.patches) out.replace(offset, bytes.size(), bytes);
  return out;
}

void Qzf4Builder::WriteSparse(const std::string& path) const {
  Layout layout = Build();
  int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
  if (fd < 0) throw std::runtime_error("cannot create " + path);
  // ftruncate sets the full size, leaving holes that read back as zeros, so the audio data is zero
  // while only the head and the block headers are written. Once one step fails, the remaining
  // writes are skipped.
  bool ok = ftruncate(fd, static_cast<off_t>(layout.total)) == 0 &&
            pwrite(fd, layout.head.data(), layout.head.size(), 0) ==
                static_cast<ssize_t>(layout.head.size());
  for (const auto& [offset, bytes] : layout.patches) {
    ok = ok && pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)) ==
                   static_cast<ssize_t>(bytes.size());
  }
  // The descriptor is closed before any exception, so a failed write does not leave it open.
  close(fd);
  if (!ok) throw std::runtime_error("cannot write " + path);
}

uint64_t Qzf4Builder::AudioOffset() const { return Build().audioStart; }
uint64_t Qzf4Builder::TotalSize() const { return Build().total; }

// Fills a buffer of kPositionRecordBytes with EncodePositionRecord and returns it as a string.
std::string PositionFileBytes(uint32_t positionMs, uint32_t finished) {
  uint8_t bytes[kPositionRecordBytes];
  EncodePositionRecord(positionMs, finished, bytes);
  return std::string(reinterpret_cast<char*>(bytes), sizeof(bytes));
}

}  // namespace tonvale_testing
