// Costs of the port peers that the browser's loop calls most: a configuration lookup in a full
// table, the tick, and the longest wait of a readiness check on an idle connection (100 ms at
// most).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <stdio.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/netfront/include/port/nf_config.h"
#include "platform/netfront/include/port/slim_clock_peers.h"
#include "platform/netfront/include/port/slim_net_peers.h"

namespace {

void FillConfiguration() {
  std::string lines;
  for (int i = 0; i < NF_CFG_ENTRIES; ++i) {
    lines += "key" + std::to_string(i) + "=" + std::to_string(i * 1000) + "\n";
  }
  FILE* file = fmemopen(lines.data(), lines.size(), "r");
  NF_ReadConfigLines(file);
  fclose(file);
}

void BM_IniIntLastKey(benchmark::State& state) {
  FillConfiguration();
  for (auto _ : state) benchmark::DoNotOptimize(NF_IniInt("key59", 0));
}
BENCHMARK(BM_IniIntLastKey);

void BM_IniIntMissingKey(benchmark::State& state) {
  FillConfiguration();
  for (auto _ : state) benchmark::DoNotOptimize(NF_IniInt("maxstreams", 4));
}
BENCHMARK(BM_IniIntMissingKey);

void BM_TickCount(benchmark::State& state) {
  slimSystemInitializePeer();
  for (auto _ : state) benchmark::DoNotOptimize(slimGetTickCountPeer());
}
BENCHMARK(BM_TickCount);

// A readiness check on a connection where nothing arrives waits the full time; the pump's pass
// is bounded by it.
void BM_ReadinessWaitOnIdleConnection(benchmark::State& state) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  struct sockaddr_in address {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    state.SkipWithError("no loopback listener");
    return;
  }
  TSlimIPAddress target{};
  target.kind = SLIM_IP_V4;
  memcpy(target.address, &address.sin_addr, 4);
  const int32_t client = slimTCPOpenPeer(SLIM_IP_V4);
  slimTCPConnectPeer(client, &target, ntohs(address.sin_port));
  while (slimTCPIsConnectedPeer(client) == 0) {
  }
  const int server = accept(listener, nullptr, nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(slimTCPCanReadWritePeer(client, SLIM_NET_READ));
  close(server);
  slimTCPClosePeer(client);
  close(listener);
}
BENCHMARK(BM_ReadinessWaitOnIdleConnection)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
