/*
 * Adapts a host's embed::Stream into a MuPDF fz_stream. OpenHostStream creates a HostStreamState,
 * registers it as the host stream's receiver, asks for stream info (which may supply the total
 * length), and wraps the state in fz_new_stream with NextHostBytes as the refill callback and
 * SeekHostBytes as the seek callback. Each refill calls Fill at stm->pos, which requests up to one
 * buffer of bytes at that offset and collects the bytesReady answers into the single buffer that
 * rp and wp then point into. DropHostStream deletes the state, and its destructor releases the
 * host stream.
 */
#include "platform/dockit/mupdf/host_stream.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/dockit/mupdf/fz_attempt.h"

namespace dockit {
namespace {

// The size of every request, and of the one buffer that all reads go through.
constexpr size_t kBufferSize = 64 * 1024;

// Collects the host's answers for one request into the buffer.
class HostStreamState : public embed::StreamReceiver {
 public:
  explicit HostStreamState(embed::Stream* stream) : stream_(stream) {}
  // The state owns the host stream from OpenHostStream onward, so the stream is released here and
  // nowhere else.
  ~HostStreamState() override {
    if (stream_ != nullptr) stream_->release();
  }

  void mimeTypeReady(const char*) override {}
  // Once known, the total length caps later requests in Fill and makes SEEK_END possible.
  void totalLengthReady(unsigned length) override {
    length_ = length;
    length_known_ = true;
  }
  void httpStatusReady(unsigned) override {}
  // A chunk is copied only if it starts exactly where the filled part ends, counted from the
  // requested offset. For a request at 65536, a chunk at 65536 with 4096 bytes fills 0..4096, and
  // one at 69632 is appended after it. Gapped or overlapping chunks are dropped, and each copy is
  // clipped to the room left.
  void bytesReady(unsigned offset, unsigned length, const unsigned char* data, bool end) override {
    if (end) ended_ = true;
    // Offsets below the request would make the subtraction below wrap.
    if (data == nullptr || length == 0 || offset < request_offset_) return;
    uint64_t at = uint64_t{offset} - request_offset_;
    if (at != filled_ || at >= kBufferSize) return;  // answers arrive in order; others are ignored
    size_t take = length;
    if (take > kBufferSize - filled_) take = kBufferSize - filled_;
    std::memcpy(buffer_ + filled_, data, take);
    filled_ += take;
  }

  // Asks for one buffer at `offset`; the number of bytes the host gave.
  size_t Fill(int64_t offset) noexcept {
    filled_ = 0;
    ended_ = false;
    // The host takes unsigned offsets, so anything outside that range reads as end of data.
    if (offset < 0 || offset > UINT_MAX) return 0;
    uint64_t want = kBufferSize;
    if (length_known_) {
      // With a length of 100000 and an offset of 98304, only 1696 bytes are asked for.
      if (uint64_t(offset) >= length_) return 0;
      if (length_ - offset < want) want = length_ - offset;
    }
    if (uint64_t(offset) + want > UINT_MAX) want = UINT_MAX - uint64_t(offset);
    if (want == 0) return 0;
    request_offset_ = static_cast<unsigned>(offset);
    // A throwing host sets failed_, which Fill never clears, so this refill and every later one
    // throws in NextHostBytes.
    try {
      stream_->requestBytes(request_offset_, static_cast<unsigned>(want));
    } catch (...) {
      failed_ = true;
      return 0;
    }
    // filled_ is read as soon as requestBytes returns, so only answers the host delivers during
    // that call are counted.
    return filled_;
  }

  // The receiver must be set before requestInfo so that totalLengthReady reaches this state.
  void AskInfo() {
    stream_->setStreamReceiver(this);
    stream_->requestInfo();
  }

  bool failed() const { return failed_; }
  bool length_known() const { return length_known_; }
  uint64_t length() const { return length_; }
  unsigned char* buffer() { return buffer_; }

 private:
  embed::Stream* stream_;
  uint64_t length_ = 0;
  bool length_known_ = false;
  unsigned request_offset_ = 0;
  size_t filled_ = 0;
  bool ended_ = false;
  bool failed_ = false;
  unsigned char buffer_[kBufferSize];
};

// MuPDF's refill callback. It ignores the size hint and fetches a whole buffer at stm->pos, points
// rp and wp at the fetched bytes, and moves pos past them, so pos is always the offset of wp. It
// returns the first byte with rp stepped past it, or EOF when nothing came.
int NextHostBytes(fz_context* ctx, fz_stream* stm, size_t) {
  auto* state = static_cast<HostStreamState*>(stm->state);
  size_t got = state->Fill(stm->pos);
  if (state->failed()) fz_throw(ctx, FZ_ERROR_GENERIC, "host stream failed");
  stm->rp = state->buffer();
  stm->wp = state->buffer() + got;
  stm->pos += static_cast<int64_t>(got);
  if (got == 0) return EOF;
  return *stm->rp++;
}

void SeekHostBytes(fz_context* ctx, fz_stream* stm, int64_t offset, int whence) {
  auto* state = static_cast<HostStreamState*>(stm->state);
  int64_t target = offset;
  if (whence == SEEK_CUR) {
    // pos is the offset of wp, so the offset of rp is pos minus the unread bytes.
    target = stm->pos - (stm->wp - stm->rp) + offset;
  } else if (whence == SEEK_END) {
    if (!state->length_known()) fz_throw(ctx, FZ_ERROR_GENERIC, "cannot seek from the end");
    target = static_cast<int64_t>(state->length()) + offset;
  }
  if (target < 0) fz_throw(ctx, FZ_ERROR_GENERIC, "cannot seek before the start");
  // MuPDF's filters seek before each read of their own, a few kilobytes at a time: bytes the
  // buffer still holds are read from it again rather than asked of the host once more.
  const int64_t start = stm->pos - (stm->wp - state->buffer());
  if (target >= start && target < stm->pos) {
    stm->rp = state->buffer() + (target - start);
    return;
  }
  // The buffer is emptied, so the next read refills at the target.
  stm->pos = target;
  stm->rp = stm->wp = state->buffer();
}

// MuPDF calls this when it drops the stream; the destructor releases the host stream.
void DropHostStream(fz_context*, void* state) { delete static_cast<HostStreamState*>(state); }

}  // namespace

fz_stream* OpenHostStream(fz_context* ctx, embed::Stream* stream) {
  if (stream == nullptr) return nullptr;
  HostStreamState* state = nullptr;
  try {
    state = new HostStreamState(stream);
    state->AskInfo();
  } catch (...) {
    // If AskInfo threw, deleting the state releases the stream. If new threw, no state exists, so
    // the stream is released directly. Either way the caller's stream is given up.
    if (state != nullptr) {
      delete state;
    } else {
      stream->release();
    }
    return nullptr;
  }
  fz_stream* stm = nullptr;
  // On failure fz_new_stream drops the state itself.
  if (!FzAttempt(ctx, [&] { stm = fz_new_stream(ctx, state, NextHostBytes, DropHostStream); })) {
    return nullptr;
  }
  // fz_new_stream takes only the refill and drop callbacks, so seeking is attached afterwards.
  stm->seek = SeekHostBytes;
  return stm;
}

}  // namespace dockit
