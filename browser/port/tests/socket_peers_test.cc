// The TCP and UDP peers against listeners and sockets made here on the loopback interface.
#include "platform/netfront/include/port/slim_net_peers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace {

// A loopback IPv4 address in network byte order in the first four bytes; the rest of the record
// stays zero.
TSlimIPAddress Loopback() {
  TSlimIPAddress record{};
  record.kind = SLIM_IP_V4;
  const in_addr_t address = htonl(INADDR_LOOPBACK);
  memcpy(record.address, &address, 4);
  return record;
}

// A listening socket on 127.0.0.1 with a port chosen by the system.
class Listener {
 public:
  // The zeroed port asks the system to choose one, which getsockname then reads back into port_.
  explicit Listener(int backlog = 8) {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(fd_, backlog), 0);
    socklen_t length = sizeof address;
    EXPECT_EQ(getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length), 0);
    port_ = ntohs(address.sin_port);
  }
  ~Listener() { Close(); }
  // Setting fd_ to -1 makes a second Close, such as the destructor's after an explicit one, do
  // nothing.
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int32_t port() const { return port_; }
  // Returns the accepted descriptor, or -1 on failure.
  int Accept() { return accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC); }

 private:
  int fd_ = -1;
  int32_t port_ = 0;
};

// Asks the readiness peer until it reports ready; each ask waits up to 100 ms.
int32_t WaitConnected(int32_t socket) {
  int32_t result = 0;
  // Stops at the first non-zero answer. It returns 1 once connected, -1 on error, or 0 if still
  // pending after 50 asks, about five seconds.
  for (int i = 0; i < 50 && result == 0; ++i) result = slimTCPIsConnectedPeer(socket);
  return result;
}

// An established connection: `client` through the peers, `server` accepted from the listener.
class TcpConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client_ = slimTCPOpenPeer(SLIM_IP_V4);
    ASSERT_GE(client_, 0);
    const TSlimIPAddress address = Loopback();
    // A non-blocking connect to loopback may finish at once with 0 or report would-block. Either
    // way the connection must complete before the server side is accepted.
    const int32_t started = slimTCPConnectPeer(client_, &address, listener_.port());
    ASSERT_TRUE(started == 0 || started == SLIM_E_WOULDBLOCK) << started;
    ASSERT_EQ(WaitConnected(client_), 1);
    server_ = listener_.Accept();
    ASSERT_GE(server_, 0);
  }
  // A descriptor a test has already closed is set to -1, so it is not closed twice here.
  void TearDown() override {
    if (client_ >= 0) {
      EXPECT_EQ(slimTCPClosePeer(client_), 0);
    }
    if (server_ >= 0) close(server_);
  }

  // Declared before the other members and built before SetUp runs, so its port is ready to connect
  // to.
  Listener listener_;
  int32_t client_ = -1;
  int server_ = -1;
};

// IPv6 is refused with -1. Linger on with zero seconds makes close reset the connection instead of
// shutting it down normally. A second close of the same descriptor fails with -1.
TEST(TcpPeersTest, OpenGivesANonBlockingResettingSocket) {
  EXPECT_EQ(slimTCPOpenPeer(SLIM_IP_V6), -1);
  const int32_t fd = slimTCPOpenPeer(SLIM_IP_V4);
  ASSERT_GE(fd, 0);
  EXPECT_NE(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  struct linger linger {};
  socklen_t length = sizeof linger;
  ASSERT_EQ(getsockopt(fd, SOL_SOCKET, SO_LINGER, &linger, &length), 0);
  EXPECT_EQ(linger.l_onoff, 1);
  EXPECT_EQ(linger.l_linger, 0);
  EXPECT_EQ(slimTCPClosePeer(fd), 0);
  EXPECT_EQ(slimTCPClosePeer(fd), -1);
}

TEST(TcpPeersTest, ConnectionInProgressWhileTheListenerIsFull) {
  // With a backlog of 0 the listener queues one connection and drops the next one's handshake, so
  // that connection stays in progress until the queue has room again.
  Listener listener(0);
  const TSlimIPAddress address = Loopback();
  const int first = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  struct sockaddr_in target {};
  target.sin_family = AF_INET;
  target.sin_port = htons(static_cast<uint16_t>(listener.port()));
  target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(first, reinterpret_cast<sockaddr*>(&target), sizeof target), 0);

  const int32_t client = slimTCPOpenPeer(SLIM_IP_V4);
  // The second handshake is dropped, so the peer connect reports would-block. Until the listener
  // accepts, the socket is neither connected nor writable, and a read would block.
  ASSERT_EQ(slimTCPConnectPeer(client, &address, listener.port()), SLIM_E_WOULDBLOCK);
  EXPECT_EQ(slimTCPIsConnectedPeer(client), 0);
  EXPECT_EQ(slimTCPCanReadWritePeer(client, SLIM_NET_WRITE), 0);
  char byte;
  EXPECT_EQ(slimTCPReadPeer(client, &byte, 1), SLIM_E_WOULDBLOCK);

  const int accepted = listener.Accept();
  EXPECT_EQ(WaitConnected(client), 1);
  close(accepted);
  close(first);
  slimTCPClosePeer(client);
}

TEST(TcpPeersTest, RefusedConnectionFailsAtTheLatestOnTheFirstRead) {
  int32_t port;
  {
    Listener closed;
    port = closed.port();
  }
  const TSlimIPAddress address = Loopback();
  const int32_t client = slimTCPOpenPeer(SLIM_IP_V4);
  const int32_t started = slimTCPConnectPeer(client, &address, port);
  // Loopback may refuse at once, making connect return -1, or report would-block and refuse later.
  if (started == SLIM_E_WOULDBLOCK) {
    // The refusal makes the socket count as connected; it shows when the kit reads.
    EXPECT_EQ(WaitConnected(client), 1);
    char byte;
    EXPECT_EQ(slimTCPReadPeer(client, &byte, 1), -1);
  } else {
    EXPECT_EQ(started, -1);
  }
  slimTCPClosePeer(client);
}

TEST(TcpPeersTest, BadArgumentsFail) {
  const int32_t client = slimTCPOpenPeer(SLIM_IP_V4);
  const TSlimIPAddress address = Loopback();
  // A null address and ports outside 0 to 65535 are rejected.
  EXPECT_EQ(slimTCPConnectPeer(client, nullptr, 80), -1);
  EXPECT_EQ(slimTCPConnectPeer(client, &address, -1), -1);
  EXPECT_EQ(slimTCPConnectPeer(client, &address, 65536), -1);
  slimTCPClosePeer(client);
  // A negative descriptor and one already closed both fail the readiness calls with -1.
  for (int32_t fd : {-1, client}) {
    SCOPED_TRACE(fd);
    EXPECT_EQ(slimTCPIsConnectedPeer(fd), -1);
    EXPECT_EQ(slimTCPCanReadWritePeer(fd, 3), -1);
  }
}

TEST_F(TcpConnectionTest, ReadinessAndReads) {
  char buffer[16];
  EXPECT_EQ(slimTCPReadPeer(client_, buffer, sizeof buffer), SLIM_E_WOULDBLOCK);
  EXPECT_EQ(slimTCPCanReadWritePeer(client_, SLIM_NET_READ), 0);
  EXPECT_EQ(slimTCPCanReadWritePeer(client_, SLIM_NET_WRITE), SLIM_NET_WRITE);
  // Mask 3 asks about reading and writing and gets back only the ready bit. A mask of 0 still
  // reports writable.
  EXPECT_EQ(slimTCPCanReadWritePeer(client_, 3), SLIM_NET_WRITE);
  EXPECT_EQ(slimTCPCanReadWritePeer(client_, 0), SLIM_NET_WRITE);

  ASSERT_EQ(send(server_, "hello", 5, 0), 5);
  EXPECT_EQ(slimTCPCanReadWritePeer(client_, SLIM_NET_READ), SLIM_NET_READ);
  EXPECT_EQ(slimTCPCanReadWritePeer(client_, 3), SLIM_NET_READ | SLIM_NET_WRITE);
  // A negative length fails before anything is read.
  EXPECT_EQ(slimTCPReadPeer(client_, buffer, -1), -1);
  ASSERT_EQ(slimTCPReadPeer(client_, buffer, sizeof buffer), 5);
  EXPECT_EQ(std::string(buffer, 5), "hello");

  close(server_);
  server_ = -1;
  EXPECT_EQ(slimTCPCanReadWritePeer(client_, SLIM_NET_READ), SLIM_NET_READ);
  // After the server closes, the socket reads as ready and the read returns 0 for end of stream.
  EXPECT_EQ(slimTCPReadPeer(client_, buffer, sizeof buffer), 0);
}

TEST_F(TcpConnectionTest, Writes) {
  EXPECT_EQ(slimTCPWritePeer(client_, "abc", -1), -1);
  ASSERT_EQ(slimTCPWritePeer(client_, "abc", 3), 3);
  char buffer[3];
  ASSERT_EQ(recv(server_, buffer, 3, 0), 3);
  EXPECT_EQ(std::string(buffer, 3), "abc");

  // Nobody reads: the send buffer fills and the write would block.
  const std::string chunk(64 * 1024, 'x');
  int32_t result = 0;
  // At most 1000 chunks of 64 KiB are tried. The loop stops at the first negative result, which
  // must be would-block, not -1.
  for (int i = 0; i < 1000 && result >= 0; ++i) {
    result = slimTCPWritePeer(client_, chunk.data(), static_cast<int32_t>(chunk.size()));
  }
  EXPECT_EQ(result, SLIM_E_WOULDBLOCK);
}

TEST_F(TcpConnectionTest, WritingToAClosedPeerFailsWithoutSigpipe) {
  // SIGPIPE is neither ignored nor blocked here, so only the send flag keeps the test alive.
  struct sigaction action {};
  ASSERT_EQ(sigaction(SIGPIPE, nullptr, &action), 0);
  ASSERT_EQ(action.sa_handler, SIG_DFL);
  sigset_t blocked;
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, nullptr, &blocked), 0);
  ASSERT_FALSE(sigismember(&blocked, SIGPIPE));

  close(server_);
  server_ = -1;
  int32_t result = 0;
  // Writes until one fails; writes just after the close may still succeed before the reset
  // arrives.
  for (int i = 0; i < 100 && result >= 0; ++i) {
    result = slimTCPWritePeer(client_, "data", 4);
    slimTCPCanReadWritePeer(client_, SLIM_NET_READ);  // lets the reset arrive
  }
  EXPECT_EQ(result, -1);
}

TEST(NetPeersTest, InitializeBlocksSigpipeForTheThread) {
  sigset_t previous;
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, nullptr, &previous), 0);
  EXPECT_EQ(slimNetInitializePeer(), 0);
  sigset_t now;
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, nullptr, &now), 0);
  EXPECT_TRUE(sigismember(&now, SIGPIPE));
  // The earlier mask is restored, so later tests run with SIGPIPE unblocked, as the closed-peer
  // write test asserts.
  ASSERT_EQ(pthread_sigmask(SIG_SETMASK, &previous, nullptr), 0);
  EXPECT_EQ(slimNetFinalizePeer(nullptr), 0);
}

TEST(NetPeersTest, ReadinessOfADescriptorAbove1024) {
  struct rlimit limit {};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  // Descriptor 1600 needs a soft limit of at least 1601. The case is skipped when the hard limit
  // is lower. The soft limit is raised only when needed and restored at the end.
  const rlim_t wanted = 1601;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted) {
    GTEST_SKIP() << "this process may not hold descriptors above 1600";
  }
  const struct rlimit previous = limit;
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
    limit.rlim_cur = wanted;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  }
  const int32_t opened = slimUDPOpenPeer(SLIM_IP_V4);
  ASSERT_GE(opened, 0);
  const int32_t high = 1600;
  // dup2 places the UDP socket at descriptor 1600, which must still report writable for mask 3.
  ASSERT_EQ(dup2(opened, high), high);
  EXPECT_EQ(slimUDPCanReadWritePeer(high, 3), SLIM_NET_WRITE);
  close(high);
  slimUDPClosePeer(opened);
  setrlimit(RLIMIT_NOFILE, &previous);
}

TEST(UdpPeersTest, DatagramsOverLoopback) {
  EXPECT_EQ(slimUDPOpenPeer(SLIM_IP_V6), -1);
  const int32_t a = slimUDPOpenPeer(SLIM_IP_V4);
  const int32_t b = slimUDPOpenPeer(SLIM_IP_V4);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  struct sockaddr_in bound {};
  socklen_t length = sizeof bound;
  ASSERT_EQ(getsockname(b, reinterpret_cast<sockaddr*>(&bound), &length), 0);
  // Opening already binds the socket, so it has a port before anything is sent.
  ASSERT_NE(bound.sin_port, 0);
  ASSERT_EQ(getsockname(a, reinterpret_cast<sockaddr*>(&bound), &length), 0);
  const int32_t a_port = ntohs(bound.sin_port);
  // length still holds the size from the first call. This re-reads b's port, which the send below
  // uses as its destination.
  ASSERT_EQ(getsockname(b, reinterpret_cast<sockaddr*>(&bound), &length), 0);

  char buffer[8];
  // Null source outputs are accepted when nothing is waiting.
  EXPECT_EQ(slimUDPRecvFromPeer(b, buffer, sizeof buffer, nullptr, nullptr), SLIM_E_WOULDBLOCK);
  const TSlimIPAddress to = Loopback();
  ASSERT_EQ(slimUDPSendToPeer(a, "ping", 4, &to, ntohs(bound.sin_port)), 4);
  EXPECT_EQ(slimUDPCanReadWritePeer(b, SLIM_NET_READ), SLIM_NET_READ);
  TSlimIPAddress from;
  // Filled with 0xEE, so any field the receive does not write would show.
  memset(&from, 0xEE, sizeof from);
  int32_t from_port = 0;
  ASSERT_EQ(slimUDPRecvFromPeer(b, buffer, sizeof buffer, &from, &from_port), 4);
  EXPECT_EQ(std::string(buffer, 4), "ping");
  EXPECT_EQ(from.kind, SLIM_IP_V4);
  EXPECT_EQ(memcmp(from.address, to.address, sizeof to.address), 0);
  EXPECT_EQ(from_port, a_port);
  // A null destination fails with -1.
  EXPECT_EQ(slimUDPSendToPeer(a, "ping", 4, nullptr, 1), -1);
  EXPECT_EQ(slimUDPClosePeer(a), 0);
  EXPECT_EQ(slimUDPClosePeer(b), 0);
}

}  // namespace
