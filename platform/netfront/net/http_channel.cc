#include "platform/netfront/net/http_channel.h"

#include <algorithm>

#include "browser/port/dns_peers.h"
#include "browser/port/socket_peers.h"
#include "platform/netfront/base/ticks.h"
#include "platform/netfront/net/connection_pool.h"
#include "platform/netfront/net/content_type.h"

namespace nfkit::net {
namespace {

// Addresses of a host tried one after another when a connection is refused.
constexpr int32_t kMaxAddresses = 4;

}  // namespace

HttpChannel::HttpChannel(const ChannelContext& context, FetchRequest request, FetchEvents& events)
    : context_(context), request_(std::move(request)), events_(events) {}

HttpChannel::~HttpChannel() { DropSocket(); }

ChannelStep HttpChannel::Advance(int32_t nowMs) {
  ChannelStep step;
  if (over_) return step;
  if (hasDeadline_ && TicksBetween(nowMs, deadline_) <= 0) {
    Fail(deadlineCode_);
    step.moved = true;
    return step;
  }
  for (;;) {
    const State before = state_;
    const size_t sentBefore = sent_;
    Next next = Next::kStop;
    switch (state_) {
      case State::kStart: next = Begin(); break;
      case State::kWaitStream: next = Connect(nowMs); break;
      case State::kConnecting:
      case State::kSending: next = Send(nowMs); break;
      case State::kReceiving: next = Receive(nowMs); break;
      case State::kOver: break;
    }
    if (state_ != before || sent_ != sentBefore || over_) step.moved = true;
    if (next == Next::kGoOn && !over_) continue;
    step.awaitsSocket = next == Next::kWaitSocket && !over_;
    if (hasDeadline_ && !over_) step.dueMs = std::max(0, TicksBetween(nowMs, deadline_));
    return step;
  }
}

bool HttpChannel::AwaitSocket() {
  if (over_ || socket_ < 0) return false;
  if (state_ == State::kConnecting) return slimTCPIsConnectedPeer(socket_) != 0;
  const int32_t check = state_ == State::kSending ? SLIM_NET_WRITE : SLIM_NET_READ;
  return slimTCPCanReadWritePeer(socket_, check) != 0;
}

HttpChannel::Next HttpChannel::Begin() {
  if (const int32_t split = SplitHttpAddress(request_.url, &target_); split != 0) {
    Fail(split);
    return Next::kStop;
  }
  key_ = target_.PoolKey();
  int32_t built = BuildHttpRequest(context_.browser, request_, target_,
                                         context_.settings.userAgent, &requestBytes_);
  if (built == 0 && !requestMemory_.Resize(static_cast<int64_t>(requestBytes_.size()))) {
    built = kErrorNoMemory;
  }
  if (built != 0) {
    Fail(built);
    return Next::kStop;
  }
  state_ = State::kWaitStream;
  return Next::kGoOn;
}

HttpChannel::Next HttpChannel::Connect(int32_t nowMs) {
  ConnectionPool& pool = *context_.pool;
  sent_ = 0;
  if (!retried_) {
    if (const int32_t idle = pool.TakeIdle(key_); idle >= 0) {
      socket_ = idle;
      reused_ = confirmed_ = true;
      state_ = State::kSending;
      SetDeadline(nowMs, context_.settings.requestTimeout, kErrorRequestTimeout);
      return Next::kGoOn;
    }
  }
  if (!pool.MayOpen(context_.settings.maxStreams)) return Next::kWaitStream;
  if (addresses_.empty()) {
    const int32_t resolved = Resolve();
    if (resolved == SLIM_E_NOSLOT) return Next::kWaitStream;  // every ticket is taken: later
    if (resolved != 0) {
      Fail(resolved);
      return Next::kStop;
    }
  }
  const int32_t socket = pool.Open(context_.settings.maxStreams);
  if (socket == SLIM_E_WOULDBLOCK) return Next::kWaitStream;
  if (socket < 0) {
    Fail(kErrorTcpOpen);
    return Next::kStop;
  }
  socket_ = socket;
  reused_ = confirmed_ = false;
  SetDeadline(nowMs, context_.settings.connectTimeout, kErrorRequestTimeout);
  if (slimTCPConnectPeer(socket_, &addresses_[addressIndex_], target_.port) == SLIM_E_FAILED) {
    return ConnectionFailed(kErrorTcpConnect);
  }
  // Connected at once or on the way: the first byte of the request that goes out tells.
  state_ = State::kConnecting;
  return Next::kGoOn;
}

int32_t HttpChannel::Resolve() {
  const int32_t ticket = slimDNSRequestResolvePeer(context_.dnsTickets, target_.host.data(),
                                                   static_cast<int32_t>(target_.host.size()));
  if (ticket == SLIM_E_NOSLOT) return SLIM_E_NOSLOT;
  if (ticket < 0) return kErrorBadHostName;
  TSlimIPAddress found[kMaxAddresses];
  int32_t flags[kMaxAddresses];
  int32_t count = SLIM_E_NOTFOUND;
  if (slimDNSIsResolvedPeer(context_.dnsTickets, ticket) == 0) {
    count = slimDNSGetAddressPeer(context_.dnsTickets, ticket, found, kMaxAddresses, flags);
  }
  slimDNSRequestCancelPeer(context_.dnsTickets, ticket);
  if (count <= 0) return kErrorHostNotFound;
  addresses_.assign(found, found + std::min(count, kMaxAddresses));
  addressIndex_ = 0;
  return 0;
}

HttpChannel::Next HttpChannel::Send(int32_t nowMs) {
  const size_t left = requestBytes_.size() - sent_;
  const int32_t piece = static_cast<int32_t>(std::min<size_t>(left, 1 << 30));
  const int32_t written = slimTCPWritePeer(socket_, requestBytes_.data() + sent_, piece);
  if (written == SLIM_E_WOULDBLOCK || written == 0) return Next::kWaitSocket;
  if (written < 0) return ConnectionFailed(confirmed_ ? kErrorTcpWrite : kErrorTcpConnect);
  if (!confirmed_) {
    confirmed_ = true;
    SetDeadline(nowMs, context_.settings.requestTimeout, kErrorRequestTimeout);
  }
  state_ = State::kSending;
  sent_ += static_cast<size_t>(written);
  if (sent_ < requestBytes_.size()) return Next::kGoOn;
  reader_ = std::make_unique<ResponseReader>(request_.method == "HEAD");
  state_ = State::kReceiving;
  SetDeadline(nowMs, context_.settings.responseTimeout, kErrorResponseTimeout);
  return Next::kGoOn;
}

HttpChannel::Next HttpChannel::Receive(int32_t nowMs) {
  for (int32_t taken = 0; taken < ChannelContext::kBytesPerPass;) {
    const int32_t got = slimTCPReadPeer(socket_, context_.buffer, ChannelContext::kBufferSize);
    if (got == SLIM_E_WOULDBLOCK) return Next::kWaitSocket;
    int32_t result;
    if (got > 0) {
      taken += got;
      SetDeadline(nowMs, context_.settings.responseTimeout, kErrorResponseTimeout);
      result = reader_->Read(context_.buffer, static_cast<size_t>(got), *this);
    } else if (got == 0) {
      result = reader_->ReadEnd(*this);
    } else {
      result = kErrorTcpRead;
    }
    if (over_ || result == ResponseReader::kStopped) return Next::kStop;
    if (result == ResponseReader::kDone) {
      Finish();
      return Next::kStop;
    }
    if (result < 0) {
      if (result == kErrorTcpRead && !reader_->Started()) return ConnectionFailed(result);
      Fail(result);
      return Next::kStop;
    }
  }
  return Next::kStop;  // enough for this pass; Pump comes back at once
}

HttpChannel::Next HttpChannel::ConnectionFailed(int32_t code) {
  DropSocket();
  if (reused_ && !retried_) {
    retried_ = true;  // the server closed the kept-alive connection as the request went out
  } else if (!confirmed_ && addressIndex_ + 1 < addresses_.size()) {
    ++addressIndex_;  // the next address of the host
  } else {
    Fail(code);
    return Next::kStop;
  }
  reader_.reset();
  hasDeadline_ = false;  // a stream may take a while to come free; its own time-outs follow
  state_ = State::kWaitStream;
  return Next::kGoOn;
}

void HttpChannel::SetDeadline(int32_t nowMs, int32_t timeoutMs, int32_t code) {
  hasDeadline_ = timeoutMs > 0;
  deadline_ = TickAfter(nowMs, timeoutMs);
  deadlineCode_ = code;
}

bool HttpChannel::OnHead(const FetchResponse& head) {
  status_ = head.status;
  statusText_ = head.reason;
  announcedLength_ = reader_->AnnouncedLength();
  ReportChannelState(THTTP_CHANNEL_STATE_STATUS);
  FetchResponse response = head;
  response.url = request_.url;
  if (response.mimeType.empty()) response.mimeType = GuessMimeType(target_.path);
  events_.SetProgress(0, announcedLength_);
  if (!events_.Response(response)) over_ = true;
  return !over_;
}

bool HttpChannel::OnBody(const char* data, size_t length) {
  events_.SetProgress(reader_->BodyBytes(), announcedLength_);
  if (!events_.Body(data, length)) over_ = true;
  return !over_;
}

void HttpChannel::ReportChannelState(int32_t state) {
  if (state == THTTP_CHANNEL_STATE_STATUS) statusReported_ = true;
  if (context_.browser == nullptr || context_.browser->httpCacheMaintenanceProc == nullptr) return;
  THTTPChannelContent content{};
  content.state = state;
  content.status = status_;
  content.statusText = statusText_.empty() ? nullptr : statusText_.c_str();
  content.address = request_.url.c_str();
  context_.browser->httpCacheMaintenanceProc(&content, this, 0);
}

void HttpChannel::Finish() {
  if (reader_->KeepAlive()) {
    context_.pool->GiveBack(key_, socket_);
    socket_ = -1;
  }
  DropSocket();
  over_ = true;
  state_ = State::kOver;
  ReportChannelState(THTTP_CHANNEL_STATE_DONE);
  events_.Complete();
}

void HttpChannel::Fail(int32_t code) {
  DropSocket();
  over_ = true;
  state_ = State::kOver;
  if (statusReported_) ReportChannelState(THTTP_CHANNEL_STATE_DONE);
  events_.Fail(code);
}

void HttpChannel::DropSocket() {
  if (socket_ >= 0) context_.pool->Close(socket_);
  socket_ = -1;
}

}  // namespace nfkit::net
