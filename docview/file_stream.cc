#include "docview/file_stream.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

constexpr char kResPrefix[] = "res:///";
constexpr char kFilePrefix[] = "file:///";

char* CopyText(const char* text, size_t length) {
  // nothrow makes a failed allocation return null instead of throwing.
  char* copy = new (std::nothrow) char[length + 1];
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool StartsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The path a "res:///" URL names under `base`, as a new[] text, or null when refused.
char* ResourcePath(const char* url, const char* base) {
  const char* last_slash = std::strrchr(base, '/');
  // ".." is refused before decoding and, since an escape can spell it, after decoding too.
  if (last_slash == nullptr || std::strstr(url, "..") != nullptr) return nullptr;
  char* decoded = urlDecode(url + sizeof kResPrefix - 1);
  if (decoded == nullptr) return nullptr;
  char* path = nullptr;
  if (std::strstr(decoded, "..") == nullptr) {
    // The base keeps everything up to and including its last slash, so a file name at its end is
    // dropped: base "/books/x.pdf" and "img/a.png" give "/books/img/a.png".
    size_t base_length = static_cast<size_t>(last_slash - base) + 1;
    size_t decoded_length = std::strlen(decoded);
    path = new (std::nothrow) char[base_length + decoded_length + 1];
    if (path != nullptr) {
      std::memcpy(path, base, base_length);
      std::memcpy(path + base_length, decoded, decoded_length + 1);
    }
  }
  delete[] decoded;
  return path;
}

// The path of a "file:///" URL: from the drive letter when there is one ("file:///C:/a.pdf"),
// else from the third "/" ("file:///mnt/a.pdf" is "/mnt/a.pdf").
char* LocalFilePath(const char* url) {
  const char* rest = url + sizeof kFilePrefix - 1;
  // The constructor has already checked that rest[0] is not NUL, so reading rest[1] stays inside
  // the string.
  return urlDecode(rest[1] == ':' ? rest : rest - 1);
}

}  // namespace

namespace embed {

FileStream::FileStream(const char* url, const char* basePath) {
  if (url == nullptr) return;
  char* path = nullptr;
  // A bare prefix with nothing after it is not opened, and neither is any other scheme; path stays
  // null.
  if (StartsWith(url, kResPrefix) && url[sizeof kResPrefix - 1] != '\0') {
    // findBasePath is asked only when no base was given, and only that copy is freed here.
    char* own_base = basePath == nullptr ? findBasePath() : nullptr;
    const char* base = basePath != nullptr ? basePath : own_base;
    if (base != nullptr) path = ResourcePath(url, base);
    delete[] own_base;
  } else if (StartsWith(url, kFilePrefix) && url[sizeof kFilePrefix - 1] != '\0') {
    path = LocalFilePath(url);
  }
  if (path == nullptr) return;
  // The MIME text is owned by the stream and freed in the destructor.
  mimeType = getFileMimeType(path);
  file = std::fopen(path, "r");
  delete[] path;
}

FileStream::~FileStream() {
  if (file != nullptr) std::fclose(file);
  delete[] mimeType;
}

// release deletes the stream, so it must have been made with new, as getLocalStream does.
void FileStream::release() { delete this; }

unsigned FileStream::getCapabilities() { return 3; }

void FileStream::setStreamReceiver(StreamReceiver* receiver) { this->receiver = receiver; }

void FileStream::requestInfo() {
  if (receiver == nullptr || file == nullptr) return;
  int64_t length = 0;
  // A failed seek or ftello leaves the length at 0. Moving to the end is harmless because
  // requestBytes always seeks before it reads.
  if (fseeko(file, 0, SEEK_END) == 0) length = ftello(file);
  if (length < 0) length = 0;
  receiver->totalLengthReady(length > UINT_MAX ? UINT_MAX : static_cast<unsigned>(length));
  // The receiver may delete this stream now: nothing follows.
  receiver->mimeTypeReady(mimeType);
}

void FileStream::requestBytes(unsigned offset, unsigned length) {
  if (receiver == nullptr || file == nullptr) return;
  // A failed seek is reported as an empty, final delivery at the requested offset.
  if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) {
    receiver->bytesReady(offset, 0, nullptr, true);
    return;
  }
  // Offsets are 32-bit: a request reaching beyond them ends there.
  if (length > UINT_MAX - offset) length = UINT_MAX - offset;
  while (length > 0) {
    // Each step reads at most kChunkSize into the stream's own buffer, which the next chunk
    // overwrites.
    unsigned chunk = length < kChunkSize ? length : kChunkSize;
    size_t got = std::fread(buffer, 1, chunk, file);
    if (got == 0) {
      receiver->bytesReady(offset, 0, nullptr, true);
      return;
    }
    // A short read, at end of file or on error, is delivered with the last flag set and ends the
    // request. A request met in full ends with a delivery whose flag is false.
    bool short_read = got < chunk;
    receiver->bytesReady(offset, static_cast<unsigned>(got), buffer, short_read);
    if (short_read) return;
    offset += static_cast<unsigned>(got);
    length -= static_cast<unsigned>(got);
  }
}

FileStream* getLocalStream(const char* url, const char* basePath) {
  FileStream* stream = new (std::nothrow) FileStream(url, basePath);
  // The caller gets either a stream that isValid accepts or null; an allocation failure also gives
  // null.
  if (stream != nullptr && !stream->isValid()) {
    stream->release();
    return nullptr;
  }
  return stream;
}

}  // namespace embed

// The base is always "./", returned as a fresh new[] copy.
char* findBasePath() { return CopyText("./", 2); }

char* urlDecode(const char* text) {
  if (text == nullptr) return nullptr;
  size_t length = std::strlen(text);
  char* out = new (std::nothrow) char[length + 1];
  if (out == nullptr) return nullptr;
  size_t o = 0;
  // The output is never longer than the input, so length + 1 bytes always suffice. A '+' outside
  // an escape becomes a space.
  for (size_t i = 0; i < length;) {
    char c = text[i];
    if (c == '%') {
      // Up to two hexadecimal digits among the next two characters that exist; the escape takes
      // those characters whether they are digits or not.
      size_t take = length - i - 1 < 2 ? length - i - 1 : 2;
      int value = 0;
      size_t digits = 0;
      while (digits < take && HexValue(text[i + 1 + digits]) >= 0) {
        value = value * 16 + HexValue(text[i + 1 + digits]);
        ++digits;
      }
      // A '%' with no hex digit after it, or one that decodes to NUL, makes the whole decode
      // return null. This also keeps a decoded NUL from cutting a path short.
      if (digits == 0 || value == 0) {
        delete[] out;
        return nullptr;
      }
      out[o++] = static_cast<char>(value);
      i += 1 + take;
    } else {
      out[o++] = c == '+' ? ' ' : c;
      ++i;
    }
  }
  out[o] = '\0';
  return out;
}

char* getFileMimeType(const char* path) {
  static const struct {
    const char* lower;
    const char* upper;
    const char* type;
  } kTypes[] = {{".pdf", ".PDF", "application/pdf"},
                {".epub", ".EPUB", "application/epub+zip"},
                {".psf", ".PSF", "application/psf"},
                {".svg", ".SVG", "image/svg+xml"},
                {".html", ".HTML", "text/html"}};
  const char* type = "application/octet-stream";
  // Only the text from the last dot counts, matched in all-lower or all-upper case: "a.Pdf" and
  // "a" both get application/octet-stream.
  const char* dot = path != nullptr ? std::strrchr(path, '.') : nullptr;
  if (dot != nullptr) {
    for (const auto& entry : kTypes) {
      if (std::strcmp(dot, entry.lower) == 0 || std::strcmp(dot, entry.upper) == 0) {
        type = entry.type;
        break;
      }
    }
  }
  // The returned copy is new[] text owned by the caller, which FileStream keeps as mimeType.
  return CopyText(type, std::strlen(type));
}
