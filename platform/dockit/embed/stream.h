// The kit reads every byte of a document through a Stream that a host hands it, and the stream
// answers through a StreamReceiver. A stream answers every request before the request returns.
#pragma once

namespace embed {

class StreamReceiver {
 public:
  virtual ~StreamReceiver() = default;
  // The MIME type of the stream's data; the receiver may release the stream inside this call, so
  // the stream must not touch itself after it returns.
  virtual void mimeTypeReady(const char* mimeType) = 0;
  virtual void totalLengthReady(unsigned length) = 0;
  virtual void httpStatusReady(unsigned status) = 0;
  // `length` bytes at `offset`; `data` is valid only during the call and is null when `length` is
  // 0. `end` says that no further bytes follow this answer.
  virtual void bytesReady(unsigned offset, unsigned length, const unsigned char* data, bool end) = 0;
};

class Stream {
 public:
  virtual ~Stream() = default;
  // Gives the stream back; it deletes itself. The holder releases it exactly once.
  virtual void release() = 0;
  virtual unsigned getCapabilities() = 0;
  virtual void setStreamReceiver(StreamReceiver* receiver) = 0;
  // Answers totalLengthReady, then mimeTypeReady.
  virtual void requestInfo() = 0;
  // Answers through bytesReady, in order, before returning.
  virtual void requestBytes(unsigned offset, unsigned length) = 0;
};

}  // namespace embed
