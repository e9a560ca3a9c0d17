/*
 * Checks the document and renderer host callbacks: loading states set the loaded and error flags,
 * document error texts may flag a missing image, and some calls write fixed syslog lines. The
 * fixture saves the global log mask, sets the value these tests expect lines under, and clears the
 * captured syslog so each test sees only its own lines. The shared mask is put back on teardown so
 * later tests are unaffected.
 */
#include "docview/kit_hosts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <syslog.h>

#include <string>

#include "common/testing/syslog_capture.h"
#include "docview/stream_receiver.h"
#include "platform/device/log_mask.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using tessar::testing::ClearSyslog;
using tessar::testing::SyslogLines;

class KitHosts : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_mask_ = g_tessar_log_mask;
    // With this value set, the host writes its error lines; the last test shows that a mask of 0
    // silences them.
    g_tessar_log_mask = 0x800000;
    ClearSyslog();
  }
  void TearDown() override { g_tessar_log_mask = saved_mask_; }

  int saved_mask_ = 0;
};

// State 1 leaves the host unloaded, 2 marks it loaded without logging, and 3 clears loaded, sets
// the error flag and logs one fixed line.
TEST_F(KitHosts, LoadingStatesSetTheFlags) {
  MyDocumentHost host;
  EXPECT_FALSE(host.isLoaded());
  EXPECT_FALSE(host.hasError());
  host.reportLoadingState(1);
  EXPECT_FALSE(host.isLoaded());
  host.reportLoadingState(2);
  EXPECT_TRUE(host.isLoaded());
  EXPECT_THAT(SyslogLines(), IsEmpty());
  host.reportLoadingState(3);
  EXPECT_FALSE(host.isLoaded());
  EXPECT_TRUE(host.hasError());
  EXPECT_THAT(SyslogLines(), ElementsAre("I pdf:err:err=:document error"));
}

// Only the T3 rendering code followed by "0, 1, 2" flags a missing image. In these cases the W
// texts log nothing, and the others log the same fixed line, never the text itself, so "secret
// title" never reaches the log.
TEST_F(KitHosts, DocumentErrorsFlagMissingImagesAndLogOnlyAFixedText) {
  struct Case {
    const char* text;
    bool missing_image;
    bool logged;
  } cases[] = {
      {"W E_PDF_T3_RENDERING_EVENT 0, 1, 2 page 3", true, false},
      {"W E_PDF_T3_RENDERING_EVENT 0, 3, 0", false, false},
      {"W something 0, 3, 0", false, false},
      {"F E_PDF_STD_SECURITY_PASSWORD secret title", false, true},
      {"0, 1, 2 without the code", false, true},
  };
  for (const Case& c : cases) {
    MyDocumentHost host;
    // A fresh host and a cleared log for each case keep a flag or line from one case out of the
    // next.
    ClearSyslog();
    host.reportDocumentError(c.text);
    EXPECT_EQ(host.hasMissingImage(), c.missing_image) << c.text;
    if (c.logged) {
      EXPECT_THAT(SyslogLines(), ElementsAre("I pdf:err:err=document error:document")) << c.text;
    } else {
      EXPECT_THAT(SyslogLines(), IsEmpty()) << c.text;
    }
    host.resetMissingImageError();
    EXPECT_FALSE(host.hasMissingImage());
  }
}

TEST_F(KitHosts, FixedAnswersAndLogLines) {
  MyDocumentHost host;
  EXPECT_EQ(host.getInterfaceVersion(), 1);
  EXPECT_EQ(host.getOptionalInterface("anything"), nullptr);
  EXPECT_TRUE(host.canContinueProcessing(0));
  EXPECT_EQ(host.getExternalResourceStream("file:///x.pdf", 0), nullptr);
  // This call logs a line even though it returns nothing; the expectation below checks it.
  host.reportErrorListChange();

  MyRendererHost renderer(167);
  EXPECT_EQ(renderer.getUnitsPerInch(), 167.0);
  EXPECT_EQ(renderer.getInterfaceVersion(), 1);
  // The kit's detail text does not appear in the logged line.
  renderer.reportRendererError("kit detail that is not logged");
  EXPECT_THAT(SyslogLines(), ElementsAre("I pdf:err:err:reportErrorListChange",
                                         "I pdf:err:err=rendering process:renderer error"));

  // With the mask at 0, the same calls that logged above write nothing.
  g_tessar_log_mask = 0;
  ClearSyslog();
  host.reportLoadingState(3);
  renderer.reportRendererError("x");
  EXPECT_THAT(SyslogLines(), IsEmpty());
}

TEST_F(KitHosts, ResourceStreamsOnlyForLocalUrls) {
  MyDocumentHost host;
  std::string fixture = std::string("file://") + DOCKIT_FIXTURES_DIR + "/two_pages.pdf";
  embed::Stream* stream = host.getResourceStream(fixture.c_str(), 0);
  ASSERT_NE(stream, nullptr);
  stream->release();
  // A non-file scheme, a missing local file and an empty URL each give no stream, as does a null
  // pointer below.
  for (const char* url : {"http://example.invalid/a.pdf", "file:///no/such.pdf", "ftp://x", ""}) {
    EXPECT_EQ(host.getResourceStream(url, 0), nullptr) << url;
  }
  EXPECT_EQ(host.getResourceStream(nullptr, 0), nullptr);
}

}  // namespace
