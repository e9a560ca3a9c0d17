// The MPEG-4 reader on damaged books: open, then a fuzzed script of frame reads, skips, seeks at
// fuzzed times, frame descriptions of chapter texts, links and images, and metadata look-ups.
// The book is either the raw input, or one of the builder's presets with fuzzed patches (so that
// deep structure is reached without a seed corpus). The script is capped at 256 steps.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/audiobook/four_cc.h"
#include "audio/audiobook/playback_position.h"
#include "audio/audiobook/qzx.h"
#include "audio/audiobook/tests/support/mp4_builder.h"

namespace {

using namespace tessar::audiobook::testing;

// A stream over a memory file: the file is open before QZXOpenFile, so Open only confirms it.
int32_t OpenMemory(TonvaleInputStream* stream) { return stream->file != nullptr ? 0 : -1; }

const TonvaleInputStreamVT kMemoryStream = {
    OpenMemory,
    stm_TonvaleInputStreamVT.Close,
    stm_TonvaleInputStreamVT.Read,
    stm_TonvaleInputStreamVT.SetCurrentPos,
    stm_TonvaleInputStreamVT.GetCurrentPos,
    stm_TonvaleInputStreamVT.GetFileSize,
};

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
const uint32_t kFrameTypes[] = {FourCC("text"), FourCC("tx3g"), FourCC("jpeg"), FourCC("qzvd")};

void RunScript(QZXFileHandle* handle, FuzzedDataProvider& input) {
  const MediaVectorTable* table = handle->mediaTable;
  std::vector<uint8_t> buffer(1 << 16);
  for (int step = 0; step < 256 && input.remaining_bytes() > 0; ++step) {
    switch (input.ConsumeIntegralInRange(0, 7)) {
      case 0: {
        uint32_t length = 0;
        const uint32_t capacity = input.ConsumeIntegralInRange<uint32_t>(0, buffer.size());
        table->GetEncodedAudio(handle, buffer.data(), capacity, &length);
        if (length > capacity) __builtin_trap();
        break;
      }
      case 1:
        table->SkipNextFrame(handle);
        break;
      case 2:
        QZXSeek(handle, input.ConsumeIntegral<uint32_t>());
        break;
      case 3:
        table->SeekToFrame(handle, input.ConsumeIntegral<uint32_t>());
        break;
      case 4: {
        FrameInfo info;
        handle->unicodeFormat = input.ConsumeIntegralInRange(0, 3);
        table->GetFrameInfo(handle, input.PickValueInArray(kFrameTypes),
                            input.ConsumeIntegralInRange<uint32_t>(0, 4), &info);
        break;
      }
      case 5: {
        uint32_t locale = input.ConsumeIntegralInRange(0, 6), encoding, offset, size;
        table->GetMetadataByName(handle, input.ConsumeIntegralInRange(-2, 3),
                                 input.PickValueInArray(kCodes), &locale, &encoding, &offset, &size);
        break;
      }
      case 6: {
        uint32_t locales[4];
        uint32_t count = input.ConsumeIntegralInRange(0, 4);
        table->GetMetadataLocales(handle, locales, &count);
        break;
      }
      case 7:
        handle->adtsHeadersEnabled = input.ConsumeBool();
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  std::string book = input.ConsumeBool() ? input.ConsumeRandomLengthString(1 << 16) : PatchedPreset(input);
  if (book.empty()) return 0;
  TonvaleInputStream stream{&kMemoryStream, fmemopen(book.data(), book.size(), "rb"), ""};
  QZXFileHandle* handle = nullptr;
  if (QZXOpenFile(&handle, &stream, nullptr) != QZX_OK) return 0;
  if (handle->fileType <= kFileTypeMpeg4Qzx) RunScript(handle, input);
  QZXCloseFile(handle);
  return 0;
}
