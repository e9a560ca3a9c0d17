#include <gtest/gtest.h>

#include "platform/netfront/base/url.h"
#include "platform/netfront/include/nf_base.h"

namespace {

void ExpectRect(TRect r, int32_t x, int32_t y, int32_t w, int32_t h) {
  EXPECT_EQ(r.x, x);
  EXPECT_EQ(r.y, y);
  EXPECT_EQ(r.width, w);
  EXPECT_EQ(r.height, h);
}

TEST(RectTest, IntersectAndUnion) {
  TRect a{0, 0, 100, 50};
  TRect b{80, 40, 100, 100};
  TRect far{INT32_MAX - 10, 0, 10, 10};
  TRect empty{5, 5, 0, 10};
  ExpectRect(TRect_Intersect(&a, &b), 80, 40, 20, 10);
  ExpectRect(TRect_Union(&a, &b), 0, 0, 180, 140);
  ExpectRect(TRect_Union(&a, &empty), 0, 0, 100, 50);
  ExpectRect(TRect_Intersect(&a, &far), 0, 0, 0, 0);
  EXPECT_FALSE(TRect_Intersects(&a, &empty));
  TRect touching{100, 0, 10, 10};
  EXPECT_FALSE(TRect_Intersects(&a, &touching));
  ExpectRect(TRect_Union(&a, &far), 0, 0, INT32_MAX, 50);
}

TEST(UrlTest, ResolvesReferencesAsPagesWriteThem) {
  const char* base = "http://Example.org/docs/a/page.html?x=1#top";
  struct Case {
    const char* reference;
    const char* expected;
  } cases[] = {
      {"../b.html", "http://example.org/docs/b.html"},
      {"  next page.html\n", "http://example.org/docs/a/next%20page.html"},
      {"caf\xC3\xA9.html", "http://example.org/docs/a/caf%C3%A9.html"},
      {"..\\up\\x.html", "http://example.org/docs/up/x.html"},
      {"?q=a b", "http://example.org/docs/a/page.html?q=a%20b"},
      {"#sec", "http://example.org/docs/a/page.html?x=1#sec"},
      {"//other.net/p", "http://other.net/p"},
      {"https://h/%zz[1]", "https://h/%25zz%5B1%5D"},
      {"http://[::1]:8080/v6", "http://[0000:0000:0000:0000:0000:0000:0000:0001]:8080/v6"},
      {"mailto:someone@example.org", "mailto:someone@example.org"},
      {"", "http://example.org/docs/a/page.html?x=1"},
  };
  for (const Case& c : cases) {
    std::optional<std::string> resolved = nfkit::url::Resolve(base, c.reference);
    ASSERT_TRUE(resolved.has_value()) << c.reference;
    EXPECT_EQ(*resolved, c.expected) << c.reference;
  }
  EXPECT_FALSE(nfkit::url::Resolve("not an address", "x.html").has_value());
}

TEST(UrlTest, SplitsAddressesIntoTheirParts) {
  std::optional<nfkit::url::Parts> p =
      nfkit::url::Split("HTTP://user@Host.Example:8080/a/b/?q=1#f");
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->scheme, "http");
  EXPECT_EQ(p->userInfo, "user");
  EXPECT_EQ(p->host, "host.example");
  EXPECT_EQ(p->port, 8080);
  EXPECT_EQ(p->path, "/a/b/");
  EXPECT_EQ(p->query, "q=1");
  EXPECT_EQ(p->fragment, "f");

  p = nfkit::url::Split("http://example.org");
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->path, "/");
  EXPECT_EQ(p->port, -1);
  EXPECT_FALSE(p->hasQuery);

  p = nfkit::url::Split("file:///tmp/a%20b.html");
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->path, "/tmp/a%20b.html");
  p = nfkit::url::Split("about:blank");
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->path, "blank");

  EXPECT_FALSE(nfkit::url::Split("/relative/only").has_value());
  EXPECT_FALSE(nfkit::url::Split("http://h:70000/").has_value());
  EXPECT_EQ(nfkit::url::Scheme("JavaScript:alert(1)"), "javascript");
  EXPECT_EQ(nfkit::url::Scheme("no scheme/x:y"), "");
  EXPECT_EQ(nfkit::url::WithoutFragment("http://a/#x#y"), "http://a/");
}

std::string Text(TString* s) {
  if (s == nullptr) return "<null>";
  std::string text(String_Lock(s), static_cast<size_t>(String_Length(s)));
  String_Unlock(s);
  return text;
}

TEST(UrlTest, TheCSplitterHandsOutEachPartAsAStringOfItsOwn) {
  struct Case {
    const char* url;
    int32_t length;
    int32_t split;
    const char* host;
    int32_t port;
    const char* query;
  };
  const Case cases[] = {
      {"HTTP://user@WWW.Example.org:8080/a?q=1#f", -1, 1, "www.example.org", 8080, "q=1"},
      {"http://news.example.org/more text after", 24, 1, "news.example.org", -1, "<null>"},
      {"about:blank", -1, 1, "<null>", -1, "<null>"},
      {"/relative/only", -1, 0, "<null>", -1, "<null>"},
      {"", 0, 0, "<null>", -1, "<null>"},
  };
  for (const Case& c : cases) {
    TSlimURLParts parts;
    EXPECT_EQ(slim_split_url_ss(c.url, c.length, &parts), c.split) << c.url;
    EXPECT_EQ(Text(parts.host), c.host) << c.url;
    EXPECT_EQ(parts.port, c.port) << c.url;
    EXPECT_EQ(Text(parts.query), c.query) << c.url;
    if (c.split == 1) {
      EXPECT_NE(parts.scheme, nullptr) << c.url;
    }
    TSlimURLParts_Finalize(&parts);
    EXPECT_EQ(parts.host, nullptr);
  }
  TSlimURLParts parts;
  EXPECT_EQ(slim_split_url_ss(nullptr, 5, &parts), 0);
  EXPECT_EQ(slim_split_url_ss("http://a/", -1, nullptr), 0);
}

}  // namespace
