// HTTPS against servers with certificates made at test time, and fetches through a proxy.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/testing/http_server.h"
#include "common/testing/recording_proxy.h"
#include "common/testing/test_certificates.h"
#include "platform/netfront/app/records.h"
#include "platform/netfront/net/fetch.h"
#include "platform/netfront/net/tests/loader_harness.h"

namespace nfkit::net {
namespace {

using tessar::testing::HttpServer;
using tessar::testing::MakeServerCertificate;
using tessar::testing::MakeTestAuthority;
using tessar::testing::RecordingProxy;
using tessar::testing::TestCertificate;

// One test authority for the whole suite: making keys takes a moment.
const TestCertificate& Authority() {
  // A function-local static, built on the first call and shared by every test in the suite.
  static const TestCertificate ca = MakeTestAuthority("Loader Test CA");
  return ca;
}

HttpServer::Tls TlsOf(const TestCertificate& certificate) {
  return {certificate.certificatePem, certificate.keyPem};
}

// ASSERT_EQ inside a void helper returns only from the helper on failure, not from the calling
// test.
void Trust(TCertList* roots, const TestCertificate& certificate) {
  const TSlimX509CertificateInfo info{certificate.der.data(),
                                      static_cast<int32_t>(certificate.der.size())};
  ASSERT_EQ(TCertList_ImportCert(roots, &info, 0), NF_OK);
}

// The keep-alive checks the pool asked, by slot, as the application's wrappers would see them.
struct Checks {
  // Each entry is the slot name, "+tls" when a TLS handle came with the check, and the default
  // result. The list is static and cleared by the fixture.
  static inline std::vector<std::string> seen;
  static int32_t Plain(void* pool, int32_t socket, void* tls) {
    return Record("plain", DefaultKeepAliveCheck(pool, socket, tls), tls);
  }
  static int32_t Tls(void* pool, int32_t socket, void* tls) {
    return Record("tls", DefaultKeepAliveCheck(pool, socket, tls), tls);
  }
  static int32_t Record(const char* slot, int32_t result, void* tls) {
    seen.push_back(std::string(slot) + (tls != nullptr ? "+tls " : " ") + std::to_string(result));
    // Every result passes through unchanged except -2, which the pool gets back as -3. The log
    // always records the default's own value.
    return result == -2 ? -3 : result;
  }
};

class HttpsTest : public LoaderHarness {
 protected:
  // Slot 0 checks plain connections and slot 1 checks TLS ones. Both servers answer /page with the
  // method and body they received.
  HttpsTest() {
    Checks::seen.clear();
    browser_.streamPool.keepAliveProc[0] = Checks::Plain;
    browser_.streamPool.keepAliveProc[1] = Checks::Tls;
    Trust(&roots_, Authority());
    loader_.SetTrustedRoots(&roots_);
    for (HttpServer* server : {&https_, &http_}) {
      server->Route("/page", [](const HttpServer::Request& request) {
        return HttpServer::Response::Html("<p>" + request.method + " " + request.body + "</p>");
      });
    }
  }

  static TestCertificate ServerCertificate() {
    // The subject is the loopback address, with one IP and one DNS alternative name, so both the
    // address and pages.example verify.
    return MakeServerCertificate("127.0.0.1", {"IP:127.0.0.1", "DNS:pages.example"}, &Authority());
  }

  TCertList roots_;
  // `https_` is declared after `roots_`, so it is built after it; its certificate chains to the
  // authority that the constructor trusts.
  HttpServer https_{TlsOf(ServerCertificate())};
  HttpServer http_;
};

TEST_F(HttpsTest, ServesPagesOverOneVerifiedConnectionKeptAlive) {
  https_.Route("/big", [](const HttpServer::Request&) {
    HttpServer::Response response = HttpServer::Response::Html(std::string(100000, 'b'));
    // The body is compressed and sent in 3000-byte chunks. The full 100000 bytes must come back
    // decoded.
    response.chunked = response.gzip = true;
    response.pieceSize = 3000;
    return response;
  });
  const Client first = Fetch(https_.Url("/page"));
  ASSERT_TRUE(first.complete) << first.failed;
  EXPECT_EQ(first.body, "<p>GET </p>");
  EXPECT_TRUE(first.response.secure);
  EXPECT_EQ(first.response.url, https_.Url("/page"));
  EXPECT_EQ(Fetch(https_.Url("/page"), "POST", "a=1").body, "<p>POST a=1</p>");
  const Client big = Fetch(https_.Url("/big"));
  EXPECT_TRUE(big.complete);
  EXPECT_EQ(big.body, std::string(100000, 'b'));
  // Three fetches shared one TCP connection and one TLS handshake.
  EXPECT_EQ(https_.Connections(), 1);
  EXPECT_EQ(https_.Handshakes(), 1);
  // The pool checked the kept connection twice, both times through the TLS slot with a TLS handle.
  EXPECT_EQ(Checks::seen, (std::vector<std::string>{"tls+tls -2", "tls+tls -2"}));
  // A name the certificate holds verifies as well as its address does.
  ResolveEveryNameToLoopback();
  const std::string named = "https://pages.example:" + std::to_string(https_.Port()) + "/page";
  EXPECT_TRUE(Fetch(named).complete);
  // The plain server's connections are checked through the other slot, and are not secure.
  EXPECT_FALSE(Fetch(http_.Url("/page")).response.secure);
  Fetch(http_.Url("/page"));
  // Reusing the plain connection goes through slot 0 with no TLS handle.
  EXPECT_EQ(Checks::seen.back(), "plain -2");
}

TEST_F(HttpsTest, ClosedConnectionsAreFoundAndACutBodyIsAnSslReadError) {
  https_.Route("/closes", [](const HttpServer::Request&) {
    HttpServer::Response response = HttpServer::Response::Html("<p>once</p>");
    // 1 << 20 is more than the small page, so the server closes the connection after sending the
    // whole response.
    response.closeAfterBytes = 1 << 20;  // closes after it without saying so in its headers
    return response;
  });
  https_.Route("/cut", [](const HttpServer::Request&) {
    HttpServer::Response response = HttpServer::Response::Text(std::string(1000, 'c'));
    response.closeAfterBytes = 200;  // in the body
    return response;
  });
  EXPECT_TRUE(Fetch(https_.Url("/closes")).complete);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the close reaches us
  EXPECT_TRUE(Fetch(https_.Url("/page")).complete);
  // The check on the closed connection gives 0, so a new connection is made and the handshake
  // count reaches 2.
  EXPECT_EQ(Checks::seen, std::vector<std::string>{"tls+tls 0"});
  EXPECT_EQ(https_.Handshakes(), 2);
  // The body stops at 200 of its 1000 bytes, which makes the fetch fail as a TLS read error.
  EXPECT_EQ(Fetch(https_.Url("/cut")).failed, kErrorSslRead);
}

TEST_F(HttpsTest, RefusesServersThatDoNotVerifyWithTheHandshakeError) {
  ResolveEveryNameToLoopback();
  const TestCertificate otherAuthority = MakeTestAuthority("Unknown CA");
  HttpServer selfSigned(TlsOf(MakeServerCertificate("127.0.0.1", {"IP:127.0.0.1"}, nullptr)));
  HttpServer unknownIssuer(
      TlsOf(MakeServerCertificate("127.0.0.1", {"IP:127.0.0.1"}, &otherAuthority)));
  HttpServer expired(
      TlsOf(MakeServerCertificate("127.0.0.1", {"IP:127.0.0.1"}, &Authority(), -20, -10)));
  // Only the name in the certificate counts, and an address matches only as an address.
  HttpServer nameOnly(
      TlsOf(MakeServerCertificate("127.0.0.1", {"DNS:pages.example"}, &Authority())));
  struct Case {
    const char* what;
    std::string url;
    HttpServer* server;
  } cases[] = {
      {"self-signed", selfSigned.Url("/page"), &selfSigned},
      {"unknown issuer", unknownIssuer.Url("/page"), &unknownIssuer},
      {"expired", expired.Url("/page"), &expired},
      {"address not in it", nameOnly.Url("/page"), &nameOnly},
      {"wrong host", "https://wrong.example:" + std::to_string(https_.Port()) + "/page", &https_},
      {"not TLS", "https://127.0.0.1:" + std::to_string(http_.Port()) + "/page", &http_},
  };
  // Every case fails during the handshake: no response arrives and the server records no request.
  for (const Case& c : cases) {
    const Client client = Fetch(c.url);
    EXPECT_EQ(client.failed, kErrorSslHandshake) << c.what;
    EXPECT_EQ(client.responses, 0) << c.what;
    EXPECT_TRUE(c.server->Requests().empty()) << c.what;  // no request went to it
  }
}

// The loader reads the list it was given when it connects. A null list trusts nothing, just as an
// empty list does.
TEST_F(HttpsTest, TrustsWhatTheCertificateDatabaseHoldsNow) {
  TCertList empty;
  loader_.SetTrustedRoots(&empty);
  EXPECT_EQ(Fetch(https_.Url("/page")).failed, kErrorSslHandshake);
  loader_.SetTrustedRoots(nullptr);
  EXPECT_EQ(Fetch(https_.Url("/page")).failed, kErrorSslHandshake);
  loader_.SetTrustedRoots(&empty);
  // The certificate is added to the same list object that is already installed, with no second
  // SetTrustedRoots call.
  Trust(&empty, Authority());  // the database grows: the next connection trusts the root
  EXPECT_TRUE(Fetch(https_.Url("/page")).complete);
}

TEST_F(HttpsTest, PlainRequestsGoThroughTheProxyInAbsoluteForm) {
  RecordingProxy proxy;
  Settings(2000, [&](NetSettings& s) {
    // httpsPort = 1 is never used, because this fetch is plain HTTP.
    s.proxy = {.enabled = true, .host = "127.0.0.1", .httpPort = proxy.Port(), .httpsPort = 1};
  });
  const Client client = Fetch(http_.Url("/page?q=1"), "POST", "x=2");
  EXPECT_TRUE(client.complete);
  EXPECT_EQ(client.body, "<p>POST x=2</p>");
  ASSERT_EQ(proxy.Requests().size(), 1u);
  const RecordingProxy::Request got = proxy.Requests()[0];
  EXPECT_EQ(got.method, "POST");
  // The proxy sees the absolute URL as the target, while the origin server below sees only the
  // path and query.
  EXPECT_EQ(got.target, http_.Url("/page?q=1"));
  EXPECT_EQ(got.Header("Host"), "127.0.0.1:" + std::to_string(http_.Port()));
  ASSERT_EQ(http_.Requests().size(), 1u);
  EXPECT_EQ(http_.Requests()[0].target, "/page?q=1");
  // Off again: straight to the server.
  Settings(2000);
  EXPECT_TRUE(Fetch(http_.Url("/page")).complete);
  EXPECT_EQ(proxy.Requests().size(), 1u);
}

// The bridge's way of putting a header into the CONNECT request: the final empty line goes,
// the line is appended, the empty line comes back.
struct ConnectEditor {
  static inline std::vector<std::string> seen;
  // Called for every request. It logs "scheme address" and edits only when a CONNECT text is
  // present.
  static int32_t Hook(THTTPRequest* request, void*) {
    seen.push_back(std::string(request->scheme) + " " + request->address);
    if (request->connect == nullptr) return 0;
    std::string text(String_Lock(request->connect),
                     static_cast<size_t>(String_Length(request->connect)));
    String_Unlock(request->connect);
    seen.push_back(text);
    // Relies on the text ending in the blank line's CRLF. Dropping those two bytes lets the new
    // header go in before a fresh blank line.
    text.resize(text.size() - 2);
    text += "Proxy-Authorization: Basic dGVzdA==\r\n\r\n";
    String_Delete(request->connect);
    // The old string is deleted and a new one handed back through `request->connect`.
    request->connect = String_NewCS(text.c_str());
    return 0;
  }
};

TEST_F(HttpsTest, HttpsGoesThroughATunnelOpenedWithTheConnectTheHookEdited) {
  ConnectEditor::seen.clear();
  // The hook sees both the HTTPS request and the CONNECT that opens its tunnel.
  browser_.requestHeaderHook = ConnectEditor::Hook;
  RecordingProxy proxy;
  Settings(2000, [&](NetSettings& s) {
    s.proxy = {.enabled = true, .host = "127.0.0.1", .httpPort = 1, .httpsPort = proxy.Port()};
  });
  const std::string authority = "127.0.0.1:" + std::to_string(https_.Port());
  const Client first = Fetch(https_.Url("/page"));
  ASSERT_TRUE(first.complete) << first.failed;
  EXPECT_TRUE(first.response.secure);
  EXPECT_TRUE(Fetch(https_.Url("/page")).complete);  // through the same tunnel
  // Both fetches used one tunnel, so the proxy received a single CONNECT.
  ASSERT_EQ(proxy.Requests().size(), 1u);
  const RecordingProxy::Request connect = proxy.Requests()[0];
  EXPECT_EQ(connect.method, "CONNECT");
  EXPECT_EQ(connect.target, authority);
  EXPECT_EQ(connect.head, "CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority +
                              "\r\nUser-Agent: TestAgent/1.0\r\n"
                              "Proxy-Authorization: Basic dGVzdA==\r\n\r\n");
  ASSERT_GE(ConnectEditor::seen.size(), 2u);
  // The scheme string includes its colon.
  EXPECT_EQ(ConnectEditor::seen[0], "https: " + https_.Url("/page"));
  EXPECT_EQ(ConnectEditor::seen[1], "CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority +
                                        "\r\nUser-Agent: TestAgent/1.0\r\n\r\n");
  // The proxy's credentials stay with the proxy.
  ASSERT_EQ(https_.Requests().size(), 2u);
  EXPECT_EQ(https_.Requests()[0].target, "/page");
  // The header added to the CONNECT never reaches the origin server through the tunnel.
  EXPECT_EQ(https_.Requests()[0].Header("Proxy-Authorization"), "");
  EXPECT_EQ(https_.Connections(), 1);

  // Without this, the next fetch would reuse the open tunnel and never meet the refusal.
  loader_.CloseIdleConnections();
  proxy.RefuseTunnels(403);
  const Client refused = Fetch(https_.Url("/page"));
  // A refused CONNECT fails as kErrorSslConnect, and no request reaches the origin server.
  EXPECT_EQ(refused.failed, kErrorSslConnect);
  EXPECT_EQ(https_.Requests().size(), 2u);
}

TEST_F(HttpsTest, ARedirectMayLeadFromHttpToHttps) {
  http_.Route("/go", [&](const HttpServer::Request&) {
    return HttpServer::Response::Redirect(302, https_.Url("/page"));
  });
  const Client client = Fetch(http_.Url("/go"));
  EXPECT_TRUE(client.complete);
  // The final URL and the secure flag are those of the HTTPS page the redirect led to.
  EXPECT_EQ(client.response.url, https_.Url("/page"));
  EXPECT_TRUE(client.response.secure);
}

}  // namespace
}  // namespace nfkit::net
