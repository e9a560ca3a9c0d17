// Opens hand-built books from a temporary folder and closes them at the end of the test.
//
//   OpenBook book;
//   ASSERT_EQ(book.Open(Qzf4Builder().Bytes()), QZX_OK);
//   QZXGetDuration(book.handle, &ms);
#pragma once

#include <string>

#include "audio/audiobook/qzx.h"
#include "common/testing/temp_dir.h"

namespace tonvale_testing {

class OpenBook {
 public:
  OpenBook() = default;
  ~OpenBook() { Close(); }
  OpenBook(const OpenBook&) = delete;
  OpenBook& operator=(const OpenBook&) = delete;

  // Writes `bytes` as the book (and `position` as its position file when given) and opens it.
  int32_t Open(const std::string& bytes, const std::string* position = nullptr);
  void Close();
  std::string PositionPath() const { return dir.File("book.pos"); }

  tessar::testing::TempDir dir;
  TonvaleInputStream stream{};
  PositionFileRef positionFile{};
  QZXFileHandle* handle = nullptr;
};

}  // namespace tonvale_testing
