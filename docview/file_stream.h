// Local files served to the kit as streams: "file:///" URLs (an absolute path, or one starting
// with a drive letter) and "res:///" URLs (relative to a base folder, "./" by default).
//
//   embed::FileStream* stream = embed::getLocalStream("file:///mnt/books/a.pdf", nullptr);
//   if (stream != nullptr) { stream->setStreamReceiver(receiver); stream->requestInfo(); ... }
//   stream->release();  // exactly once, by whoever holds it
#pragma once

#include <cstdio>

#include "platform/dockit/embed/stream.h"

namespace embed {

class FileStream : public Stream {
 public:
  // Never throws; a URL that is refused or a file that cannot be opened gives an invalid stream.
  FileStream(const char* url, const char* basePath);
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  // Deletes the stream and closes its file.
  void release() override;
  unsigned getCapabilities() override;
  void setStreamReceiver(StreamReceiver* receiver) override;
  // totalLengthReady with the file size, then mimeTypeReady; the receiver may delete the stream
  // in the second call.
  void requestInfo() override;
  // Answers in chunks of at most 4096 bytes from one buffer; a seek failure, a read error or the
  // end of the file ends the request with an answer whose `end` is set.
  void requestBytes(unsigned offset, unsigned length) override;

  bool isValid() const { return file != nullptr; }

 private:
  static constexpr unsigned kChunkSize = 4096;

  StreamReceiver* receiver = nullptr;
  char* mimeType = nullptr;
  FILE* file = nullptr;
  unsigned char buffer[kChunkSize];
};

// A valid stream for the URL, or null.
FileStream* getLocalStream(const char* url, const char* basePath);

}  // namespace embed

// A new[] copy of "./", the base folder of "res:///" URLs when none is given.
char* findBasePath();
// A new[] decoded copy of `text` ("%xx" escapes and "+" for a blank), or null when an escape has
// no hexadecimal digit or the value 0. Never reads past the end of the text.
char* urlDecode(const char* text);
// A new[] copy of the MIME type that the extension of `path` (from its last ".") stands for.
char* getFileMimeType(const char* path);
