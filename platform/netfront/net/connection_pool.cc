#include "platform/netfront/net/connection_pool.h"

#include <stddef.h>

#include "browser/port/socket_peers.h"
#include "platform/netfront/net/fetch.h"

namespace nfkit::net {
namespace {

// The keep-alive check's answers for a connection that is still open: its own, and the one the
// application's wrapper of the check turns it into.
constexpr int32_t kStillOpen = SLIM_E_WOULDBLOCK;
constexpr int32_t kStillOpenWrapped = -3;

}  // namespace

int32_t DefaultKeepAliveCheck(void* /*pool*/, int32_t socket, void* /*tls*/) {
  char byte;
  const int32_t read = slimTCPReadPeer(socket, &byte, 1);
  if (read == 0 || read == SLIM_E_WOULDBLOCK) return read;
  return SLIM_E_FAILED;  // an error, or a byte nobody asked for: the connection is out of step
}

ConnectionPool::~ConnectionPool() { CloseIdle(); }

int32_t ConnectionPool::TakeIdle(const std::string& key) {
  for (size_t i = idle_.size(); i-- > 0;) {  // the most recently used first
    if (idle_[i].key != key) continue;
    const int32_t socket = idle_[i].socket;
    idle_.erase(idle_.begin() + static_cast<ptrdiff_t>(i));
    THTTPStreamPool* pool = browser_ != nullptr ? &browser_->streamPool : nullptr;
    THTTPKeepAliveProc check = pool != nullptr && pool->keepAliveProc[0] != nullptr
                                   ? pool->keepAliveProc[0]
                                   : DefaultKeepAliveCheck;
    const int32_t open = check(pool, socket, nullptr);
    if (open == kStillOpen || open == kStillOpenWrapped) return socket;
    Close(socket);
  }
  return -1;
}

void ConnectionPool::GiveBack(const std::string& key, int32_t socket) {
  idle_.push_back({key, socket});
}

bool ConnectionPool::MayOpen(int32_t maxStreams) const {
  return open_ < maxStreams || !idle_.empty();
}

int32_t ConnectionPool::Open(int32_t maxStreams) {
  if (open_ >= maxStreams && !idle_.empty()) {
    const int32_t oldest = idle_.front().socket;
    idle_.erase(idle_.begin());
    Close(oldest);
  }
  if (open_ >= maxStreams) return SLIM_E_WOULDBLOCK;
  const int32_t socket = slimTCPOpenPeer(SLIM_IP_V4);
  if (socket < 0) return SLIM_E_FAILED;
  ++open_;
  return socket;
}

void ConnectionPool::Close(int32_t socket) {
  if (socket < 0) return;
  slimTCPClosePeer(socket);
  --open_;
}

void ConnectionPool::CloseIdle() {
  for (const Idle& idle : idle_) Close(idle.socket);
  idle_.clear();
}

}  // namespace nfkit::net
