// Opening a QZF4 audiobook: sections, headers, table of contents, audio blocks, chapters; and
// the tag and cover lookup.
#include "audio/audiobook/qzf4_reader.h"

#include "audio/audiobook/four_cc.h"
#include "audio/audiobook/qzx.h"
#include "audio/audiobook/stream_readers.h"
#include "audio/audiobook/text_conversion.h"

namespace {

// File header: size word, magic, section count and one more word; the section table starts right
// after it.
constexpr uint32_t kHeaderBytes = 16;
// Each section table entry has three 32-bit words: id, offset and size.
constexpr uint32_t kSectionEntryBytes = 12;
// Section 1 must have exactly this size, or the file is rejected as malformed.
constexpr uint32_t kCommonHeaderBytes = 24;
// Each audio block's data is preceded by an 8-byte header holding its size and offset words.
constexpr uint32_t kBlockHeaderBytes = 8;
constexpr uint32_t kTagHeaderBytes = 9;  // end flag, name length, value length

uint32_t Clamp32(uint64_t value) { return value > UINT32_MAX ? UINT32_MAX : uint32_t(value); }

// Total stream length, used to bound every computed offset.
int64_t FileSize(TonvaleInputStream* stream) { return stream->ops->GetFileSize(stream); }

// Seeks to an absolute 64-bit position; positions the stream cannot express are seek errors.
int32_t SeekTo(TonvaleInputStream* stream, uint64_t position) {
  // SetCurrentPos takes an int32_t, so larger positions cannot be reached.
  if (position > INT32_MAX) return QZX_ERR_SEEK;
  return stream->ops->SetCurrentPos(stream, static_cast<int32_t>(position));
}

int64_t Here(TonvaleInputStream* stream) { return stream->ops->GetCurrentPos(stream); }

// All fields are read before any is checked. The magic and the zero reserved field must match, and
// a version of 2 or more is reported as unsupported, not as malformed.
int32_t ReadCommonHeader(TonvaleInputStream* stream, Qzf4CommonHeader* header) {
  uint32_t size = 0;
  int32_t result = IQZFindSection(stream, kQzf4CommonHeader, &size);
  if (result != QZX_OK) return result;
  if (size != kCommonHeaderBytes) return QZX_ERR_MALFORMED;
  if (!IQZReadShort(stream, &header->version) || !IQZReadUShort(stream, &header->reserved) ||
      !IQZReadULong(stream, &header->magic)) {
    return QZX_ERR_READ;
  }
  for (uint32_t& word : header->words) {
    if (!IQZReadULong(stream, &word)) return QZX_ERR_READ;
  }
  if (header->magic != kQzf4Magic || header->reserved != 0) return QZX_ERR_MALFORMED;
  if (header->version >= 2) return QZX_ERR_UNSUPPORTED_FORMAT;
  return QZX_OK;
}

// Layout of section 3: a short, 56 skipped bytes, then the audio byte size and the duration in
// seconds at 58 and 62, then two ignored words. Read results are not checked here.
int32_t ReadSpecificHeader(TonvaleInputStream* stream, Qzf4SpecificHeader* header) {
  uint32_t size = 0, unused = 0;
  int32_t result = IQZFindSection(stream, kQzf4SpecificHeader, &size);
  if (result != QZX_OK) return result;
  IQZReadUShort(stream, &header->first);
  SeekFromCurPos(stream, 56);
  IQZReadULong(stream, &header->audioByteSize);
  IQZReadULong(stream, &header->durationSeconds);
  IQZReadULong(stream, &unused);
  IQZReadULong(stream, &unused);
  return QZX_OK;
}

// Section 6 is a count word and then 1 to 1000 entries. Each entry has a block count, two skipped
// words, the byte size, a skipped word, the codec id as a short, and the length of a list of
// 8-byte items that is skipped.
int32_t ReadTableOfContent(TonvaleInputStream* stream, Qzf4Toc* toc) {
  uint32_t size = 0, word = 0;
  int32_t result = IQZFindSection(stream, kQzf4Toc, &size);
  if (result != QZX_OK) return result;
  IQZReadULong(stream, &word);
  // Only the low 16 bits count, so a word of 0x10005 gives 5 entries before the range check.
  toc->entryCount = static_cast<uint16_t>(word);
  if (toc->entryCount < 1 || toc->entryCount > kQzf4MaxTocEntries) return QZX_ERR_MALFORMED;
  toc->entries = static_cast<TocEntry*>(IQZMalloc(toc->entryCount * sizeof(TocEntry)));
  if (toc->entries == nullptr) return QZX_ERR_NO_MEMORY;
  const int64_t fileSize = FileSize(stream);
  for (uint32_t i = 0; i < toc->entryCount; ++i) {
    TocEntry& entry = toc->entries[i];
    uint32_t unused = 0, listLength = 0;
    IQZReadULong(stream, &word);
    entry.blockCount = static_cast<int16_t>(word);
    IQZReadULong(stream, &unused);
    IQZReadULong(stream, &unused);
    IQZReadULong(stream, &entry.byteSize);
    IQZReadULong(stream, &unused);
    // Every entry overwrites codecId, so the last entry's value is kept.
    IQZReadUShort(stream, &toc->codecId);
    IQZReadULong(stream, &listLength);
    // The skipped list is checked against the file size before the seek. At position 200 with
    // listLength 3, the next entry starts at 224.
    uint64_t next = static_cast<uint64_t>(Here(stream)) + uint64_t{listLength} * 8;
    if (Here(stream) < 0 || next > static_cast<uint64_t>(fileSize) || SeekTo(stream, next) != 0) {
      return QZX_ERR_SEEK;
    }
  }
  return QZX_OK;
}

// Reads `count` block headers from the stream's position, each followed by its data.
int32_t ReadBlockHeaders(TonvaleInputStream* stream, AudioBlock* blocks, uint32_t count,
                         int64_t fileSize) {
  // Each header's offset must equal the position right after it, so data directly follows its
  // header. The data must end inside the file, and the stream moves past it to the next header.
  for (uint32_t b = 0; b < count; ++b) {
    if (!IQZReadULong(stream, &blocks[b].size) || !IQZReadULong(stream, &blocks[b].offset)) {
      return QZX_ERR_READ;
    }
    if (int64_t{blocks[b].offset} != Here(stream)) return QZX_ERR_MALFORMED;
    uint64_t end = uint64_t{blocks[b].offset} + blocks[b].size;
    if (end > static_cast<uint64_t>(fileSize)) return QZX_ERR_MALFORMED;
    if (SeekTo(stream, end) != QZX_OK) return QZX_ERR_SEEK;
  }
  return QZX_OK;
}

// Builds one flat block array and gives each entry a slice of it in order. Entry 0's headers are
// all read from section 10, and later entries' positions are computed from the entry before them.
int32_t ReadAudioOffsets(TonvaleInputStream* stream, Qzf4State* q) {
  uint32_t sectionSize = 0;
  int32_t result = IQZFindSection(stream, kQzf4AudioBlocks, &sectionSize);
  if (result != QZX_OK) return result;
  // Every block takes at least its 8-byte header in section 10: the counts are checked against
  // that before anything is allocated for them.
  uint64_t total = 0;
  for (uint32_t i = 0; i < q->toc.entryCount; ++i) {
    // Rejecting counts below 1 keeps every slice non-empty, so count - 1 and count - 2 below stay
    // valid.
    if (q->toc.entries[i].blockCount < 1) return QZX_ERR_MALFORMED;
    total += static_cast<uint64_t>(q->toc.entries[i].blockCount);
  }
  if (total * kBlockHeaderBytes > sectionSize) return QZX_ERR_MALFORMED;
  q->blocks = static_cast<AudioBlock*>(IQZMalloc(total * sizeof(AudioBlock)));
  if (q->blocks == nullptr) return QZX_ERR_NO_MEMORY;
  q->blockCount = static_cast<uint32_t>(total);

  const int64_t fileSize = FileSize(stream);
  AudioBlock* next = q->blocks;
  for (uint32_t i = 0; i < q->toc.entryCount; ++i) {
    // All entries point into the single q->blocks allocation, which is the one freed at close.
    q->toc.entries[i].blocks = next;
    next += q->toc.entries[i].blockCount;
  }
  TocEntry& first = q->toc.entries[0];
  result = ReadBlockHeaders(stream, first.blocks, static_cast<uint32_t>(first.blockCount), fileSize);
  if (result != QZX_OK) return result;

  // Later entries follow entry 0 without gaps: their first data offset is known from the byte
  // sizes, and only the headers between their blocks need reading.
  uint64_t p = first.blocks[0].offset;
  for (uint32_t i = 1; i < q->toc.entryCount; ++i) {
    const TocEntry& before = q->toc.entries[i - 1];
    // p moves past the previous entry's data and one header per block, to this entry's first data
    // byte. Entry 0 with data at 1000, byteSize 500 and 2 blocks gives 1000 + 500 + 16 = 1516.
    p += before.byteSize + uint64_t{kBlockHeaderBytes} * static_cast<uint64_t>(before.blockCount);
    TocEntry& entry = q->toc.entries[i];
    const uint32_t count = static_cast<uint32_t>(entry.blockCount);
    if (p > static_cast<uint64_t>(fileSize)) return QZX_ERR_MALFORMED;
    uint64_t others = 0;
    if (count > 1) {
      // p - 8 is the header of the entry's first block; headers are read for every block but the
      // last.
      if (SeekTo(stream, p - kBlockHeaderBytes) != QZX_OK) return QZX_ERR_SEEK;
      result = ReadBlockHeaders(stream, entry.blocks, count - 1, fileSize);
      if (result != QZX_OK) return result;
      for (uint32_t b = 0; b + 1 < count; ++b) others += entry.blocks[b].size;
      const AudioBlock& previous = entry.blocks[count - 2];
      // The last block's header is not read. Its offset follows the previous block's data and one
      // header, and its size is what byteSize leaves over.
      entry.blocks[count - 1].offset = previous.offset + previous.size + kBlockHeaderBytes;
    } else {
      entry.blocks[0].offset = static_cast<uint32_t>(p);
    }
    // Keeps the subtraction below from wrapping when the other blocks exceed byteSize.
    if (others > entry.byteSize) return QZX_ERR_MALFORMED;
    AudioBlock& last = entry.blocks[count - 1];
    last.size = static_cast<uint32_t>(entry.byteSize - others);
    if (uint64_t{last.offset} + last.size > static_cast<uint64_t>(fileSize)) {
      return QZX_ERR_MALFORMED;
    }
  }
  return QZX_OK;
}

// Takes the format from the codec table by the TOC codec id and derives duration, frame count and
// chapter starts. It needs frameBytes, so it must follow ReadTableOfContent.
int32_t FillFormatAndChapters(QZXFileHandle* handle) {
  Qzf4State& q = handle->qzf4;
  CodecInfo codec{q.toc.codecId, 0, 0, 0, 0, 0};
  // With 0 audio bytes over 1 second, table codecs get fixed rows and any other codec gets bitrate
  // 0.
  IQZFillCodecInfoFromInternalData(&codec, 0, 1);
  // Codecs whose row holds -1 fields, such as 0xC013, 1 and unknown ids, are rejected here.
  if (codec.frameBytes <= 0 || codec.samplesPerFrame <= 0 || codec.sampleRate <= 0) {
    return QZX_ERR_UNSUPPORTED_FORMAT;
  }
  const uint32_t seconds = q.specificHeader.durationSeconds;
  handle->durationMs = Clamp32(uint64_t{seconds} * 1000);
  handle->channelCount = 1;
  handle->avgBitrate = handle->maxBitrate = codec.bitrate;
  handle->sampleRate = static_cast<uint32_t>(codec.sampleRate);
  handle->samplesPerFrame = static_cast<uint32_t>(codec.samplesPerFrame);
  q.codecId = static_cast<uint16_t>(codec.codecId);
  q.frameBytes = static_cast<uint16_t>(codec.frameBytes);
  q.bitrate = static_cast<uint16_t>(codec.bitrate);
  q.sampleRateShort = static_cast<uint16_t>(codec.sampleRate);
  const uint64_t perFrame = handle->samplesPerFrame;
  // Rounds up: 16000 Hz for 10 s at 160 samples per frame gives 1000 frames, and one more sample
  // would give 1001.
  handle->frameCount =
      Clamp32((uint64_t{handle->sampleRate} * seconds + perFrame - 1) / perFrame);

  // At most 128 chapters, even with up to 1000 entries.
  handle->chapterCount = q.toc.entryCount < kQzf4MaxChapters ? q.toc.entryCount : kQzf4MaxChapters;
  handle->chapterStarts =
      static_cast<uint64_t*>(IQZMalloc(handle->chapterCount * sizeof(uint64_t)));
  if (handle->chapterStarts == nullptr) return QZX_ERR_NO_MEMORY;
  uint64_t offset = 0;
  for (uint32_t k = 0; k < handle->chapterCount; ++k) {
    // Chapter start in samples: the bytes before the entry, rounded down to whole frames, times
    // samples per frame. 1010 bytes at 20 bytes and 160 samples per frame gives 50 frames, or 8000
    // samples.
    handle->chapterStarts[k] = offset / q.frameBytes * perFrame;
    offset += q.toc.entries[k].byteSize;
  }
  return QZX_OK;
}

// Each step needs the one before it and stops at the first error; success leaves playback at frame
// 0 of block 0.
int32_t OpenQzf4(QZXFileHandle* handle, TonvaleInputStream* stream) {
  Qzf4State& q = handle->qzf4;
  // QZValidateFile reads from the current position, so the stream is rewound first.
  stream->ops->SetCurrentPos(stream, 0);
  int32_t result = QZValidateFile(stream);
  if (result != QZX_OK) return result;
  uint32_t size = 0;
  if ((result = IQZFindSection(stream, kQzf4Required5, &size)) != QZX_OK) return result;
  if ((result = ReadCommonHeader(stream, &q.commonHeader)) != QZX_OK) return result;
  if ((result = ReadSpecificHeader(stream, &q.specificHeader)) != QZX_OK) return result;
  if ((result = ReadTableOfContent(stream, &q.toc)) != QZX_OK) return result;
  if ((result = ReadAudioOffsets(stream, &q)) != QZX_OK) return result;
  if ((result = FillFormatAndChapters(handle)) != QZX_OK) return result;
  handle->currentFrame = 0;
  q.currentBlock = 0;
  q.blockByteOffset = 0;
  return QZX_OK;
}

// Image size and offset after the stream placed at section 11: -3 for a short read, -7 when the
// section and the image disagree. The values are stored in every case.
int32_t ReadImage(TonvaleInputStream* stream, uint32_t sectionSize, uint32_t* imageSize,
                  uint32_t* imageOffset) {
  // Section 11 starts with the image size and offset; the offset must be the position after these
  // two words, and the size plus 8 must equal the section size.
  if (!IQZReadULong(stream, imageSize) || !IQZReadULong(stream, imageOffset)) return QZX_ERR_READ;
  if (uint64_t{*imageSize} + kBlockHeaderBytes != sectionSize ||
      int64_t{*imageOffset} != Here(stream)) {
    return QZX_ERR_MALFORMED;
  }
  return QZX_OK;
}

// Pairs a four-character metadata code with its tag name in the tags section.
struct TagName {
  uint32_t code;
  const char* name;
};

// GetQZF4MetadataTag searches this table in order.
constexpr TagName QZF4MetadataTag[] = {
    {FourCC("@aut"), "author"},         {FourCC("@cat"), "category"},
    {FourCC("@cop"), "copyright"},      {FourCC("@lde"), "long_description"},
    {FourCC("@nar"), "narrator"},       {FourCC("@pti"), "parent_title"},
    {FourCC("@pid"), "product_id"},     {FourCC("@pro"), "provider"},
    {FourCC("@pda"), "pubdate"},        {FourCC("@sde"), "description"},
    {FourCC("@sti"), "short_title"},    {FourCC("@sub"), "genre"},
    {FourCC("@tit"), "title"},
};

// The cover is reported as binary with locale 0; *offset and *size give where the image bytes lie
// in the file.
int32_t LookUpCover(QZXFileHandle* handle, uint32_t* locale, uint32_t* encoding,
                    uint32_t* offset, uint32_t* size) {
  TonvaleInputStream* stream = handle->stream;
  uint32_t sectionSize = 0;
  int32_t result = IQZFindSection(stream, kQzf4Cover, &sectionSize);
  if (result != QZX_OK) return result;
  uint32_t imageSize = 0, imageOffset = 0;
  ReadImage(stream, sectionSize, &imageSize, &imageOffset);  // inconsistencies do not stop it
  // But a cover that runs past the end of the file cannot be read whole.
  if (uint64_t{imageOffset} + imageSize > static_cast<uint64_t>(FileSize(stream))) {
    return QZX_ERR_MALFORMED;
  }
  *size = imageSize;
  *offset = imageOffset;
  *encoding = kEncodingBinary;
  *locale = 0;
  return QZX_OK;
}

// Each tag is an end flag byte, name length, value length, name and value. A name match returns
// the value's offset and size. With no match the result is still success, with *size 0 and *offset
// where the scan stopped.
int32_t LookUpTag(QZXFileHandle* handle, const char* tagName, uint32_t* locale,
                  uint32_t* encoding, uint32_t* offset, uint32_t* size) {
  TonvaleInputStream* stream = handle->stream;
  uint32_t sectionSize = 0;
  int32_t result = IQZFindSection(stream, kQzf4Tags, &sectionSize);
  if (result != QZX_OK) return result;
  *size = 0;
  *encoding = 0;
  *locale = 0;
  // Absolute end of the section, bounding every tag below.
  const int64_t end = Here(stream) + int64_t{sectionSize};
  int32_t count = 0;
  IQZReadLong(stream, &count);
  for (int32_t i = 0; i < count; ++i) {
    const int64_t tagStart = Here(stream);
    // The scan never leaves the section: a list that runs into its end has ended.
    if (tagStart < 0 || tagStart + kTagHeaderBytes > end) return QZX_ERR_NOT_FOUND;
    uint8_t endFlag = 0;
    ReadByte(stream, &endFlag);
    if (endFlag != 0) return QZX_ERR_NOT_FOUND;
    int32_t nameLength = 0, valueLength = 0;
    IQZReadLong(stream, &nameLength);
    IQZReadLong(stream, &valueLength);
    if (nameLength < 0 || valueLength < 0 ||
        tagStart + kTagHeaderBytes + nameLength + valueLength > end) {
      return QZX_ERR_MALFORMED;
    }
    // Names of at most 31 bytes go into a zeroed 32-byte buffer, so the comparison always sees a
    // terminated string.
    if (nameLength <= kQzf4MaxTagName) {
      char name[kQzf4MaxTagName + 1] = {};
      ReadBuf(stream, name, static_cast<uint32_t>(nameLength));
      // An empty tag name, given for codes without a table entry, never matches, and the scan runs
      // through every tag.
      if (tagName[0] != '\0' && IQZStrcmp(name, tagName) == 0) {
        *size = static_cast<uint32_t>(valueLength);
        *offset = static_cast<uint32_t>(Here(stream));
        return QZX_OK;
      }
    } else if (SeekFromCurPos(stream, nameLength) != QZX_OK) {
      return QZX_ERR_SEEK;  // a name too long to be one of ours is passed over
    }
    if (SeekFromCurPos(stream, valueLength) != QZX_OK) return QZX_ERR_SEEK;
  }
  *offset = static_cast<uint32_t>(Here(stream));
  return QZX_OK;
}

}  // namespace

// Rows hold codec id, bitrate, frame bytes, samples per frame, sample rate and bits per sample.
// Codec 1 scales the computed rate by 100/99, so 9900 becomes 10000.
void IQZFillCodecInfoFromInternalData(CodecInfo* info, uint32_t audioBytes,
                                      uint32_t durationSeconds) {
  // Bits per second: 1,000,000 bytes over 500 s gives 16000; a zero duration gives 0 instead of
  // dividing by zero.
  const uint64_t computed =
      durationSeconds == 0 ? 0 : uint64_t{audioBytes} * 8 / durationSeconds;
  switch (info->codecId) {
    case 0xC00C: *info = {0xC00C, 16000, 20, 160, 16000, 16}; break;
    case 0xC00D: *info = {0xC00D, 31850, 104, 576, 22050, 16}; break;
    case 0xC010: *info = {0xC010, 8444, 19, 144, 8000, 16}; break;
    case 0xC013: *info = {0xC013, 16000, -1, 1024, 16000, 16}; break;
    case 1: *info = {1, Clamp32(computed * 100 / 99), -1, 240, 8000, 16}; break;
    default: *info = {info->codecId, Clamp32(computed), -1, -1, -1, -1}; break;
  }
}

// Scans the section table from offset 8; the first entry with the id wins, and the stream is left
// at the section's start.
int32_t IQZFindSection(TonvaleInputStream* stream, uint32_t id, uint32_t* size) {
  const int64_t fileSize = FileSize(stream);
  // A file shorter than the 16-byte header has no table.
  if (fileSize < kHeaderBytes || stream->ops->SetCurrentPos(stream, 8) != QZX_OK) {
    return QZX_ERR_END;
  }
  int32_t count = 0;
  uint32_t unused = 0;
  IQZReadLong(stream, &count);
  IQZReadULong(stream, &unused);
  // A count larger than the file can hold entries for is cut to what it holds.
  const int64_t inFile = (fileSize - kHeaderBytes) / kSectionEntryBytes;
  for (int64_t i = 0; i < count && i < inFile; ++i) {
    uint32_t entryId = 0, offset = 0, entrySize = 0;
    IQZReadULong(stream, &entryId);
    IQZReadULong(stream, &offset);
    IQZReadULong(stream, &entrySize);
    if (entryId != id) continue;
    // A section whose bytes would run past the file end is malformed, not absent.
    if (uint64_t{offset} + entrySize > static_cast<uint64_t>(fileSize)) return QZX_ERR_MALFORMED;
    *size = entrySize;
    return SeekTo(stream, offset);
  }
  return QZX_ERR_END;
}

// Reads from the current position, so callers place the stream at 0 first; the first word must
// equal the file size.
int32_t QZValidateFile(TonvaleInputStream* stream) {
  uint32_t sizeWord = 0, magic = 0;
  IQZReadULong(stream, &sizeWord);
  IQZReadULong(stream, &magic);
  if (int64_t{sizeWord} != FileSize(stream)) return QZX_ERR_MALFORMED;
  if (magic != kQzf4Magic) return QZX_ERR_UNSUPPORTED_FORMAT;
  return QZX_OK;
}

uint16_t GetCodecID(TonvaleInputStream* stream) {
  uint32_t size = 0;
  int32_t result = IQZFindSection(stream, kQzf4Toc, &size);
  if (result != QZX_OK) return static_cast<uint16_t>(result);
  uint16_t codec = 0;
  // Skips the count word and the first entry's 20 bytes before its codec short.
  SeekFromCurPos(stream, 24);
  IQZReadUShort(stream, &codec);
  return codec;
}

// Uses 0 audio bytes over 1 second, so only table codecs get a bitrate.
int32_t QZGetMetaCodec(TonvaleInputStream* stream, CodecInfo* info) {
  info->codecId = GetCodecID(stream);
  IQZFillCodecInfoFromInternalData(info, 0, 1);
  return QZX_OK;
}

int32_t QZGetMetaImageSize(TonvaleInputStream* stream, uint32_t* size) {
  uint32_t sectionSize = 0;
  int32_t result = IQZFindSection(stream, kQzf4Cover, &sectionSize);
  if (result != QZX_OK) return result;
  // The first word of section 11 is the image size; it is not checked against the section here.
  IQZReadULong(stream, size);
  return QZX_OK;
}

// ReadImage's verdict is ignored; the copy takes min(imageSize, *capacity) bytes from the image
// offset.
int32_t QZGetMetaImage(TonvaleInputStream* stream, uint8_t* buffer, uint32_t* capacity) {
  uint32_t sectionSize = 0, imageSize = 0, imageOffset = 0;
  int32_t result = IQZFindSection(stream, kQzf4Cover, &sectionSize);
  if (result != QZX_OK) return result;
  ReadImage(stream, sectionSize, &imageSize, &imageOffset);
  if ((result = SeekTo(stream, imageOffset)) != QZX_OK) return result;
  const uint32_t wanted = imageSize < *capacity ? imageSize : *capacity;
  uint32_t got = 0;
  stream->ops->Read(stream, buffer, wanted, &got);
  *capacity = got;
  return got < wanted ? QZX_ERR_READ : QZX_OK;
}

uint32_t IQZReadString(TonvaleInputStream* stream, uint32_t available, char* buffer,
                       uint32_t capacity) {
  // With capacity 0 not even the terminator fits, so nothing is written.
  if (capacity == 0) return 0;
  const uint32_t wanted = available < capacity - 1 ? available : capacity - 1;
  uint32_t got = 0;
  // A failed read leaves an empty string.
  if (stream->ops->Read(stream, buffer, wanted, &got) != QZX_OK) got = 0;
  buffer[got] = '\0';
  return got;
}

const char* GetQZF4MetadataTag(uint32_t code) {
  for (const TagName& tag : QZF4MetadataTag) {
    if (tag.code == code) return tag.name;
  }
  return "";
}

int32_t QZOpenFileQZF4(QZXFileHandle* handle, TonvaleInputStream* stream) {
  int32_t result = OpenQzf4(handle, stream);
  // Closing frees whatever the failed open had allocated.
  if (result != QZX_OK) QZCloseFileQZF4(handle);  // nothing half-read is kept
  return result;
}

int32_t QZCloseFileQZF4(QZXFileHandle* handle) {
  // The decoder is closed only if DecodePCMFrameQZF4 opened it.
  if (handle->decoderState != nullptr && handle->decoderTable != nullptr) {
    handle->decoderTable->Close(handle->decoderState);
    handle->decoderState = nullptr;
  }
  IQZFree(handle->qzf4.blocks);
  IQZFree(handle->qzf4.toc.entries);
  IQZFree(handle->chapterStarts);
  // Pointers and counts are reset, so later calls on the handle see no blocks, entries or
  // chapters.
  handle->qzf4.blocks = nullptr;
  handle->qzf4.blockCount = 0;
  handle->qzf4.toc.entries = nullptr;
  handle->qzf4.toc.entryCount = 0;
  handle->chapterStarts = nullptr;
  handle->chapterCount = 0;
  IQZFreeAllMemory();
  return QZX_OK;
}

int32_t GetMetadataLocalesQZF4(QZXFileHandle* handle, uint32_t* locales, uint32_t* count) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  if (locales == nullptr || count == nullptr) return QZX_ERR_NULL_ARGUMENT;
  // The container has a single locale, 0; a caller with no room learns that one entry is needed.
  if (*count < 1) {
    *count = 1;
    return QZX_ERR_BUFFER_TOO_SMALL;
  }
  locales[0] = 0;
  *count = 1;
  return QZX_OK;
}

int32_t GetMetadataByNameQZF4(QZXFileHandle* handle, int32_t chapter, uint32_t code,
                              uint32_t* locale, uint32_t* encoding, uint32_t* offset,
                              uint32_t* size) {
  const char* tagName = GetQZF4MetadataTag(code);
  // -1 selects book-level metadata, the only kind this container has.
  if (chapter != -1) return QZX_ERR_INDEX;  // no per-chapter metadata in this container
  if (code == FourCC("@car")) return LookUpCover(handle, locale, encoding, offset, size);
  return LookUpTag(handle, tagName, locale, encoding, offset, size);
}
