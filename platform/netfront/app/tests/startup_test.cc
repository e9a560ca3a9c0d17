/*
 * Checks how the kit starts and stops, and what it holds once started. KitTest's Start and Stop
 * bring the kit up and down, and the tests read app_, lib_, browser_ and window_ after Start.
 * NetFrontTesting_FailNext makes the next call of one startup step fail. Each test makes that call
 * twice: the first fails and the second succeeds, so each armed failure is used up by a single
 * call. Other tests cover the heap limit, preferences applied by their isSet bits, MIME and helper
 * registrations, the certificate list, and cookie calls when no usable file is set.
 */
#include <gtest/gtest.h>

#include "platform/netfront/app/tests/kit_test_support.h"

namespace nfkit::testing {
namespace {

class StartupTest : public KitTest {};

TEST_F(StartupTest, StartsWithItsOwnProceduresInEverySlotAndEndsCleanly) {
  Start();
  EXPECT_EQ(app_.libraries, lib_);
  EXPECT_NE(lib_->progressProc, nullptr);
  EXPECT_EQ(tableAtStart_, nullptr);  // the application brings its request table
  // Slots the application wraps hold the kit's own procedures to chain to.
  EXPECT_NE(browser_->httpCacheMaintenanceProc, nullptr);
  EXPECT_NE(browser_->streamPool.keepAliveProc[0], nullptr);
  EXPECT_NE(browser_->streamPool.keepAliveProc[1], nullptr);
  EXPECT_NE(browser_->clientPullProc, nullptr);
  EXPECT_NE(browser_->pageEventDefaultAction, nullptr);
  EXPECT_NE(browser_->defaultStyleProc, nullptr);
  EXPECT_NE(browser_->adoptMIMETypeProc, nullptr);
  EXPECT_EQ(browser_->prefs[5], 1);
  ASSERT_NE(browser_->aboutChannel, nullptr);
  // The kit's own about channel can be registered again on the ABOUT channel without an error.
  EXPECT_EQ(TBrowser_RegisterChannel(browser_, TCONTENT_CHANNEL_ABOUT, browser_->aboutChannel), 0);
  // Every smart-focus handler is called, both its standard and its vertical focus handler; no
  // result is checked.
  for (const TSmartFocusHandler& handler : lib_->smartFocusHandlers) {
    TFocusHandler_SetAdjustScrollAmount(handler.standard, 1, 0, 0);
    TFocusHandler_SetAdjustScrollAmount(handler.vertical, 1, 0, 0);
  }

  EXPECT_NE(window_, 0);
  TBrowserPane* pane = Pane();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->window, window_);
  EXPECT_EQ(pane->visibleWidth, kWidth);
  EXPECT_EQ(pane->visibleHeight, kHeight);
  EXPECT_EQ(TBrowser_WindowMakeRootPaneURL(browser_, window_), nullptr);  // nothing shown yet
  EXPECT_EQ(TBrowserLib_NewWindowCompo(lib_, compo_, nullptr), nullptr);  // one window component
  TRect frame{};
  // The window component's frame takes the width the window was started with.
  TWnd_FrameRectX(windowCompo_, &frame);
  EXPECT_EQ(frame.width, kWidth);
  EXPECT_EQ(TWnd_ScreenX(windowCompo_) != nullptr, true);

  Stop();
  // The kit starts again in the same process, and the old window's id finds nothing.
  TBrowserWindow old = window_;
  Start();
  EXPECT_NE(window_, old);
  EXPECT_EQ(TBrowser_WindowRootPane(browser_, old), nullptr);
  // A property set through a window id from before the restart fails with NF_E_FAILED rather than
  // 0.
  EXPECT_EQ(TBrowserLib_WindowSetProperty(lib_, old, TBROWSERLIB_PROP_PAGE_SCROLL_Y, 760),
            NF_E_FAILED);
}

TEST_F(StartupTest, EachStartupSwitchFailsItsStepOnceAndLeavesNothingBehind) {
  TRect start{0, 0, 1200, 1200};
  TBrowserCompo* compo = nullptr;

  NetFrontTesting_FailNext(NETFRONT_FAIL_INITIALIZE);
  EXPECT_NE(TNetFront_Initialize(&app_, heap_.data(), kHeapLimit, 1, 3), 0);
  TNetFront_Finalize(&app_);  // the bridge finalises a refused record too
  // Finalising the same record a second time must also be harmless.
  TNetFront_Finalize(&app_);

  ASSERT_EQ(TNetFront_Initialize(&app_, heap_.data(), kHeapLimit, 1, 3), 0);
  NetFrontTesting_FailNext(NETFRONT_FAIL_BROWSERLIB_NEW);
  EXPECT_EQ(TNetFront_BrowserLib_New(&app_, &start, &compo), nullptr);
  // When the library cannot be made, the component out-parameter is left as nullptr.
  EXPECT_EQ(compo, nullptr);
  TBrowserLib* lib = TNetFront_BrowserLib_New(&app_, &start, &compo);
  ASSERT_NE(lib, nullptr);

  NetFrontTesting_FailNext(NETFRONT_FAIL_OPEN_CERT_DB);
  EXPECT_EQ(TBrowserLib_OpenCertDB(lib), nullptr);
  EXPECT_NE(TBrowserLib_OpenCertDB(lib), nullptr);

  NetFrontTesting_FailNext(NETFRONT_FAIL_NEW_WINDOW_COMPO);
  // The failed call passes nullptr for the window id; the retry passes &window and gets a nonzero
  // id back.
  EXPECT_EQ(TBrowserLib_NewWindowCompo(lib, compo, nullptr), nullptr);
  TBrowserWindow window = 0;
  ASSERT_NE(TBrowserLib_NewWindowCompo(lib, compo, &window), nullptr);
  EXPECT_NE(window, 0);

  NetFrontTesting_FailNext(NETFRONT_FAIL_COMPO_ACTIVATE);
  EXPECT_NE(TBrowserCompo_Activate(compo), 0);
  EXPECT_EQ(TBrowserCompo_Activate(compo), 0);

  // A second start while the kit runs is refused and leaves the running one alone.
  TNetFront other{};
  EXPECT_NE(TNetFront_Initialize(&other, heap_.data(), kHeapLimit, 1, 3), 0);
  TNetFront_Finalize(&other);
  EXPECT_EQ(TBrowserLib_Browser(lib) != nullptr, true);

  // Teardown runs in reverse order: the library is deleted before the kit is finalised.
  TNetFront_BrowserLib_Delete(&app_, lib);
  TNetFront_Finalize(&app_);
}

TEST_F(StartupTest, TheHeapLimitHoldsForEverythingTheKitMakes) {
  // Enough for the kit's record, not for a library.
  ASSERT_EQ(TNetFront_Initialize(&app_, heap_.data(), 512, 1, 3), 0);
  TRect start{0, 0, 1200, 1200};
  TBrowserCompo* compo = nullptr;
  EXPECT_EQ(TNetFront_BrowserLib_New(&app_, &start, &compo), nullptr);
  // Heap use grows by at most the 512-byte limit, even though making the library failed partway.
  EXPECT_LE(NetFrontTesting_HeapInUse(), heapBefore_ + 512);
  // A 600-byte string is larger than the whole 512-byte limit, so it cannot be allocated.
  EXPECT_EQ(String_NewCSLength(std::string(600, 'x').c_str(), 600), nullptr);
  TNetFront_Finalize(&app_);
  // Without a running kit there is no limit.
  TString* big = String_NewCSLength(std::string(600, 'x').c_str(), 600);
  EXPECT_NE(big, nullptr);
  String_Delete(big);
}

TEST_F(StartupTest, PreferencesApplyOnlyWhatIsSetAndReadBack) {
  Start();
  TBrowserPrefSet set;
  TBrowserPrefSet_Initialize(&set, 0);
  set.userAgent = String_NewCS("TestAgent/1.0");
  set.maxStreams = 4;  // kept only when 1, 2 or 3
  set.media = TPREF_MEDIA_PRINT;
  set.connectTimeout = 1500;
  set.proxyPort = 8080;  // not applied: its bit is off
  set.isSet = TPREF_BIT(TPREF_USER_AGENT) | TPREF_BIT(TPREF_MAX_STREAMS) | TPREF_BIT(TPREF_MEDIA) |
              TPREF_BIT(TPREF_TIMEOUTS);
  EXPECT_EQ(TBrowser_SetPref(browser_, &set, 1), 0);
  TBrowserPrefSet_Finalize(&set);
  // Finalize releases the set's strings and clears the pointers, so the set holds nothing left to
  // free twice.
  EXPECT_EQ(set.userAgent, nullptr);

  TBrowserPrefSet now;
  ASSERT_EQ(TBrowser_GetPref(browser_, &now), 0);
  EXPECT_STREQ(String_Lock(now.userAgent), "TestAgent/1.0");
  String_Unlock(now.userAgent);
  EXPECT_EQ(now.maxStreams, 4);
  EXPECT_EQ(now.media, TPREF_MEDIA_PRINT);
  EXPECT_EQ(now.connectTimeout, 1500);
  // requestTimeout was not given and still reads 30000, even though the TIMEOUTS bit was on;
  // imageBound was not set and reads -1.
  EXPECT_EQ(now.requestTimeout, 30000);
  EXPECT_EQ(now.imageBound, -1);
  TBrowserPrefSet_Finalize(&now);

  TBrowserPrefSet streams;
  TBrowserPrefSet_Initialize(&streams, 0);
  streams.maxStreams = 2;
  streams.imageBound = 4096;
  streams.isSet = TPREF_BIT(TPREF_MAX_STREAMS) | TPREF_BIT(TPREF_IMAGE_BOUND);
  // The result of this call is not checked; the read-back below checks the effect.
  TBrowser_SetPref(browser_, &streams, 1);
  TBrowser_GetPref(browser_, &now);
  EXPECT_EQ(now.maxStreams, 2);
  TBrowserPrefSet_Finalize(&now);
  // The window takes the browser's image bound, and keeps its own once set.
  EXPECT_EQ(TBrowser_WindowAutoLoadImageBound(browser_, window_), 4096);
  TBrowser_WindowSetAutoLoadImageBound(browser_, window_, -1);
  EXPECT_EQ(TBrowser_WindowAutoLoadImageBound(browser_, window_), -1);
}

TEST_F(StartupTest, MimeTableAndHelperRegistrations) {
  Start();
  TMIMETable* table = browser_->mimeTable;
  // The type lookup matches "TEXT/plain" even though its case differs from "text/plain".
  EXPECT_EQ(MIMEInfo_IDFindByX(table, "TEXT/plain"), TCONTENT_KIND_TEXT);
  EXPECT_EQ(MIMEInfo_IDFindByX(table, "application/octet-stream"), TCONTENT_KIND_OCTET_STREAM);
  EXPECT_EQ(MIMEInfo_IDFindByX(table, "application/x-mobipocket-ebook"), -1);
  int32_t id = MIMEInfo_RegisterX(table, "application/x-mobipocket-ebook", 0, 11000, 0, 1);
  EXPECT_GE(id, 0);
  EXPECT_EQ(MIMEInfo_IDFindByX(table, "application/x-mobipocket-ebook"), id);
  // Registering a type a second time returns the id it already has, not a new one.
  EXPECT_EQ(MIMEInfo_RegisterX(table, "application/x-mobipocket-ebook", 0, 11000, 0, 1), id);
  // A type with no slash, an empty half, a space or two slashes is refused with -1.
  for (const char* bad : {"", "noslash", "/x", "a/", "a/b c", "a/b/c"}) {
    EXPECT_EQ(MIMEInfo_RegisterX(table, bad, 0, 11000, 0, 1), -1) << bad;
  }
  EXPECT_EQ(TBrowser_HelperAppRegisterCommandTypeAvail(browser_, -2, "prc  vrel .TXT"), 0);
  EXPECT_EQ(TBrowser_HelperAppRegisterCommandTypeAvail(browser_, id, "."), 0);
  // Ids -2 and the one just registered are both accepted, while -3 is refused.
  EXPECT_NE(TBrowser_HelperAppRegisterCommandTypeAvail(browser_, -3, "x"), 0);
}

TEST_F(StartupTest, CertificateDatabaseTakesTheBuiltInRootsOnce) {
  Start();
  TCertList* list = TBrowserLib_OpenCertDB(lib_);
  ASSERT_NE(list, nullptr);
  // The list starts empty; the built-in roots go in only through ImportCert.
  EXPECT_EQ(TCertList_Length(list), 0);
  int32_t roots = 0;
  // cSlim_X509CertificateInfos ends with a nullptr, which stops this loop.
  for (const TSlimX509CertificateInfo* const* root = cSlim_X509CertificateInfos; *root != nullptr;
       ++root) {
    EXPECT_EQ(TCertList_ImportCert(list, *root, 0), 0);
    ++roots;
  }
  EXPECT_GE(roots, 1);
  // Importing a root a second time returns 0 but does not add an entry; the length check below
  // proves it.
  EXPECT_EQ(TCertList_ImportCert(list, cSlim_X509CertificateInfos[0], 0), 0);  // already there
  EXPECT_EQ(TCertList_Length(list), roots);
  const TCertEntry* entry = TCertList_Entry(list, 0);
  ASSERT_NE(entry, nullptr);
  // The entry keeps its own DER copy, the same length and the same bytes as the source.
  EXPECT_EQ(entry->flags & TCERT_ENTRY_DER, TCERT_ENTRY_DER);
  EXPECT_EQ(entry->length, cSlim_X509CertificateInfos[0]->length);
  EXPECT_EQ(memcmp(entry->data, cSlim_X509CertificateInfos[0]->der, entry->length), 0);

  // A cut or foreign certificate does not go in.
  TSlimX509CertificateInfo cut{cSlim_X509CertificateInfos[0]->der,
                               cSlim_X509CertificateInfos[0]->length - 1};
  EXPECT_NE(TCertList_ImportCert(list, &cut, 0), 0);
  const uint8_t junk[] = {0x30, 0x03, 0x02, 0x01, 0x00};
  TSlimX509CertificateInfo foreign{junk, sizeof junk};
  EXPECT_NE(TCertList_ImportCert(list, &foreign, 0), 0);
  EXPECT_EQ(TCertList_Length(list), roots);
  // Asking for the index equal to the length returns nullptr.
  EXPECT_EQ(TCertList_Entry(list, roots), nullptr);
  TBrowserLib_CloseCertDB(lib_, list);
}

TEST_F(StartupTest, CookieEntryPointsTouchNoFile) {
  Start();
  // No cookie file is set yet, so saving writes nothing and returns 0.
  EXPECT_EQ(TBrowserLib_SaveCookieEntries(lib_), 0);
  TBrowserLib_LoadCookieEntries(lib_);
  TString* path = String_NewCS("/nonexistent-dir/cookie.dat");
  EXPECT_EQ(
      TBrowserLib_SetProperty(lib_, TBROWSERLIB_PROP_COOKIE_FILE, reinterpret_cast<intptr_t>(path)),
      0);
  String_Delete(path);  // the kit keeps its own copy
  TBrowserLib_LoadCookieEntries(lib_);
  EXPECT_EQ(TBrowserLib_SaveCookieEntries(lib_), 0);
  // Property 99 is refused with NF_E_FAILED.
  EXPECT_EQ(TBrowserLib_SetProperty(lib_, 99, 0), NF_E_FAILED);
}

}  // namespace
}  // namespace nfkit::testing
