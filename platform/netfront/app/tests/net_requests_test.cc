// The requests a fetch raises (redirect confirmation, log-in, server certificate) and the download
// helper's offer, pieces and end, answered through the library's reply functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/testing/http_server.h"
#include "common/testing/test_certificates.h"
#include "platform/netfront/app/tests/kit_test_support.h"

namespace nfkit::testing {
namespace {

using tessar::testing::HttpServer;

class NetRequestsTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    self_ = this;
    server_.Route("/", [](const HttpServer::Request&) {
      return HttpServer::Response::Html("<title>start</title>");
    });
  }
  void TearDown() override {
    KitTest::TearDown();
    self_ = nullptr;
  }

  // Starts the kit; each slot of `slots` gets a procedure that keeps the record for the test and
  // calls `onRequest` (which may reply at once).
  void StartRecording(std::vector<int32_t> slots) {
    Start();
    raised_.clear();
    for (int32_t slot : slots) callBacks_.procs[slot] = kRecorders[slot];
  }

  template <int Slot>
  static int32_t Recorder(TBrowserLib*, void* record) {
    self_->raised_.push_back(Slot);
    self_->record_ = record;
    if (self_->onRequest_) self_->onRequest_(Slot, record);
    return 0;
  }
  static constexpr TBrowserLibRequestProc kRecorders[TBROWSERLIB_CALLBACK_COUNT] = {
      nullptr,        nullptr,        Recorder<2>,    nullptr,        Recorder<4>,
      Recorder<5>,    nullptr,        nullptr,        Recorder<8>,    nullptr,
      nullptr,        Recorder<11>,   Recorder<12>,   Recorder<13>,   nullptr,
      nullptr,        nullptr,        nullptr,        nullptr,        nullptr,
      nullptr,        nullptr,        nullptr,        nullptr,        nullptr,
      nullptr,        nullptr,        nullptr,        nullptr,        nullptr};

  int Count(int32_t slot) { return static_cast<int>(std::count(raised_.begin(), raised_.end(), slot)); }

  HttpServer server_;
  std::vector<int32_t> raised_;
  void* record_ = nullptr;  // the last request's record
  std::function<void(int32_t, void*)> onRequest_;
  static inline NetRequestsTest* self_ = nullptr;
};

// The first load over the network waits for the connection: refused, the navigation is dropped
// and the next one asks again; allowed, it loads, and later loads no longer ask. Local pages never
// ask.
TEST_F(NetRequestsTest, TheFirstNetworkLoadWaitsForTheConnection) {
  StartRecording({TBROWSERLIB_SLOT_REQUEST_CONNECTION});
  Load("about:blank");
  EXPECT_TRUE(raised_.empty());
  const std::string blank = RootUrl();
  for (int32_t allow : {0, 1}) {
    SCOPED_TRACE(allow);
    raised_.clear();
    server_.ClearRequests();
    Load(server_.Url("/"));
    ASSERT_EQ(raised_, std::vector<int32_t>{TBROWSERLIB_SLOT_REQUEST_CONNECTION});
    EXPECT_EQ(std::string(static_cast<ConnectionRequest*>(record_)->url), server_.Url("/"));
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_EQ(TBrowserLib_ReplyRequestJSAlert(lib_), -1);
    ASSERT_EQ(TBrowserLib_ReplyRequestConnection(lib_, allow), 0);
    EXPECT_EQ(TBrowserLib_ReplyRequestConnection(lib_, allow), -1);
    Settle();
    EXPECT_EQ(server_.Requests().size(), allow == 1 ? 1u : 0u);
    EXPECT_EQ(RootUrl(), allow == 1 ? server_.Url("/") : blank);
  }
  raised_.clear();
  Load(server_.Url("/"));
  EXPECT_TRUE(raised_.empty());
  EXPECT_EQ(server_.Requests().size(), 2u);
}

// A redirect waits for its confirmation: followed, the target loads; declined, the load fails.
TEST_F(NetRequestsTest, RedirectsWaitForTheirConfirmation) {
  server_.Route("/moved", [this](const HttpServer::Request&) {
    return HttpServer::Response::Redirect(302, server_.Url("/"));
  });
  StartRecording({TBROWSERLIB_SLOT_REQUEST_REDIRECT_CONFIRM});
  for (int32_t follow : {1, 0}) {
    SCOPED_TRACE(follow);
    raised_.clear();
    Load(server_.Url("/moved"));
    ASSERT_EQ(raised_, std::vector<int32_t>{TBROWSERLIB_SLOT_REQUEST_REDIRECT_CONFIRM});
    auto* request = static_cast<RedirectConfirmRequest*>(record_);
    EXPECT_EQ(std::string(request->from), server_.Url("/moved"));
    EXPECT_EQ(std::string(request->to), server_.Url("/"));
    EXPECT_EQ(request->status, 302);
    EXPECT_EQ(request->flag, 0);
    EXPECT_EQ(Find("loading 0"), journal_.size());
    EXPECT_EQ(TBrowserLib_ReplyRequestJSAlert(lib_), -1);
    ASSERT_EQ(TBrowserLib_ReplyRequestRedirectConfirm(lib_, follow, request->mode), 0);
    EXPECT_EQ(TBrowserLib_ReplyRequestRedirectConfirm(lib_, follow, 0), -1);
    Settle();
    if (follow == 1) {
      EXPECT_EQ(RootUrl(), server_.Url("/"));
    } else {
      EXPECT_EQ(CountStarting("content error -179 0"), 1);
    }
    ExpectLoadEndedLast();
  }
}

// A protected page asks for a log-in; the answer's credentials go to the server, are kept for the
// realm, and a wrong password makes the kit ask again; no answer shows the server's 401 page.
TEST_F(NetRequestsTest, LogInsAreAskedForKeptAndAskedAgainWhenRefused) {
  server_.Route("/private", [](const HttpServer::Request& request) {
    // "ann:secret" in Base64.
    if (request.Header("Authorization") == "Basic YW5uOnNlY3JldA==")
      return HttpServer::Response::Html("<title>inside</title>");
    HttpServer::Response refused = HttpServer::Response::Html("<title>refused</title>", 401);
    refused.headers.push_back({"WWW-Authenticate", "Basic realm=\"Members\""});
    return refused;
  });
  StartRecording({TBROWSERLIB_SLOT_REQUEST_AUTH});
  std::vector<std::pair<std::string, std::string>> answers = {{"ann", "wrong"}, {"ann", "secret"}};
  onRequest_ = [&](int32_t, void* record) {
    auto* request = static_cast<HTTPAuthRequest*>(record);
    EXPECT_EQ(std::string(request->realm), "Members");
    EXPECT_EQ(std::string(request->url), server_.Url("/private"));
  };
  Load(server_.Url("/private"));
  for (const auto& [user, password] : answers) {
    ASSERT_EQ(raised_.back(), TBROWSERLIB_SLOT_REQUEST_AUTH);
    EXPECT_EQ(Find("loading 0"), journal_.size());
    ASSERT_EQ(TBrowserLib_ReplyRequestAuth(lib_, 1, user.c_str(), password.c_str(), 1, 1), 0);
    EXPECT_EQ(TBrowserLib_ReplyRequestAuth(lib_, 1, "x", "y", 1, 1), -1);
    Settle();
  }
  EXPECT_EQ(Count(TBROWSERLIB_SLOT_REQUEST_AUTH), 2);
  EXPECT_EQ(RootUrl(), server_.Url("/private"));
  EXPECT_NE(Find("title inside"), journal_.size());
  TString* user = nullptr;
  TString* password = nullptr;
  TString* extra = nullptr;
  ASSERT_EQ(TBrowserLib_MakeHTTPAuthInfo(lib_, server_.Url("/private").c_str(), "Members", &user,
                                         &password, &extra),
            1);
  EXPECT_STREQ(String_Lock(user), "ann");
  EXPECT_STREQ(String_Lock(password), "secret");
  String_Unlock(user);
  String_Unlock(password);
  for (TString* s : {user, password, extra}) String_Delete(s);
  EXPECT_EQ(TBrowserLib_MakeHTTPAuthInfo(lib_, server_.Url("/private").c_str(), "Others", &user,
                                         &password, &extra),
            0);
  EXPECT_EQ(user, nullptr);

  // Given up: the server's own page shows.
  HttpServer other;
  other.Route("/private", [](const HttpServer::Request&) {
    HttpServer::Response refused = HttpServer::Response::Html("<title>refused</title>", 401);
    refused.headers.push_back({"WWW-Authenticate", "Basic realm=\"Elsewhere\""});
    return refused;
  });
  onRequest_ = nullptr;
  Load(other.Url("/private"));
  ASSERT_EQ(TBrowserLib_ReplyRequestAuth(lib_, 0, nullptr, nullptr, 1, 1), 0);
  Settle();
  EXPECT_EQ(LastTitle(), "refused");
}

// A certificate the kit does not trust holds the handshake: the request carries the failures and
// the offered chain as DER entries; accepted, the page loads; refused, the load fails.
TEST_F(NetRequestsTest, AnUntrustedCertificateWaitsForTheAnswer) {
  tessar::testing::TestCertificate authority = tessar::testing::MakeTestAuthority("Unknown CA");
  tessar::testing::TestCertificate certificate =
      tessar::testing::MakeServerCertificate("127.0.0.1", {"IP:127.0.0.1"}, &authority);
  for (int32_t accept : {0, 1}) {
    SCOPED_TRACE(accept);
    HttpServer https(HttpServer::Tls{certificate.certificatePem, certificate.keyPem});
    https.Route("/", [](const HttpServer::Request&) {
      return HttpServer::Response::Html("<title>Locked</title>");
    });
    StartRecording({TBROWSERLIB_SLOT_REQUEST_SERVER_CERT_CONFIRM});
    onRequest_ = [&](int32_t, void* record) {
      auto* request = static_cast<ServerCertConfirmRequest*>(record);
      EXPECT_NE(request->failures & TCERT_FAILURE_UNTRUSTED, 0u);
      ASSERT_GE(TCertList_Length(request->certs), 1);
      const TCertEntry* leaf = TCertList_Entry(request->certs, 0);
      EXPECT_EQ(leaf->flags & TCERT_ENTRY_DER, TCERT_ENTRY_DER);
      EXPECT_EQ(std::vector<uint8_t>(leaf->data, leaf->data + leaf->length), certificate.der);
    };
    Load(https.Url("/"));
    ASSERT_EQ(Count(TBROWSERLIB_SLOT_REQUEST_SERVER_CERT_CONFIRM), 1);
    EXPECT_EQ(Find("loading 0"), journal_.size());
    ASSERT_EQ(TBrowserLib_ReplyRequestServerCertConfirm(lib_, accept, 0), 0);
    EXPECT_EQ(TBrowserLib_ReplyRequestServerCertConfirm(lib_, accept, 0), -1);
    Settle();
    if (accept == 1) {
      EXPECT_EQ(RootUrl(), https.Url("/"));
    } else {
      EXPECT_EQ(CountStarting("content error -191 0"), 1);
    }
    ExpectLoadEndedLast();
    Stop();
  }
}

std::string Book(size_t size) {
  std::string body(size, '\0');
  for (size_t i = 0; i < size; ++i) body[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
  return body;
}

// An e-book goes to the helper: offered with its headers while the library holds the helper
// command and the page shown stays; accepted, it comes in pieces, one at a time, whole and in
// order, with the download's information, and ends with success; its size known or not, and
// also when it is empty (its end then comes before the answer).
TEST_F(NetRequestsTest, AnAcceptedDownloadArrivesWholeAPieceAtATime) {
  struct Case {
    size_t size;
    bool chunked;
  };
  for (const Case& c : {Case{150000, false}, Case{150000, true}, Case{0, false}}) {
    SCOPED_TRACE(c.size);
    SCOPED_TRACE(c.chunked);
    const std::string book = Book(c.size);
    const bool chunked = c.chunked;
    server_.Route("/book.vrel", [&](const HttpServer::Request&) {
      HttpServer::Response response = HttpServer::Response::Text(book, "application/octet-stream");
      response.headers.push_back({"Content-Disposition", "attachment; filename=\"book.vrel\""});
      response.chunked = chunked;
      return response;
    });
    StartRecording({TBROWSERLIB_SLOT_HELPER, TBROWSERLIB_SLOT_HELPER_DATA,
                    TBROWSERLIB_SLOT_HELPER_DONE});
    Load(server_.Url("/"));
    std::string received;
    int32_t success = -1;
    int64_t lengthSeen = -2;
    onRequest_ = [&](int32_t slot, void* record) {
      if (slot == TBROWSERLIB_SLOT_HELPER_DATA) {
        auto* piece = static_cast<HelperDataRequest*>(record);
        EXPECT_EQ(piece->id, 1);
        const DownloadInfo* info = TBrowserLib_FindDownloadInfo(lib_, 1);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->received, static_cast<int64_t>(received.size()));
        received.append(reinterpret_cast<const char*>(piece->data), piece->length);
        EXPECT_EQ(TBrowserLib_ReplyHelperData(lib_, 2, piece->length), -1);
        EXPECT_EQ(TBrowserLib_ReplyHelperData(lib_, 1, piece->length), 0);
      } else if (slot == TBROWSERLIB_SLOT_HELPER_DONE) {
        auto* end = static_cast<HelperDoneRequest*>(record);
        success = end->success;
        const DownloadInfo* info = TBrowserLib_FindDownloadInfo(lib_, end->id);
        ASSERT_NE(info, nullptr);
        TContent* content = THelperApp_StreamContent(browser_->helperApp, info->key);
        ASSERT_NE(content, nullptr);
        lengthSeen = content->spec->length;
        EXPECT_EQ(std::string(content->spec->url), server_.Url("/book.vrel"));
        TContentSpec_DoNotCache(content->spec);
        EXPECT_EQ(TBrowserLib_ReplyHelperDone(lib_, end->id), 0);
      }
    };
    raised_.clear();
    Load(server_.Url("/book.vrel"));
    ASSERT_EQ(raised_, std::vector<int32_t>{TBROWSERLIB_SLOT_HELPER});
    auto* offer = static_cast<HelperRequest*>(record_);
    EXPECT_EQ(std::string(offer->url), server_.Url("/book.vrel"));
    EXPECT_NE(std::string(offer->header).find("Content-Disposition: attachment; filename=\"book.vrel\""),
              std::string::npos);
    EXPECT_EQ(lib_->commandHeld, 1);
    EXPECT_EQ(lib_->currentCommand, offer->command);
    TContent* offered = THelperApp_StreamContent(browser_->helperApp, offer->key);
    ASSERT_NE(offered, nullptr);
    TString* name = nullptr;
    ASSERT_EQ(TContentSpec_SuffixMIMETypeOrMakeFileNameX(offered->spec, &name, 0, 5), 0);
    EXPECT_STREQ(String_Lock(name), "book.vrel");
    String_Unlock(name);
    String_Delete(name);
    // The page shown stays and its load has ended; the body waits for the answer.
    EXPECT_EQ(RootUrl(), server_.Url("/"));
    ExpectLoadEndedLast();
    EXPECT_EQ(TBrowserLib_FindDownloadInfo(lib_, 1), nullptr);

    ASSERT_EQ(TBrowserLib_ReplyHelper(lib_, 1), 0);
    EXPECT_EQ(lib_->commandHeld, 0);
    EXPECT_NE(TBrowserLib_ReplyHelper(lib_, 1), 0);
    Settle();
    EXPECT_EQ(success, 1);
    EXPECT_TRUE(received == book) << received.size();
    // Pieces of at most 32 KB.
    EXPECT_GE(Count(TBROWSERLIB_SLOT_HELPER_DATA), static_cast<int>((book.size() + 32767) / 32768));
    EXPECT_EQ(Count(TBROWSERLIB_SLOT_HELPER_DONE), 1);
    EXPECT_EQ(lengthSeen, chunked ? -1 : static_cast<int64_t>(book.size()));
    EXPECT_EQ(TBrowserLib_FindDownloadInfo(lib_, 1), nullptr);
    Stop();
  }
}

// Declined, dropped with the helper command, or aborted midway: the content goes, nothing more
// comes but (for the abort) the end with success 0; late replies find nothing.
TEST_F(NetRequestsTest, DeclinedDroppedAndAbortedDownloadsEndCleanly) {
  const std::string book = Book(200000);
  server_.Route("/book.prc", [&](const HttpServer::Request&) {
    return HttpServer::Response::Text(book, "application/octet-stream");
  });
  enum class Ending { Declined, Dropped, Aborted };
  for (Ending ending : {Ending::Declined, Ending::Dropped, Ending::Aborted}) {
    SCOPED_TRACE(static_cast<int>(ending));
    StartRecording({TBROWSERLIB_SLOT_HELPER, TBROWSERLIB_SLOT_HELPER_DATA,
                    TBROWSERLIB_SLOT_HELPER_DONE});
    int32_t success = -1;
    size_t received = 0;
    onRequest_ = [&](int32_t slot, void* record) {
      if (slot == TBROWSERLIB_SLOT_HELPER_DATA) {
        auto* piece = static_cast<HelperDataRequest*>(record);
        received += static_cast<size_t>(piece->length);
        EXPECT_EQ(TBrowserLib_AbortHelper(lib_, 1), 0);
        EXPECT_EQ(TBrowserLib_ReplyHelperData(lib_, 1, piece->length), 0);
      } else if (slot == TBROWSERLIB_SLOT_HELPER_DONE) {
        success = static_cast<HelperDoneRequest*>(record)->success;
        EXPECT_EQ(TBrowserLib_ReplyHelperDone(lib_, 1), 0);
      }
    };
    Load(server_.Url("/book.prc"));
    ASSERT_EQ(Count(TBROWSERLIB_SLOT_HELPER), 1);
    if (ending == Ending::Dropped) {
      TBrowserReply_Finalize(lib_->currentReply);
      TBrowserCommand_Abort(lib_->currentCommand);
      TBrowserCommand_Finalize(lib_->currentCommand);
      lib_->currentReply = nullptr;
      lib_->currentCommand = nullptr;
      lib_->commandHeld = 0;
      EXPECT_NE(TBrowserLib_ReplyHelper(lib_, 1), 0);
    } else {
      ASSERT_EQ(TBrowserLib_ReplyHelper(lib_, ending == Ending::Declined ? -1 : 1), 0);
    }
    Settle();
    EXPECT_EQ(TBrowserLib_FindDownloadInfo(lib_, 1), nullptr);
    EXPECT_EQ(TBrowserLib_ReplyHelperData(lib_, 1, 10), -1);
    if (ending == Ending::Aborted) {
      EXPECT_EQ(Count(TBROWSERLIB_SLOT_HELPER_DATA), 1);
      EXPECT_LT(received, book.size());
      EXPECT_EQ(success, 0);
    } else {
      EXPECT_EQ(Count(TBROWSERLIB_SLOT_HELPER_DATA), 0);
      EXPECT_EQ(success, -1);
    }
    EXPECT_EQ(RootUrl(), "");
    Stop();
  }
}

// An offer still waiting for its answer when a navigation replaces it ends with the offer's id
// and no success, at once: before the page that replaces it, or before the offer that does, which
// is then the one an answer takes.
TEST_F(NetRequestsTest, AnOfferANavigationReplacesEndsBeforeAnythingElse) {
  const std::string first = Book(40000), second = Book(50000);
  for (const auto& [path, body] : {std::pair{"/first.prc", &first}, {"/second.prc", &second}}) {
    server_.Route(path, [body](const HttpServer::Request&) {
      return HttpServer::Response::Text(*body, "application/octet-stream");
    });
  }
  StartRecording({TBROWSERLIB_SLOT_HELPER, TBROWSERLIB_SLOT_HELPER_DATA,
                  TBROWSERLIB_SLOT_HELPER_DONE});
  std::vector<std::pair<int32_t, int32_t>> ends;  // id and success of each end
  std::string received;
  onRequest_ = [&](int32_t slot, void* record) {
    if (slot == TBROWSERLIB_SLOT_HELPER_DATA) {
      auto* piece = static_cast<HelperDataRequest*>(record);
      received.append(reinterpret_cast<const char*>(piece->data), piece->length);
      EXPECT_EQ(TBrowserLib_ReplyHelperData(lib_, piece->id, piece->length), 0);
    } else if (slot == TBROWSERLIB_SLOT_HELPER_DONE) {
      auto* end = static_cast<HelperDoneRequest*>(record);
      ends.emplace_back(end->id, end->success);
      EXPECT_EQ(TBrowserLib_ReplyHelperDone(lib_, end->id), 0);
    }
  };
  using End = std::pair<int32_t, int32_t>;

  // A page replaces it.
  Load(server_.Url("/first.prc"));
  Navigate(server_.Url("/"));
  EXPECT_EQ(raised_, (std::vector<int32_t>{TBROWSERLIB_SLOT_HELPER, TBROWSERLIB_SLOT_HELPER_DONE}));
  EXPECT_EQ(ends, std::vector<End>{End(THELPER_OFFER_ID, 0)});
  EXPECT_EQ(lib_->commandHeld, 0);
  Settle();
  EXPECT_EQ(RootUrl(), server_.Url("/"));
  EXPECT_NE(TBrowserLib_ReplyHelper(lib_, 1), 0);

  // Another offer replaces it; the answer then takes that one, whole.
  raised_.clear();
  ends.clear();
  Load(server_.Url("/first.prc"));
  Load(server_.Url("/second.prc"));
  EXPECT_EQ(raised_, (std::vector<int32_t>{TBROWSERLIB_SLOT_HELPER, TBROWSERLIB_SLOT_HELPER_DONE,
                                           TBROWSERLIB_SLOT_HELPER}));
  EXPECT_EQ(std::string(static_cast<HelperRequest*>(record_)->url), server_.Url("/second.prc"));
  ASSERT_EQ(TBrowserLib_ReplyHelper(lib_, 1), 0);
  Settle();
  EXPECT_TRUE(received == second) << received.size();
  EXPECT_EQ(ends, (std::vector<End>{End(THELPER_OFFER_ID, 0), End(THELPER_DOWNLOAD_ID, 1)}));
}

// A test's own record raised as a request: its procedure gets that record, a second of the kind
// is refused while it waits, and only the reply of its kind answers it, once.
TEST_F(NetRequestsTest, ATestRaisesItsOwnRecordAsARequest) {
  struct Case {
    int32_t slot;
    std::function<int32_t(TBrowserLib*)> reply;
    std::function<int32_t(TBrowserLib*)> wrongReply;
  };
  const Case cases[] = {
      {TBROWSERLIB_SLOT_REQUEST_AUTH,
       [](TBrowserLib* l) { return TBrowserLib_ReplyRequestAuth(l, 0, nullptr, nullptr, 1, 1); },
       [](TBrowserLib* l) { return TBrowserLib_ReplyRequestServerCertConfirm(l, 1, 0); }},
      {TBROWSERLIB_SLOT_REQUEST_SERVER_CERT_CONFIRM,
       [](TBrowserLib* l) { return TBrowserLib_ReplyRequestServerCertConfirm(l, 0, 0); },
       [](TBrowserLib* l) { return TBrowserLib_ReplyRequestRedirectConfirm(l, 1, 0); }},
      {TBROWSERLIB_SLOT_HELPER, [](TBrowserLib* l) { return TBrowserLib_ReplyHelper(l, -1); },
       [](TBrowserLib* l) { return TBrowserLib_ReplyHelperDone(l, 1); }},
  };
  StartRecording({TBROWSERLIB_SLOT_REQUEST_AUTH, TBROWSERLIB_SLOT_REQUEST_SERVER_CERT_CONFIRM,
                  TBROWSERLIB_SLOT_HELPER});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    int record = 0;  // any record of the test's own
    raised_.clear();
    ASSERT_EQ(NetFrontTesting_RaiseRequest(lib_, c.slot, &record), 0);
    EXPECT_EQ(raised_, std::vector<int32_t>{c.slot});
    EXPECT_EQ(record_, &record);
    EXPECT_EQ(NetFrontTesting_RaiseRequest(lib_, c.slot, &record), -1);
    EXPECT_EQ(c.wrongReply(lib_), -1);
    EXPECT_EQ(c.reply(lib_), 0);
    EXPECT_EQ(c.reply(lib_), -1);
  }
  int record = 0;
  EXPECT_EQ(NetFrontTesting_RaiseRequest(lib_, 30, &record), -1);
  EXPECT_EQ(NetFrontTesting_RaiseRequest(lib_, 1, &record), -1);
}

}  // namespace
}  // namespace nfkit::testing
