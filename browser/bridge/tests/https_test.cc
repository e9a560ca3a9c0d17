// HTTPS as Java sees it: the security state, a certificate the browser does not trust, the header
// meant for one HTTPS address, and HTTPS through a proxy with the extra header in its CONNECT
// request.
#include <gtest/gtest.h>

#include "browser/bridge/tests/browser_fixture.h"
#include "common/jni/scoped_local_ref.h"
#include "common/testing/recording_proxy.h"
#include "common/testing/test_certificates.h"
#include "platform/netfront/testing/netfront_testing.h"

namespace nfbridge::testing {
namespace {

using tessar::jni::ScopedLocalRef;
using tessar::testing::HttpServer;
using tessar::testing::MakeServerCertificate;
using tessar::testing::MakeTestAuthority;
using tessar::testing::RecordingProxy;
using tessar::testing::TestCertificate;

// The test authority and a certificate it gives the loopback server.
const TestCertificate& Authority() {
  static const TestCertificate ca = MakeTestAuthority("Reader Test CA");
  return ca;
}
HttpServer::Tls TrustedServer() {
  static const TestCertificate server =
      MakeServerCertificate("127.0.0.1", {"IP:127.0.0.1"}, &Authority());
  return {server.certificatePem, server.keyPem};
}

class HttpsTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    const std::vector<uint8_t>& der = Authority().der;
    ASSERT_EQ(NetFrontTesting_AddRootCertificate(der.data(), static_cast<int32_t>(der.size())), 0);
    for (const char* path : {"/", "/account", "/account/", "/other"}) {
      https_.Route(path, [path](const HttpServer::Request&) {
        return HttpServer::Response::Html(BandPage(path, 900, 0, 10));
      });
    }
    ServePage("/plain", BandPage("Plain", 900, 0, 10));
  }
  void SetExtraHeader(const char* line, int for_proxy) {
    ScopedLocalRef<jstring> text(env_, JavaString(line));
    Void("setExtraHTTPHeader", "(Ljava/lang/String;I)V", text.get(), for_proxy);
  }

  HttpServer https_{TrustedServer()};
};

TEST_F(HttpsTest, SecureStateFollowsThePage) {
  ASSERT_TRUE(Start());
  std::vector<JavaEvent> events = LoadPage(https_.Url("/"));
  EXPECT_EQ(Title(), "/");
  std::vector<JavaEvent> security = OfType(events, kSecurity);
  ASSERT_EQ(security.size(), 1u) << Describe(events);
  EXPECT_EQ(security[0].a, 1);
  EXPECT_LT(IndexOf(events, kSecurity), IndexOf(events, kLoading, 0));

  events = LoadPage(server_.Url("/plain"));
  security = OfType(events, kSecurity);
  ASSERT_EQ(security.size(), 1u) << Describe(events);
  EXPECT_EQ(security[0].a, 0);
}

// The same PEM text as OpenSSL's, with the Base64 on one line.
std::string OneLine(const std::string& pem) {
  const std::string begin = "-----BEGIN CERTIFICATE-----\n";
  const std::string end = "-----END CERTIFICATE-----\n";
  std::string body = pem.substr(begin.size(), pem.size() - begin.size() - end.size());
  std::erase(body, '\n');
  return begin + body + "\n" + end;
}

class UntrustedServerTest : public HttpsTest {
 protected:
  void SetUp() override {
    HttpsTest::SetUp();
    untrusted_.Route("/", [](const HttpServer::Request&) {
      return HttpServer::Response::Html(BandPage("Untrusted", 900, 0, 10));
    });
  }
  // Goes to the server and pumps until Java is asked about its certificate (or the load ended).
  std::vector<JavaEvent> Ask() {
    EXPECT_TRUE(GotoURL(untrusted_.Url("/")));
    return PumpUntil([](const std::vector<JavaEvent>& seen) {
      return IndexOf(seen, kServerCertificate) >= 0 || IndexOf(seen, kLoading, 0) >= 0;
    });
  }

  TestCertificate self_ = MakeServerCertificate("127.0.0.1", {"IP:127.0.0.1"}, nullptr);
  HttpServer untrusted_{HttpServer::Tls{self_.certificatePem, self_.keyPem}};
};

// Java is shown the certificate the server offered and decides: accepted, the page loads (and the
// server is not asked about again); refused, the load ends with the handshake error.
TEST_F(UntrustedServerTest, JavaDecides) {
  ASSERT_TRUE(Start());
  const std::vector<JavaEvent> asked = Ask();
  SCOPED_TRACE(Describe(asked));
  const std::vector<JavaEvent> questions = OfType(asked, kServerCertificate);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].a, 0);  // what the check found
  EXPECT_EQ(questions[0].b, 1);
  EXPECT_EQ(questions[0].text, OneLine(self_.certificatePem));
  EXPECT_TRUE(untrusted_.Requests().empty());

  EXPECT_EQ(Int("respondDlgServerCertConfirm", "(I)I", 0), 0);
  std::vector<JavaEvent> events = PumpUntilLoaded();
  ASSERT_EQ(OfType(events, kError).size(), 1u) << Describe(events);
  EXPECT_EQ(OfType(events, kError)[0].a, -191);
  EXPECT_TRUE(untrusted_.Requests().empty());

  ASSERT_EQ(OfType(Ask(), kServerCertificate).size(), 1u);
  EXPECT_EQ(Int("respondDlgServerCertConfirm", "(I)I", 1), 0);
  EXPECT_EQ(Int("respondDlgServerCertConfirm", "(I)I", 1), -1);  // answered already
  events = PumpUntilLoaded();
  EXPECT_TRUE(OfType(events, kError).empty()) << Describe(events);
  EXPECT_EQ(Title(), "Untrusted");
  events = LoadPage(untrusted_.Url("/"));
  EXPECT_TRUE(OfType(events, kServerCertificate).empty()) << Describe(events);
}

TEST_F(UntrustedServerTest, RefusedWithoutAskingWhenConfirmIsOff) {
  ASSERT_TRUE(Start({{"servercertconfirm", "0"}}));
  const std::vector<JavaEvent> events = LoadPage(untrusted_.Url("/"));
  EXPECT_TRUE(OfType(events, kServerCertificate).empty()) << Describe(events);
  const std::vector<JavaEvent> errors = OfType(events, kError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].a, -191);
  EXPECT_EQ(errors[0].text, "SSL handshake error");
  EXPECT_TRUE(untrusted_.Requests().empty());
}

// The header goes with HTTPS requests for exactly the address given: not with another path of the
// same server, not with the address and a slash more, not with its query.
TEST_F(HttpsTest, HeaderForOneAddressOnly) {
  ASSERT_TRUE(Start());
  ScopedLocalRef<jstring> address(env_, JavaString(https_.Url("/account")));
  ScopedLocalRef<jstring> line(env_, JavaString("Authorization: Bearer secret"));
  Void("setHTTPSHeader", "(Ljava/lang/String;Ljava/lang/String;)V", address.get(), line.get());
  for (const char* path : {"/account", "/account/", "/account?x=1", "/other", "/account"}) {
    LoadPage(https_.Url(path));
  }
  const std::vector<HttpServer::Request> requests = https_.Requests();
  ASSERT_EQ(requests.size(), 5u);
  for (size_t i = 0; i < requests.size(); ++i) {
    const bool exact = i == 0 || i == 4;
    EXPECT_EQ(requests[i].Header("Authorization"), exact ? "Bearer secret" : "") << requests[i].target;
  }
  // Null strings take it away.
  Void("setHTTPSHeader", "(Ljava/lang/String;Ljava/lang/String;)V", address.get(), nullptr);
  https_.ClearRequests();
  LoadPage(https_.Url("/account"));
  EXPECT_EQ(https_.Requests().at(0).Header("Authorization"), "");
}

// Through a proxy an HTTPS page comes through a CONNECT tunnel. With the proxy flag the extra line
// goes into the CONNECT request, in place of the line of its name there, and not to the server;
// without it the server gets it.
TEST_F(HttpsTest, ExtraHeaderThroughTheProxy) {
  RecordingProxy proxy;
  ASSERT_TRUE(Start());
  ScopedLocalRef<jstring> host(env_, JavaString("127.0.0.1"));
  Void("setProxy", "(Ljava/lang/String;II)V", host.get(), proxy.Port(), proxy.Port());

  SetExtraHeader("User-Agent: Proxy-Pass/1", 1);
  LoadPage(https_.Url("/"));
  EXPECT_EQ(Title(), "/");
  ASSERT_EQ(proxy.Requests().size(), 1u);
  const RecordingProxy::Request connect = proxy.Requests()[0];
  EXPECT_EQ(connect.method, "CONNECT");
  EXPECT_EQ(connect.target, "127.0.0.1:" + std::to_string(https_.Port()));
  EXPECT_EQ(connect.Header("User-Agent"), "Proxy-Pass/1");
  EXPECT_EQ(connect.head.find("User-Agent"), connect.head.rfind("User-Agent")) << connect.head;
  EXPECT_TRUE(connect.head.ends_with("\r\n\r\n"));
  EXPECT_NE(https_.Requests().at(0).Header("User-Agent"), "Proxy-Pass/1");

  SetExtraHeader("X-Reader: 42", 0);
  LoadPage(https_.Url("/other"));
  for (const RecordingProxy::Request& request : proxy.Requests()) {
    EXPECT_EQ(request.Header("X-Reader"), "");
  }
  EXPECT_EQ(https_.Requests().back().Header("X-Reader"), "42");
}

}  // namespace
}  // namespace nfbridge::testing
