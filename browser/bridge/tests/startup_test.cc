// Starting and stopping the browser: every start-up step that can fail, rollback, restart, and
// what every native answers once the browser has stopped.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "browser/bridge/bridge_state.h"
#include "browser/bridge/startup.h"
#include "browser/bridge/tests/browser_fixture.h"
#include "common/jni/scoped_local_ref.h"
#include "platform/netfront/testing/netfront_testing.h"

namespace nfbridge::testing {
namespace {

using tessar::jni::ScopedLocalRef;

// Adds a check that a stop, or a start that failed, left no trace in the bridge's global state, in
// the kit or on its heap.
class StartupTest : public BrowserTest {
 protected:
  // Nothing of a browser is left: no kit record, no handle, nothing held on the kit's heap.
  void ExpectNothingRunning() {
    EXPECT_EQ(NF_getApp(), nullptr);
    EXPECT_EQ(gNFBridge.lib, nullptr);
    EXPECT_EQ(gNFBridge.window, 0);
    EXPECT_EQ(gNFBridge.windowCompo, nullptr);
    EXPECT_EQ(gNFBridge.browserCompo, nullptr);
    EXPECT_EQ(gNFBridge.heap, nullptr);
    // Zero bytes in use on the kit's heap means every allocation made while the browser ran was
    // freed.
    EXPECT_EQ(NetFrontTesting_HeapInUse(), 0);
    // With no browser, getActiveWindow and progress both answer 0.
    EXPECT_EQ(Int("getActiveWindow", "()I"), 0);
    EXPECT_EQ(Int("progress", "()I"), 0);
  }
};

TEST_F(StartupTest, StartsOnceAndStopsTwice) {
  ASSERT_TRUE(Start());
  const jint window = Int("getActiveWindow", "()I");
  EXPECT_NE(window, 0);
  // A second start on a running browser is refused and leaves the first one as it was.
  EXPECT_FALSE(Bool("initialize", "()Z"));
  EXPECT_EQ(Int("getActiveWindow", "()I"), window);
  EXPECT_EQ(Int("finalize_", "()I"), 0);
  ExpectNothingRunning();
  // A second finalize on a browser that is already stopped still returns 0.
  EXPECT_EQ(Int("finalize_", "()I"), 0);
  // And it starts again.
  ASSERT_TRUE(Start());
  EXPECT_NE(Int("getActiveWindow", "()I"), 0);
}

// Each case names one start-up step. `name` becomes the test's name in INSTANTIATE_TEST_SUITE_P,
// so it may hold only letters, digits and underscores.
struct FailedStart {
  const char* name;
  std::function<void()> arrange;  // makes the next start fail
  // These settings go to Start for this case only; the restart after it uses the defaults.
  std::map<std::string, std::string> settings;
};

class FailedStartTest : public StartupTest, public ::testing::WithParamInterface<FailedStart> {};

TEST_P(FailedStartTest, RollsBackEverythingAndStartsAgain) {
  // The failure is set up before Start, so the start's own call to that step is the one that
  // fails.
  GetParam().arrange();
  EXPECT_FALSE(Start(GetParam().settings));
  ExpectNothingRunning();
  // Stopping a browser that never started does nothing harmful.
  EXPECT_EQ(Int("finalize_", "()I"), 0);
  // A default start then succeeds. That shows the failure was used up and the rollback left
  // nothing that blocks a new browser.
  ASSERT_TRUE(Start());
  EXPECT_NE(Int("getActiveWindow", "()I"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryStep, FailedStartTest,
    ::testing::Values(
        FailedStart{"heap", [] {}, {{"heaplimit", "-1"}}},
        FailedStart{"kit", [] { NetFrontTesting_FailNext(NETFRONT_FAIL_INITIALIZE); }, {}},
        FailedStart{"library", [] { NetFrontTesting_FailNext(NETFRONT_FAIL_BROWSERLIB_NEW); }, {}},
        FailedStart{"window", [] { NetFrontTesting_FailNext(NETFRONT_FAIL_NEW_WINDOW_COMPO); }, {}},
        FailedStart{"activation",
                    [] { NetFrontTesting_FailNext(NETFRONT_FAIL_COMPO_ACTIVATE); }, {}}),
    [](const ::testing::TestParamInfo<FailedStart>& info) { return std::string(info.param.name); });

TEST_F(StartupTest, CertificateDatabaseThatCannotOpenIsNoFailure) {
  // If the certificate database cannot be opened, the start still succeeds.
  NetFrontTesting_FailNext(NETFRONT_FAIL_OPEN_CERT_DB);
  EXPECT_TRUE(Start());
}

TEST(SubstituteUnicode, OnlyRightQuotationMarkInPageText) {
  const char* text = nullptr;
  int32_t length = 0;
  // U+2019 in page text is replaced by a one-byte ASCII apostrophe, and the call returns 1.
  EXPECT_EQ(NF_SubstituteUnicode(0x2019, TBROWSER_SUBSTITUTE_PAGE_TEXT, &text, &length), 1);
  EXPECT_STREQ(text, "'");
  EXPECT_EQ(length, 1);
  // `text` is cleared here, so the check at the end shows that neither refused call (another
  // context, or U+2018) writes an output.
  text = nullptr;
  EXPECT_EQ(NF_SubstituteUnicode(0x2019, 3, &text, &length), 0);
  EXPECT_EQ(NF_SubstituteUnicode(0x2018, TBROWSER_SUBSTITUTE_PAGE_TEXT, &text, &length), 0);
  EXPECT_EQ(text, nullptr);
}

// Once the browser stopped, every native gives its "nothing could be done" answer and none
// reaches the freed kit (which ASan would report).
TEST_F(StartupTest, EveryNativeAfterFinalizeDoesNothing) {
  // The page is loaded before the stop, so the kit has a document, history and regions that it has
  // to free.
  server_.Route("/", [](const tessar::testing::HttpServer::Request&) {
    return tessar::testing::HttpServer::Response::Html(BandPage("Gone", 2000, 0, 100));
  });
  ASSERT_TRUE(Start());
  LoadPage(server_.Url("/"));
  ASSERT_EQ(Int("finalize_", "()I"), 0);

  // The rectangle starts at 1, 2, 3, 4. Its width of 3 is checked later to show that the rectangle
  // natives wrote nothing into it.
  jclass rectangle_class = FindClassOrFail("java/awt/Rectangle");
  ScopedLocalRef<jobject> rectangle(
      env_, env_->NewObject(rectangle_class, env_->GetMethodID(rectangle_class, "<init>", "(IIII)V"),
                            1, 2, 3, 4));
  ScopedLocalRef<jstring> text(env_, JavaString("x"));
  const char* kRect = "(ILjava/awt/Rectangle;)Z";

  EXPECT_EQ(Int("progress", "()I"), 0);
  // With no browser, getEvents gives null rather than an empty array.
  EXPECT_FALSE(GetEvents().has_value());
  EXPECT_EQ(Int("getActiveWindow", "()I"), 0);
  // No navigation is started, and Java is told so.
  EXPECT_FALSE(Bool("gotoURL", "(Ljava/lang/String;)Z", text.get()));
  // A null address gets the same refusal as a real one.
  EXPECT_FALSE(Bool("gotoURL", "(Ljava/lang/String;)Z", nullptr));
  EXPECT_EQ(NF_State(), 0);
  EXPECT_EQ(Int("progress", "()I"), 0);
  EXPECT_FALSE(Bool("pageDown", "()Z"));
  EXPECT_FALSE(Bool("pageUp", "()Z"));
  // These natives return nothing. The test only shows they return without touching the freed kit.
  Void("scrollBy", "(III)V", 0, 0, 100);
  Void("scrollTo", "(III)V", 0, 0, 100);
  Void("setBounds", "(IIII)V", 0, 0, 300, 300);
  Void("redrawScreen", "(IIII)V", 0, 0, 300, 300);
  Void("abort", "()V");
  Void("restart", "()V");
  EXPECT_FALSE(Bool("getContentRectangle", kRect, 0, rectangle.get()));
  EXPECT_FALSE(Bool("getViewPortRectangle", kRect, 0, rectangle.get()));
  jfieldID width = env_->GetFieldID(rectangle_class, "width", "I");
  EXPECT_EQ(env_->GetIntField(rectangle.get(), width), 3);  // untouched
  EXPECT_EQ(Object("getCurrentUrl", "()Ljava/lang/String;"), nullptr);
  EXPECT_EQ(Object("getCurrentTitle", "()Ljava/lang/String;"), nullptr);
  // History index -1 gives null for the entry, its URL and its title.
  EXPECT_EQ(Object("getHistory", "(I)Ljava/lang/String;", -1), nullptr);
  EXPECT_EQ(Object("getHistoryURL", "(I)Ljava/lang/String;", -1), nullptr);
  EXPECT_EQ(Object("getHistoryTitle", "(I)Ljava/lang/String;", -1), nullptr);
  ScopedLocalRef<jobjectArray> progress(
      env_, static_cast<jobjectArray>(
                Object("getPageLoadingInfo", "()[Lcom/tessar/browser/NF3_PAGELOADINGINFO;")));
  ASSERT_NE(progress.get(), nullptr);  // nothing is loading: five zeros
  ScopedLocalRef<jobject> info(env_, env_->GetObjectArrayElement(progress.get(), 0));
  jclass info_class = FindClassOrFail("com/tessar/browser/NF3_PAGELOADINGINFO");
  // Only the first element is read; its knownTotal must be 0.
  EXPECT_EQ(env_->GetIntField(info.get(), env_->GetFieldID(info_class, "knownTotal", "I")), 0);
  EXPECT_FALSE(Bool("reload", "()Z"));
  EXPECT_FALSE(Bool("historyNavigate", "(I)Z", -1));
  Void("clearHistory", "()V");
  Void("respondSetLocation", "(I)V", 1);
  EXPECT_FALSE(Bool("setUserAgent", "(Ljava/lang/String;)Z", text.get()));
  Void("setProxy", "(Ljava/lang/String;II)V", text.get(), 8080, 8080);
  Void("setExtraHTTPHeader", "(Ljava/lang/String;I)V", text.get(), 0);
  Void("setHTTPSHeader", "(Ljava/lang/String;Ljava/lang/String;)V", text.get(), text.get());
  EXPECT_FALSE(Bool("saveCookieEntries", "()Z"));
  Void("clearCookies", "()V");
  Void("clearCache", "()V");
  EXPECT_EQ(Int("getPreferences", "(I)I", 1), 0);
  EXPECT_EQ(Int("setPreferences", "(II)I", 1, 0), 0);
  EXPECT_EQ(Int("setViewMode", "(ILjava/lang/String;)I", 3, text.get()), 2);
  EXPECT_EQ(Int("getViewMode", "(Ljava/lang/String;)I", text.get()), 2);
  EXPECT_EQ(Object("enumViewModeDomain", "(I)Ljava/lang/String;", 0), nullptr);
  EXPECT_EQ(Int("keyPressed", "(Ljava/awt/event/KeyEvent;)I", nullptr), 0);
  EXPECT_EQ(Int("keyReleased", "(Ljava/awt/event/KeyEvent;)I", nullptr), 0);
  EXPECT_EQ(Int("keyTyped", "(Ljava/awt/event/KeyEvent;)I", nullptr), 0);
  EXPECT_EQ(Object("currentFocus", "(II)Lcom/tessar/browser/NF3_ACTIVEITEM;", 0, 1), nullptr);
  EXPECT_TRUE(Bool("setDrawFocus", "(Z)Z", JNI_TRUE));  // the choice is kept for the next browser
  EXPECT_FALSE(Bool("autoFocusEdge", "(I)Z", 0));
  EXPECT_EQ(Object("getActiveItems", "(I)[Lcom/tessar/browser/NF3_ACTIVEITEM;", 0), nullptr);
  // activateItem with null arrays gives 0 rather than failing.
  EXPECT_EQ(Int("activateItem", "(I[I[Ljava/lang/String;)I", 1, nullptr, nullptr), 0);
  EXPECT_EQ(Int("respondDlgMessage", "()I"), 0);
  EXPECT_EQ(Int("respondDlgConfirm", "(I)I", 1), 0);
  EXPECT_EQ(Int("respondDlgPrompt", "(Ljava/lang/String;I)I", text.get(), 1), 0);
  EXPECT_EQ(Int("respondDlgHTTPAuth", "(Ljava/lang/String;Ljava/lang/String;Z)I", text.get(),
                text.get(), JNI_TRUE),
            0);
  EXPECT_EQ(Int("respondDlgServerCertConfirm", "(I)I", 1), 0);
  // saveFile and saveFileProgress give -1 here, as they do before any start.
  EXPECT_EQ(Int("saveFile", "(Ljava/lang/String;)I", text.get()), -1);
  EXPECT_EQ(Int("saveFileProgress", "(I)I", 1), -1);
  // getRegions gives an empty array, not null, when no browser is running.
  ScopedLocalRef<jobjectArray> regions(
      env_, static_cast<jobjectArray>(Object("getRegions", "()[Ljava/awt/Rectangle;")));
  ASSERT_NE(regions.get(), nullptr);
  EXPECT_EQ(env_->GetArrayLength(regions.get()), 0);  // no region qualifies
  ScopedLocalRef<jintArray> page(env_, static_cast<jintArray>(Object("getPage", "()[I")));
  ASSERT_NE(page.get(), nullptr);
  // The numbers start at -1, so a page array that was not filled in would fail both checks.
  jint numbers[2] = {-1, -1};
  env_->GetIntArrayRegion(page.get(), 0, 2, numbers);
  EXPECT_EQ(numbers[0], 0);
  EXPECT_EQ(numbers[1], 0);
  // What does not need the browser still works: the frame buffer, the version and the directories.
  EXPECT_EQ(Int("initFrameBufferDriver", "()I"), 0);
  EXPECT_EQ(Int("frameBufferFullUpdate", "()I"), 0);
  ScopedLocalRef<jstring> version(env_, static_cast<jstring>(Object("getVersion", "()Ljava/lang/String;")));
  EXPECT_EQ(String(version.get()), "20100218Rel-Netfront v3.4");
  ScopedLocalRef<jstring> prefs(env_, static_cast<jstring>(Object("getDirectory", "(I)Ljava/lang/String;", 4)));
  // Directory 4 is the fixture's preferences folder, and it is still given after the stop.
  EXPECT_EQ(String(prefs.get()), prefs_.path());
  // A last finalize still returns 0 and leaves nothing running, so none of the natives above
  // started a browser again.
  EXPECT_EQ(Int("finalize_", "()I"), 0);
  ExpectNothingRunning();
}

}  // namespace
}  // namespace nfbridge::testing
