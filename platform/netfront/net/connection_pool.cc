/*
 * Counts the open TCP sockets and keeps idle kept-alive connections under a key. TakeIdle searches
 * from the newest idle connection, asks the keep-alive check whether each match is still open, and
 * closes those that are not. Open closes the oldest idle connection when the limit is reached.
 * Each socket Open returns is counted until Close releases it, so open_ counts idle and busy
 * sockets alike.
 */
#include "platform/netfront/net/connection_pool.h"

#include <stddef.h>

#include "platform/netfront/include/port/slim_net_peers.h"
#include "platform/netfront/net/fetch.h"

namespace nfkit::net {
namespace {

// The keep-alive check's answers for a connection that is still open: its own, and the one the
// application's wrapper of the check turns it into.
constexpr int32_t kStillOpen = SLIM_E_WOULDBLOCK;
constexpr int32_t kStillOpenWrapped = -3;

}  // namespace

int32_t DefaultKeepAliveCheck(void* /*pool*/, int32_t socket, void* tls) {
  if (tls != nullptr) return static_cast<TlsConnection*>(tls)->CheckIdle();
  char byte;
  const int32_t read = slimTCPReadPeer(socket, &byte, 1);
  // Only would-block means still open to TakeIdle; 0 (the peer closed) is passed on as it is.
  if (read == 0 || read == SLIM_E_WOULDBLOCK) return read;
  return SLIM_E_FAILED;  // an error, or a byte nobody asked for: the connection is out of step
}

ConnectionPool::~ConnectionPool() { CloseIdle(); }

Connection ConnectionPool::TakeIdle(const std::string& key) {
  // idle_ is oldest first, so counting down from the end tries the newest first. Erasing shifts
  // only later elements, so the falling index stays valid.
  for (size_t i = idle_.size(); i-- > 0;) {  // the most recently used first
    if (idle_[i].key != key) continue;
    Connection connection = std::move(idle_[i].connection);
    idle_.erase(idle_.begin() + static_cast<ptrdiff_t>(i));
    THTTPStreamPool* pool = browser_ != nullptr ? &browser_->streamPool : nullptr;
    const int slot = connection.tls ? 1 : 0;
    THTTPKeepAliveProc check = pool != nullptr && pool->keepAliveProc[slot] != nullptr
                                   ? pool->keepAliveProc[slot]
                                   : DefaultKeepAliveCheck;
    const int32_t open = check(pool, connection.socket, connection.tls.get());
    // Any other answer closes the connection and the search goes on, so an older match may still
    // be returned.
    if (open == kStillOpen || open == kStillOpenWrapped) return connection;
    Close(connection);
  }
  return {};
}

void ConnectionPool::GiveBack(const std::string& key, Connection connection) {
  idle_.push_back({key, std::move(connection)});
}

bool ConnectionPool::MayOpen(int32_t maxStreams) const {
  // Any idle connection lets Open close one to make room, so a new socket may be opened even at
  // the limit.
  return open_ < maxStreams || !idle_.empty();
}

int32_t ConnectionPool::Open(int32_t maxStreams) {
  if (open_ >= maxStreams && !idle_.empty()) {
    Connection oldest = std::move(idle_.front().connection);
    idle_.erase(idle_.begin());
    Close(oldest);
  }
  // This is reached only with no idle connection left to close.
  if (open_ >= maxStreams) return SLIM_E_WOULDBLOCK;
  const int32_t socket = slimTCPOpenPeer(SLIM_IP_V4);
  if (socket < 0) return SLIM_E_FAILED;
  ++open_;
  return socket;
}

void ConnectionPool::Close(Connection& connection) {
  if (connection.tls) connection.tls->Close();
  connection.tls.reset();
  // A connection already without a socket leaves open_ unchanged, so closing it twice counts once.
  if (connection.socket < 0) return;
  slimTCPClosePeer(connection.socket);
  connection.socket = -1;
  --open_;
}

void ConnectionPool::CloseIdle() {
  for (Idle& idle : idle_) Close(idle.connection);
  idle_.clear();
}

}  // namespace nfkit::net
