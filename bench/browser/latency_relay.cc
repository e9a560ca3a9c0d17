/*
 * Relays loopback TCP connections to an upstream port and adds a round-trip delay and a byte-rate
 * limit in each direction. An acceptor thread polls the listening socket and starts one relay
 * thread per client. Each relay waits a full round trip, connects upstream, then runs two
 * DelayedPipes, one per direction. In each pipe a reader stamps every chunk with the time it would
 * leave a link of the given rate plus half the round trip, and a writer sleeps until then and
 * sends it. An empty chunk marks the end of a direction, and the shared stop flag ends every
 * reader within one 50 ms poll.
 */
#include "bench/browser/latency_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace browser_bench {
namespace {

using Clock = std::chrono::steady_clock;

// Bytes read from one side, delivered to the other when their time has come.
class DelayedPipe {
 public:
  DelayedPipe(int from, int to, std::chrono::milliseconds delay, int64_t bytesPerSecond,
              const std::atomic<bool>& stop)
      : from_(from), to_(to), delay_(delay), bytesPerSecond_(bytesPerSecond), stop_(stop) {}

  // Reads until the sending side closes; each piece is queued with the time it is due.
  void Read() {
    // A single read takes at most 64 KiB, so no queued piece is larger.
    char buffer[65536];
    for (;;) {
      pollfd p{from_, POLLIN, 0};
      // The 50 ms timeout is what lets the loop notice stop_. A poll error leaves by the same path
      // as stop.
      if (stop_ || poll(&p, 1, 50) < 0) break;
      if (p.revents == 0) continue;
      const ssize_t n = read(from_, buffer, sizeof buffer);
      std::lock_guard<std::mutex> lock(mutex_);
      if (n <= 0) {
        // The end marker is an empty string. It is due after every queued byte has left the link
        // plus the delay, so the writer sends all data before the half close.
        queue_.push_back({std::max(Clock::now(), linkFree_) + delay_, std::string()});  // the close
        ready_.notify_one();
        return;
      }
      // The link carries one piece after another: this one goes out once the one before has.
      const auto sent = std::max(Clock::now(), linkFree_) +
                        std::chrono::microseconds(n * 1'000'000 / bytesPerSecond_);
      // Example: at 1,000,000 bytes per second a 65,536-byte read occupies the link for 65,536 µs.
      // With an idle link and a 20 ms delay it is due about 85.5 ms after it was read. A read
      // right after it starts at linkFree_, not now.
      linkFree_ = sent;
      queue_.push_back({sent + delay_, std::string(buffer, static_cast<size_t>(n))});
      ready_.notify_one();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // After stop or a poll error the marker is due at once, but the writer still takes pieces in
    // queue order.
    queue_.push_back({Clock::now(), std::string()});
    ready_.notify_one();
  }

  // Writes each piece when it is due; passes the close on as a half close.
  void Write() {
    for (;;) {
      std::unique_lock<std::mutex> lock(mutex_);
      // Every exit of Read queues an empty piece, so this wait always ends. Write returns only on
      // that piece or on a failed write.
      ready_.wait(lock, [&] { return !queue_.empty(); });
      Piece piece = std::move(queue_.front());
      queue_.pop_front();
      // Unlocking before the sleep lets Read keep queuing while this piece waits.
      lock.unlock();
      std::this_thread::sleep_until(piece.due);
      if (piece.bytes.empty()) {
        // A half close passes the end of stream on while the other direction keeps carrying data.
        shutdown(to_, SHUT_WR);
        return;
      }
      // write may accept only part of the piece, so the loop resumes from what was sent.
      for (size_t sent = 0; sent < piece.bytes.size();) {
        const ssize_t n = write(to_, piece.bytes.data() + sent, piece.bytes.size() - sent);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
      }
    }
  }

 private:
  struct Piece {
    Clock::time_point due;
    std::string bytes;
  };
  int from_, to_;
  std::chrono::milliseconds delay_;
  int64_t bytesPerSecond_;
  // The time the link finishes the last queued piece, guarded by mutex_. The epoch default makes
  // the first piece start at now.
  Clock::time_point linkFree_{};
  const std::atomic<bool>& stop_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Piece> queue_;
};

// Returns -1 if the connect fails. TCP_NODELAY stops small pieces from being held back and delayed
// beyond the modelled latency.
int Connect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

}  // namespace

struct LatencyRelay::Impl {
  int upstream = 0;
  std::chrono::milliseconds roundTrip{0};
  int64_t bytesPerSecond = 0;
  int listenFd = -1;
  int port = 0;
  std::atomic<bool> stop{false};
  // This counts every accept, including clients whose upstream connect later fails.
  std::atomic<int> accepted{0};
  std::thread acceptor;
  std::mutex mutex;
  std::vector<std::thread> threads;

  void Accept() {
    while (!stop) {
      pollfd p{listenFd, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      const int client = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      ++accepted;
      std::lock_guard<std::mutex> lock(mutex);
      // The list is guarded because the destructor joins these threads from another thread.
      threads.emplace_back([this, client] { Relay(client); });
    }
  }

  void Relay(int client) {
    const int on = 1;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // One full round trip stands in for the TCP handshake before any byte passes.
    std::this_thread::sleep_for(roundTrip);  // the handshake
    const int server = Connect(upstream);
    if (server < 0) {
      close(client);
      return;
    }
    // Each direction gets half the delay: with a 40 ms round trip, a request and its reply
    // together cost 40 ms plus transmission time.
    DelayedPipe up(client, server, roundTrip / 2, bytesPerSecond, stop);
    DelayedPipe down(server, client, roundTrip / 2, bytesPerSecond, stop);
    // The lambdas capture the pipes by reference. All three threads are joined before up and down
    // go out of scope.
    std::thread upWriter([&] { up.Write(); });
    std::thread downWriter([&] { down.Write(); });
    std::thread downReader([&] { down.Read(); });
    up.Read();
    downReader.join();
    upWriter.join();
    downWriter.join();
    // Both sockets are closed only after all four pipe threads have finished with them.
    close(server);
    close(client);
  }
};

LatencyRelay::LatencyRelay(int upstreamPort, std::chrono::milliseconds roundTrip,
                           int64_t bytesPerSecond)
    : impl_(std::make_unique<Impl>()) {
  // A zero rate would divide by zero in DelayedPipe::Read.
  if (bytesPerSecond <= 0) abort();
  impl_->upstream = upstreamPort;
  impl_->roundTrip = roundTrip;
  impl_->bytesPerSecond = bytesPerSecond;
  impl_->listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // Port zero lets the kernel pick a free port, and getsockname reads it back.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(impl_->listenFd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(impl_->listenFd, 64) != 0 ||
      getsockname(impl_->listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    abort();
  }
  impl_->port = ntohs(address.sin_port);
  impl_->acceptor = std::thread([this] { impl_->Accept(); });
}

LatencyRelay::~LatencyRelay() {
  impl_->stop = true;
  // The acceptor is joined first so that no thread is added while the list is being joined.
  impl_->acceptor.join();
  std::lock_guard<std::mutex> lock(impl_->mutex);
  for (std::thread& thread : impl_->threads) thread.join();
  close(impl_->listenFd);
}

int LatencyRelay::Port() const { return impl_->port; }
int LatencyRelay::Connections() const { return impl_->accepted; }

}  // namespace browser_bench
