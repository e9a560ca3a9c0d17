// The cookie jar and the HTTP cache on the loader's fetches.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "common/testing/http_server.h"
#include "common/testing/temp_dir.h"
#include "platform/netfront/net/fetch.h"
#include "platform/netfront/net/tests/loader_harness.h"
#include "platform/netfront/store/cookie_jar.h"
#include "platform/netfront/store/http_cache.h"

namespace nfkit::net {
namespace {

using tessar::testing::HttpServer;

// Gives the loader a cookie jar, a disk cache in a temporary directory, and a clock the test sets
// by hand. Every cache maintenance callback lands in ChannelStates, where tests read it as "state
// status" strings.
class StoresTest : public LoaderHarness {
 protected:
  StoresTest() {
    // `now` is static so that the captureless clock lambda below can read it. Tests move it
    // forward to age cached copies.
    now = 1700000000;
    // ChannelStates::seen is static and outlives each test, so it is emptied before every one.
    ChannelStates::seen.clear();
    browser_.httpCacheMaintenanceProc = ChannelStates::Record;
    cache_.SetDirectory(dir_.path());
    loader_.SetStores(&jar_, &cache_);
    loader_.SetUtcClock([] { return now; });
    // The body is the Cookie header the server received, which makes the jar's choice visible to
    // the test.
    server_.Route("/echo", [](const HttpServer::Request& request) {
      return HttpServer::Response::Text(request.Header("Cookie"));
    });
  }

  std::string Url(const std::string& host, const std::string& path) const {
    return "http://" + host + ":" + std::to_string(server_.Port()) + path;
  }

  static inline int64_t now;
  tessar::testing::TempDir dir_;
  store::CookieJar jar_;
  store::HttpCache cache_;
  HttpServer server_;
};

TEST_F(StoresTest, CookiesGoBackWhereTheyMayAndOnlyThere) {
  ResolveEveryNameToLoopback();
  // Every /set response carries three cookies: one named after the query, one for Domain=co.uk,
  // and one with a tab in its value. The echo that follows shows only the first is kept.
  server_.Route("/set", [](const HttpServer::Request& request) {
    HttpServer::Response response = HttpServer::Response::Text("set");
    response.headers.emplace_back("Set-Cookie", request.query + "=1; Path=/");
    response.headers.emplace_back("Set-Cookie", "suffix=1; Domain=co.uk; Path=/");
    response.headers.emplace_back("Set-Cookie", "control=a\tb; Path=/");
    return response;
  });
  server_.Route("/login", [](const HttpServer::Request&) {
    HttpServer::Response response = HttpServer::Response::Redirect(302, "/echo");
    response.headers.emplace_back("Set-Cookie", "session=7; Path=/");
    return response;
  });
  const std::string host = "www.shop.co.uk";
  EXPECT_TRUE(Fetch(Url(host, "/set?first")).complete);
  EXPECT_EQ(Fetch(Url(host, "/echo")).body, "first=1");
  // A different host gets none of the jar's cookies.
  EXPECT_EQ(Fetch(Url("other.example", "/echo")).body, "");
  // A cookie set on the way through a redirect goes with the request it leads to.
  EXPECT_EQ(Fetch(Url(host, "/login")).body, "first=1; session=7");

  // With the first-party rule, a response for another site than the page sets nothing.
  jar_.SetRules(store::kRuleFirstPartyOnly);
  // The page belongs to another site, so under kRuleFirstPartyOnly nothing from this response is
  // stored.
  FetchRequest thirdParty = Get(Url(host, "/set?third"));
  thirdParty.pageUrl = "http://other.example/page.html";
  EXPECT_TRUE(Fetch(thirdParty).complete);
  FetchRequest firstParty = Get(Url(host, "/set?own"));
  firstParty.pageUrl = Url(host, "/page.html");
  EXPECT_TRUE(Fetch(firstParty).complete);
  // "third" is missing and "own" is present, and both come after the older cookies.
  EXPECT_EQ(Fetch(Url(host, "/echo")).body, "first=1; session=7; own=1");

  // Cookie mode 0: none sent, none taken.
  Settings(2000, [](NetSettings& s) { s.cookieMode = 0; });
  // Mode 0 leaves the Cookie header empty even though the jar still holds cookies.
  EXPECT_EQ(Fetch(Url(host, "/echo")).body, "");
  EXPECT_TRUE(Fetch(Url(host, "/set?off")).complete);
  // The three cookies are first, session and own; the "off" cookie from the previous fetch was not
  // taken.
  EXPECT_EQ(jar_.Cookies().size(), 3u);
}

TEST_F(StoresTest, FreshCopiesComeWithoutTheServerAndStaleOnesAreAskedAbout) {
  std::atomic<int> served{0};
  // `served` counts only full bodies. A GET that carries the matching ETag gets a bare 304 and is
  // not counted.
  server_.Route("/doc", [&](const HttpServer::Request& request) {
    HttpServer::Response response = HttpServer::Response::Html("<p>doc</p>");
    if (request.method == "GET" && request.Header("If-None-Match") == "\"v1\"") {
      response = HttpServer::Response{};
      response.status = 304;
    } else {
      ++served;
    }
    response.headers.emplace_back("Cache-Control", "max-age=60");
    response.headers.emplace_back("ETag", "\"v1\"");
    return response;
  });
  const std::string url = server_.Url("/doc");
  EXPECT_EQ(Fetch(url).body, "<p>doc</p>");
  // A network load records two states, each with its status.
  EXPECT_EQ(ChannelStates::Take(), (std::vector<std::string>{"1 200", "4 200"}));

  now += 10;  // fresh: the server hears nothing
  const Client fresh = Fetch(url);
  EXPECT_TRUE(fresh.complete);
  EXPECT_TRUE(fresh.response.fromCache);
  EXPECT_EQ(fresh.response.status, 200);
  EXPECT_EQ(fresh.response.mimeType, "text/html");
  EXPECT_EQ(fresh.body, "<p>doc</p>");
  EXPECT_EQ(ChannelStates::Take(), (std::vector<std::string>{"3 200", "4 200"}));
  // The fresh copy was served without a request, so the server still saw only one.
  EXPECT_EQ(server_.Requests().size(), 1u);

  now += 100;  // stale: asked about, confirmed, served from the copy
  const Client revalidated = Fetch(url);
  EXPECT_EQ(revalidated.body, "<p>doc</p>");
  EXPECT_TRUE(revalidated.response.fromCache);
  EXPECT_EQ(revalidated.response.status, 200);
  // The 304 is recorded first, then the copy is served as a 200.
  EXPECT_EQ(ChannelStates::Take(), (std::vector<std::string>{"1 304", "3 200", "4 200"}));
  ASSERT_EQ(server_.Requests().size(), 2u);
  EXPECT_EQ(server_.Requests()[1].Header("If-None-Match"), "\"v1\"");

  // A reload asks about a fresh copy too.
  FetchRequest reload = Get(url);
  // kReload sends the validator even though the copy is within max-age.
  reload.cache = CacheUse::kReload;
  EXPECT_EQ(Fetch(reload).body, "<p>doc</p>");
  ASSERT_EQ(server_.Requests().size(), 3u);
  EXPECT_EQ(server_.Requests()[2].Header("If-None-Match"), "\"v1\"");

  // What a POST returns is not kept, and the copy of its address goes.
  EXPECT_EQ(Fetch(url, "POST", "a=1").body, "<p>doc</p>");
  EXPECT_EQ(Fetch(url, "POST", "a=1").body, "<p>doc</p>");
  EXPECT_EQ(Fetch(url).body, "<p>doc</p>");
  // The GET after the POSTs was served in full because there was no copy to revalidate.
  EXPECT_EQ(served, 4);  // the first GET, both POSTs, and the GET after them
  // With the copy gone, this GET carried no If-None-Match.
  EXPECT_EQ(server_.Requests().back().Header("If-None-Match"), "");
}

TEST_F(StoresTest, AHistoryMoveServesWhateverCopyIsKept) {
  std::atomic<int> version{0};
  server_.Route("/page", [&](const HttpServer::Request&) {
    // No freshness and no validators: a normal load always goes to the server.
    HttpServer::Response response = HttpServer::Response::Html("v" + std::to_string(++version));
    // The copy is kept and served as the decoded text, which is what the body checks compare.
    response.gzip = true;
    return response;
  });
  const std::string url = server_.Url("/page");
  EXPECT_EQ(Fetch(url).body, "v1");
  // The fragment stays on the response URL, but the lookup finds the copy stored without it.
  FetchRequest back = Get(url + "#section");
  back.cache = CacheUse::kHistory;
  // The clock moves a day forward. A history move serves the copy even though it has no freshness
  // at all.
  now += 86400;
  const Client history = Fetch(back);
  EXPECT_EQ(history.body, "v1");
  EXPECT_TRUE(history.response.fromCache);
  EXPECT_EQ(history.response.url, url + "#section");
  EXPECT_EQ(ChannelStates::Take(), (std::vector<std::string>{"1 200", "4 200", "3 200", "4 200"}));
  EXPECT_EQ(Fetch(url).body, "v2");
  // Only the first load and this normal load reached the server.
  EXPECT_EQ(server_.Requests().size(), 2u);
}

}  // namespace
}  // namespace nfkit::net
