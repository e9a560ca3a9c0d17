// The kit's error notices raised by real failures, acknowledged before the load ends, and the
// secure state of HTTPS pages.
#include <gtest/gtest.h>

#include <string>

#include "common/testing/http_server.h"
#include "common/testing/temp_dir.h"
#include "common/testing/test_certificates.h"
#include "platform/netfront/app/tests/kit_test_support.h"

namespace nfkit::testing {
namespace {

using tessar::testing::HttpServer;

class NoticesTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // The root route gives the HTTPS test a plain-HTTP page to load afterwards, so the secure
    // state can be seen falling back to 0.
    server_.Route("/", [](const HttpServer::Request&) {
      return HttpServer::Response::Html("<title>Shown</title>");
    });
  }

  // The lines of the journal from the first that starts with `prefix` to its end.
  Journal From(const std::string& prefix) {
    // `rfind(prefix, 0) == 0` is a starts-with test. If no line matches, `at` is `end()` and the
    // result is empty, so a comparison against a non-empty Journal fails rather than reading past
    // the end. Example: for {"command 0 u", "content error -300 0 u", "loading 0", "navigating 0"}
    // and prefix "content error", the result is the last three lines.
    auto at = std::find_if(journal_.begin(), journal_.end(),
                           [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    return Journal(at, journal_.end());
  }

  HttpServer server_;
};

TEST_F(NoticesTest, LocalFilesThatAreMissingOrSwitchedOffEndTheLoadWithTheirErrors) {
  tessar::testing::TempDir dir;
  const std::string page = "file://" + dir.Write("page.html", "<title>Local</title>");
  const std::string missing = "file://" + dir.File("missing.html");
  Start();
  Load(missing);
  // Comparing everything from the notice onwards checks three things: the code, that the notice
  // comes before the closing "loading 0" and "navigating 0", and that nothing follows them.
  EXPECT_EQ(From("content error"),
            (Journal{"content error -300 0 " + missing, "loading 0", "navigating 0"}));

  TBrowserPrefSet set;
  // Only the local-files bit is set in `isSet`, so this call names that one setting. The other
  // fields stay as Initialize left them.
  TBrowserPrefSet_Initialize(&set, 0);
  set.localFilesOff = 1;
  set.isSet = TPREF_BIT(TPREF_LOCAL_FILES_OFF);
  ASSERT_EQ(TBrowser_SetPref(browser_, &set, 1), 0);
  Load(page);
  // The unspecific error with the file's address (which the application reads as a bad address).
  EXPECT_EQ(From("content error"),
            (Journal{"content error -1 0 " + page, "loading 0", "navigating 0"}));
  // Nothing is shown, because the earlier load of the missing file failed too.
  EXPECT_EQ(RootUrl(), "");

  // The same set is reused: `isSet` still carries the bit, so only the cleared flag changes.
  set.localFilesOff = 0;
  ASSERT_EQ(TBrowser_SetPref(browser_, &set, 1), 0);
  Load(page);
  EXPECT_EQ(RootUrl(), page);
  // Load starts from an empty journal, so this counts only this load's notices.
  EXPECT_EQ(CountStarting("content error"), 0);
}

TEST_F(NoticesTest, TheLoadWaitsForTheAcknowledgementOfItsNotice) {
  // Every name lookup fails, so the navigation ends at the lookup without touching the network.
  // The lookup is put back at the end of the test.
  port_testing::SetNameLookup([](const char*) -> hostent* { return nullptr; });
  Start();
  // With acknowledgements off, the fixture keeps the notice in `heldContentError_` instead of
  // replying, so the load cannot end.
  acknowledgeNotices_ = false;
  Navigate("http://nowhere.example/");
  Settle(200);
  ASSERT_NE(heldContentError_, nullptr);
  EXPECT_EQ(journal_.back(), "content error -197 0 http://nowhere.example/");
  // Here progressProc gives -1 once the kit is idle and a non-negative value while work remains.
  EXPECT_GE(lib_->progressProc(lib_), 0);  // still under way

  // Only the notice the kit raised answers it.
  ContentErrorNotice other = *heldContentError_;
  EXPECT_EQ(TBrowserLib_ReplyNotifyContentError(lib_, &other), -1);
  EXPECT_EQ(TBrowserLib_ReplyNotifyError(lib_, reinterpret_cast<KitErrorNotice*>(heldContentError_)),
            -1);
  EXPECT_EQ(TBrowserLib_ReplyNotifyContentError(nullptr, heldContentError_), -1);
  // After the three refusals the notice is still the last line, so none of them ended the load.
  Settle(50);
  EXPECT_EQ(journal_.back(), "content error -197 0 http://nowhere.example/");

  EXPECT_EQ(TBrowserLib_ReplyNotifyContentError(lib_, heldContentError_), 0);
  EXPECT_EQ(TBrowserLib_ReplyNotifyContentError(lib_, heldContentError_), -1);  // once only
  Settle();
  EXPECT_EQ(From("content error"), (Journal{"content error -197 0 http://nowhere.example/",
                                            "loading 0", "navigating 0"}));
  port_testing::RestoreSystemCalls();
}

TEST_F(NoticesTest, WithoutAProcedureInTheSlotTheLoadEndsAsIfAcknowledged) {
  Start();
  // With the slot empty, the failing `about:nothing` load (the about channel is not registered)
  // ends with no content-error line at all.
  callBacks_.procs[TBROWSERLIB_SLOT_NOTIFY_CONTENT_ERROR] = nullptr;
  Load("about:nothing");
  ExpectLoadEndedLast();
  EXPECT_EQ(CountStarting("content error"), 0);
}

TEST_F(NoticesTest, AContentOfThePageThatFailsIsReportedAndThePageStillShows) {
  // Only images.example fails to resolve; other names go to the real lookup, so the page on the
  // loopback server still loads.
  port_testing::SetNameLookup([](const char* name) -> hostent* {
    return std::string_view(name) == "images.example" ? nullptr : gethostbyname(name);
  });
  server_.Route("/pictures", [](const HttpServer::Request&) {
    return HttpServer::Response::Html(
        "<title>Pictures</title><img src='http://images.example/a.png' width=10 height=10>"
        "<p>text</p>");
  });
  Start();
  Load(server_.Url("/pictures"));
  EXPECT_EQ(RootUrl(), server_.Url("/pictures"));
  // The image's failure carries the same -197 as a failed page lookup, but with 2 in the second
  // field and the image's own address.
  EXPECT_EQ(From("content error"), (Journal{"content error -197 2 http://images.example/a.png",
                                            "loading 0", "navigating 0"}));
  port_testing::RestoreSystemCalls();
}

TEST_F(NoticesTest, APageThatDoesNotFitTheHeapEvenAloneIsALowMemoryError) {
  std::string article = "<title>Big</title>";
  for (int i = 0; i < 4000; ++i) article += "<p>Paragraph " + std::to_string(i) + ".</p>";
  server_.Route("/big", [&](const HttpServer::Request&) { return HttpServer::Response::Html(article); });
  // 256 << 10 is a 262144-byte heap, too small for the 4000-paragraph article.
  Start(256 << 10);
  Load(server_.Url("/big"));
  // The page is cut to what fits and built again (at a later pass than the shortage when it was
  // built in slices): the error comes once, whether before the cut page is shown or after, and
  // ends the load with it.
  EXPECT_EQ(CountStarting("error"), 1);
  // The low-memory report is a general "error" line, not a "content error", and it carries the
  // page's address.
  EXPECT_EQ(From("error").front(), "error 0 " + server_.Url("/big"));
  EXPECT_EQ(From("loading 0"), (Journal{"loading 0", "navigating 0"}));
}

TEST_F(NoticesTest, AnHttpsRootDocumentIsSecureOnlyWhenItsCertificateIsTrusted) {
  tessar::testing::TestCertificate authority = tessar::testing::MakeTestAuthority("Kit Test CA");
  tessar::testing::TestCertificate certificate =
      tessar::testing::MakeServerCertificate("127.0.0.1", {"IP:127.0.0.1"}, &authority);
  HttpServer https(HttpServer::Tls{certificate.certificatePem, certificate.keyPem});
  https.Route("/", [](const HttpServer::Request&) {
    return HttpServer::Response::Html("<title>Locked</title>");
  });
  Start();
  Load(https.Url("/"));
  EXPECT_EQ(From("content error"),
            (Journal{"content error -191 0 " + https.Url("/"), "loading 0", "navigating 0"}));
  EXPECT_EQ(CountStarting("secure"), 0);

  ASSERT_EQ(NetFrontTesting_AddRootCertificate(authority.der.data(),
                                               static_cast<int32_t>(authority.der.size())),
            0);
  // Only 10 bytes of the DER encoding are given, so the truncated certificate is refused.
  EXPECT_NE(NetFrontTesting_AddRootCertificate(authority.der.data(), 10), 0);
  Load(https.Url("/"));
  EXPECT_EQ(RootUrl(), https.Url("/"));
  // Find returns the index of the first match, or `journal_.size()` when there is none. Here
  // "secure 1" must come before "command 25 1".
  EXPECT_LT(Find("secure 1"), Find("command 25 1"));
  Load(server_.Url("/"));
  // Moving to the plain-HTTP page reports "secure 0"; the check against `journal_.size()` means
  // the line is present.
  EXPECT_LT(Find("secure 0"), journal_.size());
}

}  // namespace
}  // namespace nfkit::testing
