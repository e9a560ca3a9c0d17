// What a page asks its host for when the user follows a link or sends a form: the address, the
// method, and the form's data encoded to the byte.
#include <gtest/gtest.h>

#include <string>

#include "platform/netfront/page/tests/page_test_support.h"

namespace nfkit::page::testing {
namespace {

struct SubmissionTest : PageTest {
  // The page of `html` in `charset` (as its response declares it).
  std::unique_ptr<Page> LoadIn(const std::string& html, const std::string& charset) {
    auto page = std::make_unique<Page>(&host_, "http://pages.test/dir/index.html", PageSettings());
    page->SetContentType("text/html", charset);
    page->AppendDocument(html.data(), html.size());
    page->FinishDocument();
    Settle(page.get());
    return page;
  }
  // The element of the page's target that carries `name`.
  static TElement Named(Page* page, const char* name) {
    for (int32_t i = 0; i < TPageDepot_EventTargetCount(page->Depot()); ++i) {
      const TEventTarget* target = TPageDepot_EventTargetAt(page->Depot(), i);
      TFormNodeInfo info;
      if (TPageDepot_FormNodeInfo(page->Depot(), target->element, &info) == 1 &&
          strcmp(info.name, name) == 0) {
        return target->element;
      }
    }
    return 0;
  }
};

TEST_F(SubmissionTest, AGetFormSendsItsSuccessfulControlsInTheQuery) {
  auto page = LoadIn(
      "<form action='../search?old=1#top'>"
      "<input name=q value='a b&amp;c=d'><input name=w value='\xC3\xA9\xF0\x9F\x98\x80'>"
      "<textarea name=t>line1\nline2\r\nline3</textarea>"
      "<input type=checkbox name=c value=yes checked><input type=checkbox name=n value=no>"
      "<input type=radio name=r value=1><input type=radio name=r value=2 checked>"
      "<select name=s multiple><option selected>x y<option>z<option selected value='v&amp;'>w"
      "<option selected disabled>d</select><select name=one><option>only</select>"
      "<input type=hidden name=h value='*-._~'><input value=nameless>"
      "<input name=off value=1 disabled><input type=reset name=re><input type=button name=b>"
      "<input type=submit name=go value=Go><input type=submit name=other value=No></form>",
      "utf-8");
  const std::string kQuery =
      "q=a+b%26c%3Dd&w=%C3%A9%F0%9F%98%80&t=line1%0D%0Aline2%0D%0Aline3&c=yes&r=2&s=x+y&s=v%26"
      "&one=only&h=*-._%7E&go=Go";

  // Pressed as the application presses a push button, and clicked: the same request.
  TWnd* go = TPageEditor_ElementAWSControl(page->Editor(), Named(page.get(), "go"), nullptr);
  ASSERT_EQ(TBrowser_PageInputNotifyClickWithParam(nullptr, page->Depot(), TWnd_UserData(go), 0, 0,
                                                   0, 0, 0, 0),
            1);
  ASSERT_EQ(TPageEditor_FireEventAtElement(page->Editor(), Named(page.get(), "go"),
                                           TPAGEEVENT_CLICK),
            1);
  ASSERT_EQ(host_.navigations.size(), 2u);
  for (const NavigationRequest& request : host_.navigations) {
    EXPECT_EQ(request.kind, TBROWSER_SETLOCATION_FORM);
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.url, "http://pages.test/search?" + kQuery + "#top");
    EXPECT_TRUE(request.body.empty());
    EXPECT_TRUE(request.contentType.empty());
  }

  // The other submit button sends its own name instead; a plain button sends nothing.
  TPageEditor_FireEventAtElement(page->Editor(), Named(page.get(), "other"), TPAGEEVENT_CLICK);
  TPageEditor_FireEventAtElement(page->Editor(), Named(page.get(), "b"), TPAGEEVENT_CLICK);
  ASSERT_EQ(host_.navigations.size(), 3u);
  EXPECT_NE(host_.navigations[2].url.find("&h=*-._%7E&other=No#top"), std::string::npos);
}

TEST_F(SubmissionTest, APostFormSendsItsDataInTheFormsCharacterSet) {
  // Windows-1252 holds e acute and the euro sign, but not U+1F600.
  const std::string kControls =
      "<input name=v value='\xE9\x80&#128512;'><input type=image name=pic alt=Send>";
  const struct {
    const char* acceptCharset;
    const char* value;
  } kCases[] = {
      {nullptr, "%E9%80%26%23128512%3B"},
      {"UTF-8", "%C3%A9%E2%82%AC%F0%9F%98%80"},
      {"no-such-set, ISO-8859-1", "%E9%80%26%23128512%3B"},  // ISO-8859-1 is read as 1252
      {"ISO-8859-15", "%E9%A4%26%23128512%3B"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.acceptCharset != nullptr ? c.acceptCharset : "the page's");
    host_.navigations.clear();
    const std::string accept =
        c.acceptCharset != nullptr ? std::string(" accept-charset='") + c.acceptCharset + "'" : "";
    auto page = LoadIn("<form method=Post action='post.cgi' target=_top" + accept + ">" +
                           kControls + "</form>",
                       "windows-1252");
    TWnd* pic = TPageEditor_ElementAWSControl(page->Editor(), Named(page.get(), "pic"), nullptr);
    ASSERT_NE(pic, nullptr);
    EXPECT_STREQ(TButtonCompo_Title(pic), "Send");
    // An image button pressed at a point of it sends the point.
    ASSERT_EQ(TBrowser_PageInputNotifyClickWithParam(nullptr, page->Depot(), TWnd_UserData(pic), 3,
                                                     4, 0, 0, 0, 0),
              1);
    ASSERT_EQ(host_.navigations.size(), 1u);
    const NavigationRequest& request = host_.navigations[0];
    EXPECT_EQ(request.kind, TBROWSER_SETLOCATION_FORM);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, "http://pages.test/dir/post.cgi");
    EXPECT_EQ(request.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(request.body, std::string("v=") + c.value + "&pic.x=3&pic.y=4");
    EXPECT_EQ(request.target, "_top");
  }
}

TEST_F(SubmissionTest, LinksAreFollowedAndFormsWithoutActionGoToTheirPage) {
  auto page = LoadIn(
      "<base href='http://other.test/base/'><a href='next.html#part' target=win>"
      "<img src=pic.png width=10 height=10 alt=pic></a>"
      "<form><input name=q value=1><button name=b value=v>Send <b>it</b></button></form>"
      "<button name=lost>No form</button>",
      "");
  ASSERT_EQ(TPageDepot_EventTargetCount(page->Depot()), 4);
  // A click on the image inside the link goes up to the link.
  TElement image = TPageOutline_FindElementByX(
      page->Outline(), TPageDepot_EventTargetAt(page->Depot(), 0)->element, "img");
  ASSERT_NE(image, 0);
  ASSERT_EQ(TPageEditor_FireEventAtElement(page->Editor(), image, TPAGEEVENT_CLICK), 1);
  ASSERT_EQ(host_.navigations.size(), 1u);
  EXPECT_EQ(host_.navigations[0].kind, TBROWSER_SETLOCATION_PLAIN);
  EXPECT_EQ(host_.navigations[0].method, "GET");
  EXPECT_EQ(host_.navigations[0].url, "http://other.test/base/next.html#part");
  EXPECT_EQ(host_.navigations[0].target, "win");

  // What the application resolves the page's addresses against, and writes them in.
  TFixedString* base = TPageDepot_BaseURL(page->Depot());
  ASSERT_NE(base, nullptr);
  EXPECT_STREQ(TFixedString_Chars(base), "http://other.test/base/");
  TFixedString_Use(base, -1);
  EXPECT_EQ(TPageDepot_Charset(page->Depot()), TCHARSET_UTF8);
  EXPECT_EQ(TPageDepot_Charset(LoadIn("<p>x", "windows-1252")->Depot()), 2252);
  EXPECT_EQ(TPageDepot_Charset(LoadIn("<p>x", "iso-8859-15")->Depot()), 111);
  {
    auto plain = LoadIn("<p>x", "");
    base = TPageDepot_BaseURL(plain->Depot());
    ASSERT_NE(base, nullptr);
    EXPECT_STREQ(TFixedString_Chars(base), "http://pages.test/dir/index.html");
    TFixedString_Use(base, -1);
  }

  // A <button> is a push button titled by its text; its form goes to the page's own address.
  TWnd* button = TPageEditor_ElementAWSControl(page->Editor(), Named(page.get(), "b"), nullptr);
  EXPECT_EQ(TButtonCompo_Kind(button), TBUTTONCOMPO_PUSH);
  EXPECT_STREQ(TButtonCompo_Title(button), "Send it");
  TPageEditor_FireEventAtElement(page->Editor(), Named(page.get(), "b"), TPAGEEVENT_CLICK);
  ASSERT_EQ(host_.navigations.size(), 2u);
  EXPECT_EQ(host_.navigations[1].url, "http://pages.test/dir/index.html?q=1&b=v");
  // A submit button of no form sends nothing.
  TPageEditor_FireEventAtElement(page->Editor(), Named(page.get(), "lost"), TPAGEEVENT_CLICK);
  EXPECT_EQ(host_.navigations.size(), 2u);
}

TEST_F(SubmissionTest, HandlersRunBeforeTheClickAndTheSubmissionAndMayCancelThem) {
  auto page = LoadIn(
      "<a href=a.html onclick='return go()'><b>link</b></a>"
      "<form action=f onsubmit='return check()'><input name=q value=1>"
      "<input type=submit name=s value=S onclick='pressed()'></form>",
      "");
  const TElement link = TPageDepot_EventTargetAt(page->Depot(), 0)->element;
  const TElement bold = TPageOutline_FindElementByX(page->Outline(), link, "b");
  const TElement submit = Named(page.get(), "s");
  // A host that runs no scripts: the page acts at once.
  TPageEditor_FireEventAtElement(page->Editor(), bold, TPAGEEVENT_CLICK);
  ASSERT_EQ(host_.navigations.size(), 1u);

  host_.runsHandlers = true;
  host_.navigations.clear();
  // The link's handler runs for a click inside it; cancelled, nothing follows; else the link.
  for (bool cancelled : {true, false}) {
    TPageEditor_FireEventAtElement(page->Editor(), bold, TPAGEEVENT_CLICK);
    ASSERT_EQ(host_.handlers.size(), 1u);
    EXPECT_EQ(host_.handlers[0].element, link);
    EXPECT_EQ(host_.handlers[0].body, "return go()");
    EXPECT_TRUE(host_.navigations.empty());
    auto then = std::move(host_.handlers[0].then);
    host_.handlers.clear();
    then(cancelled);
  }
  ASSERT_EQ(host_.navigations.size(), 1u);
  EXPECT_EQ(host_.navigations[0].url, "http://pages.test/dir/a.html");

  // The button's handler, then the form's, then the form is sent, unless one cancels.
  const struct {
    bool buttonCancels;
    bool formCancels;
    size_t handlers;
    bool sent;
  } kCases[] = {{true, false, 1, false}, {false, true, 2, false}, {false, false, 2, true}};
  for (const auto& c : kCases) {
    host_.navigations.clear();
    TBrowser_PageInputNotifyClickWithParam(
        nullptr, page->Depot(),
        TWnd_UserData(TPageEditor_ElementAWSControl(page->Editor(), submit, nullptr)), 0, 0, 0, 0,
        0, 0);
    std::vector<std::string> bodies;
    for (size_t i = 0; i < host_.handlers.size(); ++i) {
      bodies.push_back(host_.handlers[i].body);
      auto then = std::move(host_.handlers[i].then);
      then(i == 0 ? c.buttonCancels : c.formCancels);
    }
    host_.handlers.clear();
    ASSERT_EQ(bodies.size(), c.handlers);
    EXPECT_EQ(bodies[0], "pressed()");
    if (bodies.size() > 1) {
      EXPECT_EQ(bodies[1], "return check()");
    }
    ASSERT_EQ(host_.navigations.size(), c.sent ? 1u : 0u);
    if (c.sent) {
      EXPECT_EQ(host_.navigations[0].url, "http://pages.test/dir/f?q=1&s=S");
    }
  }
}

}  // namespace
}  // namespace nfkit::page::testing
