// The TLS layer on its own: a certificate that does not verify holds the handshake with its
// reasons until it is answered, and an accepted one carries a request like any other.
#include "platform/netfront/net/tls_connection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "common/testing/http_server.h"
#include "common/testing/test_certificates.h"
#include "platform/netfront/app/records.h"
#include "platform/netfront/include/port/slim_net_peers.h"
#include "platform/netfront/net/tls_context.h"

namespace nfkit::net {
namespace {

using tessar::testing::HttpServer;
using tessar::testing::MakeServerCertificate;
using tessar::testing::MakeTestAuthority;
using tessar::testing::TestCertificate;

// A socket of the port connected to the loopback port.
int32_t ConnectedSocket(int port) {
  // Connects, then polls until the connection is up when the connect would block.
  const int32_t socket = slimTCPOpenPeer(SLIM_IP_V4);
  TSlimIPAddress loopback{SLIM_IP_V4, {127, 0, 0, 1}};
  if (slimTCPConnectPeer(socket, &loopback, port) == SLIM_E_WOULDBLOCK) {
    while (slimTCPIsConnectedPeer(socket) == 0) {
    }
  }
  return socket;
}

// Runs `step` until it stops waiting for the socket (at most 5 s).
template <class Step>
TlsConnection::Result Drive(int32_t socket, TlsConnection& tls, Step step) {
  // On timeout the last kWouldBlock is returned, so callers see the wait did not finish.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  TlsConnection::Result result;
  while ((result = step()) == TlsConnection::kWouldBlock &&
         std::chrono::steady_clock::now() < limit) {
    // Waits for whichever of reading or writing the TLS layer last asked for before stepping
    // again.
    slimTCPCanReadWritePeer(socket, tls.WaitsFor());
  }
  return result;
}

TEST(TlsConnectionTest, AFailedCheckHoldsTheHandshakeWithItsReasonsUntilAnswered) {
  const TestCertificate ca = MakeTestAuthority("Held CA");
  TCertList roots;
  const TSlimX509CertificateInfo root{ca.der.data(), static_cast<int32_t>(ca.der.size())};
  // The roots hold only the test authority, so the self-signed certificate cannot verify.
  ASSERT_EQ(TCertList_ImportCert(&roots, &root, 0), NF_OK);
  TlsContext context;
  bool noMemory = false;
  SSL_CTX* ssl = context.Get(&roots, &noMemory);
  ASSERT_NE(ssl, nullptr);
  // Seconds since the epoch; the cases check at this time, 90 days later, or 10 days earlier to
  // make the certificate expired or not yet valid.
  const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  struct Case {
    const char* what;
    TestCertificate certificate;
    std::string host;
    int64_t verifiedAt;
    uint32_t failures;
    bool accept;
  } cases[] = {
      {"verifies", MakeServerCertificate("a", {"IP:127.0.0.1"}, &ca), "127.0.0.1", now, 0, false},
      {"self-signed, accepted", MakeServerCertificate("a", {"IP:127.0.0.1"}, nullptr), "127.0.0.1",
       now, kCertificateUntrusted, true},
      {"another host, refused", MakeServerCertificate("a", {"DNS:pages.example"}, &ca),
       "other.example", now, kCertificateNameMismatch, false},
      {"checked after it expired", MakeServerCertificate("a", {"IP:127.0.0.1"}, &ca), "127.0.0.1",
       now + 90 * 86400, kCertificateExpired, true},
      {"checked before it was valid", MakeServerCertificate("a", {"IP:127.0.0.1"}, &ca),
       "127.0.0.1", now - 10 * 86400, kCertificateNotYetValid, false},
  };
  // A verified case ends its handshake with kDone directly; any other is held, answered, then
  // driven to kDone or kTlsFailed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HttpServer server(HttpServer::Tls{c.certificate.certificatePem, c.certificate.keyPem});
    server.Route("/", [](const HttpServer::Request&) { return HttpServer::Response::Text("hi"); });
    const int32_t socket = ConnectedSocket(server.Port());
    std::unique_ptr<TlsConnection> tls =
        TlsConnection::Create(ssl, socket, c.host, c.verifiedAt, &noMemory);
    ASSERT_NE(tls, nullptr);
    TlsConnection::Result result = Drive(socket, *tls, [&] { return tls->Handshake(); });
    if (c.failures != 0) {
      ASSERT_EQ(result, TlsConnection::kCertificateHeld);
      EXPECT_EQ(tls->CertificateFailures(), c.failures);
      // The server sends its own certificate alone: that is the chain offered.
      ASSERT_EQ(tls->OfferedChain().size(), 1u);
      EXPECT_EQ(tls->OfferedChain()[0],
                std::string(c.certificate.der.begin(), c.certificate.der.end()));
      // Asking again without an answer keeps it held.
      EXPECT_EQ(tls->Handshake(), TlsConnection::kCertificateHeld);
      // Answering releases the hold; the handshake must be driven again to learn the outcome.
      tls->AnswerCertificate(c.accept);
      result = Drive(socket, *tls, [&] { return tls->Handshake(); });
    }
    // Only a failed check that was refused ends without a request; a verified or accepted
    // certificate carries one.
    if (c.failures != 0 && !c.accept) {
      EXPECT_EQ(result, TlsConnection::kTlsFailed);
    } else {
      ASSERT_EQ(result, TlsConnection::kDone);
      const std::string request = "GET / HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n";
      int32_t written = 0;
      EXPECT_EQ(tls->Write(request.data(), static_cast<int32_t>(request.size()), &written),
                TlsConnection::kDone);
      EXPECT_EQ(written, static_cast<int32_t>(request.size()));
      std::string answer;
      char buffer[4096];
      int32_t got = 0;
      // Reads until Read stops returning kDone, as when the server closes after its answer because
      // of Connection: close.
      while (Drive(socket, *tls, [&] { return tls->Read(buffer, sizeof buffer, &got); }) ==
             TlsConnection::kDone) {
        answer.append(buffer, static_cast<size_t>(got));
      }
      EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n")) << answer;
      EXPECT_TRUE(answer.ends_with("\r\n\r\nhi")) << answer;
    }
    // The socket is closed only after the TLS object that uses it is closed and destroyed.
    tls->Close();
    tls.reset();
    slimTCPClosePeer(socket);
  }
}

}  // namespace
}  // namespace nfkit::net
