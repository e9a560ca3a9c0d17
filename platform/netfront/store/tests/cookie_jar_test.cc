/*
 * Tests CookieJar through its public calls: SetFromHeader takes a URL, a header value, a time and
 * an optional page URL and returns a CookieResult; HeaderFor builds the Cookie header for a URL at
 * a given time; Cookies, TotalLength and SiteLength show what is held. Every case uses a fresh
 * jar, so state carries only within one case. The tests cover how headers are read and refused,
 * which cookies a request gets and in what order, replacement and expiry, the total limit and each
 * site's share of it, strict rules, Secure cookies against plain http, and accounting on the kit
 * heap.
 */
#include "platform/netfront/store/cookie_jar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/netfront/store/http_date.h"

namespace nfkit::store {
namespace {

constexpr int64_t kNow = 1700000000;  // 2023-11-14 22:13:20 UTC

// The one cookie of a jar that was given a single Set-Cookie header.
struct SetCase {
  const char* url;
  std::string header;
  CookieResult result;
  const char* domain = "";  // of the stored cookie
  const char* path = "";
  uint32_t flags = 0;
  const char* name = "";
  const char* value = "";
  int64_t expiry = 0;  // checked for persistent cookies
};

TEST(CookieJarTest, SetCookieHeadersAreReadAsBrowsersReadThem) {
  const int64_t kYear2100 = *ParseHttpDate("Wed, 09 Jun 2100 10:18:14 GMT");
  // The rows show the default path as the request path up to its last "/" ("/a/b.html" gives
  // "/a"), a Max-Age winning over an Expires given before it, an oversized Max-Age clamped to
  // kLatestDate, an unreadable Expires or Max-Age leaving a session cookie, Max-Age 0 or a past
  // Expires deleting, HttpOnly and SameSite setting no flag, and a Domain equal to a host that is
  // itself a public suffix stored without kCookieDomainGiven.
  const SetCase cases[] = {
      {"http://www.example.com/a/b.html", "id=7", CookieResult::kStored, "www.example.com", "/a",
       0, "id", "7", 0},
      {"http://www.example.com/a/b.html", " id = 7 ; Domain=.Example.COM; Path=/",
       CookieResult::kStored, "example.com", "/", kCookieDomainGiven | kCookiePathGiven, "id",
       "7", 0},
      {"http://www.example.com/", "id=\t7\t", CookieResult::kStored, "www.example.com", "/", 0,
       "id", "7", 0},
      {"http://www.example.com/a/b", "id=7; Path=relative", CookieResult::kStored,
       "www.example.com", "/a", 0, "id", "7", 0},
      {"http://www.example.com/", "lonely", CookieResult::kStored, "www.example.com", "/", 0, "",
       "lonely", 0},
      {"https://www.example.com/", "q=\"a b\"; Secure; HttpOnly; Version=1; SameSite=Lax",
       CookieResult::kStored, "www.example.com", "/", kCookieSecure | kCookieVersioned, "q",
       "\"a b\"", 0},
      {"https://www.example.com/", "e=1; expires=Wed, 09-Jun-2100 10:18:14 GMT",
       CookieResult::kStored, "www.example.com", "/", kCookiePersistent, "e", "1", kYear2100},
      {"http://www.example.com/", "e=1; Expires=Wed Jun  9 10:18:14 2100; Max-Age=60",
       CookieResult::kStored, "www.example.com", "/", kCookiePersistent, "e", "1", kNow + 60},
      {"http://www.example.com/", "e=1; Max-Age=99999999999999999999", CookieResult::kStored,
       "www.example.com", "/", kCookiePersistent, "e", "1", kLatestDate},
      {"http://www.example.com/", "e=1; Expires=someday; Max-Age=soon", CookieResult::kStored,
       "www.example.com", "/", 0, "e", "1", 0},
      {"http://127.0.0.1:8080/", "ip=1; Domain=127.0.0.1", CookieResult::kStored, "127.0.0.1",
       "/", kCookieDomainGiven, "ip", "1", 0},
      // A public suffix that is the host itself keeps cookies for itself alone.
      {"http://localhost/", "l=1; Domain=localhost", CookieResult::kStored, "localhost", "/", 0,
       "l", "1", 0},
      {"http://www.example.com/", "gone=1; Max-Age=0", CookieResult::kDeleted},
      {"http://www.example.com/", "gone=1; Expires=Thu, 01 Jan 1970 00:00:00 GMT",
       CookieResult::kDeleted},
      {"http://www.example.com/", "  ; Path=/", CookieResult::kRefusedSyntax},
      {"file:///tmp/page.html", "f=1", CookieResult::kRefusedScheme},
      {"about:blank", "f=1", CookieResult::kRefusedScheme},
      {"http://www.example.com/", "d=1; Domain=other.com", CookieResult::kRefusedDomain},
      {"http://www.example.com/", "d=1; Domain=ww.example.com", CookieResult::kRefusedDomain},
      {"http://example.com/", "d=1; Domain=www.example.com", CookieResult::kRefusedDomain},
      {"http://127.0.0.1/", "d=1; Domain=0.0.1", CookieResult::kRefusedDomain},
      {"http://10.1.2.3/", "d=1; Domain=1.2.3", CookieResult::kRefusedDomain},
      {"http://www.example.com/", "d=1; Domain=com", CookieResult::kRefusedPublicSuffix},
      {"http://www.example.co.uk/", "d=1; Domain=co.uk", CookieResult::kRefusedPublicSuffix},
      {"http://foo.github.io/", "d=1; Domain=github.io", CookieResult::kRefusedPublicSuffix},
      {"http://a.localhost/", "d=1; Domain=localhost", CookieResult::kRefusedPublicSuffix},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(std::string(c.url) + "  " + c.header);
    CookieJar jar;
    ASSERT_EQ(jar.SetFromHeader(c.url, c.header, kNow), c.result);
    // Refusals and deletions leave the fresh jar empty.
    if (c.result != CookieResult::kStored) {
      EXPECT_TRUE(jar.Cookies().empty());
      continue;
    }
    ASSERT_EQ(jar.Cookies().size(), 1u);
    const Cookie& cookie = jar.Cookies()[0];
    EXPECT_EQ(cookie.domain, c.domain);
    EXPECT_EQ(cookie.path, c.path);
    EXPECT_EQ(cookie.flags, c.flags);
    EXPECT_EQ(cookie.name, c.name);
    EXPECT_EQ(cookie.value, c.value);
    if (cookie.Has(kCookiePersistent)) {
      EXPECT_EQ(cookie.expiry, c.expiry);
    }
    // The jar's running total equals the single cookie's Length, so it counts exactly what is
    // stored.
    EXPECT_EQ(jar.TotalLength(), cookie.Length());
  }
}

// A control character in the name, the value, Domain or Path refuses the whole cookie; NUL and DEL
// count as control characters too.
TEST(CookieJarTest, ControlCharactersAreRefusedWherever) {
  const std::string headers[] = {
      "a\tb=1",
      "a=1\t2",
      "a=x\r\ny=2",
      "a=x\ry",
      std::string("a=x\0y", 5),
      "a=\x01",
      "a=b\x7f",
      "a=1; Domain=exa\tmple.com",
      "a=1; Path=/a\nb",
      "a=1; Path=/\x1f",
  };
  for (const std::string& header : headers) {
    SCOPED_TRACE(header);
    CookieJar jar;
    EXPECT_EQ(jar.SetFromHeader("http://example.com/", header, kNow),
              CookieResult::kRefusedControlCharacter);
    EXPECT_TRUE(jar.Cookies().empty());
  }
  // Bytes beyond ASCII are text, not control characters.
  CookieJar jar;
  // The UTF-8 bytes of a non-ASCII letter are stored as they are.
  EXPECT_EQ(jar.SetFromHeader("http://example.com/", "n=caf\xC3\xA9", kNow), CookieResult::kStored);
}

TEST(CookieJarTest, RequestsGetTheCookiesOfTheirHostAndPathLongestPathFirst) {
  CookieJar jar;
  ASSERT_EQ(jar.SetFromHeader("http://www.example.com/", "h=1", kNow), CookieResult::kStored);
  ASSERT_EQ(jar.SetFromHeader("http://www.example.com/", "d=2; Domain=example.com", kNow),
            CookieResult::kStored);
  ASSERT_EQ(jar.SetFromHeader("http://www.example.com/docs/index.html", "p=3", kNow),
            CookieResult::kStored);
  ASSERT_EQ(jar.SetFromHeader("https://www.example.com/", "s=4; Secure", kNow),
            CookieResult::kStored);
  ASSERT_EQ(jar.SetFromHeader("http://127.0.0.1:8080/", "ip=5", kNow), CookieResult::kStored);

  // Host matching ignores case, port, query and fragment; "/docs" reaches "/docs" and "/docs/a/b"
  // but not "/docsx"; the host-only h skips deeper hosts while the Domain cookie d reaches them;
  // Secure s goes only over https; an IP host matches only exactly; ftp and unreadable URLs get
  // nothing. Longer paths come first, then cookies in the order they were set.
  const struct {
    const char* url;
    const char* header;
  } requests[] = {
      {"http://www.example.com/", "h=1; d=2"},
      {"http://WWW.Example.com:8080/?q=1#top", "h=1; d=2"},
      {"http://www.example.com/docs", "p=3; h=1; d=2"},
      {"http://www.example.com/docs/a/b", "p=3; h=1; d=2"},
      {"http://www.example.com/docsx", "h=1; d=2"},
      {"https://www.example.com/docs/", "p=3; h=1; d=2; s=4"},
      {"http://example.com/", "d=2"},
      {"http://deep.sub.example.com/docs", "d=2"},
      {"http://badexample.com/", ""},
      {"http://com/", ""},
      {"http://127.0.0.1/", "ip=5"},
      {"http://1.127.0.0.1/", ""},
      {"ftp://www.example.com/", ""},
      {"not an address", ""},
  };
  for (const auto& request : requests) {
    EXPECT_EQ(jar.HeaderFor(request.url, kNow), request.header) << request.url;
  }
}

TEST(CookieJarTest, VersionedCookiesGoBackWithTheirAttributes) {
  CookieJar jar;
  ASSERT_EQ(jar.SetFromHeader("http://www.example.com/acme/x",
                              "Customer=\"WILE\"; Version=\"1\"; Path=/acme; Domain=example.com",
                              kNow),
            CookieResult::kStored);
  ASSERT_EQ(jar.SetFromHeader("http://www.example.com/acme/x", "plain=1; Path=/", kNow),
            CookieResult::kStored);
  // $Version appears once at the front; the versioned cookie brings its $Path and a dotted, quoted
  // $Domain, and comes first because "/acme" is longer than "/".
  EXPECT_EQ(jar.HeaderFor("http://www.example.com/acme/y", kNow),
            "$Version=\"1\"; Customer=\"WILE\"; $Path=\"/acme\"; $Domain=\".example.com\"; "
            "plain=1");
}

TEST(CookieJarTest, ASameKeyReplacesInPlaceAndAnExpiredOneDeletes) {
  CookieJar jar;
  jar.SetFromHeader("http://example.com/", "a=1", kNow);
  jar.SetFromHeader("http://example.com/", "b=2", kNow);
  // Same name, domain and path: a=longer replaces a=1 where it stood, still ahead of b.
  jar.SetFromHeader("http://example.com/", "a=longer", kNow);
  // Another path makes another cookie, hence three.
  jar.SetFromHeader("http://example.com/", "a=other-path; Path=/x", kNow);
  EXPECT_EQ(jar.HeaderFor("http://example.com/", kNow), "a=longer; b=2");
  EXPECT_EQ(jar.Cookies().size(), 3u);

  // Max-Age=-1 deletes only the "/" cookie named a; for "/x", a=other-path comes first by its
  // longer path.
  EXPECT_EQ(jar.SetFromHeader("http://example.com/", "a=; Max-Age=-1", kNow),
            CookieResult::kDeleted);
  EXPECT_EQ(jar.HeaderFor("http://example.com/x", kNow), "a=other-path; b=2");
  int64_t total = 0;
  for (const Cookie& cookie : jar.Cookies()) total += cookie.Length();
  // The running total follows replacement and deletion.
  EXPECT_EQ(jar.TotalLength(), total);
}

TEST(CookieJarTest, CookiesExpireOnTime) {
  CookieJar jar;
  jar.SetFromHeader("http://example.com/", "short=1; Max-Age=60", kNow);
  jar.SetFromHeader("http://example.com/", "session=1", kNow);
  EXPECT_EQ(jar.HeaderFor("http://example.com/", kNow + 59), "short=1; session=1");
  // At exactly its expiry the cookie is no longer sent, though it stays stored.
  EXPECT_EQ(jar.HeaderFor("http://example.com/", kNow + 60), "session=1");
  // RemoveExpired drops it from storage, which HeaderFor alone does not.
  jar.RemoveExpired(kNow + 60);
  ASSERT_EQ(jar.Cookies().size(), 1u);
  EXPECT_EQ(jar.Cookies()[0].name, "session");
}

TEST(CookieJarTest, TheTotalLengthStaysWithinItsLimit) {
  CookieJar jar;
  EXPECT_EQ(jar.TotalLimit(), kDefaultCookieTotal);
  EXPECT_EQ(jar.SiteShare(), 5120);
  // In every case here a site's share is a quarter of the total: 400 gives 100, 240 gives 60.
  jar.SetTotalLimit(400);  // a site's share: 100
  // Each of these counts 11 ("example.com") + 1 ("/") + 2 + 16 = 30.
  const std::string value(16, 'v');
  jar.SetFromHeader("http://example.com/", "t0=" + value + "; Max-Age=10", kNow);
  jar.SetFromHeader("http://example.com/", "k1=" + value, kNow);
  jar.SetFromHeader("http://example.com/", "k2=" + value, kNow);
  // Three cookies of 30 each.
  EXPECT_EQ(jar.TotalLength(), 90);
  // Past the share the expired cookie goes before any live one, even a younger one.
  jar.SetFromHeader("http://example.com/", "k3=" + value, kNow + 20);
  // The header now starts with k1, so t0 is gone.
  EXPECT_EQ(jar.HeaderFor("http://example.com/", kNow + 20).substr(0, 6), "k1=vvv");
  EXPECT_EQ(jar.Cookies().size(), 3u);
  // Then the oldest.
  jar.SetFromHeader("http://example.com/", "k4=" + value, kNow + 20);
  ASSERT_EQ(jar.Cookies().size(), 3u);
  EXPECT_EQ(jar.Cookies()[0].name, "k2");
  EXPECT_EQ(jar.Cookies()[2].name, "k4");
  EXPECT_LE(jar.SiteLength("example.com"), 100);

  // A cookie longer than a share is refused and displaces nothing.
  EXPECT_EQ(jar.SetFromHeader("http://example.com/", "big=" + std::string(90, 'x'), kNow),
            CookieResult::kRefusedTooLong);
  EXPECT_EQ(jar.Cookies().size(), 3u);

  // The three cookies make 90, past the new share of 60, so the oldest, k2, goes, leaving 60.
  jar.SetTotalLimit(240);  // a share of 60
  ASSERT_EQ(jar.Cookies().size(), 2u);
  EXPECT_EQ(jar.Cookies()[0].name, "k3");
  // A limit of 0 empties the jar and refuses even "a=1", which counts 14.
  jar.SetTotalLimit(0);
  EXPECT_TRUE(jar.Cookies().empty());
  EXPECT_EQ(jar.SetFromHeader("http://example.com/", "a=1", kNow), CookieResult::kRefusedTooLong);
}

// The log-in cookie of one site, then what another site sets: a flood evicts only the flooder's
// own cookies.
TEST(CookieJarTest, EachSiteMakesRoomFromItsOwnCookies) {
  // It counts 16 ("shop.example.com") + 1 + 3 + 40 = 60, held by another site than the flood's.
  const std::string login = "sid=" + std::string(40, 's');
  struct Flood {
    const char* what;
    std::vector<std::string> headers;  // set by http://flood.example.org/
    int64_t at = kNow;                 // when the flood comes
    CookieResult last;                 // what the last of them came to
  };
  std::vector<std::string> many;
  for (int i = 0; i < 1500; ++i) many.push_back("f" + std::to_string(i) + "=1; Path=/");
  std::vector<std::string> expiring;  // a site of its own with a cookie soon gone
  const Flood floods[] = {
      // Counts 17 + 1 + 3 + value: within the total, past a share.
      {"one large cookie", {"big=" + std::string(20450 - 21, 'x')}, kNow,
       CookieResult::kRefusedTooLong},
      {"many small ones", many, kNow, CookieResult::kStored},
      {"a share's worth at a time", {"a=" + std::string(5000, 'a'), "b=" + std::string(5000, 'b'),
       "c=" + std::string(5000, 'c')}, kNow, CookieResult::kStored},
  };
  for (const Flood& flood : floods) {
    SCOPED_TRACE(flood.what);
    CookieJar jar;
    ASSERT_EQ(jar.SetFromHeader("https://shop.example.com/", login + "; Secure; Path=/", kNow),
              CookieResult::kStored);
    ASSERT_EQ(jar.SetFromHeader("http://www.shop.example.com/", "lang=en; Domain=example.com",
                                kNow),
              CookieResult::kStored);
    CookieResult last = CookieResult::kStored;
    for (const std::string& header : flood.headers) {
      last = jar.SetFromHeader("http://flood.example.org/", header, flood.at);
    }
    EXPECT_EQ(last, flood.last);
    // Whatever the flood, the other site's Secure log-in and domain cookie are still sent.
    EXPECT_EQ(jar.HeaderFor("https://shop.example.com/", kNow), login + "; lang=en");
    EXPECT_LE(jar.SiteLength("example.org"), jar.SiteShare());
    EXPECT_LE(jar.TotalLength(), jar.TotalLimit());
    if (flood.last == CookieResult::kStored) {
      // The flooder keeps its latest cookies.
      EXPECT_NE(jar.HeaderFor("http://flood.example.org/", kNow).find(
                    flood.headers.back().substr(0, flood.headers.back().find('='))),
                std::string::npos);
    }
  }
}

// Past the total, expired cookies go first, then the oldest cookie of the site that holds the
// most, found by its length wherever it sorts among the sites and whenever its cookies came:
// neither the first site in order nor the site of the oldest cookie stands in for it.
TEST(CookieJarTest, PastTheTotalExpiredCookiesGoFirstThenTheLargestSite) {
  // Hosts of 13 characters: each of these counts 13 + 1 + 2 + 24 = 40. Their sites sort as
  // example.com, example.edu, example.net, example.org.
  const std::string value(24, 'v');
  const struct {
    const char* what;
    std::vector<std::string> sites;  // in the order their cookies come
    std::string largest;             // the one that gets a third cookie
  } cases[] = {
      {"first in order, first to come",
       {"http://a.example.com/", "http://b.example.net/", "http://c.example.org/",
        "http://d.example.edu/"},
       "http://a.example.com/"},
      {"last in order, first to come",
       {"http://c.example.org/", "http://a.example.com/", "http://b.example.net/",
        "http://d.example.edu/"},
       "http://c.example.org/"},
      {"between in order, last to come",
       {"http://a.example.com/", "http://d.example.edu/", "http://c.example.org/",
        "http://b.example.net/"},
       "http://b.example.net/"},
      {"first in order, between in coming",
       {"http://d.example.edu/", "http://a.example.com/", "http://c.example.org/",
        "http://b.example.net/"},
       "http://a.example.com/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CookieJar jar;
    // Each site's k1 and k2 make 80; the largest's k3 brings it to 120, its full share.
    jar.SetTotalLimit(480);  // a share of 120
    for (const std::string& site : c.sites) {
      jar.SetFromHeader(site, "k1=" + value, kNow);
      jar.SetFromHeader(site, "k2=" + value, kNow);
    }
    jar.SetFromHeader(c.largest, "k3=" + value, kNow);  // 120: the most
    jar.SetFromHeader("http://e.example.com.au/", "x=" + value + "; Max-Age=5", kNow);  // 42
    jar.SetFromHeader("http://f.example.info/", "k1=" + value, kNow);                   // 41
    // Four sites at 80, one at 120, then 42 and 41: 320 + 40 + 42 + 41 = 443.
    ASSERT_EQ(jar.TotalLength(), 443);
    // A new site past the total: the expired cookie goes first...
    jar.SetFromHeader("http://g.example.de/", "k1=" + value, kNow + 10);  // 39
    EXPECT_EQ(jar.TotalLength(), 440);
    // Checked at kNow, when x would still be live, so the empty result proves x was removed.
    EXPECT_EQ(jar.HeaderFor("http://e.example.com.au/", kNow), "");
    // ...then the oldest cookie of the site that holds the most.
    jar.SetFromHeader("http://h.example.io/", "k1=" + std::string(64, 'v'), kNow + 10);  // 79
    EXPECT_EQ(jar.TotalLength(), 479);
    for (const std::string& site : c.sites) {
      EXPECT_EQ(jar.HeaderFor(site, kNow), site == c.largest
                                               ? "k2=" + value + "; k3=" + value
                                               : "k1=" + value + "; k2=" + value)
          << site;
    }
    EXPECT_EQ(jar.HeaderFor("http://f.example.info/", kNow), "k1=" + value);
  }
}

TEST(CookieJarTest, StrictRulesNarrowWhatAServerMaySet) {
  // The rules value is pinned so a change to what "strict" holds is seen here.
  static_assert(kStrictCookieRules == 86);
  const struct {
    const char* url;
    const char* header;
    const char* pageUrl;
    // Strict rows: a Domain one label above the host passes and two above is refused; Path must be
    // a whole-segment prefix of the request path ("/ab" against "/a/b" fails); with a page URL,
    // another site is refused while another host of the same site, or the same IP on another port,
    // passes.
    CookieResult strict;  // with the rules on; stored without them
  } cases[] = {
      {"http://www.shop.example.com/", "a=1; Domain=example.com", "", CookieResult::kRefusedDomain},
      {"http://www.shop.example.com/", "a=1; Domain=shop.example.com", "", CookieResult::kStored},
      {"http://example.com/a/b", "a=1; Path=/other", "", CookieResult::kRefusedPath},
      {"http://example.com/a/b", "a=1; Path=/ab", "", CookieResult::kRefusedPath},
      {"http://example.com/a/b", "a=1; Path=/a", "", CookieResult::kStored},
      {"https://example.com/", "a=1; Secure", "", CookieResult::kStored},
      {"http://ads.tracker.net/pixel", "a=1", "http://news.example.org/",
       CookieResult::kRefusedThirdParty},
      {"http://img.example.co.uk/x.png", "a=1", "http://www.example.co.uk/", CookieResult::kStored},
      {"http://127.0.0.1:81/x", "a=1", "http://127.0.0.1:80/", CookieResult::kStored},
      {"http://127.0.0.2/x", "a=1", "http://127.0.0.1/", CookieResult::kRefusedThirdParty},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.url) + "  " + c.header + "  " + c.pageUrl);
    CookieJar lenient;
    EXPECT_EQ(lenient.SetFromHeader(c.url, c.header, kNow, c.pageUrl), CookieResult::kStored);
    CookieJar strict;
    strict.SetRules(kStrictCookieRules);
    EXPECT_EQ(strict.SetFromHeader(c.url, c.header, kNow, c.pageUrl), c.strict);
  }
}

// What a response over http may do to a Secure cookie that https set, whatever the rules.
TEST(CookieJarTest, PlainHttpCannotSetReplaceDeleteOrShadowASecureCookie) {
  const struct {
    const char* what;
    const char* url;     // over http:, and the same with https:
    const char* header;
    CookieResult overHttp;
    const char* sentOverHttp;   // to https://www.example.com/account/ afterwards
    const char* sentOverHttps;  // when the same header came over https
  } cases[] = {
      {"sets a Secure cookie", "www.example.com/", "new=1; Secure", CookieResult::kRefusedSecure,
       "sid=good", "sid=good; new=1"},
      {"replaces it", "www.example.com/", "sid=evil; Path=/", CookieResult::kRefusedSecure,
       "sid=good", "sid=evil"},
      {"replaces it from a domain above", "www.example.com/", "sid=evil; Domain=example.com",
       CookieResult::kRefusedSecure, "sid=good", "sid=good; sid=evil"},
      {"replaces it from a host below", "deep.www.example.com/", "sid=evil; Path=/",
       CookieResult::kRefusedSecure, "sid=good", "sid=good"},
      {"deletes it", "www.example.com/", "sid=; Max-Age=0; Path=/", CookieResult::kRefusedSecure,
       "sid=good", ""},
      {"shadows it on a longer path", "www.example.com/account/x", "sid=evil; Path=/account",
       CookieResult::kRefusedSecure, "sid=good", "sid=evil; sid=good"},
      {"sets another name", "www.example.com/", "other=1", CookieResult::kStored,
       "sid=good; other=1", "sid=good; other=1"},
      {"sets its name on a host apart", "shop.example.com/", "sid=own", CookieResult::kStored,
       "sid=good", "sid=good"},
  };
  // Both with no rules and with strict rules, http must give the same refusals.
  for (uint32_t rules : {0u, uint32_t{kStrictCookieRules}}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (rules != 0 ? " (strict)" : ""));
      for (const char* scheme : {"http://", "https://"}) {
        CookieJar jar;
        jar.SetRules(rules);
        ASSERT_EQ(jar.SetFromHeader("https://www.example.com/", "sid=good; Secure; Path=/", kNow),
                  CookieResult::kStored);
        const bool http = scheme[4] == ':';
        const CookieResult result =
            jar.SetFromHeader(std::string(scheme) + c.url, c.header, kNow);
        if (http) {
          // Over http, setting Secure is refused, as is any cookie named sid whose domain meets
          // the secure cookie's host from above or below.
          EXPECT_EQ(result, c.overHttp);
        } else {
          // Over https the same headers may replace, delete or add a second sid under another
          // domain or a longer path.
          EXPECT_NE(result, CookieResult::kRefusedSecure);
        }
        EXPECT_EQ(jar.HeaderFor("https://www.example.com/account/", kNow),
                  http ? c.sentOverHttp : c.sentOverHttps)
            << scheme;
      }
    }
  }
}

TEST(CookieJarTest, TheJarIsAccountedOnTheKitHeap) {
  Heap& heap = Heap::Kit();
  // The kit heap is shared, so only the change from before is checked.
  const int64_t before = heap.InUse();
  {
    CookieJar jar;
    jar.SetFromHeader("http://example.com/", "a=" + std::string(1000, 'x'), kNow);
    EXPECT_GE(heap.InUse(), before + 1000);
    // Clear frees every byte the jar held.
    jar.Clear();
    EXPECT_EQ(heap.InUse(), before);
    jar.SetFromHeader("http://example.com/", "b=1", kNow);

    // Only 500 more bytes may be used, too few for the 1000-byte value.
    heap.SetLimit(heap.InUse() + 500);
    EXPECT_EQ(jar.SetFromHeader("http://example.com/", "c=" + std::string(1000, 'x'), kNow),
              CookieResult::kRefusedNoMemory);
    // The refused cookie leaves the earlier one untouched.
    EXPECT_EQ(jar.HeaderFor("http://example.com/", kNow), "b=1");
    heap.SetLimit(0);
  }
  // Destroying the jar returns the heap to where it started.
  EXPECT_EQ(heap.InUse(), before);
}

}  // namespace
}  // namespace nfkit::store
