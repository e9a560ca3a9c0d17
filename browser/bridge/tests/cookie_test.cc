// Cookies and the browser's files as Java and the servers see them: cookies set, sent back, kept in
// "cookie.dat" across a restart, refused when they must be; the directories, and the cache.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "browser/bridge/tests/browser_fixture.h"
#include "common/testing/test_certificates.h"
#include "platform/netfront/testing/netfront_testing.h"

namespace nfbridge::testing {
namespace {

using tessar::testing::HttpServer;
using tessar::testing::MakeServerCertificate;
using tessar::testing::MakeTestAuthority;
using tessar::testing::TempDir;
using tessar::testing::TestCertificate;

constexpr int kPersistent = 2;
constexpr int kCache = 5;

class CookieTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    ResolveToLoopback({"localhost", "www.shop.example.co.uk", "other.example.co.uk"});
    RouteCookiePages(server_);
  }
  // /set?<header> answers with that Set-Cookie header (several split at '|'); every page
  // records the Cookie header it was sent.
  static void RouteCookiePages(HttpServer& server) {
    server.Route("/set", [](const HttpServer::Request& request) {
      HttpServer::Response page = HttpServer::Response::Html(BandPage("Set", 900, 0, 10));
      const std::string query = Unescape(request.query);
      std::string_view list = query;
      while (!list.empty()) {
        const size_t bar = list.find('|');
        page.headers.emplace_back("Set-Cookie", std::string(list.substr(0, bar)));
        list.remove_prefix(bar == std::string_view::npos ? list.size() : bar + 1);
      }
      return page;
    });
    server.Route("/show", [](const HttpServer::Request&) {
      return HttpServer::Response::Html(BandPage("Show", 900, 0, 10));
    });
  }
  // %XX escapes of a query back to bytes.
  static std::string Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '%' && i + 2 < text.size()) {
        out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
        i += 2;
      } else {
        out += text[i];
      }
    }
    return out;
  }
  std::string Site(const std::string& host = "www.shop.example.co.uk") const {
    return Origin("http", server_, host);
  }
  static std::string Origin(const char* scheme, const HttpServer& server,
                            const std::string& host = "www.shop.example.co.uk") {
    return std::string(scheme) + "://" + host + ":" + std::to_string(server.Port());
  }
  void SetCookies(const std::string& headers, const std::string& host = "www.shop.example.co.uk") {
    SetCookiesAt(Site(host), headers);
  }
  // Loads `site`/set, which answers with `headers`.
  void SetCookiesAt(const std::string& site, const std::string& headers) {
    std::string query;
    for (char c : headers) query += c == ' ' ? std::string("%20") : std::string(1, c);
    LoadPage(site + "/set?" + query);
  }
  // The Cookie header the browser sends to the host now.
  std::string CookiesSentTo(const std::string& host = "www.shop.example.co.uk") {
    return CookiesSentAt(Site(host), server_);
  }
  // The Cookie header the browser sends with a request for `site`/show, which `server` serves.
  std::string CookiesSentAt(const std::string& site, HttpServer& server) {
    server.ClearRequests();
    LoadPage(site + "/show");
    const std::vector<HttpServer::Request> requests = server.Requests();
    EXPECT_EQ(requests.size(), 1u);
    return requests.empty() ? "?" : requests.back().Header("Cookie");
  }
  std::string CookieFile() const { return persistent_.File("cookie.dat"); }
};

TEST_F(CookieTest, KeptAcrossARestart) {
  ASSERT_TRUE(Start());
  SetDirectory(kPersistent, persistent_.path());
  SetCookies("session=abc; Max-Age=86400|visit=1");
  EXPECT_EQ(CookiesSentTo(), "session=abc; visit=1");
  EXPECT_EQ(CookiesSentTo("other.example.co.uk"), "");

  ASSERT_TRUE(Bool("saveCookieEntries", "()Z"));
  // Only the cookie with an expiry is kept, in a file for its owner alone.
  const std::string file = ReadFile(CookieFile());
  EXPECT_EQ(file.find("visit"), std::string::npos) << file;
  EXPECT_EQ(file.rfind("www.shop.example.co.uk\t/\t1\t", 0), 0u) << file;
  EXPECT_NE(file.find(" GMT\tsession\tabc\n"), std::string::npos) << file;
  struct stat status {};
  ASSERT_EQ(stat(CookieFile().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  ASSERT_EQ(Int("finalize_", "()I"), 0);
  ASSERT_TRUE(Start());
  // Until the browser is told its persistent directory it has no cookies.
  EXPECT_EQ(CookiesSentTo(), "");
  SetDirectory(kPersistent, persistent_.path());
  EXPECT_EQ(CookiesSentTo(), "session=abc");
}

// Cookies that have expired, are meant for a public suffix, or hold control characters are not
// kept; a cookie of the same name that expires removes the one kept.
TEST_F(CookieTest, RefusedAndExpired) {
  ASSERT_TRUE(Start());
  SetDirectory(kPersistent, persistent_.path());
  SetCookies("wide=1; Domain=co.uk; Max-Age=3600|"
             "shared=2; Domain=example.co.uk; Max-Age=3600|"
             "old=3; Expires=Thu, 01 Jan 1970 00:00:10 GMT|"
             "tab=a%09b; Max-Age=3600|"
             "keep=4; Max-Age=3600|"
             "gone=5; Max-Age=3600");
  EXPECT_EQ(CookiesSentTo(), "shared=2; keep=4; gone=5");
  EXPECT_EQ(CookiesSentTo("other.example.co.uk"), "shared=2");
  SetCookies("gone=; Max-Age=0");
  EXPECT_EQ(CookiesSentTo(), "shared=2; keep=4");
  ASSERT_TRUE(Bool("saveCookieEntries", "()Z"));
  const std::string file = ReadFile(CookieFile());
  for (const char* name : {"wide", "old", "tab", "gone"}) {
    EXPECT_EQ(file.find(std::string("\t") + name + "\t"), std::string::npos) << name << "\n" << file;
  }
  EXPECT_NE(file.find("\tkeep\t4\n"), std::string::npos) << file;
}

// A Secure cookie goes to its host over HTTPS only, whether an HTTPS response set it or it was
// read from the cookie file; a plain HTTP request to the same host gets the host's other cookies.
TEST_F(CookieTest, SecureCookiesAreNotSentOverPlainHttp) {
  static const TestCertificate authority = MakeTestAuthority("Cookie Test CA");
  static const TestCertificate certificate = MakeServerCertificate(
      "www.shop.example.co.uk", {"DNS:www.shop.example.co.uk"}, &authority);
  HttpServer https(HttpServer::Tls{certificate.certificatePem, certificate.keyPem});
  RouteCookiePages(https);
  const std::string secure_site = Origin("https", https);
  const std::string plain_site = Site();
  // Flags 3: with an expiry, and secure.
  const std::string secure_line =
      "www.shop.example.co.uk\t/\t3\t01 Jan 2099 00:00:00 GMT\tsid\ts1\n";
  const struct {
    const char* how;
    bool from_file;  // else set by an HTTPS response
  } kWays[] = {{"set over HTTPS", false}, {"read from the cookie file", true}};
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.how);
    persistent_.Write("cookie.dat", way.from_file ? secure_line : "");
    ASSERT_TRUE(Start());
    ASSERT_EQ(NetFrontTesting_AddRootCertificate(authority.der.data(),
                                                 static_cast<int32_t>(authority.der.size())),
              0);
    SetDirectory(kPersistent, persistent_.path());
    if (!way.from_file) SetCookiesAt(secure_site, "sid=s1; Secure; Max-Age=3600");
    SetCookies("visit=1");
    EXPECT_EQ(CookiesSentAt(secure_site, https), "sid=s1; visit=1");
    EXPECT_EQ(CookiesSentAt(plain_site, server_), "visit=1");
    ASSERT_EQ(Int("finalize_", "()I"), 0);
  }
}

// A cookie file with damaged lines among good ones: the damaged lines are skipped and every good
// one read, also after them.
TEST_F(CookieTest, DamagedCookieFile) {
  const std::string good1 = "www.shop.example.co.uk\t/\t1\t01 Jan 2099 00:00:00 GMT\tfirst\t1\n";
  const std::string good2 = "www.shop.example.co.uk\t/\t1\t01 Jan 2099 00:00:00 GMT\tsecond\t2\n";
  persistent_.Write("cookie.dat", good1 + "not a cookie at all\n" +
                                      "www.shop.example.co.uk\t/\t1\tsoon\tbad\texpiry\n" +
                                      "www.shop.example.co.uk\t/\t99\t01 Jan 2099 00:00:00 GMT\tx\ty\n" +
                                      std::string("\0\0\0\n", 4) + good2 +
                                      "www.shop.example.co.uk\t/\t1\t01 Jan 20");
  ASSERT_TRUE(Start());
  SetDirectory(kPersistent, persistent_.path());
  EXPECT_EQ(CookiesSentTo(), "first=1; second=2");
  // Saving writes the good ones back, and nothing of the rest.
  ASSERT_TRUE(Bool("saveCookieEntries", "()Z"));
  EXPECT_EQ(ReadFile(CookieFile()), good1 + good2);
}

TEST_F(CookieTest, ClearedCookiesLeaveTheFileAtTheNextSave) {
  ASSERT_TRUE(Start());
  SetDirectory(kPersistent, persistent_.path());
  SetCookies("session=abc; Max-Age=3600");
  ASSERT_TRUE(Bool("saveCookieEntries", "()Z"));
  Void("clearCookies", "()V");
  EXPECT_EQ(CookiesSentTo(), "");
  EXPECT_NE(ReadFile(CookieFile()).find("session"), std::string::npos);
  ASSERT_TRUE(Bool("saveCookieEntries", "()Z"));
  EXPECT_EQ(ReadFile(CookieFile()), "");
}

// Moving the persistent directory saves the cookies to the old file and reads the new one. An
// empty directory is no cookie file at all; a path that is too long, or holds U+0000, is refused
// and the directory stays where it was.
TEST_F(CookieTest, PersistentDirectoryMoves) {
  TempDir second;
  second.Write("cookie.dat", "www.shop.example.co.uk\t/\t1\t01 Jan 2099 00:00:00 GMT\tthere\t1\n");
  EXPECT_FALSE(Bool("saveCookieEntries", "()Z"));  // no browser
  SetDirectory(kPersistent, persistent_.path());   // before the start: stored only
  ASSERT_TRUE(Start());
  EXPECT_EQ(GetDirectory(kPersistent), persistent_.path());
  EXPECT_FALSE(Bool("saveCookieEntries", "()Z"));  // not given to the browser yet
  SetDirectory(kPersistent, persistent_.path());
  SetCookies("here=1; Max-Age=3600");

  SetDirectory(kPersistent, second.path());
  EXPECT_NE(ReadFile(CookieFile()).find("\there\t1\n"), std::string::npos);
  EXPECT_EQ(CookiesSentTo(), "here=1; there=1");

  const std::string too_long = second.path() + "/" + std::string(100, 'd');
  std::filesystem::create_directory(too_long);
  SetDirectory(kPersistent, too_long);
  SetDirectory(kPersistent, second.path() + std::string("\0/elsewhere", 11));
  EXPECT_EQ(GetDirectory(kPersistent), second.path());
  ASSERT_TRUE(Bool("saveCookieEntries", "()Z"));
  EXPECT_NE(ReadFile(second.File("cookie.dat")).find("\there\t1\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(too_long + "/cookie.dat"));

  SetDirectory(kPersistent, "");
  EXPECT_EQ(GetDirectory(kPersistent), "");
  EXPECT_FALSE(Bool("saveCookieEntries", "()Z"));
  // Every cookie went to the file of the directory before.
  EXPECT_NE(ReadFile(second.File("cookie.dat")).find("\tthere\t1\n"), std::string::npos);
  EXPECT_EQ(Int("finalize_", "()I"), 0);
}

// Pages kept in the cache directory are not asked of the server again until the cache is emptied;
// setting the directory again and again holds nothing more of the kit's heap.
TEST_F(CookieTest, CacheDirectory) {
  TempDir cache;
  server_.Route("/kept", [](const HttpServer::Request&) {
    HttpServer::Response page = HttpServer::Response::Html(BandPage("Kept", 900, 0, 10));
    page.headers.emplace_back("Cache-Control", "max-age=3600");
    return page;
  });
  ASSERT_TRUE(Start());
  SetDirectory(kCache, cache.path());
  const int64_t held = NetFrontTesting_HeapInUse();
  for (int i = 0; i < 20; ++i) SetDirectory(kCache, cache.path());
  EXPECT_EQ(NetFrontTesting_HeapInUse(), held);

  LoadPage(server_.Url("/kept"));
  LoadPage(server_.Url("/show"));
  LoadPage(server_.Url("/kept"));
  EXPECT_EQ(Title(), "Kept");
  EXPECT_EQ(server_.Requests().size(), 2u);
  EXPECT_FALSE(std::filesystem::is_empty(cache.path()));

  Void("clearCache", "()V");
  LoadPage(server_.Url("/kept"));
  EXPECT_EQ(server_.Requests().size(), 3u);
}

}  // namespace
}  // namespace nfbridge::testing
