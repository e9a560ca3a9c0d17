// A forwarding HTTP proxy on the loopback interface for tests, which records every request it
// got: a plain request in absolute form ("GET http://127.0.0.1:4000/a HTTP/1.1") goes to the
// server it names, and its answer comes back; a CONNECT request opens a tunnel to its server and
// carries bytes both ways until either side closes.
//
//   tessar::testing::RecordingProxy proxy;              // 127.0.0.1, a free port
//   ...the client uses 127.0.0.1:proxy.Port() as its proxy...
//   EXPECT_EQ(proxy.Requests().at(0).method, "CONNECT");
//
// Each connection of a client is served by a thread of its own and carries one request (a
// plain request goes to its server with "Connection: close", so its answer ends the connection).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessar::testing {

class RecordingProxy {
 public:
  struct Request {
    std::string method;
    std::string target;  // as sent: "http://host:port/path", or "host:port" for CONNECT
    std::vector<std::pair<std::string, std::string>> headers;
    std::string head;    // the whole request head as it came, up to its empty line
    std::string Header(std::string_view name) const;  // first match without case, or empty
  };

  RecordingProxy();   // listens on 127.0.0.1 at a port the system picks
  ~RecordingProxy();  // stops, closing every connection and tunnel
  RecordingProxy(const RecordingProxy&) = delete;
  RecordingProxy& operator=(const RecordingProxy&) = delete;

  int Port() const;
  std::vector<Request> Requests() const;  // in the order they came
  // Answers CONNECT requests with this status (e.g. 403) instead of opening tunnels; 0 opens.
  void RefuseTunnels(int status);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tessar::testing
