// The loader's TCP sockets: how many are open, and the kept-alive connections that wait idle for
// another request to the same place (scheme, host and port, and the proxy they go through).
// Before an idle connection is used again, the browser's keep-alive check is asked whether it is
// still open: streamPool.keepAliveProc[0] for a plain connection, [1] for a TLS one.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/netfront/include/app/nf_browser.h"
#include "platform/netfront/net/tls_connection.h"

namespace nfkit::net {

// One connection: its socket, and its TLS layer when it is an HTTPS one.
// Moving one leaves the other without a socket.
struct Connection {
  int32_t socket = -1;
  std::unique_ptr<TlsConnection> tls;

  Connection() = default;
  Connection(Connection&& other) noexcept
      : socket(std::exchange(other.socket, -1)), tls(std::move(other.tls)) {}
  Connection& operator=(Connection&& other) noexcept {
    socket = std::exchange(other.socket, -1);
    tls = std::move(other.tls);
    return *this;
  }
  bool Open() const { return socket >= 0; }
};

class ConnectionPool {
 public:
  explicit ConnectionPool(TBrowser* browser) : browser_(browser) {}
  ~ConnectionPool();  // closes the idle connections (the channels close their own first)
  ConnectionPool(const ConnectionPool&) = delete;
  ConnectionPool& operator=(const ConnectionPool&) = delete;

  // An idle connection to `key` that the keep-alive check finds open, or none (socket -1).
  // Those found closed or failed are closed on the way.
  Connection TakeIdle(const std::string& key);
  // Keeps a connection whose response has ended for another request to `key`.
  void GiveBack(const std::string& key, Connection connection);

  // Whether a new socket may be opened with at most `maxStreams` open, when idle ones are closed
  // to make room.
  bool MayOpen(int32_t maxStreams) const;
  // A new TCP socket, closing the oldest idle connection when `maxStreams` are open: -1 when the
  // peer cannot open one, -2 when the limit holds.
  int32_t Open(int32_t maxStreams);
  // Closes the connection (a TLS one says goodbye first) and leaves it without a socket.
  void Close(Connection& connection);
  void CloseIdle();

  int32_t OpenCount() const { return open_; }
  int32_t IdleCount() const { return static_cast<int32_t>(idle_.size()); }

 private:
  struct Idle {
    std::string key;
    Connection connection;
  };

  TBrowser* browser_;
  std::vector<Idle> idle_;  // oldest first
  int32_t open_ = 0;
};

}  // namespace nfkit::net
