// What Java sets of the browser's HTTP, as the servers see it: the user agent, the proxy, the
// header lines Java adds, compression, kept-alive connections, and the status lines reported.
#include <gtest/gtest.h>

#include "browser/bridge/tests/browser_fixture.h"
#include "browser/bridge/tests/support/png_image.h"
#include "common/jni/scoped_local_ref.h"

namespace nfbridge::testing {
namespace {

using tessar::jni::ScopedLocalRef;
using tessar::testing::HttpServer;

class HttpTest : public BrowserTest {
 protected:
  // A page that shows an image, both from `server`.
  static void ServePageWithImage(HttpServer& server) {
    server.Route("/", [](const HttpServer::Request&) {
      return HttpServer::Response::Html(
          "<html><head><title>Picture</title></head><body><img src=\"/dot.png\"></body></html>");
    });
    server.Route("/dot.png", [](const HttpServer::Request&) {
      return HttpServer::Response::Text(GreyPng(8, 8, 0), "image/png");
    });
  }
  void SetExtraHeader(const char* line, int for_proxy) {
    ScopedLocalRef<jstring> text(env_, line != nullptr ? JavaString(line) : nullptr);
    Void("setExtraHTTPHeader", "(Ljava/lang/String;I)V", text.get(), for_proxy);
  }
  void SetHttpsHeader(const std::string& address, const char* line) {
    ScopedLocalRef<jstring> url(env_, JavaString(address));
    ScopedLocalRef<jstring> text(env_, line != nullptr ? JavaString(line) : nullptr);
    Void("setHTTPSHeader", "(Ljava/lang/String;Ljava/lang/String;)V", url.get(), text.get());
  }
  void SetProxy(const char* host, int port, int second_port) {
    ScopedLocalRef<jstring> text(env_, host != nullptr ? JavaString(host) : nullptr);
    Void("setProxy", "(Ljava/lang/String;II)V", text.get(), port, second_port);
  }
  bool SetUserAgent(const char* agent) {
    ScopedLocalRef<jstring> text(env_, agent != nullptr ? JavaString(agent) : nullptr);
    return Bool("setUserAgent", "(Ljava/lang/String;)Z", text.get());
  }
};

struct CompressionCase {
  const char* httpcompression;
  bool asks;
};
class CompressionTest : public HttpTest, public ::testing::WithParamInterface<CompressionCase> {};

TEST_P(CompressionTest, AcceptEncodingFollowsTheConfiguration) {
  server_.Route("/", [](const HttpServer::Request& request) {
    HttpServer::Response page = HttpServer::Response::Html(BandPage("Packed", 900, 0, 100));
    page.gzip = request.Header("Accept-Encoding").find("gzip") != std::string::npos;
    return page;
  });
  ASSERT_TRUE(Start({{"httpcompression", GetParam().httpcompression}}));
  LoadPage(server_.Url("/"));
  EXPECT_EQ(Title(), "Packed");
  const std::vector<HttpServer::Request> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Header("Accept-Encoding").empty(), !GetParam().asks);
  // The other lines stay.
  EXPECT_FALSE(requests[0].Header("User-Agent").empty());
  EXPECT_FALSE(requests[0].Header("Host").empty());
}

INSTANTIATE_TEST_SUITE_P(Switch, CompressionTest,
                         ::testing::Values(CompressionCase{"1", true}, CompressionCase{"0", false}));

// Every status line of a response is reported with its code and text, which may come from the
// server in any characters; 600 is no HTTP status.
TEST_F(HttpTest, StatusLinesReachJava) {
  const std::string reason = "Gefunden \xF0\x9F\x98\x80";
  server_.Route("/", [&reason](const HttpServer::Request&) {
    HttpServer::Response page = HttpServer::Response::Html(BandPage("Status", 900, 0, 100), 203);
    page.reason = reason;
    return page;
  });
  server_.Route("/odd", [](const HttpServer::Request&) {
    return HttpServer::Response::Html(BandPage("Odd", 900, 0, 100), 600);
  });
  server_.Route("/moved", [this](const HttpServer::Request&) {
    return HttpServer::Response::Redirect(302, server_.Url("/"));
  });
  ASSERT_TRUE(Start());
  std::vector<JavaEvent> status = OfType(LoadPage(server_.Url("/")), kHttpStatus);
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(status[0].a, 203);
  EXPECT_EQ(status[0].text, reason);
  EXPECT_TRUE(OfType(LoadPage(server_.Url("/odd")), kHttpStatus).empty());
  // A redirect's status line comes before the one of the page it leads to.
  status = OfType(LoadPage(server_.Url("/moved")), kHttpStatus);
  ASSERT_EQ(status.size(), 2u);
  EXPECT_EQ(status[0].a, 302);
  EXPECT_EQ(status[0].text, "Found");
  EXPECT_EQ(status[1].a, 203);
}

TEST_F(HttpTest, UserAgentOfJava) {
  server_.Route("/", [](const HttpServer::Request&) {
    return HttpServer::Response::Html(BandPage("Agent", 900, 0, 100));
  });
  EXPECT_FALSE(SetUserAgent("Reader/1.0"));  // no browser yet
  ASSERT_TRUE(Start());
  const std::string agent = "Reader/2.0 (Lese\xC3\xA4ger \xF0\x9F\x93\x96)";
  EXPECT_TRUE(SetUserAgent(agent.c_str()));
  LoadPage(server_.Url("/"));
  ASSERT_EQ(server_.Requests().size(), 1u);
  EXPECT_EQ(server_.Requests()[0].Header("User-Agent"), agent);
  EXPECT_TRUE(SetUserAgent(nullptr));
}

// The extra line goes on every request, to every host: the page, its image, another server.
// A line that is empty or holds a line break is not taken, and removes the line before it.
TEST_F(HttpTest, ExtraHeaderOnEveryRequest) {
  HttpServer other;
  ServePageWithImage(server_);
  ServePageWithImage(other);
  ASSERT_TRUE(Start());
  SetExtraHeader("X-Reader: 42", 0);
  LoadPage(server_.Url("/"));
  LoadPage(other.Url("/"));
  ASSERT_EQ(server_.Requests().size(), 2u);
  ASSERT_EQ(other.Requests().size(), 2u);
  for (const HttpServer::Request& request : server_.Requests()) {
    EXPECT_EQ(request.Header("X-Reader"), "42") << request.path;
  }
  EXPECT_EQ(other.Requests()[1].Header("X-Reader"), "42");

  for (const char* refused : {"X-Reader: 1\r\nX-Injected: 1", "X-Reader: 1\n", ""}) {
    SetExtraHeader("X-Reader: 42", 0);
    SetExtraHeader(refused, 0);
    server_.ClearRequests();
    LoadPage(server_.Url("/"));
    for (const HttpServer::Request& request : server_.Requests()) {
      EXPECT_EQ(request.Header("X-Reader"), "") << request.path;
      EXPECT_EQ(request.Header("X-Injected"), "") << request.path;
    }
  }
  SetExtraHeader("X-Reader: 42", 0);
  SetExtraHeader(nullptr, 0);
  server_.ClearRequests();
  LoadPage(server_.Url("/"));
  EXPECT_EQ(server_.Requests().at(0).Header("X-Reader"), "");
}

// The header for one HTTPS address never goes out over plain HTTP, whatever the address.
TEST_F(HttpTest, HttpsHeaderNotOverHttp) {
  server_.Route("/account", [](const HttpServer::Request&) {
    return HttpServer::Response::Html(BandPage("Account", 900, 0, 100));
  });
  ASSERT_TRUE(Start());
  SetHttpsHeader(server_.Url("/account"), "Authorization: Bearer secret");
  LoadPage(server_.Url("/account"));
  EXPECT_EQ(server_.Requests().at(0).Header("Authorization"), "");
}

// Through a proxy, plain HTTP addresses are asked of the proxy whole; a host the browser cannot
// resolve is then no obstacle. A null host turns the proxy off again.
TEST_F(HttpTest, PlainRequestsThroughTheProxy) {
  HttpServer proxy;
  proxy.Route("/far", [](const HttpServer::Request&) {
    return HttpServer::Response::Html(BandPage("Far", 900, 0, 100));
  });
  server_.Route("/near", [](const HttpServer::Request&) {
    return HttpServer::Response::Html(BandPage("Near", 900, 0, 100));
  });
  ASSERT_TRUE(Start());
  SetProxy("127.0.0.1", proxy.Port(), proxy.Port());
  LoadPage("http://far.example/far");
  EXPECT_EQ(Title(), "Far");
  ASSERT_EQ(proxy.Requests().size(), 1u);
  EXPECT_EQ(proxy.Requests()[0].target, "http://far.example/far");
  EXPECT_EQ(proxy.Requests()[0].Header("Host"), "far.example");

  // Without both ports the host and ports are not taken: the proxy stays as it was.
  SetProxy("127.0.0.2", 8080, 0);
  LoadPage("http://far.example/far");
  EXPECT_EQ(proxy.Requests().size(), 2u);

  SetProxy(nullptr, 0, 0);
  LoadPage(server_.Url("/near"));
  EXPECT_EQ(Title(), "Near");
  EXPECT_EQ(proxy.Requests().size(), 2u);
  EXPECT_EQ(server_.Requests().size(), 1u);
}

// Small pages from one server come over one kept-alive connection, with the keep-alive check
// wrapped or not; a server that closed its end gets a new connection.
struct KeepAliveCase {
  const char* keepalivesleep;
  bool server_keeps;
  int connections;
};
class KeepAliveTest : public HttpTest, public ::testing::WithParamInterface<KeepAliveCase> {};

TEST_P(KeepAliveTest, PagesShareAConnection) {
  const bool keeps = GetParam().server_keeps;
  server_.Route("/", [keeps](const HttpServer::Request& request) {
    HttpServer::Response page = HttpServer::Response::Html(BandPage(request.query, 900, 0, 100));
    page.keepAlive = keeps;
    return page;
  });
  ASSERT_TRUE(Start({{"keepalivesleep", GetParam().keepalivesleep}}));
  for (int page = 1; page <= 3; ++page) {
    LoadPage(server_.Url("/?" + std::to_string(page)));
    EXPECT_EQ(Title(), std::to_string(page));
  }
  EXPECT_EQ(server_.Connections(), GetParam().connections);
}

INSTANTIATE_TEST_SUITE_P(Checks, KeepAliveTest,
                         ::testing::Values(KeepAliveCase{"1", true, 1}, KeepAliveCase{"0", true, 1},
                                           KeepAliveCase{"1", false, 3}));

}  // namespace
}  // namespace nfbridge::testing
