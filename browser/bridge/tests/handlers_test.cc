// A page's onclick and onsubmit handlers run when Java activates their link or button: the page
// acts only after the handler, and not at all when the handler returns false (here decided by a
// confirm dialog that Java answers).
#include <gtest/gtest.h>

#include <string>

#include "browser/bridge/tests/browser_fixture.h"
#include "common/jni/scoped_local_ref.h"

namespace nfbridge::testing {
namespace {

using tessar::jni::ScopedLocalRef;

constexpr char kPage[] =
    "<html><head><title>Handlers</title></head><body style='margin:0'>"
    "<a href='/next' onclick=\"document.title = 'clicked'; return confirm('Leave?');\">Next</a>"
    "<form action='/sent' method='get' onsubmit=\"return confirm('Send?');\">"
    "<input type=submit name=go value='Send'></form>"
    "</body></html>";

class HandlersTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    ServePage("/page", kPage);
    ServePage("/next", "<title>Next</title><body>next</body>");
    ServePage("/sent", "<title>Sent</title><body>sent</body>");
  }
  // The elements of the page's link and submit button, in page order.
  std::vector<int> Elements() {
    ScopedLocalRef<jobject> regions(env_, Object("getRegions", "()[Ljava/awt/Rectangle;"));
    ScopedLocalRef<jobjectArray> items(
        env_, static_cast<jobjectArray>(
                  Object("getActiveItems", "(I)[Lcom/tessar/browser/NF3_ACTIVEITEM;", 0)));
    std::vector<int> elements;
    if (items.get() == nullptr) return elements;
    jclass item_class = env_->FindClass("com/tessar/browser/NF3_ACTIVEITEM");
    for (jsize n = 0; n < env_->GetArrayLength(items.get()); ++n) {
      ScopedLocalRef<jobject> item(env_, env_->GetObjectArrayElement(items.get(), n));
      elements.push_back(
          env_->GetIntField(item.get(), env_->GetFieldID(item_class, "element", "I")));
    }
    env_->DeleteLocalRef(item_class);
    return elements;
  }
  void Activate(int element) {
    EXPECT_EQ(Int("activateItem", "(I[I[Ljava/lang/String;)I", element, jintArray{},
                  jobjectArray{}),
              0);
  }
  // Activates `element`, answers the confirm it raises with `answer`, and pumps until the page
  // (or the one it led to) settled.
  void ActivateAndAnswer(int element, int answer, const char* question) {
    Activate(element);
    const std::vector<JavaEvent> seen = PumpUntil(
        [](const std::vector<JavaEvent>& events) { return IndexOf(events, kJsConfirm) >= 0; });
    SCOPED_TRACE(Describe(seen));
    const std::vector<JavaEvent> asked = OfType(seen, kJsConfirm);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, question);
    EXPECT_EQ(Int("respondDlgConfirm", "(I)I", answer), 0);
    Settle();
  }
  // A request whose path and query start with `target` reached the server.
  bool Requested(const std::string& target) {
    for (const auto& request : server_.Requests()) {
      if (request.target.rfind(target, 0) == 0) return true;
    }
    return false;
  }
};

TEST_F(HandlersTest, AHandlerThatReturnsFalseStopsTheLinkAndTheForm) {
  ASSERT_TRUE(Start({{"regionheight", "800"}, {"regionempty", "1"}}));
  LoadPage(server_.Url("/page"));
  Settle();
  const std::vector<int> elements = Elements();
  ASSERT_EQ(elements.size(), 2u);
  server_.ClearRequests();

  ActivateAndAnswer(elements[0], 0, "Leave?");
  EXPECT_EQ(Title(), "clicked");  // the handler ran, and the link was not followed
  ActivateAndAnswer(elements[1], 0, "Send?");
  EXPECT_FALSE(Requested("/next"));
  EXPECT_FALSE(Requested("/sent"));
  EXPECT_EQ(Title(), "clicked");
}

TEST_F(HandlersTest, AHandlerThatReturnsTrueLetsThePageAct) {
  ASSERT_TRUE(Start({{"regionheight", "800"}, {"regionempty", "1"}}));
  LoadPage(server_.Url("/page"));
  Settle();
  std::vector<int> elements = Elements();
  ASSERT_EQ(elements.size(), 2u);

  ActivateAndAnswer(elements[1], 1, "Send?");
  EXPECT_EQ(Title(), "Sent");
  EXPECT_TRUE(Requested("/sent?go=Send"));

  LoadPage(server_.Url("/page"));
  Settle();
  elements = Elements();
  ASSERT_EQ(elements.size(), 2u);
  ActivateAndAnswer(elements[0], 1, "Leave?");
  EXPECT_EQ(Title(), "Next");
}

}  // namespace
}  // namespace nfbridge::testing
