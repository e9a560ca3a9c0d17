// The HTTP channel: one request and its response over a TCP connection of the pool (a kept-alive
// one when the pool has one open to the same host and port, else a new one to an address the
// name lookup gives).
//
// Each fetch passes through: waiting for a stream (the pool's limit) → connecting and sending
// the request (the connect and request time-outs) → receiving the response (the response
// time-out, counted from the last byte that came). The browser's cache-maintenance procedure
// hears of the response in channel state 1 once its status is known, and in state 4 when it
// ends. A kept-alive connection that fails before the first byte of the response is replaced
// once by a new one, as the server may have closed it just as the request went out.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/net/channel.h"
#include "platform/netfront/net/http_request.h"
#include "platform/netfront/net/response_reader.h"

namespace nfkit::net {

class HttpChannel : public Channel, private ResponseReader::Sink {
 public:
  HttpChannel(const ChannelContext& context, FetchRequest request, FetchEvents& events);
  ~HttpChannel() override;  // closes the connection unless it went back to the pool

  ChannelStep Advance(int32_t nowMs) override;
  bool AwaitSocket() override;

 private:
  enum class State { kStart, kWaitStream, kConnecting, kSending, kReceiving, kOver };
  // What one stage asks next.
  enum class Next { kGoOn, kWaitSocket, kWaitStream, kStop };

  Next Begin();
  Next Connect(int32_t nowMs);
  Next Send(int32_t nowMs);
  Next Receive(int32_t nowMs);
  int32_t Resolve();
  // A connection failed before any answer came: tries the next address, or a new connection in
  // place of a kept-alive one, else fails with `code`.
  Next ConnectionFailed(int32_t code);
  void SetDeadline(int32_t nowMs, int32_t timeoutMs, int32_t code);
  void ReportChannelState(int32_t state);
  void Finish();
  void Fail(int32_t code);
  void DropSocket();

  bool OnHead(const FetchResponse& head) override;
  bool OnBody(const char* data, size_t length) override;

  const ChannelContext& context_;
  FetchRequest request_;
  FetchEvents& events_;
  State state_ = State::kStart;
  bool over_ = false;  // the fetch ended, or its client cancelled it
  HttpTarget target_;
  std::string key_;
  std::string requestBytes_;
  Reservation requestMemory_;
  size_t sent_ = 0;
  std::vector<TSlimIPAddress> addresses_;
  size_t addressIndex_ = 0;
  int32_t socket_ = -1;
  bool reused_ = false;    // the connection came from the pool
  bool retried_ = false;   // a failed kept-alive connection was replaced already
  bool confirmed_ = false; // a byte of the request went out: the connection stands
  std::unique_ptr<ResponseReader> reader_;
  int64_t announcedLength_ = -1;
  int32_t status_ = 0;
  std::string statusText_;
  bool statusReported_ = false;
  bool hasDeadline_ = false;
  int32_t deadline_ = 0;
  int32_t deadlineCode_ = 0;
};

}  // namespace nfkit::net
