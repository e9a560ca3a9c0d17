// The loader's TCP sockets: how many are open, and the kept-alive connections that wait idle for
// another request to the same host and port. Before an idle connection is used again, the
// browser's keep-alive check (streamPool.keepAliveProc[0]) is asked whether it is still open.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "platform/netfront/include/nf_browser.h"

namespace nfkit::net {

class ConnectionPool {
 public:
  explicit ConnectionPool(TBrowser* browser) : browser_(browser) {}
  ~ConnectionPool();  // closes the idle connections (the channels close their own first)
  ConnectionPool(const ConnectionPool&) = delete;
  ConnectionPool& operator=(const ConnectionPool&) = delete;

  // The socket of an idle connection to `key` that the keep-alive check finds open, or -1. Those
  // found closed or failed are closed on the way.
  int32_t TakeIdle(const std::string& key);
  // Keeps the socket of a connection whose response has ended for another request to `key`.
  void GiveBack(const std::string& key, int32_t socket);

  // Whether a new socket may be opened with at most `maxStreams` open, when idle ones are closed
  // to make room.
  bool MayOpen(int32_t maxStreams) const;
  // A new TCP socket, closing the oldest idle connection when `maxStreams` are open: -1 when the
  // peer cannot open one, -2 when the limit holds.
  int32_t Open(int32_t maxStreams);
  void Close(int32_t socket);
  void CloseIdle();

  int32_t OpenCount() const { return open_; }
  int32_t IdleCount() const { return static_cast<int32_t>(idle_.size()); }

 private:
  struct Idle {
    std::string key;
    int32_t socket;
  };

  TBrowser* browser_;
  std::vector<Idle> idle_;  // oldest first
  int32_t open_ = 0;
};

}  // namespace nfkit::net
