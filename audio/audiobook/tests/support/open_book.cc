/*
 * Backs OpenBook. Open closes any earlier handle, writes the book and any position file into the
 * temporary folder, and returns what QZXOpenFile reports for them.
 */
#include "audio/audiobook/tests/support/open_book.h"

#include <cstdio>

namespace tonvale_testing {

int32_t OpenBook::Open(const std::string& bytes, const std::string* position) {
  Close();
  MyInitInputStream(&stream, dir.Write("book.qzf", bytes).c_str());
  snprintf(positionFile.name, sizeof(positionFile.name), "%s", PositionPath().c_str());
  positionFile.file = nullptr;
  if (position != nullptr) dir.Write("book.pos", *position);
  return QZXOpenFile(&handle, &stream, &positionFile);
}

void OpenBook::Close() {
  if (handle != nullptr) QZXCloseFile(handle);
  handle = nullptr;
}

}  // namespace tonvale_testing
