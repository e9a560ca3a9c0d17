// Positioning inside the audio of a QZF4 book, its frames, and the table of its operations.
#include "audio/audiobook/four_cc.h"
#include "audio/audiobook/playback_position.h"
#include "audio/audiobook/qzf4_reader.h"
#include "audio/audiobook/qzx.h"
#include "audio/audiobook/stream_readers.h"

namespace {

// Sentinel for timePositionMs meaning no time position is stored, so QZGetAudioBytePos derives the
// byte position from the current block and the offset inside it.
constexpr uint32_t kNoTimePosition = 0xFFFFFFFF;
// Used by QZMovePrevSection: more than 4999 ms past the start of the current section only rewinds
// to that start, and anything less goes on to the previous section.
constexpr uint32_t kStepBackWindowMs = 4999;

// Saturates instead of wrapping: 5,000,000,000 becomes 0xFFFFFFFF, so oversized products end at
// the top of the 32-bit range.
uint32_t Clamp32(uint64_t value) { return value > UINT32_MAX ? UINT32_MAX : uint32_t(value); }

// Frame type reported in chunk and frame info; 0 for every other codec, which makes
// InitQZF4FrameInfo clear both records.
uint32_t FrameType(uint16_t codec) {
  if (codec == 0xC00C || codec == 0xC010) return FourCC("ace ");
  if (codec == 0xC00D) return FourCC("mp3 ");
  return 0;
}

// Rebuilds currentChunk and frameInfo from currentBlock, blockByteOffset and currentFrame;
// QZSetAudioBytePos calls it after every reposition, so both describe the frame about to be read.
void InitQZF4FrameInfo(QZXFileHandle* handle) {
  const Qzf4State& q = handle->qzf4;
  const uint32_t type = FrameType(q.codecId);
  // Without a frame type or frame size there is nothing to describe, and a frameBytes of 0 would
  // divide by zero below.
  if (type == 0 || q.frameBytes == 0) {
    handle->currentChunk = CurrentChunk{};
    handle->frameInfo = FrameInfo{};
    return;
  }
  const AudioBlock& block = q.blocks[q.currentBlock];
  // Frame number of the block's first byte: the frames already passed inside the block are taken
  // off the current frame. With frameBytes 20, blockByteOffset 100 and currentFrame 42, first is
  // 37.
  const uint32_t first = handle->currentFrame - q.blockByteOffset / q.frameBytes;
  // The chunk covers the whole current block: its first frame and that frame's time, its byte
  // size, its frame count (size / frameBytes) and its file offset.
  handle->currentChunk = CurrentChunk{0,           type,        GetSampleTimeMs(handle, first),
                                      first,       1,           block.size,
                                      block.size / q.frameBytes, nullptr, block.offset};
  // The frame info points at the current frame: its time, its size and its absolute file offset,
  // the block's data offset plus the offset inside the block.
  handle->frameInfo = FrameInfo{type,       GetSampleTimeMs(handle, handle->currentFrame),
                                handle->currentFrame, q.frameBytes,
                                block.offset + q.blockByteOffset, kQzf4FrameFlags};
}

// Audio bytes of the blocks before `block`.
uint64_t BytesBeforeBlock(const Qzf4State& q, uint32_t block) {
  uint64_t sum = 0;
  // The loop also stops at blockCount, so a block index past the end yields the total audio size.
  for (uint32_t b = 0; b < block && b < q.blockCount; ++b) sum += q.blocks[b].size;
  return sum;
}

// Audio bytes of the table-of-contents entries before `section`.
uint64_t SectionStart(const Qzf4State& q, uint32_t section) {
  uint64_t sum = 0;
  // Sums the sizes of the entries' blocks, not their byteSize fields; a section past the end
  // yields the sum over all entries.
  for (uint32_t s = 0; s < section && s < q.toc.entryCount; ++s) {
    for (int32_t b = 0; b < q.toc.entries[s].blockCount; ++b) sum += q.toc.entries[s].blocks[b].size;
  }
  return sum;
}

}  // namespace

// The position counts bytes of the concatenated block data, not file offsets. The block is found,
// the offset is rounded down to a frame boundary, the stream is placed there, the circular buffer
// is flushed and the decoder is marked for a reset.
int32_t QZSetAudioBytePos(QZXFileHandle* handle, uint32_t bytePosition) {
  Qzf4State& q = handle->qzf4;
  if (q.blockCount == 0 || q.blocks == nullptr || q.frameBytes == 0) return QZX_ERR_BAD_SEEK;
  uint64_t position = bytePosition;
  uint64_t remaining = position;
  uint32_t block = 0;
  // Takes whole block sizes off until the rest falls inside one block. With blocks of 100 and 200
  // bytes and position 250, the loop ends at block 1 with 150 remaining.
  while (remaining >= q.blocks[block].size) {
    remaining -= q.blocks[block].size;
    if (++block == q.blockCount) {
      // Past the end: the end of the last block, and the position is clamped to it.
      block = q.blockCount - 1;
      remaining = q.blocks[block].size;
      position = BytesBeforeBlock(q, block) + remaining;
      break;
    }
  }
  // Rounds down to a frame start inside the block: with frameBytes 20 and 150 remaining, partial
  // is 10, the offset becomes 140, and the frame is (250 - 10) / 20 = 12.
  const uint64_t partial = remaining % q.frameBytes;
  q.blockByteOffset = static_cast<uint32_t>(remaining - partial);
  uint32_t frame = Clamp32((position - partial) / q.frameBytes);
  // frameCount itself is the value meaning past the last frame, so the frame number is capped
  // there.
  handle->currentFrame = frame < handle->frameCount ? frame : handle->frameCount;
  // Decoder state from the old position does not fit the new one; the flag asks for a reset before
  // the next frame is decoded.
  handle->decoderResetPending = 1;
  q.currentBlock = block;
  handle->stream->ops->SetCurrentPos(handle->stream,
                                     static_cast<int32_t>(q.blocks[block].offset + q.blockByteOffset));
  // Buffered bytes from the old position would otherwise be played after the jump.
  IQZCircBufFlushData(&q.circularBuffer);
  InitQZF4FrameInfo(handle);
  return QZX_OK;
}

// The byte product is clamped, so a frame number beyond the audio ends at the end of the last
// block.
int32_t SeekToFrameQZF4(QZXFileHandle* handle, uint32_t frame) {
  // Frames have a constant size, so frame x frame bytes is the frame's own first byte.
  return QZSetAudioBytePos(handle, Clamp32(uint64_t{frame} * handle->qzf4.frameBytes));
}

int32_t SkipNextFrameQZF4(QZXFileHandle* handle) {
  const uint32_t from = handle->currentFrame;
  // The widening keeps from + 1 from wrapping at UINT32_MAX. With frameCount 10, frame 9 is the
  // last, and skipping from it reports the end.
  if (uint64_t{from} + 1 >= handle->frameCount) return QZX_ERR_END;
  const int32_t result = SeekToFrameQZF4(handle, from + 1);
  if (result != QZX_OK) return result;
  // A stated duration can promise more frames than the blocks hold (or a block can end inside a
  // frame): the positioning then stays where the audio stops, and no frame follows. Without this,
  // a walk over the frames would never end.
  return handle->currentFrame > from ? QZX_OK : QZX_ERR_END;
}

// Reads exactly one frame at the current position into buffer and then advances. After the last
// frame, currentFrame becomes frameCount, so the next call reports the end.
int32_t GetEncodedAudioQZF4(QZXFileHandle* handle, uint8_t* buffer, uint32_t size,
                            uint32_t* count) {
  Qzf4State& q = handle->qzf4;
  *count = 0;
  if (handle->currentFrame >= handle->frameCount || q.blockCount == 0) return QZX_ERR_END;
  const AudioBlock& block = q.blocks[q.currentBlock];
  // A frame that would run past the end of its block is not read; the audio ends there.
  if (uint64_t{q.blockByteOffset} + q.frameBytes > block.size) return QZX_ERR_END;
  if (size < q.frameBytes) return QZX_ERR_BUFFER_TOO_SMALL;
  TonvaleInputStream* stream = handle->stream;
  // Seeks before each read because LookUpTag and LookUpCover move the same stream.
  int32_t result = stream->ops->SetCurrentPos(
      stream, static_cast<int32_t>(block.offset + q.blockByteOffset));
  if (result != QZX_OK) return result;
  uint32_t got = 0;
  result = stream->ops->Read(stream, buffer, q.frameBytes, &got);
  if (result != QZX_OK) return result;
  // A short read is an error, and *count stays 0.
  if (got < q.frameBytes) return QZX_ERR_READ;
  *count = got;
  // Any failure to advance, whether the end or a seek error, marks the audio finished; the frame
  // just read is still returned with success.
  if (SkipNextFrameQZF4(handle) != QZX_OK) handle->currentFrame = handle->frameCount;
  return QZX_OK;
}

// Opens the decoder on first use, then decodes whole frames of frameBytes each from input. A
// trailing partial frame is left unconsumed, and *outputLength receives the total produced.
int32_t DecodePCMFrameQZF4(QZXFileHandle* handle, const uint8_t* input, uint32_t inputLength,
                           uint8_t* output, uint32_t outputCapacity, uint32_t* outputLength) {
  *outputLength = outputCapacity;
  const AudioDecoderTable* decoder = handle->decoderTable;
  // The decoder state stays in the handle until QZCloseFileQZF4 closes it.
  if (handle->decoderState == nullptr) {
    int32_t result = decoder->Open(&handle->decoderState, nullptr, 0);
    if (result != QZX_OK) return result;
  }
  const uint32_t frameBytes = handle->qzf4.frameBytes;
  uint32_t consumed = 0, total = 0, produced = 0;
  int32_t result = QZX_OK;
  // Continues while a full frame of input remains and the free output is at least what the
  // previous frame produced. produced starts at 0, so the first frame is always tried.
  while (frameBytes != 0 && inputLength - consumed >= frameBytes &&
         outputCapacity - total >= produced) {
    produced = 0;
    result = decoder->Decode(handle->decoderState, input + consumed, frameBytes, output + total,
                             outputCapacity - total, &produced);
    // On a decoder error the loop stops; the bytes from earlier frames are still reported with the
    // error.
    if (result != QZX_OK) break;
    // Caps produced so total never exceeds outputCapacity.
    if (produced > outputCapacity - total) produced = outputCapacity - total;
    consumed += frameBytes;
    total += produced;
  }
  *outputLength = total;
  return result;
}

// Only "text" frames, the chapters, carry information: the chapter start converted to milliseconds
// and its index. Every other type gets a zeroed record and success.
int32_t GetFrameInfoQZF4(QZXFileHandle* handle, uint32_t type, uint32_t index, FrameInfo* info) {
  if (type != FourCC("text")) {
    *info = FrameInfo{};
    return QZX_OK;
  }
  // The public callers check the index; a direct call must not read past the chapter table.
  if (index >= handle->chapterCount) return QZX_ERR_INDEX;
  *info = FrameInfo{type, ConvertSampleTimeToMs(handle, handle->chapterStarts[index]), index, 0,
                    0, kQzf4FrameFlags};
  return QZX_OK;
}

// Whole seconds and the millisecond remainder are converted apart to keep precision. With bitrate
// 16000 and 2500 ms: 16000 × 500 / 8000 = 1000, plus 2 × 16000 / 8 = 4000, gives 5000 bytes.
uint32_t QZTimeMsToBytes(const QZXFileHandle* handle, uint32_t ms) {
  const uint64_t rate = handle->qzf4.bitrate;
  return Clamp32(rate * (ms % 1000) / 8000 + uint64_t{ms / 1000} * rate / 8);
}

// Inverse of QZTimeMsToBytes: 5000 bytes at 16000 gives 40000 bits, 40000 / 16000 = 2 s = 2000 ms,
// and the remainder 8000 × 1000 / 16000 adds 500, giving 2500 ms. An unknown bitrate of 0 gives 0.
uint32_t QZBytesToTimeMs(const QZXFileHandle* handle, uint32_t bytes) {
  const uint64_t rate = handle->qzf4.bitrate;
  if (rate == 0) return 0;
  const uint64_t bits = uint64_t{bytes} * 8;  // 64 bits: books above 536 MB
  return Clamp32(bits / rate * 1000 + bits % rate * 1000 / rate);
}

// A stored time position takes precedence and is converted to bytes. Otherwise the result is the
// data of all previous blocks plus the offset inside the current one; 0xFFFFFFFF when there are no
// blocks.
uint32_t QZGetAudioBytePos(const QZXFileHandle* handle) {
  const Qzf4State& q = handle->qzf4;
  if (q.blockCount == 0 || q.blocks == nullptr) return 0xFFFFFFFF;
  if (q.timePositionMs != kNoTimePosition) return QZTimeMsToBytes(handle, q.timePositionMs);
  return Clamp32(BytesBeforeBlock(q, q.currentBlock) + q.blockByteOffset);
}

uint32_t QZGetAudioTimePos(const QZXFileHandle* handle) {
  return QZBytesToTimeMs(handle, QZGetAudioBytePos(handle));
}

// Accumulates the entries' block counts until they pass currentBlock. With counts 3 and 2, block 4
// is in section 1; a block beyond all entries gives entryCount.
uint32_t QZGetAudioSection(const QZXFileHandle* handle) {
  const Qzf4State& q = handle->qzf4;
  uint64_t blocksSoFar = 0;
  for (uint32_t s = 0; s < q.toc.entryCount; ++s) {
    blocksSoFar += static_cast<uint64_t>(q.toc.entries[s].blockCount);
    if (q.currentBlock < blocksSoFar) return s;
  }
  return q.toc.entryCount;
}

// Works on the entries' byteSize fields. A position past all entries reports the last section, and
// -1 means there is no table of contents.
int32_t QZBytesToSection(const QZXFileHandle* handle, uint32_t bytePosition) {
  const Qzf4State& q = handle->qzf4;
  if (q.toc.entryCount == 0) return -1;
  uint64_t remaining = bytePosition;
  for (uint32_t s = 0; s < q.toc.entryCount; ++s) {
    if (remaining < q.toc.entries[s].byteSize) return static_cast<int32_t>(s);
    remaining -= q.toc.entries[s].byteSize;
  }
  return q.toc.entryCount - 1;
}

// Seeks to the first byte of the section, the summed block sizes of the entries before it.
int32_t QZSetAudioSection(QZXFileHandle* handle, uint32_t section) {
  if (section >= handle->qzf4.toc.entryCount) return QZX_ERR_BAD_SEEK;
  return QZSetAudioBytePos(handle, Clamp32(SectionStart(handle->qzf4, section)));
}

int32_t QZSetAudioTimePos(QZXFileHandle* handle, uint32_t ms) {
  return QZSetAudioBytePos(handle, QZTimeMsToBytes(handle, ms));
}

int32_t QZMoveNextSection(QZXFileHandle* handle) {
  const uint32_t section = QZGetAudioSection(handle);
  // At or past the last section the position is kept and success is returned.
  if (uint64_t{section} + 1 >= handle->qzf4.toc.entryCount) return QZX_OK;
  return QZSetAudioSection(handle, section + 1);
}

// Example: with the section starting at 60000 ms, playback at 63000 differs by 3000, at most 4999,
// so it goes to the previous section; at 70000 it only rewinds to 60000.
int32_t QZMovePrevSection(QZXFileHandle* handle) {
  const uint32_t entries = handle->qzf4.toc.entryCount;
  if (entries == 0) return QZX_ERR_BAD_SEEK;
  const uint32_t section = QZGetAudioSection(handle);
  if (section == 0) return QZSetAudioBytePos(handle, 0);
  if (section >= entries) return QZX_ERR_BAD_SEEK;
  // The time is measured before the rewind, which moves the position to the section start.
  const uint32_t before = QZGetAudioTimePos(handle);
  int32_t result = QZSetAudioSection(handle, section);
  if (result != QZX_OK) return result;
  const uint32_t start = QZGetAudioTimePos(handle);
  if (before - start > kStepBackWindowMs) return QZX_OK;
  return QZSetAudioSection(handle, section - 1);
}

// Aggregate initialization fills MediaVectorTable's fields in declaration order, so this order
// decides which function serves which operation.
const MediaVectorTable mvtQZF4 = {
    QZOpenFileQZF4,  QZCloseFileQZF4,     GetMetadataLocalesQZF4,
    GetMetadataByNameQZF4, SeekToFrameQZF4, SkipNextFrameQZF4,
    GetEncodedAudioQZF4,   DecodePCMFrameQZF4, GetFrameInfoQZF4,
};

// One static table is shared by every QZF4 handle.
const MediaVectorTable* GetMediaVectorTableQZF4() { return &mvtQZF4; }
