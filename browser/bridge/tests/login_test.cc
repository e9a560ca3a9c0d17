// Log-ins and redirects as Java sees them: a protected page asks Java (event 4 with the realm),
// the answer is tried, kept for the realm and used again without asking; a wrong one is asked
// for again. Redirects are followed without asking Java.
#include <gtest/gtest.h>

#include <string>

#include "browser/bridge/pem.h"
#include "browser/bridge/tests/browser_fixture.h"

namespace nfbridge::testing {
namespace {

using tessar::testing::HttpServer;

std::string BasicCredentials(const std::string& user, const std::string& password) {
  const std::string pair = user + ":" + password;
  return "Basic " + Base64(reinterpret_cast<const uint8_t*>(pair.data()), pair.size());
}

class LoginTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    for (const char* path : {"/shelf/1", "/shelf/2"}) {
      server_.Route(path, [path](const HttpServer::Request& request) {
        if (request.Header("Authorization") != BasicCredentials("reader", "s3cret p\xc3\xa4ss")) {
          HttpServer::Response refused =
              HttpServer::Response::Html("<title>Locked</title><p>Log in first.", 401);
          refused.headers.emplace_back("WWW-Authenticate", "Basic realm=\"Shelf\"");
          return refused;
        }
        return HttpServer::Response::Html(std::string("<title>Shelf ") + path + "</title>");
      });
    }
  }
  // Goes to `path` and pumps until Java is asked to log in (or the load ended).
  std::vector<JavaEvent> Ask(const char* path) {
    EXPECT_TRUE(GotoURL(server_.Url(path)));
    return PumpUntil([](const std::vector<JavaEvent>& seen) {
      return IndexOf(seen, kHttpAuth) >= 0 || IndexOf(seen, kLoading, 0) >= 0;
    });
  }
  jint Answer(const char* user, const char* password, bool ok) {
    return Int("respondDlgHTTPAuth", "(Ljava/lang/String;Ljava/lang/String;Z)I",
               user != nullptr ? JavaString(user) : jstring{},
               password != nullptr ? JavaString(password) : jstring{}, ok ? JNI_TRUE : JNI_FALSE);
  }
  int Authorized() {
    int count = 0;
    for (const HttpServer::Request& r : server_.Requests()) count += !r.Header("Authorization").empty();
    return count;
  }
};

// Refused, the server's own page shows; a wrong password is asked for again; the right one loads
// the page, and another page of the realm then loads without asking.
TEST_F(LoginTest, AskedKeptAndReused) {
  ASSERT_TRUE(Start());
  std::vector<JavaEvent> events = Ask("/shelf/1");
  ASSERT_EQ(OfType(events, kHttpAuth).size(), 1u) << Describe(events);
  EXPECT_EQ(OfType(events, kHttpAuth)[0].text, "Shelf");
  EXPECT_EQ(Answer(nullptr, nullptr, false), 0);
  PumpUntilLoaded();
  EXPECT_EQ(Title(), "Locked");

  events = Ask("/shelf/1");
  ASSERT_EQ(OfType(events, kHttpAuth).size(), 1u) << Describe(events);
  EXPECT_EQ(Answer("reader", "wrong", true), 0);
  events = PumpUntil([](const std::vector<JavaEvent>& seen) {
    return IndexOf(seen, kHttpAuth) >= 0 || IndexOf(seen, kLoading, 0) >= 0;
  });
  ASSERT_EQ(OfType(events, kHttpAuth).size(), 1u) << Describe(events);
  EXPECT_EQ(Answer("reader", "s3cret p\xc3\xa4ss", true), 0);
  EXPECT_EQ(Answer("reader", "s3cret p\xc3\xa4ss", true), -1);  // nothing waits any more
  PumpUntilLoaded();
  EXPECT_EQ(Title(), "Shelf /shelf/1");

  const int before = Authorized();
  events = LoadPage(server_.Url("/shelf/2"));
  EXPECT_TRUE(OfType(events, kHttpAuth).empty()) << Describe(events);
  EXPECT_EQ(Title(), "Shelf /shelf/2");
  EXPECT_GT(Authorized(), before);
}

// A redirect is followed without asking anybody.
TEST_F(LoginTest, RedirectsAreFollowed) {
  server_.Route("/moved", [](const HttpServer::Request&) {
    return HttpServer::Response::Redirect(302, "/there");
  });
  ServePage("/there", "<title>There</title>");
  ASSERT_TRUE(Start());
  const std::vector<JavaEvent> events = LoadPage(server_.Url("/moved"));
  EXPECT_EQ(Title(), "There") << Describe(events);
  EXPECT_TRUE(OfType(events, kError).empty());
}

}  // namespace
}  // namespace nfbridge::testing
