/*
 * Tests the rectangle helpers and the nfkit::url address helpers, along with the C splitter built
 * on them. The rectangle cases include empty, touching and far-off rectangles near INT32_MAX. The
 * address cases show how references written by pages are trimmed, escaped, resolved and
 * normalised, how an address splits into parts, and which inputs give no address at all.
 */
#include <gtest/gtest.h>

#include "platform/netfront/base/url.h"
#include "platform/netfront/include/app/nf_base.h"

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
  // The overlap runs from x 80 to 100 and from y 40 to 50, hence 20 by 10.
  ExpectRect(TRect_Intersect(&a, &b), 80, 40, 20, 10);
  // The right edge of b at 180 and its bottom at 140 bound the union.
  ExpectRect(TRect_Union(&a, &b), 0, 0, 180, 140);
  // A rectangle of zero width adds nothing to a union.
  ExpectRect(TRect_Union(&a, &empty), 0, 0, 100, 50);
  // Rectangles that do not meet intersect as a rectangle of all zeros.
  ExpectRect(TRect_Intersect(&a, &far), 0, 0, 0, 0);
  EXPECT_FALSE(TRect_Intersects(&a, &empty));
  TRect touching{100, 0, 10, 10};
  // Sharing only the edge at x = 100 is not an intersection.
  EXPECT_FALSE(TRect_Intersects(&a, &touching));
  // The right edge of far is INT32_MAX - 10 + 10, so the union from x = 0 is INT32_MAX wide.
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
    // Every case resolves against the same base: its host comes out in lower case, an empty
    // reference keeps the query but drops the fragment, and "#sec" keeps the query.
    std::optional<std::string> resolved = nfkit::url::Resolve(base, c.reference);
    ASSERT_TRUE(resolved.has_value()) << c.reference;
    EXPECT_EQ(*resolved, c.expected) << c.reference;
  }
  // A base without a scheme is not absolute, so nothing resolves against it.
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
  // With no port written it stays -1, and a host with no path gets the path "/".
  EXPECT_EQ(p->port, -1);
  EXPECT_FALSE(p->hasQuery);

  p = nfkit::url::Split("file:///tmp/a%20b.html");
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->path, "/tmp/a%20b.html");
  p = nfkit::url::Split("about:blank");
  ASSERT_TRUE(p.has_value());
  // Without an authority the path is what follows the colon.
  EXPECT_EQ(p->path, "blank");

  EXPECT_FALSE(nfkit::url::Split("/relative/only").has_value());
  // 70000 is above 65535, so the whole address is refused.
  EXPECT_FALSE(nfkit::url::Split("http://h:70000/").has_value());
  EXPECT_EQ(nfkit::url::Scheme("JavaScript:alert(1)"), "javascript");
  // The blank before the first colon is not a scheme character, so there is no scheme.
  EXPECT_EQ(nfkit::url::Scheme("no scheme/x:y"), "");
  // Cut at the first "#", so "#x#y" goes whole.
  EXPECT_EQ(nfkit::url::WithoutFragment("http://a/#x#y"), "http://a/");
}

// The C face gives the parts as kit strings, and none for what is not an address.
TEST(UrlTest, SplitForTheApplication) {
  TSlimURLParts parts;
  ASSERT_EQ(slim_split_url_ss("HTTP://Shop.Example.org:81/a?b", &parts), NF_OK);
  EXPECT_STREQ(String_Lock(parts.scheme), "http");
  EXPECT_STREQ(String_Lock(parts.host), "shop.example.org");
  EXPECT_EQ(parts.port, 81);
  EXPECT_STREQ(String_Lock(parts.path), "/a");
  TSlimURLParts_Finalize(&parts);
  // Finalize deletes each part and sets the pointers back to null.
  EXPECT_EQ(parts.host, nullptr);

  ASSERT_EQ(slim_split_url_ss("about:blank", &parts), NF_OK);
  // An address without a host yields no host string.
  EXPECT_EQ(parts.host, nullptr);
  TSlimURLParts_Finalize(&parts);
  for (const char* none : {"/relative", "", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(slim_split_url_ss(none, &parts), NF_E_FAILED);
    // A failed split still leaves every part pointer null, so nothing needs freeing.
    EXPECT_EQ(parts.scheme, nullptr);
    EXPECT_EQ(parts.host, nullptr);
  }
  EXPECT_EQ(slim_split_url_ss("http://a/", nullptr), NF_E_FAILED);
}

}  // namespace
