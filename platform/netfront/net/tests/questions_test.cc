// Questions a fetch asks its client (log-in, server certificate, redirect), answered at once or
// later while the fetch waits, and a client that takes its body bytes more slowly than they come.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/testing/http_server.h"
#include "common/testing/recording_proxy.h"
#include "common/testing/temp_dir.h"
#include "common/testing/test_certificates.h"
#include "platform/netfront/app/records.h"
#include "platform/netfront/net/fetch.h"
#include "platform/netfront/net/tests/loader_harness.h"
#include "platform/netfront/store/login_store.h"

namespace nfkit::net {
namespace {

using tessar::testing::HttpServer;
using tessar::testing::MakeServerCertificate;
using tessar::testing::RecordingProxy;
using tessar::testing::TestCertificate;

// A client that answers each question from its script: at once, or later (it keeps the answer
// for the test to give), the way the application answers from its store or after asking Java.
struct AskedClient : Client {
  // One scripted answer: `later` keeps it for AnswerNow instead of giving it during the call,
  // `yes` accepts or declines, and user and password are what a log-in answer sends.
  struct Reply {
    bool later = false;
    bool yes = true;
    std::string user;
    std::string password;
  };
  static Reply Now(bool yes, std::string user = {}, std::string password = {}) {
    return Reply{false, yes, std::move(user), std::move(password)};
  }
  static Reply Later(bool yes, std::string user = {}, std::string password = {}) {
    return Reply{true, yes, std::move(user), std::move(password)};
  }
  // Taken from the front, one per question asked; once empty, every further question is declined.
  std::deque<Reply> script;
  store::LoginStore* logins = nullptr;  // answer a log-in from here first, as the bridge does
  std::vector<LoginChallenge> challenges;
  std::vector<CertificateQuestion> certificates;
  std::vector<FetchRedirect> held;
  // Holds a single kept answer; a second Later reply replaces the first before it is given.
  FetchAnswerRef pending;
  Reply pendingReply;
  size_t takeAtMost = SIZE_MAX;  // body bytes taken per offer
  bool takeNothing = false;

  // Returns kHold in both cases: an answer given now goes through the ref before returning, and a
  // later one is kept with the ref.
  Decision Ask(const FetchAnswerRef& later, bool login) {
    Reply reply;
    if (!script.empty()) {
      reply = script.front();
      script.pop_front();
    } else {
      reply.yes = false;
    }
    if (reply.later) {
      pending = later;
      pendingReply = reply;
      return Decision::kHold;
    }
    // Log-in questions answer with the credentials, others with yes or no alone.
    if (login) later->AnswerLogin(reply.yes, reply.user, reply.password);
    else later->Answer(reply.yes);
    return Decision::kHold;
  }
  // Gives the kept answer: whether the fetch was waiting for it.
  bool AnswerNow() {
    if (!pending) return false;
    // A reply with a user or a password goes through AnswerLogin, one without either through
    // Answer; the result is the ref's report of whether the fetch was still waiting.
    const bool waited = pendingReply.user.empty() && pendingReply.password.empty()
                            ? pending->Answer(pendingReply.yes)
                            : pending->AnswerLogin(pendingReply.yes, pendingReply.user,
                                                   pendingReply.password);
    // Dropped after use, so a second call returns false, as at the end of the first log-in test.
    pending.reset();
    return waited;
  }

  Decision OnLogin(const LoginChallenge& challenge, const FetchAnswerRef& later) override {
    challenges.push_back(challenge);
    // A login kept for the challenge's address and realm is given at once and uses no script
    // entry, so the script only answers when the store has nothing.
    if (logins != nullptr) {
      if (std::optional<store::Login> kept = logins->Find(challenge.url, challenge.realm)) {
        later->AnswerLogin(true, kept->user, kept->password);
        return Decision::kHold;
      }
    }
    return Ask(later, true);
  }
  Decision OnServerCertificate(const CertificateQuestion& question,
                               const FetchAnswerRef& later) override {
    certificates.push_back(question);
    return Ask(later, false);
  }
  Decision OnRedirect(const FetchRedirect& redirect, const FetchAnswerRef& later) override {
    held.push_back(redirect);
    return Ask(later, false);
  }
  // Returns how many bytes it took, 0 under takeNothing; only those are passed to OnBody, and the
  // rest are left to the loader.
  size_t OnBodyData(const char* data, size_t length) override {
    if (takeNothing) return 0;
    const size_t taken = std::min(length, takeAtMost);
    OnBody(data, taken);
    return taken;
  }
};

class QuestionsTest : public LoaderHarness {
 protected:
  QuestionsTest() {
    // The loader keeps logins the server accepted in logins_ and drops ones it refused; the tests
    // read that store.
    loader_.SetLoginStore(&logins_);
    server_.Route("/private/page", [](const HttpServer::Request& request) {
      return HttpServer::Response::Html("<p>Welcome " + request.Header("X-Who") + "</p>");
    });
    // Requests under /private/ need user "ann" and password "s3cret" for realm "Members"; without
    // them the server answers 401.
    server_.Protect("/private/", "Members", "ann", "s3cret");
  }

  // Pumps for about `ms` milliseconds (the fetch may not end meanwhile).
  void PumpFor(int ms, AskedClient& client) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end && !client.Ended()) {
      loader_.Pump(NowMs());
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // Starts a fetch whose client answers its question later, and once it is asked pumps past
  // every time-out: the fetch waits all the same.
  void StartAndOutwait(const std::string& url, AskedClient& client,
                       const std::function<void(NetSettings&)>& change = {}) {
    // Time-outs of 1000 ms; the wait for a question is bounded at 1000 short pumps, and the 1200
    // ms pump after the question outlasts every time-out.
    Settings(1000, change);
    Start(url, client);
    for (int i = 0; i < 1000 && !client.pending && !client.Ended(); ++i) PumpFor(5, client);
    ASSERT_TRUE(client.pending) << "no question was asked";
    PumpFor(1200, client);
    ASSERT_FALSE(client.Ended()) << "a fetch that waits for an answer ended";
  }
  FetchId Start(const std::string& url, AskedClient& client) {
    const FetchId id = loader_.Start(Get(url), &client);
    EXPECT_GT(id, 0);
    return id;
  }

  store::LoginStore logins_;
  HttpServer server_;
};

// One entry per request the server received, in order, with "" where no Authorization header was
// sent.
std::vector<std::string> Authorizations(const HttpServer& server) {
  std::vector<std::string> seen;
  for (const HttpServer::Request& request : server.Requests()) {
    seen.push_back(request.Header("Authorization"));
  }
  return seen;
}

TEST_F(QuestionsTest, ALogInWaitsForTheUserAndIsKeptOnceTheServerTookIt) {
  AskedClient client;
  client.script = {AskedClient::Later(true, "ann", "wrong"),
                   AskedClient::Later(true, "ann", "s3cret")};
  StartAndOutwait(server_.Url("/private/page"), client);
  ASSERT_EQ(client.challenges.size(), 1u);
  EXPECT_EQ(client.challenges[0].realm, "Members");
  EXPECT_EQ(client.challenges[0].url, server_.Url("/private/page"));
  EXPECT_FALSE(client.challenges[0].refused);
  EXPECT_TRUE(client.AnswerNow());
  // Long enough for the wrong password to reach the server and be refused.
  PumpFor(600, client);
  // The wrong password is turned down: asked again, nothing kept.
  ASSERT_EQ(client.challenges.size(), 2u);
  EXPECT_TRUE(client.challenges[1].refused);
  EXPECT_FALSE(logins_.Find(server_.Url("/"), "Members"));
  EXPECT_TRUE(client.AnswerNow());
  Run({&client});
  EXPECT_TRUE(client.complete);
  EXPECT_EQ(client.response.status, 200);
  EXPECT_EQ(client.body, "<p>Welcome </p>");
  // Three requests: none with credentials, then the wrong password, then the right one.
  EXPECT_EQ(Authorizations(server_),
            (std::vector<std::string>{"", "Basic YW5uOndyb25n", "Basic YW5uOnMzY3JldA=="}));
  // Looked up with another path under the same server: the login is kept for the server and realm.
  const std::optional<store::Login> kept = logins_.Find(server_.Url("/private/other"), "Members");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->password, "s3cret");
  EXPECT_FALSE(client.AnswerNow());  // nothing left to answer
}

TEST_F(QuestionsTest, AKeptLogInIsUsedOnceThenTheUserIsAskedAgain) {
  logins_.Keep(server_.Url("/"), "Members", {"ann", "s3cret"});
  AskedClient first;
  first.logins = &logins_;
  Start(server_.Url("/private/page"), first);
  Run({&first});
  EXPECT_EQ(first.response.status, 200);
  // One challenge, answered from the store without the script.
  EXPECT_EQ(first.challenges.size(), 1u);

  // The password changes on the server: the kept one fails once, is dropped, and the user (who
  // declines) is asked rather than the same one sent again.
  server_.Protect("/private/", "Members", "ann", "n3w");
  server_.ClearRequests();
  AskedClient second;
  second.logins = &logins_;
  second.script = {AskedClient::Now(false)};
  Start(server_.Url("/private/page"), second);
  Run({&second});
  ASSERT_EQ(second.challenges.size(), 2u);
  EXPECT_TRUE(second.challenges[1].refused);
  // Only two requests: the dropped login was not sent a second time.
  EXPECT_EQ(Authorizations(server_), (std::vector<std::string>{"", "Basic YW5uOnMzY3JldA=="}));
  // Declined: the server's 401 page is what the fetch brings.
  EXPECT_TRUE(second.complete);
  EXPECT_EQ(second.response.status, 401);
  EXPECT_EQ(second.body, "<title>Denied</title><p>Log in first.");
  EXPECT_FALSE(logins_.Find(server_.Url("/"), "Members"));
}

TEST_F(QuestionsTest, WithoutAnAnswerThe401PageIsTheResponse) {
  // The harness Client leaves the log-in question unanswered; the server gets one request and its
  // 401 page is delivered.
  const Client client = Fetch(server_.Url("/private/page"));
  EXPECT_TRUE(client.complete);
  EXPECT_EQ(client.response.status, 401);
  EXPECT_EQ(client.body, "<title>Denied</title><p>Log in first.");
  EXPECT_EQ(server_.Requests().size(), 1u);
}

TEST_F(QuestionsTest, ALogInGoesOnlyWhereItWasAskedFor) {
  HttpServer other;
  other.Route("/page", [](const HttpServer::Request&) { return HttpServer::Response::Text("x"); });
  server_.Route("/private/away", [&](const HttpServer::Request&) {
    return HttpServer::Response::Redirect(302, other.Url("/page"));
  });
  AskedClient client;
  // The first answer is the log-in, the second accepts the redirect to the other server.
  client.script = {AskedClient::Now(true, "ann", "s3cret"), AskedClient::Now(true)};
  Start(server_.Url("/private/away"), client);
  Run({&client});
  EXPECT_TRUE(client.complete);
  EXPECT_EQ(client.body, "x");
  ASSERT_EQ(other.Requests().size(), 1u);
  EXPECT_EQ(other.Requests()[0].Header("Authorization"), "");
  // Nor to the same host on another port, where the store has nothing for it either.
  EXPECT_TRUE(logins_.Find(server_.Url("/"), "Members"));
  // The login is kept for server_ and not for `other`, which differs only in port.
  EXPECT_FALSE(logins_.Find(other.Url("/"), "Members"));
}

TEST_F(QuestionsTest, ARedirectWaitsForItsAnswer) {
  server_.Route("/from", [&](const HttpServer::Request&) {
    return HttpServer::Response::Redirect(307, server_.Url("/to"));
  });
  server_.Route("/to", [](const HttpServer::Request&) { return HttpServer::Response::Text("to"); });
  for (const bool follow : {true, false}) {
    SCOPED_TRACE(follow);
    AskedClient client;
    client.script = {AskedClient::Later(follow)};
    StartAndOutwait(server_.Url("/from"), client);
    ASSERT_EQ(client.held.size(), 1u);
    EXPECT_EQ(client.held[0].status, 307);
    EXPECT_EQ(client.held[0].to, server_.Url("/to"));
    EXPECT_TRUE(client.AnswerNow());
    Run({&client});
    if (follow) {
      EXPECT_EQ(client.body, "to");
    } else {
      EXPECT_EQ(client.failed, kErrorRedirectCancelled);
      // A declined redirect ends the fetch before any response reaches the client.
      EXPECT_EQ(client.responses, 0);
    }
  }
}

TEST_F(QuestionsTest, AnAnswerToACancelledFetchDoesNothing) {
  server_.Route("/from", [&](const HttpServer::Request&) {
    return HttpServer::Response::Redirect(302, server_.Url("/private/page"));
  });
  AskedClient client;
  client.script = {AskedClient::Later(true)};
  const FetchId id = Start(server_.Url("/from"), client);
  // Long enough for the redirect question to be asked and held.
  PumpFor(300, client);
  ASSERT_EQ(client.held.size(), 1u);
  const int calls = client.calls;
  loader_.Cancel(id);
  EXPECT_FALSE(client.AnswerNow());
  EXPECT_EQ(loader_.Pump(NowMs()), -1);
  EXPECT_EQ(client.calls, calls);
  // Only the request for /from reached the server; the redirect was never followed.
  EXPECT_EQ(server_.Requests().size(), 1u);
}

class CertificateQuestionTest : public QuestionsTest {
 protected:
  CertificateQuestionTest() {
    loader_.SetTrustedRoots(&roots_);  // empty: nothing verifies
    https_.Route("/page", [](const HttpServer::Request&) {
      return HttpServer::Response::Html("<p>secret</p>");
    });
  }
  TCertList roots_;
  TestCertificate selfSigned_ = MakeServerCertificate("127.0.0.1", {"IP:127.0.0.1"}, nullptr);
  HttpServer https_{HttpServer::Tls{selfSigned_.certificatePem, selfSigned_.keyPem}};
};

TEST_F(CertificateQuestionTest, TheHandshakeWaitsForTheAnswerAndAnAcceptedCertificateIsKept) {
  AskedClient client;
  client.script = {AskedClient::Later(true)};
  StartAndOutwait(https_.Url("/page"), client);
  ASSERT_EQ(client.certificates.size(), 1u);
  const CertificateQuestion& question = client.certificates[0];
  EXPECT_EQ(question.failures, static_cast<uint32_t>(kCertificateUntrusted));
  EXPECT_EQ(question.host, "127.0.0.1");
  EXPECT_EQ(question.port, https_.Port());
  EXPECT_EQ(question.url, https_.Url("/page"));
  ASSERT_EQ(question.chain.size(), 1u);
  EXPECT_EQ(question.chain[0], std::string(selfSigned_.der.begin(), selfSigned_.der.end()));
  // No HTTP request reached the server while the handshake waited.
  EXPECT_TRUE(https_.Requests().empty());
  EXPECT_TRUE(client.AnswerNow());
  Run({&client});
  EXPECT_EQ(client.body, "<p>secret</p>");
  EXPECT_TRUE(client.response.secure);  // over TLS with the certificate the user took

  // A new connection to the same server is not asked about again.
  loader_.CloseIdleConnections();
  AskedClient again;
  Start(https_.Url("/page"), again);
  Run({&again});
  EXPECT_EQ(again.body, "<p>secret</p>");
  EXPECT_TRUE(again.certificates.empty());
  EXPECT_EQ(https_.Handshakes(), 2);
}

TEST_F(CertificateQuestionTest, AServerThatGaveUpWhileTheUserDecidedIsConnectedAgain) {
  AskedClient client;
  client.script = {AskedClient::Later(true)};
  StartAndOutwait(https_.Url("/page"), client);
  // The server drops the waiting connection before the answer is given.
  https_.CloseConnections();
  EXPECT_TRUE(client.AnswerNow());
  Run({&client});
  EXPECT_EQ(client.body, "<p>secret</p>");
  EXPECT_EQ(client.certificates.size(), 1u);  // the new connection is not asked about
  EXPECT_EQ(https_.Connections(), 2);
}

TEST_F(CertificateQuestionTest, ThroughAProxyTheQuestionIsAboutTheServer) {
  RecordingProxy proxy;
  AskedClient client;
  client.script = {AskedClient::Later(true)};
  StartAndOutwait(https_.Url("/page"), client, [&](NetSettings& s) {
    // The HTTP port 1 is never used; the https fetch goes to the recording proxy, which sees one
    // CONNECT request.
    s.proxy = {.enabled = true, .host = "127.0.0.1", .httpPort = 1, .httpsPort = proxy.Port()};
  });
  ASSERT_EQ(client.certificates.size(), 1u);
  // The question names the server's port, not the proxy's.
  EXPECT_EQ(client.certificates[0].port, https_.Port());
  EXPECT_EQ(client.certificates[0].chain.at(0),
            std::string(selfSigned_.der.begin(), selfSigned_.der.end()));
  EXPECT_TRUE(client.AnswerNow());
  Run({&client});
  EXPECT_EQ(client.body, "<p>secret</p>");
  ASSERT_EQ(proxy.Requests().size(), 1u);
  EXPECT_EQ(proxy.Requests()[0].method, "CONNECT");
}

TEST_F(CertificateQuestionTest, ARefusedCertificateEndsTheFetchWithTheHandshakeError) {
  for (const bool later : {false, true}) {
    SCOPED_TRACE(later);
    AskedClient client;
    client.script = {later ? AskedClient::Later(false) : AskedClient::Now(false)};
    Start(https_.Url("/page"), client);
    PumpFor(300, client);
    // With an immediate refusal nothing is kept, so AnswerNow does nothing; with a later one it
    // gives the refusal.
    client.AnswerNow();
    Run({&client});
    EXPECT_EQ(client.failed, kErrorSslHandshake);
    EXPECT_EQ(client.certificates.size(), 1u);  // refused: asked again next time
  }
  EXPECT_TRUE(https_.Requests().empty());
}

// Twice the size the loader reads in one pass, so that bytes come while others wait.
std::string LongBody() {
  std::string body;
  // Numbers and commas until the body reaches at least 300 KB.
  for (int i = 0; body.size() < 300 * 1024; ++i) body += std::to_string(i) + ",";
  return body;
}

TEST_F(QuestionsTest, BodyBytesWaitForAClientThatTakesThemSlowly) {
  const std::string body = LongBody();
  server_.Route("/long", [&](const HttpServer::Request&) {
    HttpServer::Response response = HttpServer::Response::Text(body);
    // Chunked, so the body has no Content-Length and the client's pace alone decides how fast it
    // is taken.
    response.chunked = true;
    return response;
  });
  Settings(1000);
  AskedClient client;
  client.takeNothing = true;
  client.takeAtMost = 1000;
  const FetchId id = Start(server_.Url("/long"), client);
  // Waits for the response to arrive, then pumps past the 1000 ms response time-out while the
  // client takes nothing.
  for (int i = 0; i < 1000 && client.responses == 0 && !client.Ended(); ++i) PumpFor(5, client);
  PumpFor(1200, client);  // longer than the response time-out: it does not run
  EXPECT_FALSE(client.Ended());
  EXPECT_EQ(client.responses, 1);
  EXPECT_TRUE(client.body.empty());
  // The loader has not received the whole body: bytes the client refuses hold back further reads.
  EXPECT_LT(loader_.Progress(id).received, static_cast<int64_t>(body.size()));
  // From here the client takes at most 1000 bytes per offer until the body is complete.
  client.takeNothing = false;
  Run({&client});
  EXPECT_TRUE(client.complete);
  EXPECT_EQ(client.body, body);
}

TEST_F(QuestionsTest, FileBytesWaitForTheClientToo) {
  tessar::testing::TempDir dir;
  const std::string body = LongBody();
  const std::string path = dir.Write("long.txt", body);
  AskedClient client;
  // 4096 bytes per offer from a file of at least 300 KB: the file is read as fast as the client
  // takes it, and every byte arrives.
  client.takeAtMost = 4096;
  Start("file://" + path, client);
  Run({&client});
  EXPECT_TRUE(client.complete);
  EXPECT_EQ(client.body, body);
}

}  // namespace
}  // namespace nfkit::net
