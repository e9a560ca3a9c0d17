// The MPEG-4 reader on damaged books: open, then a fuzzed script that walks the frames and reads
// chapter texts, links, images and audio, seeks at fuzzed times and chapters, and looks up
// metadata.
// The book is either the raw input, or one of the builder's presets with fuzzed patches (so that
// deep structure is reached without a seed corpus). The script is capped at 256 steps.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/audiobook/four_cc.h"
#include "audio/audiobook/playback_position.h"
#include "audio/audiobook/qzx.h"
#include "audio/audiobook/qzx_metadata.h"
#include "audio/audiobook/tests/support/memory_stream.h"
#include "audio/audiobook/tests/support/mp4_builder.h"

namespace {

using namespace tessar::audiobook::testing;

// Builds one of the two preset books, then overwrites up to eight big-endian words at fuzzed
// offsets. The upper bound size-4 keeps each four-byte replace inside the book.
std::string PatchedPreset(FuzzedDataProvider& input) {
  std::string book = BuildBook(input.ConsumeBool() ? MakerStyleAudiobook() : StandardAudiobook()).bytes;
  const int patches = input.ConsumeIntegralInRange(0, 8);
  for (int i = 0; i < patches; ++i) {
    const size_t at = input.ConsumeIntegralInRange<size_t>(0, book.size() - 4);
    const uint32_t value = input.ConsumeIntegral<uint32_t>();
    book.replace(at, 4, Be32(value));
  }
  return book;
}

const uint32_t kCodes[] = {FourCC("@tit"), FourCC("@aut"), FourCC("@car"), FourCC("@pid"),
                           FourCC("@lde"), FourCC("abcd")};

// Reads the frame the way a client does, by its kind.
void ReadFrame(QZXFileHandle* handle, const FrameInfo& info, uint8_t* buffer, uint32_t capacity) {
  // Stays 0 for text and link frames, which report no byte count.
  uint32_t count = 0;
  if (info.type == FourCC("text")) {
    QZXGetChapterText(handle, &info, buffer, capacity);
  } else if (info.type == FourCC("tx3g")) {
    QZXGetLink(handle, &info, buffer, capacity);
  } else if (info.type == FourCC("jpeg")) {
    QZXGetEncodedImage(handle, &info, 0, buffer, capacity, &count);
    // A count above the capacity means the reader claims more bytes than the buffer can take, so
    // the run stops here.
    if (count > capacity) __builtin_trap();
  } else {
    QZXGetEncodedAudio(handle, buffer, capacity, &count);
    if (count > capacity) __builtin_trap();
  }
}

void RunScript(QZXFileHandle* handle, FuzzedDataProvider& input) {
  std::vector<uint8_t> buffer(1 << 16);
  // The three switches are turned on once, before any step, so they hold for the whole script.
  QZXEnableChapterText(handle);
  QZXEnableChapterLinks(handle);
  QZXEnableChapterImages(handle);
  // The script stops after 256 steps or when the input runs out, whichever comes first.
  for (int step = 0; step < 256 && input.remaining_bytes() > 0; ++step) {
    // The capacity is at least 1 and never above the buffer's 65536 bytes, so any write past it is
    // the reader's doing.
    const uint32_t capacity = input.ConsumeIntegralInRange<uint32_t>(1, buffer.size());
    FrameInfo info{};
    switch (input.ConsumeIntegralInRange(0, 7)) {
      case 0:
        if (QZXGetNextFrameInfo(handle, &info) == QZX_OK) ReadFrame(handle, info, buffer.data(), capacity);
        break;
      case 1:
        QZXSkipNextFrame(handle);
        break;
      case 2:
        // Any 32-bit time is used, including times past the end of the book.
        QZXSeek(handle, input.ConsumeIntegral<uint32_t>());
        break;
      case 3:
        // Indices 0 to 4 may lie past the book's chapter count.
        QZXSeekToChapter(handle, input.ConsumeIntegralInRange<uint32_t>(0, 4));
        break;
      case 4: {
        const uint32_t index = input.ConsumeIntegralInRange<uint32_t>(0, 4);
        // The format chosen here, 0 to 3, stays in force for the text reads of later steps.
        QZXSetUnicodeFormat(handle, input.ConsumeIntegralInRange(0, 3));
        const int kind = input.ConsumeIntegralInRange(0, 2);
        const int32_t rc = kind == 0   ? QZXGetChapterInfo(handle, index, &info)
                           : kind == 1 ? QZXGetLinkInfo(handle, index, &info)
                                       : QZXGetImageInfo(handle, index, &info);
        if (rc == QZX_OK) ReadFrame(handle, info, buffer.data(), capacity);
        break;
      }
      case 5: {
        // -1 looks up book-level metadata; 0 to 3 look up that chapter's metadata.
        const int32_t chapter = input.ConsumeIntegralInRange(-1, 3);
        const uint32_t code = input.PickValueInArray(kCodes);
        if (chapter < 0) {
          QZXGetMetadata(handle, code, buffer.data(), capacity);
        } else {
          QZXGetChapterMetadata(handle, chapter, code, buffer.data(), capacity);
        }
        break;
      }
      case 6: {
        uint32_t locales[4];
        // The count goes in as the room in `locales`, 0 to 4, and never more than its four slots.
        uint32_t count = input.ConsumeIntegralInRange(0, 4);
        QZXGetMetadataLocaleList(handle, locales, &count);
        break;
      }
      case 7:
        (input.ConsumeBool() ? QZXEnableADTSHeaders : QZXDisableADTSHeaders)(handle);
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  // The book is either raw input of up to 64 KiB or a patched preset.
  std::string book = input.ConsumeBool() ? input.ConsumeRandomLengthString(1 << 16) : PatchedPreset(input);
  if (book.empty()) return 0;
  tonvale_testing::MemoryStream stream(reinterpret_cast<const uint8_t*>(book.data()), book.size());
  QZXFileHandle* handle = nullptr;
  // No position file is given, so no saved position is read or written.
  if (QZXOpenFile(&handle, stream.get(), nullptr) != QZX_OK) return 0;
  // The script runs only on file types up to kFileTypeMpeg4Qzx. Other books are only opened and
  // closed.
  if (handle->fileType <= kFileTypeMpeg4Qzx) RunScript(handle, input);
  QZXCloseFile(handle);
  return 0;
}
