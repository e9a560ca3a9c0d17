/*
 * Implements the kit's TCP and UDP socket peers over POSIX sockets, for IPv4 only. Sockets are
 * opened non-blocking and close-on-exec, so connect, recv and send return at once, and a call that
 * would wait returns SLIM_E_WOULDBLOCK. Readiness is asked separately through the CanReadWrite and
 * IsConnected peers, each of which polls one descriptor for at most 100 ms. slimNetInitializePeer
 * blocks SIGPIPE in the calling thread, and every send passes MSG_NOSIGNAL, so writing to a closed
 * peer fails instead of raising a signal.
 */
#include "platform/netfront/include/port/slim_net_peers.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

// Upper bound in milliseconds of each readiness wait; poll returns sooner once the socket is
// ready.
constexpr int kReadinessWaitMs = 100;

// What select() would have counted as readable and as writable. poll() is used instead because a
// descriptor numbered 1024 or above would overrun an fd_set.
constexpr short kReadableEvents = POLLIN | POLLRDNORM | POLLRDBAND | POLLHUP | POLLERR;
constexpr short kWritableEvents = POLLOUT | POLLWRNORM | POLLWRBAND | POLLERR;

// SLIM_NET_READ asks only for readable, SLIM_NET_WRITE only for writable, and any other value for
// both. Returns -1 for a negative descriptor, a failed poll or POLLNVAL; otherwise the OR of the
// ready directions, which is 0 when the wait times out and revents stays 0.
int32_t WaitReady(int32_t socket, int32_t check) {
  if (socket < 0) return -1;
  const bool want_read = check != SLIM_NET_WRITE;
  const bool want_write = check != SLIM_NET_READ;
  struct pollfd entry {};
  entry.fd = socket;
  entry.events = static_cast<short>((want_read ? POLLIN : 0) | (want_write ? POLLOUT : 0));
  const int ready = poll(&entry, 1, kReadinessWaitMs);
  if (ready < 0 || (ready > 0 && (entry.revents & POLLNVAL))) return -1;
  int32_t result = 0;
  if (want_read && (entry.revents & kReadableEvents)) result |= SLIM_NET_READ;
  if (want_write && (entry.revents & kWritableEvents)) result |= SLIM_NET_WRITE;
  return result;
}

// EAGAIN and EWOULDBLOCK may be one value or two, so both are checked.
bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// The record's IPv4 address and the port as a socket address; false for a missing record or a port
// that does not fit 16 bits.
bool ToSocketAddress(const TSlimIPAddress* address, int32_t port, struct sockaddr_in* out) {
  if (address == nullptr || port < 0 || port > 65535) return false;
  *out = sockaddr_in{};
  out->sin_family = AF_INET;
  out->sin_port = htons(static_cast<uint16_t>(port));
  // The record's first four bytes are copied as stored, which sin_addr reads as network byte
  // order.
  memcpy(&out->sin_addr, address->address, 4);
  return true;
}

int32_t OpenSocket(int32_t kind, int type) {
  // IPv6 is refused with -1; every other kind opens an IPv4 socket.
  if (kind == SLIM_IP_V6) return -1;
  // Both flags are set at creation, so no later fcntl is needed and no exec'd program inherits the
  // descriptor.
  return socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// Bytes moved, -2 for would-block, -1 for other failures.
int32_t TransferResult(ssize_t moved) {
  // A zero from recv is passed on as 0, which on a TCP socket means the peer closed its side.
  if (moved >= 0) return static_cast<int32_t>(moved);
  return WouldBlock(errno) ? SLIM_E_WOULDBLOCK : SLIM_E_FAILED;
}

}  // namespace

extern "C" {

// Only the calling thread's mask changes; threads it creates afterwards inherit the block, threads
// already running do not.
int32_t slimNetInitializePeer(void) {
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  return pthread_sigmask(SIG_BLOCK, &pipe, nullptr) == 0 ? 0 : -1;
}

int32_t slimNetFinalizePeer(void*) { return 0; }

int32_t slimTCPOpenPeer(int32_t kind) {
  const int32_t fd = OpenSocket(kind, SOCK_STREAM);
  if (fd < 0) return -1;
  // Closing resets the connection at once instead of lingering over unsent data.
  const struct linger reset {1, 0};
  // The new descriptor is closed on failure, so the caller gets -1 and nothing to release.
  if (setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// On a non-blocking socket connect normally fails with EINPROGRESS, and EALREADY means a connect
// is already under way; both become SLIM_E_WOULDBLOCK, and completion is then learned from
// slimTCPIsConnectedPeer.
int32_t slimTCPConnectPeer(int32_t socket, const TSlimIPAddress* address, int32_t port) {
  struct sockaddr_in target;
  if (!ToSocketAddress(address, port, &target)) return -1;
  if (connect(socket, reinterpret_cast<const struct sockaddr*>(&target), sizeof target) == 0) {
    return 0;
  }
  return errno == EINPROGRESS || errno == EALREADY ? SLIM_E_WOULDBLOCK : SLIM_E_FAILED;
}

int32_t slimTCPIsConnectedPeer(int32_t socket) {
  const int32_t ready = WaitReady(socket, SLIM_NET_WRITE);
  if (ready < 0) return -1;
  return (ready & SLIM_NET_WRITE) ? 1 : 0;
}

int32_t slimTCPCanReadWritePeer(int32_t socket, int32_t check) { return WaitReady(socket, check); }

int32_t slimTCPReadPeer(int32_t socket, void* buffer, int32_t size) {
  // A negative size is refused before the cast, which would turn it into a huge length.
  if (size < 0) return -1;
  return TransferResult(recv(socket, buffer, static_cast<size_t>(size), 0));
}

int32_t slimTCPWritePeer(int32_t socket, const void* data, int32_t length) {
  if (length < 0) return -1;
  // MSG_NOSIGNAL makes a send to a closed connection fail with EPIPE rather than raise SIGPIPE.
  return TransferResult(send(socket, data, static_cast<size_t>(length), MSG_NOSIGNAL));
}

int32_t slimTCPClosePeer(int32_t socket) { return close(socket) == 0 ? 0 : -1; }

int32_t slimUDPOpenPeer(int32_t kind) {
  const int32_t fd = OpenSocket(kind, SOCK_DGRAM);
  if (fd < 0) return -1;
  // Port 0 and INADDR_ANY let the system pick a free local port, so datagrams can arrive before
  // anything is sent.
  struct sockaddr_in any {};
  any.sin_family = AF_INET;
  any.sin_addr.s_addr = htonl(INADDR_ANY);
  if (bind(fd, reinterpret_cast<const struct sockaddr*>(&any), sizeof any) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int32_t slimUDPSendToPeer(int32_t socket, const void* data, int32_t length,
                          const TSlimIPAddress* address, int32_t port) {
  struct sockaddr_in target;
  if (length < 0 || !ToSocketAddress(address, port, &target)) return -1;
  return TransferResult(sendto(socket, data, static_cast<size_t>(length), MSG_NOSIGNAL,
                               reinterpret_cast<const struct sockaddr*>(&target), sizeof target));
}

int32_t slimUDPRecvFromPeer(int32_t socket, void* buffer, int32_t size, TSlimIPAddress* from,
                            int32_t* from_port) {
  if (size < 0) return -1;
  struct sockaddr_in sender {};
  socklen_t sender_length = sizeof sender;
  const ssize_t received = recvfrom(socket, buffer, static_cast<size_t>(size), 0,
                                    reinterpret_cast<struct sockaddr*>(&sender), &sender_length);
  // The sender is filled only when a datagram arrived; on failure from and from_port keep their
  // old contents.
  if (received >= 0) {
    if (from != nullptr) {
      *from = TSlimIPAddress{};
      from->kind = SLIM_IP_V4;
      memcpy(from->address, &sender.sin_addr, 4);
    }
    if (from_port != nullptr) *from_port = ntohs(sender.sin_port);
  }
  return TransferResult(received);
}

int32_t slimUDPCanReadWritePeer(int32_t socket, int32_t check) { return WaitReady(socket, check); }

int32_t slimUDPClosePeer(int32_t socket) {
  // Unlike slimTCPClosePeer, the result of close is ignored and 0 returned.
  close(socket);
  return 0;
}

}  // extern "C"
