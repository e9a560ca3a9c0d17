// A relay on the loopback interface that gives a server the latency and the bandwidth of a real
// network: bytes go through each way at `bytesPerSecond`, one after another, and reach the other
// side half a round trip after they went out; a new connection costs one round trip before its
// first byte goes through (the TCP handshake that loopback makes free).
//
//   LatencyRelay relay(server.Port(), std::chrono::milliseconds(40), 1'000'000);
//   std::string url = "http://127.0.0.1:" + std::to_string(relay.Port()) + "/page";
#pragma once

#include <stdint.h>

#include <chrono>
#include <memory>

namespace browser_bench {

class LatencyRelay {
 public:
  LatencyRelay(int upstreamPort, std::chrono::milliseconds roundTrip, int64_t bytesPerSecond);
  ~LatencyRelay();  // stops relaying and closes every connection
  LatencyRelay(const LatencyRelay&) = delete;
  LatencyRelay& operator=(const LatencyRelay&) = delete;

  int Port() const;
  int Connections() const;  // accepted so far

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace browser_bench
