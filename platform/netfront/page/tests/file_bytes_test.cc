// An image file kept in blocks: what comes is read back whole across blocks, it holds at most a
// block beyond what came, and a piece the heap cannot hold leaves what was there as it was.
#include <gtest/gtest.h>

#include <string>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/page/file_bytes.h"

namespace nfkit::page::testing {
namespace {

std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

std::string ReadAll(const FileBytes& file, size_t piece) {
  std::string out;
  std::string buffer(piece, '\0');
  for (size_t at = 0;; at += piece) {
    const size_t got = file.Read(at, reinterpret_cast<uint8_t*>(buffer.data()), piece);
    out.append(buffer, 0, got);
    if (got < piece) return out;
  }
}

TEST(FileBytesTest, WhatCameIsReadBackAcrossBlocksAndHoldsAtMostABlockMore) {
  const struct {
    size_t size, piece, readPiece;
  } kCases[] = {
      {1, 1, 1},
      {FileBytes::kFirstBlock, 1000, 333},
      {FileBytes::kFirstBlock + 1, 4096, 4096},
      {1'000'000, 16 * 1024, 70'000},
      {1'000'000, 1'000'000, 7},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.size);
    const std::string file = Pattern(c.size);
    const int64_t before = Heap::Kit().InUse();
    {
      FileBytes bytes;
      for (size_t at = 0; at < c.size; at += c.piece) {
        ASSERT_TRUE(bytes.Append(file.data() + at, std::min(c.piece, c.size - at)));
      }
      EXPECT_EQ(bytes.size(), c.size);
      EXPECT_EQ(ReadAll(bytes, c.readPiece), file);
      // Blocks grow with the file: never more than it holds, nor a largest block, beyond it.
      const int64_t spare = bytes.HeldBytes() - static_cast<int64_t>(c.size);
      EXPECT_GE(spare, 0);
      EXPECT_LE(spare, std::max<int64_t>(FileBytes::kFirstBlock,
                                         std::min<int64_t>(c.size, FileBytes::kLargestBlock)));
      EXPECT_GE(Heap::Kit().InUse() - before, bytes.HeldBytes());
      // A span runs to the end of its block, never past the file.
      size_t available = 0;
      const uint8_t* last = bytes.Span(c.size - 1, &available);
      ASSERT_NE(last, nullptr);
      EXPECT_EQ(available, 1u);
      EXPECT_EQ(*last, static_cast<uint8_t>(file.back()));
      EXPECT_EQ(bytes.Span(c.size, &available), nullptr);
    }
    EXPECT_EQ(Heap::Kit().InUse(), before);
  }
}

TEST(FileBytesTest, APieceTheHeapCannotHoldLeavesTheFileAsItWas) {
  const std::string first = Pattern(10'000), second = Pattern(300'000);
  FileBytes bytes;
  ASSERT_TRUE(bytes.Append(first.data(), first.size()));
  const int64_t held = bytes.HeldBytes();
  Heap::Kit().SetLimit(Heap::Kit().InUse() + 100'000);
  EXPECT_FALSE(bytes.Append(second.data(), second.size()));
  const int64_t inUse = Heap::Kit().InUse();
  Heap::Kit().SetLimit(0);
  EXPECT_EQ(bytes.size(), first.size());
  EXPECT_EQ(bytes.HeldBytes(), held);
  EXPECT_EQ(ReadAll(bytes, 4096), first);
  // The blocks made for the piece went back.
  bytes.Clear();
  EXPECT_EQ(bytes.HeldBytes(), 0);
  EXPECT_LT(Heap::Kit().InUse(), inUse);
}

}  // namespace
}  // namespace nfkit::page::testing
