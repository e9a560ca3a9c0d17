// View modes per site as Java sets them: the default mode, one mode per domain, the list kept in
// "viewmode.dat" across a restart, damaged and unwritable files, and the mode a page's host calls
// for (simple view shows as event 20 when the page is ready).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "browser/bridge/bridge_state.h"
#include "browser/bridge/painting.h"
#include "browser/bridge/tests/browser_fixture.h"
#include "common/jni/scoped_local_ref.h"

namespace nfbridge::testing {
namespace {

using tessar::jni::ScopedLocalRef;

constexpr int kPersistent = 2;

class ViewModeTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    ResolveToLoopback({"www.shop.example.org", "news.example.org", "other.test"});
    ServePage("/", BandPage("Page", 900, 0, 10));
  }
  int SetViewMode(int mode, const std::optional<std::string>& domain) {
    ScopedLocalRef<jstring> text(env_, domain ? JavaString(*domain) : nullptr);
    return Int("setViewMode", "(ILjava/lang/String;)I", mode, text.get());
  }
  int GetViewMode(const std::optional<std::string>& domain) {
    ScopedLocalRef<jstring> text(env_, domain ? JavaString(*domain) : nullptr);
    return Int("getViewMode", "(Ljava/lang/String;)I", text.get());
  }
  // Every domain enumViewModeDomain gives, oldest first.
  std::vector<std::string> Domains() {
    std::vector<std::string> domains;
    for (int i = 0; i < 100; ++i) {
      std::optional<std::string> domain = StringOf("enumViewModeDomain", i);
      if (!domain) break;
      domains.push_back(*domain);
    }
    return domains;
  }
  std::string DataFile() const { return persistent_.File("viewmode.dat"); }
  // Loads the page of `host`; true when it was shown in simple view.
  bool ShownInSimpleView(const std::string& host) {
    const std::vector<JavaEvent> events =
        LoadPage("http://" + host + ":" + std::to_string(server_.Port()) + "/");
    return IndexOf(events, kSimpleViewReady) >= 0;
  }
};

// The default mode and the modes of single domains, compared exactly; what each call returns.
TEST_F(ViewModeTest, DefaultAndDomainModes) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(SetViewMode(3, ""), 2);  // the default mode before
  EXPECT_EQ(GetViewMode(""), 3);
  EXPECT_EQ(SetViewMode(1, " "), 3);
  EXPECT_EQ(GetViewMode(std::nullopt), 1);
  EXPECT_EQ(SetViewMode(2, std::nullopt), 1);

  EXPECT_EQ(SetViewMode(4, "shop.example"), 2);  // no entry: the default mode
  EXPECT_EQ(SetViewMode(-7, "news"), 2);
  EXPECT_EQ(SetViewMode(3, "shop.example"), 4);  // its old mode; it moves to the end
  EXPECT_EQ(GetViewMode("shop.example"), 3);
  EXPECT_EQ(GetViewMode("SHOP.example"), 2);  // exact comparison
  EXPECT_EQ(GetViewMode("news"), -7);
  EXPECT_EQ(GetViewMode("news "), 2);
  EXPECT_EQ(Domains(), (std::vector<std::string>{"news", "shop.example"}));
  EXPECT_EQ(StringOf("enumViewModeDomain", -1), "shop.example");  // from the newest end
  EXPECT_EQ(StringOf("enumViewModeDomain", 2), std::nullopt);

  EXPECT_EQ(SetViewMode(0, "news"), -7);  // removed
  EXPECT_EQ(GetViewMode("news"), 2);
  EXPECT_EQ(SetViewMode(0, "news"), 2);
  EXPECT_EQ(Domains(), (std::vector<std::string>{"shop.example"}));
}

// A domain that would break the file's lines, or could never match a host, changes nothing.
TEST_F(ViewModeTest, DomainsWithControlCharactersRefused) {
  ASSERT_TRUE(Start());
  SetDirectory(kPersistent, persistent_.path());
  ASSERT_EQ(SetViewMode(3, "kept.org"), 2);
  const std::string file = ReadFile(DataFile());
  ASSERT_EQ(file, "3 kept.org\n");
  for (const std::string& domain :
       {std::string("evil.org\n4 other.org"), std::string("cr\r"), std::string("tab\there"),
        std::string("bell\x07"), std::string("del\x7f"), std::string("nul\0x", 5)}) {
    SCOPED_TRACE(domain);
    EXPECT_EQ(SetViewMode(1, domain), 2);
    EXPECT_EQ(SetViewMode(0, domain), 2);
    EXPECT_EQ(GetViewMode(domain), 2);
  }
  EXPECT_EQ(Domains(), (std::vector<std::string>{"kept.org"}));
  EXPECT_EQ(ReadFile(DataFile()), file);
}

// viewmode.dat follows every change, holds a line per entry oldest first (negative modes and
// blanks inside domains too), and gives the same list after a restart; with viewmodeflush=0 it
// is written at shutdown only.
TEST_F(ViewModeTest, KeptAcrossARestart) {
  ASSERT_TRUE(Start());
  SetDirectory(kPersistent, persistent_.path());
  SetViewMode(1, "a.org");
  SetViewMode(-2, "with blank");
  SetViewMode(4, "b.org");
  SetViewMode(0, "a.org");
  EXPECT_EQ(ReadFile(DataFile()), "-2 with blank\n4 b.org\n");
  EXPECT_FALSE(std::filesystem::exists(DataFile() + ".new"));

  ASSERT_EQ(Int("finalize_", "()I"), 0);
  ASSERT_TRUE(Start({{"viewmodeflush", "0"}}));  // read at start-up
  EXPECT_EQ(Domains(), (std::vector<std::string>{"with blank", "b.org"}));
  EXPECT_EQ(GetViewMode("with blank"), -2);
  SetViewMode(3, "c.org");
  EXPECT_EQ(ReadFile(DataFile()), "-2 with blank\n4 b.org\n");
  ASSERT_EQ(Int("finalize_", "()I"), 0);
  EXPECT_EQ(ReadFile(DataFile()), "-2 with blank\n4 b.org\n3 c.org\n");
}

// The list keeps the newest `maxviewdomains` entries, when set and when read.
TEST_F(ViewModeTest, CappedByMaxViewDomains) {
  persistent_.Write("viewmode.dat", "1 a\n2 b\n3 c\n4 d\n");
  ASSERT_TRUE(Start({{"maxviewdomains", "3"}}));
  SetDirectory(kPersistent, persistent_.path());
  EXPECT_EQ(Domains(), (std::vector<std::string>{"b", "c", "d"}));
  SetViewMode(1, "e");
  EXPECT_EQ(Domains(), (std::vector<std::string>{"c", "d", "e"}));
  EXPECT_EQ(ReadFile(DataFile()), "3 c\n4 d\n1 e\n");
  ASSERT_EQ(Int("finalize_", "()I"), 0);

  ASSERT_TRUE(Start({{"maxviewdomains", "0"}}));  // only the newest entry
  SetDirectory(kPersistent, persistent_.path());
  EXPECT_EQ(Domains(), (std::vector<std::string>{"e"}));
}

// Lines that cannot be read are skipped, the others kept in order.
TEST_F(ViewModeTest, DamagedFileRead) {
  persistent_.Write("viewmode.dat", std::string("3 good.org\n"
                                                "x bad.org\n"  // mode not a number
                                                "3x bad.org\n"
                                                "+3 bad.org\n"
                                                "- bad.org\n"
                                                "99999999999 bad.org\n"  // beyond 32 bits
                                                "nospace\n"
                                                "4 \n"          // no domain
                                                " 4 bad.org\n"  // no mode
                                                "2 cr.org\r\n"  // a control character
                                                "\n"
                                                "-1  two  blanks\n") +
                                        std::string("2 nul\0.org\n", 11) +
                                        "1 last.org");  // no line feed: not a line
  ASSERT_TRUE(Start());
  SetDirectory(kPersistent, persistent_.path());
  EXPECT_EQ(Domains(), (std::vector<std::string>{"good.org", " two  blanks"}));
  EXPECT_EQ(GetViewMode(" two  blanks"), -1);
}

// A file that cannot be written leaves the old one whole; one that cannot be read leaves the list
// as it was, so that the next change does not write a list of one entry over it.
TEST_F(ViewModeTest, FailedWriteAndFailedRead) {
  ASSERT_TRUE(Start());
  SetDirectory(kPersistent, persistent_.path());
  SetViewMode(3, "a.org");
  SetViewMode(4, "b.org");

  // The new file cannot be made: viewmode.dat keeps what it held.
  std::filesystem::create_directory(DataFile() + ".new");
  SetViewMode(1, "c.org");
  EXPECT_EQ(ReadFile(DataFile()), "3 a.org\n4 b.org\n");
  std::filesystem::remove(DataFile() + ".new");

  // A directory cannot be read as the file nor replaced by it.
  tessar::testing::TempDir other;
  std::filesystem::create_directory(other.File("viewmode.dat"));
  SetDirectory(kPersistent, other.path());
  EXPECT_EQ(Domains(), (std::vector<std::string>{"a.org", "b.org", "c.org"}));
  SetViewMode(2, "d.org");
  EXPECT_TRUE(std::filesystem::is_directory(other.File("viewmode.dat")));
  EXPECT_FALSE(std::filesystem::exists(other.File("viewmode.dat.new")));

  SetDirectory(kPersistent, persistent_.path());  // read again: the old file wins
  EXPECT_EQ(Domains(), (std::vector<std::string>{"a.org", "b.org"}));
}

// A page is shown in the mode of the newest entry whose domain its host holds, in any case.
TEST_F(ViewModeTest, ModeOfThePagesHost) {
  ASSERT_TRUE(Start());
  EXPECT_FALSE(ShownInSimpleView("www.shop.example.org"));
  SetViewMode(3, "Shop.Example");
  EXPECT_TRUE(ShownInSimpleView("www.shop.example.org"));
  EXPECT_FALSE(ShownInSimpleView("news.example.org"));
  SetViewMode(2, "example.org");  // newer, and also held by the host
  EXPECT_FALSE(ShownInSimpleView("www.shop.example.org"));
  SetViewMode(3, "Shop.Example");  // set again: the newest once more
  EXPECT_TRUE(ShownInSimpleView("www.shop.example.org"));
  SetViewMode(3, "www.shop.example.org.longer");  // longer than the host: no match
  SetViewMode(1, "");  // the default applies to other hosts
  EXPECT_FALSE(ShownInSimpleView("other.test"));
  EXPECT_TRUE(ShownInSimpleView("www.shop.example.org"));
}

// Each mode sets the window's layout: fitted into the pane, with or without table layout, simple
// view, or the page's own widths; a mode outside 1 to 4 changes nothing.
TEST_F(ViewModeTest, WindowLayoutOfEachMode) {
  ServePage("/wide", "<body style='margin:0'><div style='width:1200px;height:50px'>Wide</div>"
                     "</body>");
  ASSERT_TRUE(Start());
  LoadPage(server_.Url("/wide"));
  const struct {
    int mode;
    int fit;
    int browsing;
    int table;  // -1: not looked at
    bool wide;  // the page keeps its own width
  } kCases[] = {
      {4, 0, 0, -1, true}, {1, 1, 0, 2, false}, {3, 1, 3, -1, false},
      {2, 1, 0, 0, false}, {9, 1, 0, 0, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    SetViewMode(c.mode, "");
    Settle();
    const TBrowserWindowView* view =
        TBrowser_WindowView(TBrowserLib_Browser(gNFBridge.lib), gNFBridge.window);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->fitIntoPane, c.fit);
    EXPECT_EQ(view->browsingMode, c.browsing);
    if (c.table >= 0) {
      EXPECT_EQ(view->tableLayout, c.table);
    }
    ASSERT_NE(nfbridge::ActivePane(), nullptr);
    EXPECT_EQ(nfbridge::ActivePane()->contentWidth > 600, c.wide);
  }
}

}  // namespace
}  // namespace nfbridge::testing
