/*
 * A loopback HTTP proxy for tests that records the head of the first request on each connection.
 * An acceptor thread waits on the listening socket and starts one worker thread per client. Each
 * worker reads one head and records it under the mutex. It then either tunnels a CONNECT (or
 * refuses it with the status from RefuseTunnels) or forwards an absolute-form request to its
 * origin, then relays the rest unparsed. One byte written to a self-pipe, never read, wakes every
 * poll and stops all threads; the destructor joins them before closing the descriptors.
 */
#include "common/testing/recording_proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace tessar::testing {
namespace {

// Checked before each read, so a head can grow past this by up to one 16384-byte read before the
// worker gives up.
constexpr size_t kMaxHead = 64 * 1024;

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return tolower(static_cast<unsigned char>(x)) == tolower(static_cast<unsigned char>(y));
         });
}

bool SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a send to a closed peer into an error instead of a SIGPIPE that would end
    // the test binary.
    const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

// A blocking connection to host:port, or -1.
int Dial(const std::string& host, const std::string& port) {
  addrinfo hints{};
  // Only IPv4 is asked for, and only the first address found is tried.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return -1;
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd >= 0 && connect(fd, found->ai_addr, found->ai_addrlen) != 0) {
    close(fd);
    fd = -1;
  }
  freeaddrinfo(found);
  return fd;
}

// "host:port" split at its last colon.
bool SplitAuthority(std::string_view authority, std::string* host, std::string* port) {
  const size_t colon = authority.rfind(':');
  // Rejects a missing colon, an empty host and an empty port: "example.com:443" splits, while
  // ":443" and "example.com:" do not.
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == authority.size()) return false;
  *host = std::string(authority.substr(0, colon));
  *port = std::string(authority.substr(colon + 1));
  return true;
}

// The request line and header lines of a head (which ends in its empty line).
bool ParseHead(const std::string& head, RecordingProxy::Request* request) {
  // "CONNECT example.com:443 HTTP/1.1" gives method "CONNECT" and target "example.com:443"; the
  // version after the second space is not kept.
  size_t at = head.find("\r\n");
  const std::string line = head.substr(0, at);
  const size_t first = line.find(' ');
  const size_t second = line.find(' ', first + 1);
  if (first == std::string::npos || second == std::string::npos) return false;
  request->method = line.substr(0, first);
  request->target = line.substr(first + 1, second - first - 1);
  // Stops at the empty line that ends the head. Lines without a colon are skipped, and only the
  // leading spaces of a value are dropped.
  for (at += 2; at < head.size();) {
    const size_t end = head.find("\r\n", at);
    if (end == std::string::npos || end == at) break;
    const std::string header = head.substr(at, end - at);
    const size_t colon = header.find(':');
    if (colon != std::string::npos) {
      const size_t value = header.find_first_not_of(' ', colon + 1);
      request->headers.emplace_back(header.substr(0, colon),
                                    value == std::string::npos ? "" : header.substr(value));
    }
    at = end + 2;
  }
  return true;
}

}  // namespace

std::string RecordingProxy::Request::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsNoCase(key, name)) return value;
  }
  return "";
}

struct RecordingProxy::Impl {
  int listenFd = -1;
  int wakeFds[2] = {-1, -1};
  int port = 0;
  std::thread acceptor;

  mutable std::mutex mutex;  // guards what follows
  std::vector<Request> requests;
  int refuseStatus = 0;
  std::vector<std::thread> workers;

  void Accept();
  void Serve(int client);
  // Waits until `fd` has something to read: false when the proxy stops.
  bool Readable(int fd) const;
  // Carries bytes both ways until either side closes or the proxy stops.
  void Relay(int a, int b) const;
};

bool RecordingProxy::Impl::Readable(int fd) const {
  pollfd polled[2] = {{wakeFds[0], POLLIN, 0}, {fd, POLLIN, 0}};
  while (poll(polled, 2, -1) < 0) {
    if (errno != EINTR) return false;
  }
  // True only when the wake pipe shows nothing, so stopping wins even if `fd` is readable at the
  // same time.
  return polled[0].revents == 0;
}

void RecordingProxy::Impl::Relay(int a, int b) const {
  char buffer[16384];
  for (;;) {
    pollfd polled[3] = {{wakeFds[0], POLLIN, 0}, {a, POLLIN, 0}, {b, POLLIN, 0}};
    if (poll(polled, 3, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (polled[0].revents != 0) return;
    // Each ready side is read once per round. A recv of 0 or less, or a failed send, ends the
    // relay in both directions.
    for (int i = 1; i <= 2; ++i) {
      if (polled[i].revents == 0) continue;
      const int from = polled[i].fd;
      const int to = from == a ? b : a;
      const ssize_t got = recv(from, buffer, sizeof buffer, 0);
      if (got <= 0 || !SendAll(to, std::string_view(buffer, static_cast<size_t>(got)))) return;
    }
  }
}

void RecordingProxy::Impl::Accept() {
  for (;;) {
    if (!Readable(listenFd)) return;
    const int client = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    // The worker is added under the mutex, so the destructor's swap sees every thread started
    // before it.
    std::lock_guard<std::mutex> lock(mutex);
    workers.emplace_back([this, client] {
      Serve(client);
      close(client);
    });
  }
}

void RecordingProxy::Impl::Serve(int client) {
  std::string head;
  char buffer[16384];
  size_t end;
  while ((end = head.find("\r\n\r\n")) == std::string::npos) {
    if (head.size() > kMaxHead || !Readable(client)) return;
    const ssize_t got = recv(client, buffer, sizeof buffer, 0);
    if (got <= 0) return;
    head.append(buffer, static_cast<size_t>(got));
  }
  // Bytes read past the blank line, such as the start of a body or a TLS hello, are kept to be
  // sent on.
  std::string rest = head.substr(end + 4);
  head.resize(end + 4);
  Request request;
  request.head = head;
  if (!ParseHead(head, &request)) return;
  int refuse;
  {
    std::lock_guard<std::mutex> lock(mutex);
    // Recorded before anything is dialled, so a request still shows even when the answer is 502 or
    // a refusal.
    requests.push_back(request);
    refuse = refuseStatus;
  }
  std::string host, port;
  if (request.method == "CONNECT") {
    if (refuse != 0) {
      SendAll(client, "HTTP/1.1 " + std::to_string(refuse) +
                          " Refused\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      return;
    }
    const int server = SplitAuthority(request.target, &host, &port) ? Dial(host, port) : -1;
    if (server < 0) {
      SendAll(client, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
      return;
    }
    // The client gets 200 first; the leftover bytes then go to the origin before relaying starts.
    if (SendAll(client, "HTTP/1.1 200 Connection established\r\n\r\n") && SendAll(server, rest)) {
      Relay(client, server);
    }
    close(server);
    return;
  }
  // A plain request: to the server its absolute target names, in origin form.
  constexpr std::string_view kHttp = "http://";
  std::string_view target = request.target;
  // A target that is not absolute http, such as origin form, is closed without any reply.
  if (!target.starts_with(kHttp)) return;
  target.remove_prefix(kHttp.size());
  const size_t slash = target.find('/');
  const std::string_view authority = target.substr(0, slash);
  const std::string path =
      slash == std::string_view::npos ? "/" : std::string(target.substr(slash));
  if (!SplitAuthority(authority, &host, &port) && authority.find(':') == std::string_view::npos) {
    host = std::string(authority);
    port = "80";
  }
  const int server = Dial(host, port);
  if (server < 0) {
    SendAll(client, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    return;
  }
  std::string forward = request.method + " " + path + " HTTP/1.1\r\n";
  for (const auto& [name, value] : request.headers) {
    if (!EqualsNoCase(name, "Connection") && !EqualsNoCase(name, "Proxy-Connection") &&
        !EqualsNoCase(name, "Keep-Alive")) {
      forward += name + ": " + value + "\r\n";
    }
  }
  // Hop-by-hop headers are replaced by Connection: close, so the origin closes after one response,
  // and that close ends the relay.
  forward += "Connection: close\r\n\r\n" + rest;  // the body follows as it comes
  if (SendAll(server, forward)) Relay(client, server);
  close(server);
}

RecordingProxy::RecordingProxy() : impl_(std::make_unique<Impl>()) {
  Impl& impl = *impl_;
  impl.listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (impl.listenFd < 0 ||
      bind(impl.listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(impl.listenFd, 64) != 0 ||
      getsockname(impl.listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      pipe2(impl.wakeFds, O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("test proxy: ") + strerror(errno));
  }
  impl.port = ntohs(address.sin_port);
  // Started only after every setup step has succeeded, so a throw above leaves no thread running.
  impl.acceptor = std::thread([&impl] { impl.Accept(); });
}

RecordingProxy::~RecordingProxy() {
  const char wake = 1;
  (void)!write(impl_->wakeFds[1], &wake, 1);  // never read: every wait sees it from now on
  // The acceptor is joined first so that no worker is added after the list is swapped out.
  impl_->acceptor.join();
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    workers.swap(impl_->workers);
  }
  for (std::thread& worker : workers) worker.join();
  close(impl_->listenFd);
  close(impl_->wakeFds[0]);
  close(impl_->wakeFds[1]);
}

int RecordingProxy::Port() const { return impl_->port; }

std::vector<RecordingProxy::Request> RecordingProxy::Requests() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->requests;
}

// Zero lets tunnels through. Any other value is read when each CONNECT arrives and sent back with
// the phrase "Refused".
void RecordingProxy::RefuseTunnels(int status) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->refuseStatus = status;
}

}  // namespace tessar::testing
