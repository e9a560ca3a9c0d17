// What other sites, and plain HTTP, can do to a site's cookies over real connections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testing/http_server.h"
#include "common/testing/test_certificates.h"
#include "platform/netfront/app/records.h"
#include "platform/netfront/net/fetch.h"
#include "platform/netfront/net/tests/loader_harness.h"
#include "platform/netfront/store/cookie_jar.h"

namespace nfkit::net {
namespace {

using tessar::testing::HttpServer;
using tessar::testing::TestCertificate;

const TestCertificate& Authority() {
  static const TestCertificate ca = tessar::testing::MakeTestAuthority("Cookie Test CA");
  return ca;
}

HttpServer::Tls ServerTls() {
  const TestCertificate server = tessar::testing::MakeServerCertificate(
      "shop.example", {"DNS:shop.example"}, &Authority());
  return {server.certificatePem, server.keyPem};
}

// One site served over HTTPS and over HTTP on two ports of one host name, and another site
// beside it; every name resolves to the loopback address.
class CookieSitesTest : public LoaderHarness {
 protected:
  CookieSitesTest() {
    ResolveEveryNameToLoopback();
    const TSlimX509CertificateInfo info{Authority().der.data(),
                                        static_cast<int32_t>(Authority().der.size())};
    EXPECT_EQ(TCertList_ImportCert(&roots_, &info, 0), NF_OK);
    loader_.SetTrustedRoots(&roots_);
    loader_.SetStores(&jar_, nullptr);
    for (HttpServer* server : {&https_, &http_}) {
      // /set answers with the Set-Cookie headers the test gave; /echo with the Cookie it got.
      for (const char* path : {"/set", "/account/set"}) {
        server->Route(path, [this](const HttpServer::Request&) {
          HttpServer::Response response = HttpServer::Response::Text("set");
          for (const std::string& header : setCookies_) {
            response.headers.emplace_back("Set-Cookie", header);
          }
          return response;
        });
      }
      for (const char* path : {"/echo", "/account/echo"}) {
        server->Route(path, [](const HttpServer::Request& request) {
          return HttpServer::Response::Text(request.Header("Cookie"));
        });
      }
    }
  }

  std::string Https(const std::string& path) const {
    return "https://shop.example:" + std::to_string(https_.Port()) + path;
  }
  std::string Http(const std::string& host, const std::string& path) const {
    return "http://" + host + ":" + std::to_string(http_.Port()) + path;
  }

  // Fetches `url` after the server was told what to set: true when it completed.
  bool SetFrom(const std::string& url, std::vector<std::string> headers) {
    setCookies_ = std::move(headers);
    const Client client = Fetch(url);
    return client.complete;
  }

  TCertList roots_;
  store::CookieJar jar_;
  std::vector<std::string> setCookies_;  // read by the server's thread while a fetch runs
  HttpServer https_{ServerTls()};
  HttpServer http_;
};

TEST_F(CookieSitesTest, AFloodFromAnotherHostLeavesTheLogInCookie) {
  std::vector<std::string> small;
  for (int i = 0; i < 1500; ++i) small.push_back("f" + std::to_string(i) + "=1");
  const struct {
    const char* what;
    std::vector<std::string> headers;
  } floods[] = {
      // 13 ("flood.example") + 1 + 3 + 20433: 20,450, within the jar's whole total.
      {"one cookie of 20,450 bytes", {"big=" + std::string(20433, 'x')}},
      {"1,500 small cookies", small},
  };
  for (const auto& flood : floods) {
    SCOPED_TRACE(flood.what);
    jar_.Clear();
    ASSERT_TRUE(SetFrom(Https("/set"), {"login=ann-7f3a; Secure; Path=/"}));
    ASSERT_TRUE(SetFrom(Http("shop.example", "/set"), {"lang=en; Path=/"}));
    ASSERT_TRUE(SetFrom(Http("flood.example", "/set"), flood.headers));
    EXPECT_EQ(Fetch(Https("/echo")).body, "login=ann-7f3a; lang=en");
    EXPECT_LE(jar_.TotalLength(), store::kDefaultCookieTotal);
  }
  // The flooder kept what fits its share, its latest cookies.
  const std::string flooder = Fetch(Http("flood.example", "/echo")).body;
  EXPECT_NE(flooder.find("f1499=1"), std::string::npos);
  EXPECT_EQ(flooder.find("f0=1"), std::string::npos);
}

TEST_F(CookieSitesTest, ASecureCookieIsHttpsAloneToSetReplaceDeleteOrShadow) {
  const struct {
    const char* what;
    const char* path;  // where the response comes from
    const char* header;
    const char* afterHttp;   // what https://shop.example/account/echo then carries
    const char* afterHttps;
  } cases[] = {
      {"set", "/set", "new=1; Secure", "sid=good", "sid=good; new=1"},
      {"replace", "/set", "sid=evil; Path=/", "sid=good", "sid=evil"},
      {"delete", "/set", "sid=; Max-Age=0; Path=/", "sid=good", ""},
      {"shadow by path", "/account/set", "sid=evil; Path=/account", "sid=good",
       "sid=evil; sid=good"},
  };
  for (uint32_t rules : {0u, uint32_t{store::kStrictCookieRules}}) {
    jar_.SetRules(rules);
    for (const auto& c : cases) {
      for (bool overHttps : {false, true}) {
        SCOPED_TRACE(std::string(c.what) + (overHttps ? " over https" : " over http") +
                     (rules != 0 ? ", strict" : ""));
        jar_.Clear();
        ASSERT_TRUE(SetFrom(Https("/set"), {"sid=good; Secure; Path=/"}));
        const std::string from = overHttps ? Https(c.path) : Http("shop.example", c.path);
        ASSERT_TRUE(SetFrom(from, {c.header}));
        EXPECT_EQ(Fetch(Https("/account/echo")).body, overHttps ? c.afterHttps : c.afterHttp);
      }
    }
  }
  // And a request over http never carries it.
  jar_.Clear();
  ASSERT_TRUE(SetFrom(Https("/set"), {"sid=good; Secure; Path=/"}));
  EXPECT_EQ(Fetch(Http("shop.example", "/account/echo")).body, "");
}

}  // namespace
}  // namespace nfkit::net
