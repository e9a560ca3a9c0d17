// Writes QZF4 audiobooks for tests, with a knob for each way a file can be refused.
//
//   Qzf4Builder book;                       // codec 0xC00D, one hour, one chapter of 2000 bytes
//   book.entries = {{2000}, {1000, 2000}};  // block sizes of each chapter
//   book.tags = {{"title", "A Title"}};
//   book.cover = std::string("\xFF\xD8...");
//   std::string bytes = book.Bytes();       // or book.WriteSparse(path) for huge books
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tonvale_testing {

struct Qzf4Tag {
  Qzf4Tag(std::string name, std::string value, uint8_t endFlag = 0,
          std::optional<int32_t> nameLength = std::nullopt,
          std::optional<int32_t> valueLength = std::nullopt)
      : name(std::move(name)), value(std::move(value)), endFlag(endFlag),
        nameLength(nameLength), valueLength(valueLength) {}
  std::string name;
  std::string value;
  uint8_t endFlag = 0;
  std::optional<int32_t> nameLength;   // the stored length words, when they must lie
  std::optional<int32_t> valueLength;
};

struct Qzf4Builder {
  uint16_t codec = 0xC00D;         // written into every table-of-contents entry
  std::optional<uint16_t> lastCodec;  // another codec for the last entry
  uint32_t durationSeconds = 3600;
  std::vector<std::vector<uint32_t>> entries = {{2000}};  // block data sizes per entry
  std::vector<Qzf4Tag> tags;
  bool withTags = true;
  std::optional<std::string> cover;

  // Knobs that break the file.
  int64_t fileSizeAdjust = 0;             // added to the file-size word
  uint32_t magic = 0x57907536;            // of the file header
  std::optional<int32_t> sectionCount;    // the stored section count
  std::set<uint32_t> omitSections;        // sections left out of the table
  uint32_t commonHeaderBytes = 24;
  int16_t version = 1;
  uint16_t reserved = 0;
  uint32_t commonMagic = 0x57907536;
  std::optional<uint32_t> tocCountWord;   // the stored entry count
  std::optional<std::vector<uint32_t>> blockCountWords;  // the stored block count per entry
  std::optional<uint32_t> tocListLength;  // the skipped list of the first entry
  int32_t firstBlockOffsetAdjust = 0;     // added to the first block's stored data offset
  std::optional<int32_t> tagCountWord;
  std::optional<uint32_t> coverSizeWord;  // the stored image size
  int64_t coverOffsetAdjust = 0;          // added to the stored image offset

  // The whole file; audio bytes follow a pattern (byte i of the audio is i % 251).
  std::string Bytes() const;
  // The same file with zero audio, written with holes where the audio lies.
  void WriteSparse(const std::string& path) const;

  // Where things lie in the file.
  uint64_t AudioOffset() const;  // offset of the first block's header
  uint64_t TotalSize() const;

 private:
  struct Layout;
  Layout Build() const;
};

// The 16 bytes of a position file.
std::string PositionFileBytes(uint32_t positionMs, uint32_t finished);

}  // namespace tonvale_testing
