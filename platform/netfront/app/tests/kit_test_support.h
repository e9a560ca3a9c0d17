// Test helpers of the kit's core: a kit started on a white screen with the port's fonts, with a
// library, its window and the procedures an application installs, recording what the kit tells.
#pragma once

#include <gtest/gtest.h>
#include <stdint.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/testing/hang_guard.h"
#include "platform/netfront/include/netfront_testing.h"
#include "platform/netfront/include/nf_browser.h"
#include "platform/netfront/include/nf_viewport.h"
#include "platform/netfront/testing/port_test_config.h"

using tessar::testing::kHangGuard;
#include "platform/netfront/testing/port_test_fonts.h"
#include "platform/netfront/testing/system_calls_testing.h"
#include "platform/screenawt/screenawt_testing.h"

namespace nfkit::testing {

// A grey PNG of the given size, every pixel `grey`.
inline std::string GreyPng(uint32_t width, uint32_t height, uint8_t grey) {
  auto be32 = [](std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
  };
  auto chunk = [&](std::string& out, const char* type, const std::string& data) {
    be32(out, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    be32(out,
         static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
  };
  std::string header;
  be32(header, width);
  be32(header, height);
  header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, no interlace
  std::string rows;
  for (uint32_t y = 0; y < height; ++y) rows += '\0' + std::string(width, static_cast<char>(grey));
  uLongf size = compressBound(rows.size());
  std::string packed(size, '\0');
  compress(reinterpret_cast<Bytef*>(packed.data()), &size,
           reinterpret_cast<const Bytef*>(rows.data()), rows.size());
  packed.resize(size);
  std::string png = "\x89PNG\r\n\x1a\n";
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", "");
  return png;
}


// A clock for the port's tick that moves only when a test moves it (or, when the test sets
// `step_ms`, by that much at each look), and counts how often the kit reads it.
class FakeClock {
 public:
  FakeClock() {
    now_ms = 1'000'000;
    reads = 0;
    step_ms = 0;
    port_testing::SetWallClock([](struct timeval* now) {
      ++reads;
      now_ms += step_ms;
      now->tv_sec = static_cast<time_t>(now_ms / 1000);
      now->tv_usec = static_cast<suseconds_t>(now_ms % 1000 * 1000);
      return 0;
    });
    port_testing::SetUptime([](struct sysinfo* info) {
      *info = {};
      info->uptime = static_cast<long>(now_ms / 1000);
      return 0;
    });
  }
  ~FakeClock() { port_testing::RestoreSystemCalls(); }
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  void Advance(int64_t ms) { now_ms += ms; }
  static inline int64_t now_ms = 0;
  static inline int64_t reads = 0;
  static inline int64_t step_ms = 0;
};

// What the kit told the application, in order: "navigating 1", "loading 0", "secure 0",
// "command 25 1", "command 18", "title <text>", "command 0 <address>", "error <code> <address>"
// (slot 0), "content error <code> <role> <address>" (slot 1).
using Journal = std::vector<std::string>;

class KitTest : public ::testing::Test {
 protected:
  static constexpr int32_t kWidth = 600;
  static constexpr int32_t kHeight = 800;
  static constexpr int32_t kHeapLimit = 8 << 20;

  void SetUp() override {
    NetFrontTesting_Reset();
    heapBefore_ = NetFrontTesting_HeapInUse();
    screenawt::testing::Reset(kWidth, kHeight, 8);
    port_testing::UseConfig(
        {port_testing::FontLines(), "dither_filter_type_algorithm=0", "grayscale_bit_depth=8"});
    gDrawEnable = 1;
    gBlackText = 0;
    NF_StoreBounds(0, 0, kWidth, kHeight);
    heap_.resize(kHeapLimit);
  }

  void TearDown() override {
    Stop();
    gDrawEnable = 0;
    NF_StoreBounds(0, 0, 0, 0);
    NetFrontTesting_Reset();
    EXPECT_EQ(NetFrontTesting_HeapInUse(), heapBefore_) << "the kit left memory behind";
  }

  // Starts the kit, makes the library and its window and shows it in the whole screen, as the
  // bridge does: the procedures that record go in first.
  void Start(int32_t heapLimit = kHeapLimit) {
    current_ = this;
    ASSERT_EQ(TNetFront_Initialize(&app_, heap_.data(), heapLimit, 1, 3), 0);
    app_.paneTitleHook = OnTitle;
    TRect start{0, 0, 1200, 1200};
    lib_ = TNetFront_BrowserLib_New(&app_, &start, &compo_);
    ASSERT_NE(lib_, nullptr);
    browser_ = TBrowserLib_Browser(lib_);
    lib_->notifyStateChangeProc = OnState;
    tableAtStart_ = lib_->callBacks;
    callBacks_.procs[TBROWSERLIB_SLOT_NOTIFY_ERROR] = OnError;
    callBacks_.procs[TBROWSERLIB_SLOT_NOTIFY_CONTENT_ERROR] = OnContentError;
    lib_->callBacks = &callBacks_;
    for (int32_t command :
         {TBROWSER_COMMAND_PANE_STATE, TBROWSER_COMMAND_REPAINT, TBROWSER_COMMAND_SET_LOCATION}) {
      TBrowserLib_HookBrowserCommand(lib_, command, OnCommand, nullptr);
    }
    windowCompo_ = TBrowserLib_NewWindowCompo(lib_, compo_, nullptr);
    ASSERT_NE(windowCompo_, nullptr);
    window_ = TWindowCompo_BrowserWindow(windowCompo_);
    ASSERT_EQ(TBrowserCompo_Activate(compo_), 0);
    TRect frame{0, 0, kWidth, kHeight};
    TBrowserCompo_Reshape(compo_, &frame);
  }

  void Stop() {
    if (lib_ != nullptr) TNetFront_BrowserLib_Delete(&app_, lib_);
    lib_ = nullptr;
    TNetFront_Finalize(&app_);
    current_ = nullptr;
  }

  TBrowserPane* Pane() { return TBrowser_WindowRootPane(browser_, window_); }

  // One pass of the application's pump: one kit event, or else the libraries' progress.
  int32_t Pass() {
    TWaveEvent event{};
    if (TWave_Event_GetNextEvent(&app_, &event, 0)) {
      TWave_Event_DeliverEvent(&app_, &event);
      return 0;
    }
    return lib_->progressProc(lib_);
  }

  // Passes until the kit is idle (or `limit` passes).
  int Settle(int limit = 100000) {
    int passes = 0;
    while (Pass() >= 0 && passes < limit) ++passes;
    return passes;
  }

  void Navigate(const std::string& url) {
    ASSERT_EQ(TBrowserLib_WindowSetLocation(lib_, url.c_str(), window_, 1, 0, 0, 0, 0, -2), 0);
  }

  // Loads `url` and lets the kit finish; the journal then holds this load only.
  void Load(const std::string& url) {
    Settle();
    journal_.clear();
    Navigate(url);
    Settle();
  }

  std::string RootUrl() {
    TFixedString* url = TBrowser_WindowMakeRootPaneURL(browser_, window_);
    std::string text = url == nullptr ? std::string() : std::string(TFixedString_Chars(url));
    TFixedString_Use(url, -1);
    return text;
  }

  // The title of the window's page, as the window gives it (empty without one).
  std::string TitleText() {
    TString* title = TBrowser_WindowMakeRootPaneTitle(browser_, window_);
    std::string text = title == nullptr ? std::string() : String_Lock(title);
    String_Delete(title);
    return text;
  }

  size_t Find(const std::string& line) {
    return static_cast<size_t>(std::find(journal_.begin(), journal_.end(), line) -
                               journal_.begin());
  }

  int CountStarting(const std::string& prefix) {
    return static_cast<int>(std::count_if(journal_.begin(), journal_.end(), [&](const auto& line) {
      return line.rfind(prefix, 0) == 0;
    }));
  }

  // The last title the pane-title hook was given, or empty.
  std::string LastTitle() {
    for (auto it = journal_.rbegin(); it != journal_.rend(); ++it) {
      if (it->rfind("title ", 0) == 0) return it->substr(6);
    }
    return "";
  }

  void ExpectLoadEndedLast() {
    ASSERT_GE(journal_.size(), 2u);
    EXPECT_EQ(journal_[journal_.size() - 2], "loading 0");
    EXPECT_EQ(journal_.back(), "navigating 0");
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "navigating 1"), 1);
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "loading 1"), 1);
  }

  static int64_t DarkPixels(const TRect& r, uint8_t below = 128) {
    int64_t count = 0;
    for (int32_t y = r.y; y < r.y + r.height; ++y) {
      for (int32_t x = r.x; x < r.x + r.width; ++x)
        count += screenawt::testing::Pixel(x, y) < below;
    }
    return count;
  }

  std::vector<char> heap_;
  TNetFront app_{};
  TBrowserLib* lib_ = nullptr;
  TBrowser* browser_ = nullptr;
  TBrowserCompo* compo_ = nullptr;
  TWindowCompo* windowCompo_ = nullptr;
  TBrowserWindow window_ = 0;
  Journal journal_;
  int32_t setLocationAnswer_ = TBROWSER_HOOK_PROCEED;
  std::vector<int32_t> commandKinds_;   // of every set-location command, in order
  int32_t flagsAtLoadingStart_ = -1;   // the incoming document's flags when the last load began
  TBrowserLibCallBacks callBacks_{};
  TBrowserLibCallBacks* tableAtStart_ = nullptr;  // what the kit's library came with
  // Notices are acknowledged inside their procedure unless a test keeps them for later.
  bool acknowledgeNotices_ = true;
  KitErrorNotice* heldError_ = nullptr;
  ContentErrorNotice* heldContentError_ = nullptr;
  int64_t heapBefore_ = 0;

 private:
  static int32_t OnState(TBrowserLib*, const TBrowserStateNotice* notice) {
    if (notice->kind == TBROWSER_STATE_LOADING && notice->value == 1) {
      TBrowserPane* pane = current_->Pane();
      current_->flagsAtLoadingStart_ = pane == nullptr ? -1 : pane->incomingDocumentFlags;
    }
    static const char* const kKinds[] = {"loading", "navigating", "kind2", "secure", "kind4"};
    const char* kind = notice->kind >= 0 && notice->kind < 5 ? kKinds[notice->kind] : "kind?";
    current_->journal_.push_back(std::string(kind) + " " + std::to_string(notice->value));
    return 0;
  }
  static int32_t OnCommand(TBrowserLib*, TBrowserCommand* command) {
    std::string line = "command " + std::to_string(command->command);
    if (command->command == TBROWSER_COMMAND_PANE_STATE)
      line += " " + std::to_string(command->paneState);
    if (command->command == TBROWSER_COMMAND_SET_LOCATION) {
      current_->commandKinds_.push_back(command->kind);
      line += " " + std::string(command->address == nullptr ? "" : command->address);
      current_->journal_.push_back(line);
      return current_->setLocationAnswer_;
    }
    current_->journal_.push_back(line);
    return TBROWSER_HOOK_PROCEED;
  }
  static int32_t OnError(TBrowserLib* lib, void* record) {
    auto* notice = static_cast<KitErrorNotice*>(record);
    current_->journal_.push_back("error " + std::to_string(notice->code) + " " +
                                 (notice->url == nullptr ? "" : notice->url));
    EXPECT_EQ(notice->window, current_->window_);
    if (!current_->acknowledgeNotices_) {
      current_->heldError_ = notice;
      return 0;
    }
    return TBrowserLib_ReplyNotifyError(lib, notice);
  }
  static int32_t OnContentError(TBrowserLib* lib, void* record) {
    auto* notice = static_cast<ContentErrorNotice*>(record);
    current_->journal_.push_back("content error " + std::to_string(notice->code) + " " +
                                 std::to_string(notice->role) + " " +
                                 (notice->url == nullptr ? "" : notice->url));
    EXPECT_EQ(notice->window, current_->window_);
    EXPECT_NE(notice->content, nullptr);
    if (notice->content != nullptr && notice->content->stream != nullptr) {
      EXPECT_EQ(notice->content->stream->status, notice->streamStatus);
    }
    if (!current_->acknowledgeNotices_) {
      current_->heldContentError_ = notice;
      return 0;
    }
    return TBrowserLib_ReplyNotifyContentError(lib, notice);
  }
  static void OnTitle(TBrowserPane* pane, const char* title, int32_t charset) {
    EXPECT_EQ(charset, TCHARSET_UTF8);
    current_->journal_.push_back("title " + std::string(title));
    TPaneCompo_SetTitle(pane, title, charset);
  }

  static inline KitTest* current_ = nullptr;
};

}  // namespace nfkit::testing
