// Opening, recognising and closing audiobooks; the plain getters, setters and switches.
#include "audio/audiobook/qzx.h"

#include "audio/audiobook/four_cc.h"
#include "audio/audiobook/stream_readers.h"

namespace {

// Shorter files are rejected before any read. The minimum also keeps the (fileSize - 16) in
// IdentifyQzf4 from wrapping, because that subtraction is only reached after this check.
constexpr uint32_t kMinimumFileBytes = 16;
// Only table entries with this id are examined, and the first one found decides the type.
constexpr uint32_t kTocSectionId = 6;
// The codec word is read this many bytes past the offset that the matching entry gives.
constexpr uint32_t kFirstCodecOffsetInToc = 24;

// Type 7 (an unknown QZF4 codec) and anything unrecognised get the unsupported table.
const MediaVectorTable* TableForType(uint32_t fileType) {
  if (fileType >= kFileTypeMpeg4 && fileType <= kFileTypeMpeg4Qzx) {
    return GetMediaVectorTableMPEG4();
  }
  // The three known codecs share one table, and only fileType tells them apart. Type 7 falls
  // through to the unsupported table.
  if (fileType >= kFileTypeQzf4Mp3 && fileType <= kFileTypeQzf4Ace8k) {
    return GetMediaVectorTableQZF4();
  }
  return &UnsupportedFileFormat;
}

// Maps the 16-bit codec word to a QZF4 type. An unlisted value gives type 7, which is still
// reported as a successful identification.
uint32_t Qzf4TypeOfCodec(uint16_t codec) {
  switch (codec) {
    case 0xC00D: return kFileTypeQzf4Mp3;
    case 0xC00C: return kFileTypeQzf4Ace16k;
    case 0xC010: return kFileTypeQzf4Ace8k;
    default: return kFileTypeQzf4Unsupported;
  }
}

// Header layout: a size word that must equal the file size, the magic word, an entry count, and a
// word that is skipped. It is followed by 12-byte entries of id, offset and size.
int32_t IdentifyQzf4(QZXFileHandle* handle, TonvaleInputStream* stream, int32_t fileSize) {
  // The caller has already read the first 8 bytes while looking for "ftyp", so the header is read
  // again from the start.
  stream->ops->SetCurrentPos(stream, 0);
  uint32_t sizeWord = 0, magic = 0;
  IQZReadULong(stream, &sizeWord);
  IQZReadULong(stream, &magic);
  // The size word must match GetFileSize exactly, so a file that is longer or shorter than the
  // header claims is not taken as QZF4.
  if (sizeWord != static_cast<uint32_t>(fileSize) || magic != kQzf4Magic) {
    return QZX_ERR_UNSUPPORTED_FORMAT;
  }
  uint32_t count = 0, unused = 0;
  IQZReadULong(stream, &count);
  IQZReadULong(stream, &unused);
  if (count == 0) return QZX_ERR_UNSUPPORTED_FORMAT;
  // Each entry takes 12 bytes: a count beyond what the file holds cannot be real, and the loop
  // must not run on zeros for billions of rounds.
  uint32_t entriesInFile = (static_cast<uint32_t>(fileSize) - 16) / 12;
  // Example: a 100-byte file holds (100 - 16) / 12 = 7 entries, so a stored count of 1000 is cut
  // to 7.
  if (count > entriesInFile) count = entriesInFile;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t id = 0, offset = 0, size = 0;
    IQZReadULong(stream, &id);
    IQZReadULong(stream, &offset);
    IQZReadULong(stream, &size);
    // Each entry is read whole before the id test, so skipped entries keep the stream aligned on
    // the next one.
    if (id != kTocSectionId) continue;
    uint16_t codec = 0;
    // The sum is formed in 64 bits, so an offset near UINT32_MAX plus 24 cannot wrap to a small
    // position that passes the check below.
    uint64_t codecAt = uint64_t{offset} + kFirstCodecOffsetInToc;
    if (codecAt > static_cast<uint64_t>(fileSize) ||
        stream->ops->SetCurrentPos(stream, static_cast<int32_t>(codecAt)) != QZX_OK) {
      return QZX_ERR_UNSUPPORTED_FORMAT;
    }
    IQZReadUShort(stream, &codec);
    // The first matching entry decides the type, and later entries are never read.
    handle->fileType = Qzf4TypeOfCodec(codec);
    return QZX_OK;
  }
  // No entry with the TOC id was found among the entries counted.
  return QZX_ERR_UNSUPPORTED_FORMAT;
}

}  // namespace

// fileType is cleared first, so any failure leaves 0, which TableForType maps to the unsupported
// table. The stream is stored on the handle because ReadFileData reads through handle->stream.
int32_t IdentifyMajorFileType(QZXFileHandle* handle, TonvaleInputStream* stream) {
  handle->fileType = 0;
  handle->stream = stream;
  // A negative error from GetFileSize is also below the minimum and is rejected.
  int32_t fileSize = stream->ops->GetFileSize(stream);
  if (fileSize < static_cast<int32_t>(kMinimumFileBytes)) return QZX_ERR_UNSUPPORTED_FORMAT;
  stream->ops->SetCurrentPos(stream, 0);
  uint32_t size = 0, candidate = 0;
  // If either of the first two words cannot be read, candidate is forced to zero, so no partial
  // value is compared against "ftyp".
  if (!IQZReadULong(stream, &size) || !IQZReadULong(stream, &candidate)) candidate = 0;
  if (CompareAtomType(candidate, "ftyp")) {
    // brand starts as "ftyp", so if the brand read fails it matches neither brand and the file is
    // plain MPEG-4.
    uint32_t brand = candidate;
    IQZReadULong(stream, &brand);
    if (CompareAtomType(brand, "m4b ")) {
      handle->fileType = kFileTypeMpeg4M4b;
    } else if (CompareAtomType(brand, "qzx ")) {
      handle->fileType = kFileTypeMpeg4Qzx;
    } else {
      handle->fileType = kFileTypeMpeg4;
    }
    return QZX_OK;
  }
  return IdentifyQzf4(handle, stream, fileSize);
}

// A null handle gets the unsupported table instead of being dereferenced.
const MediaVectorTable* GetMediaVectorTable(const QZXFileHandle* handle) {
  return handle == nullptr ? &UnsupportedFileFormat : TableForType(handle->fileType);
}

int32_t QZXOpenFile(QZXFileHandle** handleOut, TonvaleInputStream* stream,
                    PositionFileRef* positionFile) {
  // A null handle is reported before anything is written, so *handleOut is only touched once it is
  // known to be writable.
  if (handleOut == nullptr) return QZX_ERR_NULL_HANDLE;
  *handleOut = nullptr;
  // From here every failure leaves *handleOut null, because it was cleared on the line above.
  if (stream == nullptr || stream->ops == nullptr) return QZX_ERR_NULL_ARGUMENT;
  // The handle is allocated before the stream is opened, so a failed allocation leaves the stream
  // untouched and there is nothing to close.
  auto* handle = static_cast<QZXFileHandle*>(IQZMalloc(sizeof(QZXFileHandle)));
  if (handle == nullptr) return QZX_ERR_NO_MEMORY;

  // A failed Open returns the stream's own code; only the handle has to be freed.
  int32_t result = stream->ops->Open(stream);
  if (result != QZX_OK) {
    IQZFree(handle);
    return result;
  }
  result = IdentifyMajorFileType(handle, stream);
  if (result == QZX_OK) {
    // mediaTable is set before OpenFile runs, so the container gets a handle whose stream and
    // table are already filled in.
    handle->mediaTable = TableForType(handle->fileType);
    result = handle->mediaTable->OpenFile(handle, stream);
  }
  // A recognition failure and a container failure share this cleanup: the stream is closed, the
  // handle freed, and *handleOut stays null. The container's CloseFile is not called on this path.
  if (result != QZX_OK) {
    stream->ops->Close(stream);
    IQZFree(handle);
    return result;
  }
  const AudioDecoderTable* decoder = OQZGetAudioDecoder(handle);
  // Only now: while the container opened, no position could be loaded or saved.
  handle->positionFile = positionFile;
  handle->positionRestored = 0;
  // A null decoder is replaced by UnsupportedDecoder, so decoderTable is never null after a
  // successful open and QZXDecodePCMFrame can call through it without a check.
  handle->decoderTable = decoder != nullptr ? decoder : &UnsupportedDecoder;
  *handleOut = handle;
  return QZX_OK;
}

int32_t QZXCloseFile(QZXFileHandle* handle) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  // The container is closed first, while the stream it was opened on is still open.
  handle->mediaTable->CloseFile(handle);
  // The position file is closed only when the pointer is set and positionFileOpen is nonzero; a
  // file the caller passed but this handle never opened is left alone.
  if (handle->positionFileOpen && handle->positionFile != nullptr) {
    OQZPlayPosClose(handle->positionFile);
  }
  handle->stream->ops->Close(handle->stream);
  IQZFree(handle);
  return QZX_OK;
}

// Gives 1 only when all six fields equal the frame the walk stands on, so a caller's copy of a
// frame counts as current only if it describes exactly that frame.
int32_t CheckCurrentFrameInfo(const QZXFileHandle* handle, const FrameInfo* info) {
  const FrameInfo& current = handle->frameInfo;
  return current.type == info->type && current.startMs == info->startMs &&
                 current.index == info->index && current.size == info->size &&
                 current.offset == info->offset && current.flags == info->flags
             ? 1
             : 0;
}

namespace {

// The field is passed as a pointer to member, so each getter is one line; the null handle is
// checked before the null value, in the order the header states.
int32_t Get(const QZXFileHandle* handle, uint32_t QZXFileHandle::*field, uint32_t* value) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  if (value == nullptr) return QZX_ERR_NULL_ARGUMENT;
  *value = handle->*field;
  return QZX_OK;
}

// The value is stored without a range check; the switches below pass only 1 or 0.
int32_t Set(QZXFileHandle* handle, uint32_t QZXFileHandle::*field, uint32_t value) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  handle->*field = value;
  return QZX_OK;
}

}  // namespace

int32_t QZXGetFileType(const QZXFileHandle* h, uint32_t* v) {
  return Get(h, &QZXFileHandle::fileType, v);
}
int32_t QZXGetSampleRate(const QZXFileHandle* h, uint32_t* v) {
  return Get(h, &QZXFileHandle::sampleRate, v);
}
int32_t QZXGetAvgBitrate(const QZXFileHandle* h, uint32_t* v) {
  return Get(h, &QZXFileHandle::avgBitrate, v);
}
int32_t QZXGetMaxBitrate(const QZXFileHandle* h, uint32_t* v) {
  return Get(h, &QZXFileHandle::maxBitrate, v);
}
int32_t QZXGetDuration(const QZXFileHandle* h, uint32_t* v) {
  return Get(h, &QZXFileHandle::durationMs, v);
}
int32_t QZXGetAudioChannelCount(const QZXFileHandle* h, uint32_t* v) {
  return Get(h, &QZXFileHandle::channelCount, v);
}
int32_t QZXGetChapterCount(const QZXFileHandle* h, uint32_t* v) {
  return Get(h, &QZXFileHandle::chapterCount, v);
}
int32_t QZXGetImageCount(const QZXFileHandle* h, uint32_t* v) {
  return Get(h, &QZXFileHandle::imageCount, v);
}
int32_t QZXGetLinkCount(const QZXFileHandle* h, uint32_t* v) {
  return Get(h, &QZXFileHandle::linkCount, v);
}
int32_t QZXGetImageQuality(const QZXFileHandle* h, uint32_t* v) {
  return Get(h, &QZXFileHandle::imageQuality, v);
}
int32_t QZXGetUnicodeFormat(const QZXFileHandle* h, uint32_t* v) {
  return Get(h, &QZXFileHandle::unicodeFormat, v);
}
int32_t QZXGetMetadataLocale(const QZXFileHandle* h, uint32_t* v) {
  return Get(h, &QZXFileHandle::metadataLocale, v);
}

int32_t QZXSetImageQuality(QZXFileHandle* h, uint32_t v) {
  return Set(h, &QZXFileHandle::imageQuality, v);
}
int32_t QZXSetUnicodeFormat(QZXFileHandle* h, uint32_t v) {
  return Set(h, &QZXFileHandle::unicodeFormat, v);
}
int32_t QZXSetMetadataLocale(QZXFileHandle* h, uint32_t v) {
  return Set(h, &QZXFileHandle::metadataLocale, v);
}
int32_t QZXSetPreferredDisplaySize(QZXFileHandle* h, uint32_t width, uint32_t height) {
  if (h == nullptr) return QZX_ERR_NULL_HANDLE;
  h->preferredDisplayWidth = width;
  h->preferredDisplayHeight = height;
  return QZX_OK;
}

int32_t QZXEnableChapterText(QZXFileHandle* h) {
  return Set(h, &QZXFileHandle::chapterTextEnabled, 1);
}
int32_t QZXDisableChapterText(QZXFileHandle* h) {
  return Set(h, &QZXFileHandle::chapterTextEnabled, 0);
}
int32_t QZXEnableChapterLinks(QZXFileHandle* h) {
  return Set(h, &QZXFileHandle::chapterLinksEnabled, 1);
}
int32_t QZXDisableChapterLinks(QZXFileHandle* h) {
  return Set(h, &QZXFileHandle::chapterLinksEnabled, 0);
}
int32_t QZXEnableChapterImages(QZXFileHandle* h) {
  return Set(h, &QZXFileHandle::chapterImagesEnabled, 1);
}
int32_t QZXDisableChapterImages(QZXFileHandle* h) {
  return Set(h, &QZXFileHandle::chapterImagesEnabled, 0);
}
int32_t QZXEnableADTSHeaders(QZXFileHandle* h) {
  return Set(h, &QZXFileHandle::adtsHeadersEnabled, 1);
}
int32_t QZXDisableADTSHeaders(QZXFileHandle* h) {
  return Set(h, &QZXFileHandle::adtsHeadersEnabled, 0);
}

int32_t QZXDecodePCMFrame(QZXFileHandle* handle, const uint8_t* input, uint32_t inputLength,
                          uint8_t* output, uint32_t outputCapacity, uint32_t* outputLength) {
  if (handle == nullptr) return QZX_ERR_NULL_HANDLE;
  if (input == nullptr || output == nullptr || outputLength == nullptr) {
    return QZX_ERR_NULL_ARGUMENT;
  }
  // The flag is cleared whether or not decoder state exists, so a single seek causes at most one
  // Reset.
  if (handle->decoderResetPending) {
    handle->decoderResetPending = 0;
    if (handle->decoderState != nullptr) handle->decoderTable->Reset(handle->decoderState);
  }
  // Decoding goes through the container's table; decoderTable is used here only for the Reset.
  return handle->mediaTable->DecodePCMFrame(handle, input, inputLength, output, outputCapacity,
                                            outputLength);
}
