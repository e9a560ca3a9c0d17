// Preference sets reaching the requests, and the cookie file written, read and cleared through
// the file peers, against a server (and a proxy) on the loopback interface.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/testing/http_server.h"
#include "common/testing/recording_proxy.h"
#include "common/testing/temp_dir.h"
#include "platform/netfront/app/tests/kit_test_support.h"

namespace nfkit::testing {
namespace {

using tessar::testing::HttpServer;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class SettingsTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    server_.Route("/", [](const HttpServer::Request&) {
      return HttpServer::Response::Html("<title>Plain</title>");
    });
    server_.Route("/set", [](const HttpServer::Request&) {
      HttpServer::Response response = HttpServer::Response::Html("<title>Set</title>");
      response.headers.emplace_back("Set-Cookie", "session=abc; Max-Age=3600; Path=/");
      response.headers.emplace_back("Set-Cookie", "visit=1");  // gone with the browser
      return response;
    });
  }

  // The Cookie header of the last request the server got.
  std::string LastCookie() {
    std::vector<HttpServer::Request> requests = server_.Requests();
    return requests.empty() ? "<none>" : requests.back().Header("Cookie");
  }

  void SetCookieFile(const std::string& path) {
    TString* text = String_NewCS(path.c_str());
    ASSERT_EQ(TBrowserLib_SetProperty(lib_, TBROWSERLIB_PROP_COOKIE_FILE,
                                      reinterpret_cast<intptr_t>(text)),
              0);
    String_Delete(text);
  }

  int32_t ApplyToWindow(TBrowserPrefSet& set) {
    int32_t result = TBrowserLib_SetPref(lib_, window_, &set, 1);
    TBrowserPrefSet_Finalize(&set);
    return result;
  }

  HttpServer server_;
  tessar::testing::TempDir dir_;
  std::string cookieFile_ = dir_.File("cookie.dat");
};

TEST_F(SettingsTest, AWindowsUserAgentAndTimeOutsReachItsRequests) {
  server_.Route("/never", [](const HttpServer::Request&) {
    HttpServer::Response response;
    response.neverAnswer = true;
    return response;
  });
  Start();
  TBrowserPrefSet set;
  TBrowserPrefSet_Initialize(&set, 0);
  set.userAgent = String_NewCS("Reader/1.0 (e-ink)");
  set.responseTimeout = 200;
  set.isSet = TPREF_BIT(TPREF_USER_AGENT) | TPREF_BIT(TPREF_TIMEOUTS);
  ASSERT_EQ(ApplyToWindow(set), 0);
  Load(server_.Url("/"));
  EXPECT_EQ(server_.Requests().back().Header("User-Agent"), "Reader/1.0 (e-ink)");
  auto started = std::chrono::steady_clock::now();
  Load(server_.Url("/never"));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  EXPECT_LT(Find("content error -187 0 " + server_.Url("/never")), journal_.size());
  EXPECT_NE(TBrowserLib_SetPref(lib_, window_ + 1, &set, 1), 0);
}

TEST_F(SettingsTest, AProxyCarriesTheRequestsWhileItIsOnAndBothPortsAreGiven) {
  tessar::testing::RecordingProxy proxy;
  Start();
  TBrowserPrefSet set;
  TBrowserPrefSet_Initialize(&set, 0);
  set.proxyEnabled = 1;
  set.proxyHost = TFixedString_New("127.0.0.1", 9);
  set.proxyPort = set.proxySecondPort = proxy.Port();
  set.isSet = TPREF_BIT(TPREF_PROXY);
  ASSERT_EQ(ApplyToWindow(set), 0);
  Load(server_.Url("/"));
  EXPECT_EQ(RootUrl(), server_.Url("/"));
  ASSERT_EQ(proxy.Requests().size(), 1u);
  EXPECT_EQ(proxy.Requests()[0].method, "GET");
  EXPECT_EQ(proxy.Requests()[0].target, server_.Url("/"));

  // A port of 0 leaves host and ports as they were; the proxy stays on.
  TBrowserPrefSet_Initialize(&set, 0);
  set.proxyEnabled = 1;
  set.proxyHost = TFixedString_New("192.0.2.1", 9);
  set.proxyPort = 8080;
  set.isSet = TPREF_BIT(TPREF_PROXY);
  ASSERT_EQ(ApplyToWindow(set), 0);
  Load(server_.Url("/set"));
  EXPECT_EQ(proxy.Requests().size(), 2u);

  // Off: straight to the server.
  TBrowserPrefSet_Initialize(&set, 0);
  set.isSet = TPREF_BIT(TPREF_PROXY);
  ASSERT_EQ(ApplyToWindow(set), 0);
  Load(server_.Url("/"));
  EXPECT_EQ(proxy.Requests().size(), 2u);
  EXPECT_EQ(RootUrl(), server_.Url("/"));
}

TEST_F(SettingsTest, CookiesGoBackToTheServerUnlessTheCookieModeRefusesThem) {
  Start();
  Load(server_.Url("/set"));
  Load(server_.Url("/"));
  EXPECT_EQ(LastCookie(), "session=abc; visit=1");

  TBrowserPrefSet set;
  TBrowserPrefSet_Initialize(&set, 0);
  set.cookieMode = TPREF_COOKIE_MODE_REFUSE;
  set.isSet = TPREF_BIT(TPREF_COOKIE_MODE);
  ASSERT_EQ(ApplyToWindow(set), 0);
  Load(server_.Url("/"));
  EXPECT_EQ(LastCookie(), "");

  set.cookieMode = TPREF_COOKIE_MODE_ACCEPT;
  set.isSet = TPREF_BIT(TPREF_COOKIE_MODE);
  ASSERT_EQ(TBrowser_SetPref(browser_, &set, 1), 0);  // the browser's set reaches the window too
  ASSERT_EQ(TBrowserLib_ClearCookie(lib_), 0);
  Load(server_.Url("/"));
  EXPECT_EQ(LastCookie(), "");
}

TEST_F(SettingsTest, TheCookieFileIsPrivateReplacedWholeAndReadAfterARestart) {
  dir_.Write("cookie.dat", "stale jar\n");
  chmod(cookieFile_.c_str(), 0644);
  Start();
  EXPECT_EQ(TBrowserLib_SaveCookieEntries(lib_), 0);  // no file set: nothing written
  EXPECT_EQ(ReadFile(cookieFile_), "stale jar\n");
  SetCookieFile(cookieFile_);
  Load(server_.Url("/set"));
  ASSERT_EQ(TBrowserLib_SaveCookieEntries(lib_), 1);

  // Only the cookie with an expiry, in the file's own form, in a new file of the owner's.
  std::string saved = ReadFile(cookieFile_);
  EXPECT_EQ(saved.find("stale"), std::string::npos);
  EXPECT_EQ(saved.rfind("127.0.0.1\t/\t9\t", 0), 0u) << saved;
  EXPECT_NE(saved.find(" GMT\tsession\tabc\n"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("visit"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(stat(cookieFile_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_FALSE(std::filesystem::exists(cookieFile_ + ".tmp"));

  // A restart: nothing is sent until the file is read.
  Stop();
  Start();
  SetCookieFile(cookieFile_);
  Load(server_.Url("/"));
  EXPECT_EQ(LastCookie(), "");
  TBrowserLib_LoadCookieEntries(lib_);
  Load(server_.Url("/"));
  EXPECT_EQ(LastCookie(), "session=abc");

  // Cleared in memory; the file follows at the next save.
  ASSERT_EQ(TBrowserLib_ClearCookie(lib_), 0);
  Load(server_.Url("/"));
  EXPECT_EQ(LastCookie(), "");
  EXPECT_EQ(ReadFile(cookieFile_), saved);
  ASSERT_EQ(TBrowserLib_SaveCookieEntries(lib_), 1);
  EXPECT_EQ(ReadFile(cookieFile_), "");
}

TEST_F(SettingsTest, ADamagedCookieFileIsReadAroundItsBadLines) {
  const std::string host = "127.0.0.1";
  dir_.Write("cookie.dat",
             "not a cookie line\n" + host + "\t/\t1\t01 Jan 2100 00:00:00 GMT\tkept\tyes\n" +
                 host + "\t/\t1\tsometime\tbad\tdate\n" + host +
                 "\t/\t1\t01 Jan 2000 00:00:00 GMT\told\tgone\n" + host +
                 "\t/\t1\t01 Jan 2100 00:00:00 GMT\tcontrol\tx\x01y\n" + host +
                 "\t/\t1\t01 Jan 2100 00:00:00 GMT\ttab\ta\tb");
  Start();
  SetCookieFile(cookieFile_);
  TBrowserLib_LoadCookieEntries(lib_);
  Load(server_.Url("/"));
  // Only the whole, good line: not the expired one, nor those with a control character (a TAB
  // in the value too, since the file cannot tell it from a field's end).
  EXPECT_EQ(LastCookie(), "kept=yes");

  // A file that is not there reads nothing and changes nothing.
  SetCookieFile(dir_.File("missing.dat"));
  TBrowserLib_LoadCookieEntries(lib_);
  Load(server_.Url("/"));
  EXPECT_EQ(LastCookie(), "kept=yes");
}

}  // namespace
}  // namespace nfkit::testing
