// Redirects followed inside the loader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testing/http_server.h"
#include "platform/netfront/net/fetch.h"
#include "platform/netfront/net/tests/loader_harness.h"

namespace nfkit::net {
namespace {

using tessar::testing::HttpServer;

// Each test gets a fresh ChannelStates::seen log and a /to route that echoes what reached it.
class RedirectTest : public LoaderHarness {
 protected:
  RedirectTest() {
    // seen is reached through the class rather than an instance, so entries from an earlier test
    // would remain without this clear.
    ChannelStates::seen.clear();
    // Every channel state the loader reports is appended to seen; the expectations below show
    // entries as a number followed by the response status, such as "4 200".
    browser_.httpCacheMaintenanceProc = ChannelStates::Record;
    // The echo joins method, bracketed body, Content-Type and Referer, so a POST that keeps
    // everything arrives as "POST [a=1] text/x|/page", and one turned into a GET arrives as "GET
    // [] |/page".
    server_.Route("/to", [](const HttpServer::Request& request) {
      return HttpServer::Response::Text(request.method + " [" + request.body + "] " +
                                        request.Header("Content-Type") + "|" +
                                        request.Header("Referer"));
    });
  }

  HttpServer server_;
};

// 301, 302 and 303 turn a POST into a GET without body or Content-Type, 307 and 308 keep all
// three, and every case keeps the Referer.
TEST_F(RedirectTest, FollowsEachStatusWithTheMethodItCalls) {
  struct Case {
    int status;
    const char* method;
    const char* arrives;  // what /to saw
  } cases[] = {
      {301, "GET", "GET [] |/page"},          {301, "POST", "GET [] |/page"},
      {302, "POST", "GET [] |/page"},         {303, "POST", "GET [] |/page"},
      {303, "GET", "GET [] |/page"},          {307, "POST", "POST [a=1] text/x|/page"},
      {308, "POST", "POST [a=1] text/x|/page"}, {302, "GET", "GET [] |/page"},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.status) + " " + c.method;
    // The route is replaced on each pass and captures c by reference, so it answers with the
    // current case's status.
    server_.Route("/from", [&](const HttpServer::Request&) {
      // The relative target "to?x#part" resolves against /from#top to /to?x#part: the target's own
      // fragment replaces #top.
      HttpServer::Response response = HttpServer::Response::Redirect(c.status, "to?x#part");
      response.body = "moved";
      return response;
    });
    FetchRequest request = Get(server_.Url("/from#top"));
    request.method = c.method;
    request.headers = {{"Referer", "/page"}};
    if (std::string(c.method) == "POST") {
      request.body = "a=1";
      request.headers.push_back({"Content-Type", "text/x"});
    }
    // Cleared again so the comparison below holds only this fetch's entries: two for the
    // redirect's status, then two for the final 200.
    ChannelStates::seen.clear();
    const Client client = Fetch(request);
    EXPECT_TRUE(client.complete) << what;
    EXPECT_EQ(client.response.url, server_.Url("/to?x#part")) << what;
    EXPECT_EQ(client.body, c.arrives) << what;
    ASSERT_EQ(client.redirects.size(), 1u) << what;
    EXPECT_EQ(client.redirects[0].status, c.status);
    EXPECT_EQ(client.redirects[0].from, server_.Url("/from#top"));
    EXPECT_EQ(client.redirects[0].to, server_.Url("/to?x#part"));
    EXPECT_EQ(ChannelStates::seen, (std::vector<std::string>{"1 " + std::to_string(c.status),
                                                      "4 " + std::to_string(c.status), "1 200",
                                                      "4 200"}))
        << what;
  }
  // The redirects' bodies were read, so that one connection served every request.
  EXPECT_EQ(server_.Connections(), 1);
}

TEST_F(RedirectTest, EndsWhereARedirectCannotBeFollowed) {
  // Each hop appends an x to the query, so every URL differs and only the hop count can end the
  // loop.
  server_.Route("/loop", [](const HttpServer::Request& request) {
    return HttpServer::Response::Redirect(302, "/loop?" + request.query + "x");
  });
  // A query of n characters takes n redirects, one character dropped per hop, before "end" is
  // served; with the limit's worth of x's the fetch must still complete.
  server_.Route("/chain", [](const HttpServer::Request& request) {
    const size_t left = request.query.size();
    return left == 0 ? HttpServer::Response::Text("end")
                     : HttpServer::Response::Redirect(301, "/chain?" + request.query.substr(1));
  });
  // A 302 with nothing but its status set gives the loader no target to follow.
  server_.Route("/nowhere", [](const HttpServer::Request&) {
    HttpServer::Response response;
    response.status = 302;
    return response;
  });
  // An unsupported scheme, a file URL and a URL that does not parse must each fail as
  // kErrorBadRedirect.
  const std::vector<std::string> unusable = {"gopher://127.0.0.1/", "file:///etc/passwd",
                                             "http://[bad/"};
  server_.Route("/unusable", [&](const HttpServer::Request& request) {
    // The query is the index into unusable, so "/unusable?1" redirects to the file URL.
    return HttpServer::Response::Redirect(307, unusable.at(std::stoul(request.query)));
  });
  const std::string limit(Loader::kMaxRedirects, 'x');
  EXPECT_TRUE(Fetch(server_.Url("/chain?" + limit)).complete);  // just within the limit
  // Cleared so the count below covers the loop fetch alone.
  server_.ClearRequests();
  EXPECT_EQ(Fetch(server_.Url("/loop")).failed, kErrorTooManyRedirects);
  // The first request plus kMaxRedirects followed hops gives kMaxRedirects + 1 requests; the
  // redirect beyond the limit fails the fetch without another request.
  EXPECT_EQ(server_.Requests().size(), static_cast<size_t>(Loader::kMaxRedirects) + 1);
  EXPECT_EQ(Fetch(server_.Url("/nowhere")).failed, kErrorBadRedirect);
  for (size_t i = 0; i < unusable.size(); ++i) {
    EXPECT_EQ(Fetch(server_.Url("/unusable?" + std::to_string(i))).failed, kErrorBadRedirect)
        << unusable[i];
  }
  // The client may refuse to go on.
  server_.ClearRequests();
  // With follow false the client declines the first redirect, so the fetch ends as cancelled with
  // no response delivered and only the first request sent.
  const Client refused = Fetch(Get(server_.Url("/chain?x")), /*follow=*/false);
  EXPECT_EQ(refused.failed, kErrorRedirectCancelled);
  EXPECT_EQ(refused.responses, 0);
  EXPECT_EQ(server_.Requests().size(), 1u);
}

}  // namespace
}  // namespace nfkit::net
