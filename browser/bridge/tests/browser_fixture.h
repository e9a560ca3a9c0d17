// Tests of the browser through its Java class, in a real JVM under -Xcheck:jni, against an HTTP
// server on the loopback interface. The fixture holds one NF3_BROWSER object (or one of a test
// subclass), the server, and a preference folder whose netfront.ini every test writes.
//
//   TEST_F(BrowserTest, Title) {
//     server_.Route("/", ...);
//     ASSERT_TRUE(Start());
//     LoadPage(server_.Url("/"));
//     EXPECT_EQ(Title(), "...");
//   }
#pragma once

#include <jni.h>
#include <stdint.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/testing/hang_guard.h"
#include "common/testing/http_server.h"
#include "common/testing/jvm_test.h"
#include "common/testing/temp_dir.h"

namespace nfbridge::testing {

using tessar::testing::kHangGuard;

// Event types as Java sees them.
enum EventType {
  kDownload = 1,
  kJsAlert = 3,
  kHttpAuth = 4,
  kJsConfirm = 5,
  kJsPrompt = 6,
  kScreenUpdated = 7,
  kError = 8,
  kPageReady = 9,
  kSecurity = 10,
  kLoading = 11,
  kServerCertificate = 12,
  kSimpleViewReady = 20,
  kLocationHeld = 21,
  kHttpStatus = 22,
  kPaneTitle = 23,
  kWindowOpened = 24,
};

// Grey levels of the frame buffer.
constexpr uint8_t kBlack = 0;
constexpr uint8_t kWhite = 255;

struct JavaEvent {
  int type;
  int a;
  int b;
  std::optional<std::string> text;
};
std::string Describe(const std::vector<JavaEvent>& events);
// Events of one type, in order.
std::vector<JavaEvent> OfType(const std::vector<JavaEvent>& events, int type);
// Position of the first event of `type` (with `a` when given) at or after `from`; -1 when none.
int IndexOf(const std::vector<JavaEvent>& events, int type, std::optional<int> a = std::nullopt,
            size_t from = 0);

class BrowserTest : public tessar::testing::JvmTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // netfront.ini for the next start: the keys every test writes, each given its value from
  // `settings` when there, else the usual one. (The configuration store keeps keys from earlier
  // readings, so every test writes the same keys.)
  void WriteConfig(const std::map<std::string, std::string>& settings = {});
  // Writes the configuration, points the preference directory at it and starts the browser.
  bool Start(const std::map<std::string, std::string>& settings = {});
  // Serves `html` at `path` of the test server.
  void ServePage(const std::string& path, std::string html);
  // Uses an object of `class_name` (a subclass of NF3_BROWSER of the test classes) from now on.
  void UseBrowserClass(const char* class_name);

  // The natives, by name and signature, on the browser object; an exception fails the test.
  jint Int(const char* name, const char* signature, ...);
  bool Bool(const char* name, const char* signature, ...);
  jobject Object(const char* name, const char* signature, ...);
  void Void(const char* name, const char* signature, ...);

  // getEvents(): null as nullopt.
  std::optional<std::vector<JavaEvent>> GetEvents();
  // progress() and getEvents() in a loop until `done` holds for the events seen (or the time
  // is up); every event seen, in order.
  std::vector<JavaEvent> PumpUntil(const std::function<bool(const std::vector<JavaEvent>&)>& done,
                                   std::chrono::milliseconds limit = kHangGuard);
  // gotoURL, then pumps until the page-ready event after the end of loading.
  std::vector<JavaEvent> LoadPage(const std::string& url);
  // Pumps until the page-ready event after the end of loading (of a load already started), or
  // the time is up.
  std::vector<JavaEvent> PumpUntilLoaded(std::chrono::milliseconds limit = kHangGuard);
  bool GotoURL(const std::string& url);
  // Pumps until `passes` calls of progress() found nothing to do.
  std::vector<JavaEvent> Settle(int passes = 3);

  std::optional<std::string> Title();
  std::optional<std::string> Url();
  std::string String(jstring s);
  // A native that takes an int and returns a String, as a std::string or nullopt for null.
  std::optional<std::string> StringOf(const char* name, int argument);
  void SetDirectory(int number, const std::optional<std::string>& path);
  std::optional<std::string> GetDirectory(int number);

  // Host names the browser resolves (to 127.0.0.1), besides addresses written as numbers; any
  // other name is not found, and no name lookup leaves this machine.
  static void ResolveToLoopback(std::vector<std::string> names);

  tessar::testing::HttpServer server_;
  tessar::testing::TempDir prefs_;
  tessar::testing::TempDir persistent_;  // for cookie.dat: given to the browser by tests
  jclass browser_class_ = nullptr;
  jobject browser_ = nullptr;
};

// The bytes of a file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// A page `height` pixels high: a white body without margins, a black band from `band_top` to
// `band_top + band_height`, and `title`.
std::string BandPage(const std::string& title, int height, int band_top, int band_height);

}  // namespace nfbridge::testing
