/*
 * Tests that a kept login is found only for the same scheme, host and port, with the realm
 * matching exactly. They also cover replacing, forgetting and clearing logins.
 */
#include "platform/netfront/store/login_store.h"

#include <gtest/gtest.h>

namespace nfkit::store {
namespace {

TEST(LoginStoreTest, ALoginServesOnlyItsOwnProtectionSpace) {
  LoginStore logins;
  // The host is kept in any case and the path does not matter: any page on the same origin finds
  // it.
  ASSERT_TRUE(logins.Keep("https://Example.org/private/a", "Members", {"ann", "secret"}));
  struct Case {
    const char* url;
    const char* realm;
    bool found;
  };
  // A host's case and the scheme's default port are ignored, while a subdomain, a suffix, another
  // port or another scheme never match.
  const Case cases[] = {
      {"https://example.org/other/page?x", "Members", true},
      {"https://example.org:443/", "Members", true},  // the scheme's own port
      {"https://EXAMPLE.ORG/", "Members", true},
      {"https://example.org/", "members", false},  // realms compare exactly
      {"http://example.org/", "Members", false},
      {"https://example.org:8443/", "Members", false},
      {"https://evil.example.org/", "Members", false},
      {"https://example.org.evil.net/", "Members", false},
      {"ftp://example.org/", "Members", false},
      {"not an address", "Members", false},
  };
  for (const Case& c : cases) {
    const std::optional<Login> login = logins.Find(c.url, c.realm);
    EXPECT_EQ(login.has_value(), c.found) << c.url << " " << c.realm;
    if (login) {
      EXPECT_EQ(login->user, "ann");
      EXPECT_EQ(login->password, "secret");
    }
  }
  // Logins are refused for file addresses.
  EXPECT_FALSE(logins.Keep("file:///etc/passwd", "x", {"a", "b"}));
}

TEST(LoginStoreTest, KeepReplacesForgetAndClearRemove) {
  LoginStore logins;
  logins.Keep("http://h:8080/", "R", {"ann", "one"});
  logins.Keep("http://h:8080/x", "R", {"bob", "two"});
  logins.Keep("http://h:8080/", "S", {"cyd", "three"});
  // A second Keep for the same origin and realm replaces the first, whatever its path.
  EXPECT_EQ(logins.Find("http://h:8080/", "R")->user, "bob");
  // Forget works from any address on the origin, and removes only realm R.
  logins.Forget("http://h:8080/y", "R");
  EXPECT_FALSE(logins.Find("http://h:8080/", "R"));
  EXPECT_EQ(logins.Find("http://h:8080/", "S")->password, "three");
  logins.Clear();
  EXPECT_FALSE(logins.Find("http://h:8080/", "S"));
}

}  // namespace
}  // namespace nfkit::store
