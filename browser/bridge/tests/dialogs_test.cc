// Script dialogs and javascript: addresses as Java sees them: each dialog becomes an event, the
// page waits for Java's answer, and what the script makes of the answer shows in the page.
#include <gtest/gtest.h>

#include <string>

#include "browser/bridge/tests/browser_fixture.h"

namespace nfbridge::testing {
namespace {

struct Dialog {
  const char* name;
  const char* script;  // sets the title from the dialog's answer
  int event;
  const char* message;
  int result;          // confirm and prompt: 1 OK, 0 cancel
  const char* text;    // prompt: the answer typed
  const char* title;   // what the page's title becomes
};

class DialogTest : public BrowserTest, public ::testing::WithParamInterface<Dialog> {
 protected:
  jint RespondPrompt(const char* text, int result) {
    if (text == nullptr) return Int("respondDlgPrompt", "(Ljava/lang/String;I)I", jstring{}, result);
    return Int("respondDlgPrompt", "(Ljava/lang/String;I)I", JavaString(text), result);
  }
  jint Answer(const Dialog& dialog) {
    switch (dialog.event) {
      case kJsAlert: return Int("respondDlgMessage", "()I");
      case kJsConfirm: return Int("respondDlgConfirm", "(I)I", dialog.result);
      default: return RespondPrompt(dialog.text, dialog.result);
    }
  }
  // Loads a page running `script` and pumps until its dialog of `event` reached Java.
  std::vector<JavaEvent> OpenDialog(const std::string& script, int event) {
    ServePage("/dialog", "<title>waiting</title><p>A page that asks.<script>" + script +
                             "</script>");
    EXPECT_TRUE(GotoURL(server_.Url("/dialog")));
    return PumpUntil([event](const std::vector<JavaEvent>& seen) {
      return IndexOf(seen, event) >= 0;
    });
  }
};

// The page goes on only after the answer, and the script gets the answer Java gave.
TEST_P(DialogTest, PageWaitsForTheAnswerAndGetsIt) {
  const Dialog& dialog = GetParam();
  ASSERT_TRUE(Start());
  const std::vector<JavaEvent> asked = OpenDialog(dialog.script, dialog.event);
  SCOPED_TRACE(Describe(asked));
  const std::vector<JavaEvent> dialogs = OfType(asked, dialog.event);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].text, dialog.message);  // a prompt's offered answer stays in the kit
  EXPECT_EQ(dialogs[0].a, 0);
  Settle();
  EXPECT_NE(Title(), dialog.title);

  EXPECT_EQ(Answer(dialog), 0);
  Settle();
  EXPECT_EQ(Title(), dialog.title);
}

constexpr char kConfirm[] = "document.title = 'ok ' + confirm('Go on?');";
constexpr char kPrompt[] = "document.title = 'name ' + prompt('Name?', 'offered');";

INSTANTIATE_TEST_SUITE_P(
    Answers, DialogTest,
    ::testing::Values(
        Dialog{"Alert", "alert('Hello'); document.title = 'after';", kJsAlert, "Hello", 0, nullptr,
               "after"},
        Dialog{"ConfirmOk", kConfirm, kJsConfirm, "Go on?", 1, nullptr, "ok true"},
        Dialog{"ConfirmCancel", kConfirm, kJsConfirm, "Go on?", 0, nullptr, "ok false"},
        Dialog{"PromptText", kPrompt, kJsPrompt, "Name?", 1, "\xc3\x85sa \xf0\x9f\x93\x96",
               "name \xc3\x85sa \xf0\x9f\x93\x96"},
        Dialog{"PromptCancel", kPrompt, kJsPrompt, "Name?", 0, "typed", "name null"}),
    [](const ::testing::TestParamInfo<Dialog>& info) { return std::string(info.param.name); });

// An answer of another kind is refused with -1 and leaves the dialog waiting; the right one is
// taken once.
TEST_F(DialogTest, AnswerOfAnotherKindIsRefused) {
  ASSERT_TRUE(Start());
  OpenDialog("document.title = 'ok ' + confirm('Sure?');", kJsConfirm);
  EXPECT_EQ(Int("respondDlgMessage", "()I"), -1);
  EXPECT_EQ(RespondPrompt("yes", 1), -1);
  EXPECT_EQ(Int("respondDlgHTTPAuth", "(Ljava/lang/String;Ljava/lang/String;Z)I", jstring{},
                jstring{}, JNI_TRUE),
            -1);
  Settle();
  EXPECT_NE(Title(), "ok true");
  EXPECT_EQ(Int("respondDlgConfirm", "(I)I", 1), 0);
  EXPECT_EQ(Int("respondDlgConfirm", "(I)I", 1), -1);
  Settle();
  EXPECT_EQ(Title(), "ok true");
}

// A page that opens a window: the kit opens the address its own way, and Java is told.
TEST_F(DialogTest, OpenedWindowIsReported) {
  ServePage("/opened", "<title>opened</title><p>The new page.");
  ServePage("/opener", "<title>opener</title><script>window.open('/opened');</script>");
  ASSERT_TRUE(Start());
  ASSERT_TRUE(GotoURL(server_.Url("/opener")));
  std::vector<JavaEvent> events = PumpUntil([](const std::vector<JavaEvent>& seen) {
    return IndexOf(seen, kWindowOpened) >= 0;
  });
  for (const JavaEvent& e : Settle(5)) events.push_back(e);
  const std::vector<JavaEvent> opened = OfType(events, kWindowOpened);
  ASSERT_EQ(opened.size(), 1u) << Describe(events);
  EXPECT_EQ(opened[0].a, 0);
  EXPECT_FALSE(opened[0].text);
  Settle();
  EXPECT_EQ(Title(), "opened");
}

struct Address {
  const char* address;
  const char* javascripturls;
  bool runs;
  friend void PrintTo(const Address& a, std::ostream* out) {
    *out << '"' << a.address << "\" with javascripturls " << a.javascripturls;
  }
};

class JavaScriptAddressTest : public BrowserTest, public ::testing::WithParamInterface<Address> {};

// With javascript: addresses off, no spelling of the scheme gets a script run; with them on, the
// kit runs it.
TEST_P(JavaScriptAddressTest, RunsOnlyWhenAllowed) {
  ServePage("/", "<title>plain</title><p>A page.");
  ASSERT_TRUE(Start({{"javascripturls", GetParam().javascripturls}}));
  LoadPage(server_.Url("/"));
  GotoURL(GetParam().address);
  const std::vector<JavaEvent> events = Settle(5);
  EXPECT_EQ(Title(), GetParam().runs ? "ran" : "plain") << Describe(events);
  EXPECT_TRUE(OfType(events, kError).empty()) << Describe(events);
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, JavaScriptAddressTest,
    ::testing::Values(Address{"javascript:void(document.title='ran')", "0", false},
                      Address{"JavaScript:void(document.title='ran')", "0", false},
                      Address{" javascript:void(document.title='ran')", "0", false},
                      Address{"JAVASCRIPT:void(document.title='ran')", "0", false},
                      Address{"javascript:void(document.title='ran')", "1", true},
                      Address{"JavaScript:void(document.title='ran')", "1", true}));

}  // namespace
}  // namespace nfbridge::testing
