// A TonvaleInputStream over bytes in memory, for fuzzing and for counting what a reader reads.
//
//   MemoryStream stream(data, size);
//   QZXOpenFile(&handle, stream.get(), nullptr);
#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/audiobook/platform_hooks.h"

namespace tonvale_testing {

class MemoryStream {
 public:
  MemoryStream(const uint8_t* data, size_t size);
  TonvaleInputStream* get() { return &record_.stream; }

 private:
  struct Record {
    TonvaleInputStream stream;  // first, so that the operations can find the rest
    const uint8_t* data;
    size_t size;
    size_t position;
    bool open;
  };
  static Record* Of(TonvaleInputStream* stream) { return reinterpret_cast<Record*>(stream); }
  static int32_t Open(TonvaleInputStream* stream);
  static int32_t Close(TonvaleInputStream* stream);
  static int32_t Read(TonvaleInputStream* stream, void* buffer, uint32_t length, uint32_t* count);
  static int32_t SetCurrentPos(TonvaleInputStream* stream, int32_t position);
  static int32_t GetCurrentPos(TonvaleInputStream* stream);
  static int32_t GetFileSize(TonvaleInputStream* stream);
  static const TonvaleInputStreamVT kOps;

  Record record_;
};

}  // namespace tonvale_testing
