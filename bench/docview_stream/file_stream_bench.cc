// Reading a document through the local file stream: 4096-byte answers from one buffer, as the
// kit's requests of 64 KiB arrive.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "docview/file_stream.h"

extern "C" {
// Weak definitions with a value of zero let the benchmark link when nothing else defines these two
// symbols; a strong definition elsewhere in the link takes precedence over them.
__attribute__((weak)) int PDFCloseBook = 0;
__attribute__((weak)) int PDFCloseSearch = 0;
}

namespace {

// 4 << 20 is 4,194,304 bytes and 64 << 10 is 65,536, so one pass over the file makes 64 requests.
constexpr unsigned kFileSize = 4 << 20;
constexpr unsigned kRequest = 64 << 10;

// Counts every byte delivered and adds the last byte of each chunk to a checksum, so the data is
// actually touched and the optimizer cannot drop the reads.
class CountingReceiver : public embed::StreamReceiver {
 public:
  void mimeTypeReady(const char*) override {}
  void totalLengthReady(unsigned) override {}
  void httpStatusReady(unsigned) override {}
  void bytesReady(unsigned, unsigned length, const unsigned char* data, bool) override {
    bytes += length;
    if (data != nullptr && length > 0) checksum += data[length - 1];
  }
  unsigned long bytes = 0;
  unsigned checksum = 0;
};

// A 4 MiB file in a fresh temporary folder, removed when the benchmark ends.
struct TempBook {
  TempBook() {
    char folder[] = "/tmp/docview-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    dir = folder;
    path = dir + "/book.pdf";
    std::vector<unsigned char> bytes(kFileSize);
    // Each byte is the low eight bits of i * 31; for example, i = 9 gives 279, which is stored as
    // 23.
    for (unsigned i = 0; i < kFileSize; ++i) bytes[i] = static_cast<unsigned char>(i * 31);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::abort();
    std::fclose(file);
  }
  ~TempBook() {
    unlink(path.c_str());
    rmdir(dir.c_str());
  }
  std::string dir, path;
};

void BM_ReadWholeFileInKitRequests(benchmark::State& state) {
  TempBook book;
  std::string url = "file://" + book.path;
  for (auto _ : state) {
    // A new stream and a new receiver on each pass put opening and releasing inside the timed loop
    // and start both counts from zero.
    embed::FileStream* stream = embed::getLocalStream(url.c_str(), nullptr);
    CountingReceiver receiver;
    stream->setStreamReceiver(&receiver);
    for (unsigned offset = 0; offset < kFileSize; offset += kRequest) stream->requestBytes(offset, kRequest);
    stream->release();
    benchmark::DoNotOptimize(receiver.checksum);
    // Only bytes delivered to the receiver before this line count, so any answer that arrives
    // later shows up as a short read.
    if (receiver.bytes != kFileSize) state.SkipWithError("short read");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFileSize);
}
BENCHMARK(BM_ReadWholeFileInKitRequests)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
