// The kit's requests as the bridge answers them: which are answered at once and which wait for
// Java, what reaches Java for a server certificate, which javascript: addresses count as scripts,
// and the respond natives when nothing is pending.
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <functional>
#include <string>

#include "browser/bridge/bridge_state.h"
#include "browser/bridge/kit_requests.h"
#include "browser/bridge/pem.h"
#include "browser/bridge/tests/browser_fixture.h"
#include "common/testing/test_certificates.h"
#include "platform/netfront/include/app/nf_requests.h"
#include "platform/netfront/testing/netfront_testing.h"

namespace nfbridge::testing {
namespace {

using tessar::testing::MakeServerCertificate;
using tessar::testing::TestCertificate;

// OpenSSL's PEM of the certificate, with its Base64 joined into one line.
std::string OneLinePem(const uint8_t* der, int length) {
  // d2i_X509 moves the pointer it is given past the bytes it parsed, so it gets a copy and `der`
  // stays where it was.
  const unsigned char* at = der;
  // A DER that does not parse is reported by the next check, but the function still goes on to
  // build its text.
  X509* certificate = d2i_X509(nullptr, &at, length);
  EXPECT_NE(certificate, nullptr);
  BIO* out = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(out, certificate);
  char* data = nullptr;
  // BIO_get_mem_data points `data` into the BIO's own buffer without copying it, so `pem` must be
  // built before BIO_free.
  const long size = BIO_get_mem_data(out, &data);
  const std::string pem(data, static_cast<size_t>(size));
  BIO_free(out);
  X509_free(certificate);
  const std::string begin = "-----BEGIN CERTIFICATE-----\n";
  const std::string end = "-----END CERTIFICATE-----\n";
  // The header and footer are cut off by their lengths, so this relies on OpenSSL's output
  // starting with exactly `begin` and ending with exactly `end`. What is left is the Base64 in
  // wrapped lines, each ending in a newline.
  std::string body = pem.substr(begin.size(), pem.size() - begin.size() - end.size());
  // Every newline goes, including the one after the last Base64 line. The next line puts that one
  // back before the footer.
  std::erase(body, '\n');
  return begin + body + "\n" + end;
}

// These are the standard test vectors. One byte gives two characters and "==", two bytes give
// three and "=", and three bytes give four with no padding. The last case reads 0xfb 0xff 0xfe as
// 111110 111111 111111 111110, which is 62, 63, 63, 62. That picks the alphabet's last two
// characters, '+' and '/'.
TEST(Base64Test, MatchesTheStandardAlphabetAndPadding) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                        Case{"foob", "Zm9vYg=="}, Case{std::string("\xfb\xff\xfe", 3), "+//+"}}) {
    EXPECT_EQ(Base64(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.text)
        << c.bytes;
  }
}

TEST(JavaScriptSchemeTest, AnyCaseAfterBlanks) {
  struct Case {
    const char* address;
    bool script;
  };
  // Case does not matter, and leading blanks and control characters such as \x01 are skipped.
  // There must be a colon right after the scheme, with no space inside it. The scheme only counts
  // at the very start, so "javascript" inside an http host does not count. An empty address is no
  // script.
  for (const Case& c : {Case{"javascript:alert(1)", true}, Case{"JavaScript:alert(1)", true},
                        Case{"JAVASCRIPT:", true}, Case{" \t\njavascript:x", true},
                        Case{"\x01javascript:x", true}, Case{"javascript", false},
                        Case{"java script:x", false}, Case{"vbscript:x", false},
                        Case{"http://javascript:80/", false}, Case{"", false}}) {
    EXPECT_EQ(IsJavaScriptAddress(c.address), c.script) << c.address;
  }
}

class RequestsTest : public BrowserTest {
 protected:
  // The events queued now (getEvents() gives null for none).
  std::vector<JavaEvent> QueuedEvents() { return GetEvents().value_or(std::vector<JavaEvent>{}); }
};

// Every entry of the list is counted; those that carry their bytes come as PEM, each on one line,
// in list order.
TEST_F(RequestsTest, ServerCertificateEventCarriesTheChainAsPem) {
  ASSERT_TRUE(Start());
  // This is the running library's own certificate store. Requiring it not to be null rules out the
  // open-failure case that startup_test shows does not stop a start.
  TCertList* list = TBrowserLib_OpenCertDB(gNFBridge.lib);
  ASSERT_NE(list, nullptr);
  const TestCertificate first = MakeServerCertificate("first.test", {"DNS:first.test"}, nullptr);
  const TestCertificate second = MakeServerCertificate("second.test", {"DNS:second.test"}, nullptr);
  for (const TestCertificate* c : {&first, &second}) {
    const TSlimX509CertificateInfo info{c->der.data(), static_cast<int32_t>(c->der.size())};
    // The import must succeed for both test certificates, or the expected text would miss one.
    ASSERT_EQ(TCertList_ImportCert(list, &info, 0), NF_OK);
  }
  const int32_t entries = TCertList_Length(list);
  // The store has to hold at least one entry besides the two imports. The test turns that first
  // entry into one with no bytes.
  ASSERT_GE(entries, 3);
  // The first entry only refers to the store: it has no bytes of its own to show.
  const_cast<TCertEntry*>(TCertList_Entry(list, 0))->flags &= ~TCERT_ENTRY_DER;
  std::string expected;
  // The expected text starts from entry 1, because entry 0 now has no bytes. The entries are
  // joined in list order with no separator, and each PEM block ends in its own newline.
  for (int32_t i = 1; i < entries; ++i) {
    const TCertEntry* entry = TCertList_Entry(list, i);
    expected += OneLinePem(entry->data, entry->length);
  }
  Settle();

  // The 0x5 is carried through to the event's `a` field, so the check below can match it.
  ServerCertConfirmRequest request{gNFBridge.window, 0x5, list, "https://first.test/"};
  NF_RequestServerCertConfirm(gNFBridge.lib, &request);
  const std::vector<JavaEvent> events = OfType(QueuedEvents(), kServerCertificate);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].a, 0x5);
  EXPECT_EQ(events[0].b, entries);
  EXPECT_EQ(events[0].text, expected);
  // This makes sure the imported certificates themselves reach Java, not just whatever was in the
  // store already.
  EXPECT_NE(expected.find(OneLinePem(second.der.data(), int(second.der.size()))),
            std::string::npos);
}

TEST_F(RequestsTest, ServerCertificateRefusedWithoutAskingWhenConfirmIsOff) {
  // With servercertconfirm off, the request is refused inside the procedure, so no certificate
  // event is queued.
  ASSERT_TRUE(Start({{"servercertconfirm", "0"}}));
  Settle();
  ServerCertConfirmRequest request{gNFBridge.window, 0x1, TBrowserLib_OpenCertDB(gNFBridge.lib),
                                   "https://first.test/"};
  NF_RequestServerCertConfirm(gNFBridge.lib, &request);
  EXPECT_TRUE(OfType(QueuedEvents(), kServerCertificate).empty());
}

// Without a browser the answers do nothing and say 0; with one, an answer to a request that is
// not pending says -1.
TEST_F(RequestsTest, AnswersWithNothingPending) {
  struct Native {
    const char* name;
    const char* signature;
  };
  const Native natives[] = {{"respondDlgMessage", "()I"},
                            {"respondDlgConfirm", "(I)I"},
                            {"respondDlgPrompt", "(Ljava/lang/String;I)I"},
                            {"respondDlgHTTPAuth", "(Ljava/lang/String;Ljava/lang/String;Z)I"},
                            {"respondDlgServerCertConfirm", "(I)I"}};
  // Each respond native takes different arguments, so the lambda picks them by signature. Strings
  // are passed as null jstrings; 1 and JNI_TRUE are just answers.
  auto call = [&](const Native& n) {
    const std::string signature = n.signature;
    if (signature == "()I") return Int(n.name, n.signature);
    if (signature == "(I)I") return Int(n.name, n.signature, 1);
    const jstring none = nullptr;
    if (signature == "(Ljava/lang/String;I)I") return Int(n.name, n.signature, none, 1);
    return Int(n.name, n.signature, none, none, JNI_TRUE);
  };
  // Before Start there is no browser: every respond native gives 0. saveFile and saveFileProgress
  // give -1 even then.
  for (const Native& n : natives) EXPECT_EQ(call(n), 0) << n.name << " without a browser";
  EXPECT_EQ(Int("saveFile", "(Ljava/lang/String;)I", static_cast<jstring>(nullptr)), -1);
  EXPECT_EQ(Int("saveFileProgress", "(I)I", 1), -1);

  // A page with no script or log-in raises no dialog, so after loading it nothing is pending.
  ServePage("/", "<title>Quiet</title><p>Nothing to ask.");
  ASSERT_TRUE(Start());
  LoadPage(server_.Url("/"));
  // With a browser running and nothing pending, every respond native gives -1, and none of these
  // calls queues an error event.
  for (const Native& n : natives) EXPECT_EQ(call(n), -1) << n.name;
  EXPECT_EQ(Int("saveFileProgress", "(I)I", 1), -1);
  EXPECT_TRUE(OfType(Settle(), kError).empty());
}

// Each request the bridge answers by itself is answered inside its procedure (a second answer
// finds nothing waiting); the dialogs, log-ins and certificates stay for Java.
TEST_F(RequestsTest, WhichRequestsWaitForJava) {
  ASSERT_TRUE(Start());
  Settle();
  TBrowserLib* lib = gNFBridge.lib;
  TBrowserWindow window = gNFBridge.window;
  ConnectionRequest connection{window, "http://127.0.0.1/"};
  RedirectConfirmRequest redirect{window, "http://127.0.0.1/a", "http://127.0.0.1/b", 302, 0, 7};
  HistoryConfirmRequest history{window, -1};
  ExSchemeRequest script{window, "JavaScript:void(0)"};
  JSDialogRequest dialog{window, "Sure?", "offered"};
  HTTPAuthRequest login{window, "Nobody kept", "http://127.0.0.1:9/x"};
  ServerCertConfirmRequest certificate{window, 0x1, nullptr, "https://127.0.0.1/"};
  int record = 0;
  struct Case {
    int slot;
    void* record;
    std::function<int32_t()> reply;  // a further answer of the slot's kind
    bool waits;                      // the bridge left it for Java
  };
  // The answered-at-once slots come first, then the ones left for Java. A JSDialogRequest record
  // serves all three script dialog slots, and each slot gives its own event type.
  const Case cases[] = {
      {2, &connection, [&] { return TBrowserLib_ReplyRequestConnection(lib, 1); }, false},
      {3, &script, [&] { return TBrowserLib_ReplyRequestExScheme(lib, 0); }, false},
      {5, &redirect, [&] { return TBrowserLib_ReplyRequestRedirectConfirm(lib, 1, 7); }, false},
      {6, &record, [&] { return TBrowserLib_ReplyRequestCookieConfirm(lib, 1); }, false},
      {7, &history, [&] { return TBrowserLib_ReplyRequestHistoryBackForwConfirm(lib, window, 1); },
       false},
      {9, &record, [&] { return TBrowserLib_ReplyRequestClientCertSelect(lib, -1); }, false},
      {20, &record, [&] { return TBrowserLib_ReplyNotifyInputFormatError(lib, &record); }, false},
      {21, &record, [&] { return TBrowserLib_ReplyNotifyXMLSAXError(lib, &record); }, false},
      {22, &record, [&] { return TBrowserLib_ReplyRequestPost(lib, 1); }, false},
      {23, &record, [&] { return TBrowserLib_ReplyNotifyPaneState(lib, &record); }, false},
      {24, &record, [&] { return TBrowserLib_ReplyNotifyWindowState(lib, &record); }, false},
      {25, &record, [&] { return TBrowserLib_ReplyNotifyFrameSetState(lib, &record); }, false},
      {26, &record, [&] { return TBrowserLib_ReplyRequestSendHTTPRequest(lib, 1); }, false},
      {27, &record, [&] { return TBrowserLib_ReplyNotifyContentState(lib, &record); }, false},
      {28, &record, [&] { return TBrowserLib_ReplyNotifyStreamState(lib, &record); }, false},
      {29, &record, [&] { return TBrowserLib_ReplyNotifyChangeBrowsingMode(lib, &record); }, false},
      {4, &login, [&] { return TBrowserLib_ReplyRequestAuth(lib, 0, nullptr, nullptr, 1, 1); }, true},
      {8, &certificate, [&] { return TBrowserLib_ReplyRequestServerCertConfirm(lib, 0, 0); }, true},
      {14, &dialog, [&] { return TBrowserLib_ReplyRequestJSAlert(lib); }, true},
      {15, &dialog, [&] { return TBrowserLib_ReplyRequestJSConfirm(lib, 0); }, true},
      {16, &dialog, [&] { return TBrowserLib_ReplyRequestJSPrompt(lib, 0, nullptr); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    // Raising a request calls the bridge's procedure for that slot, as the kit would, and must
    // return 0.
    ASSERT_EQ(NetFrontTesting_RaiseRequest(lib, c.slot, c.record), 0);
    // If the bridge left the request for Java, it is still pending, so the first further reply
    // succeeds with 0. If the bridge answered inside its procedure, nothing is waiting and the
    // reply gives -1. After either case the second reply finds nothing and gives -1.
    EXPECT_EQ(c.reply(), c.waits ? 0 : -1);
    EXPECT_EQ(c.reply(), -1);
  }
  // Only the requests left for Java queue events, and each of their kinds is queued exactly once
  // even though it was replied to here.
  const std::vector<JavaEvent> events = QueuedEvents();
  SCOPED_TRACE(Describe(events));
  EXPECT_EQ(OfType(events, kHttpAuth).size(), 1u);
  EXPECT_EQ(OfType(events, kServerCertificate).size(), 1u);
  EXPECT_EQ(OfType(events, kJsAlert).size(), 1u);
  EXPECT_EQ(OfType(events, kJsConfirm).size(), 1u);
  EXPECT_EQ(OfType(events, kJsPrompt).size(), 1u);
}

}  // namespace
}  // namespace nfbridge::testing
