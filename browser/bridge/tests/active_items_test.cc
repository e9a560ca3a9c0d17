// Active items as Java receives them (every type with its texts, value and address) and activated
// through their handles, with the result seen by the server or on the page; handles of a page
// that is gone, and null arrays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/bridge/tests/browser_fixture.h"
#include "common/jni/scoped_local_ref.h"

namespace nfbridge::testing {
namespace {

using tessar::jni::ScopedLocalRef;
using tessar::testing::HttpServer;

// getActiveItems takes a region index and returns an array of NF3_ACTIVEITEM objects.
constexpr char kItemSignature[] = "(I)[Lcom/tessar/browser/NF3_ACTIVEITEM;";
// activateItem takes an element handle, an int array of selected handles and a String array of
// texts, and returns an int.
constexpr char kActivateSignature[] = "(I[I[Ljava/lang/String;)I";

// Holds the Java item's fields as Read copies them. children is filled recursively for groups and
// selects, and is empty otherwise.
struct Item {
  int element;
  int type;
  std::string text;
  std::string value;
  std::string url;
  int x, y, width, height;
  std::vector<Item> children;
};

// Item types.
enum { kLink, kText, kPassword, kTextArea, kRadio, kCheckBox, kButton, kOption, kSelect, kGroup };

// The margin of 0 keeps item positions at the page origin. Each control probes one case: inner
// spaces in link text, an alt text, a four-byte UTF-8 character, maxlength, readonly and disabled
// inputs, radio names differing only in case, a wrapping label and a for= label on one check box,
// a disabled option, an option group, a multiple select, a disabled submit, a hidden input and an
// image-map area.
constexpr char kFormPage[] =
    "<html><head><title>Form</title></head><body style='margin:0'>"
    "<form action='/submit' method='get'>"
    "<a href='next?x=1'> Next  page </a><br>"
    "<a href='/pic'><img src='/none.png' width=20 height=20 alt='Picture'></a><br>"
    "<a href='/clef'>\xF0\x9D\x84\x9E clef</a><br>"
    "<label for=q>Query</label><input id=q name=q value='old' maxlength=5><br>"
    "<input type=password name=pw value='secret'><br>"
    "<input name=ro value='fixed' readonly><input name=off value='off' disabled><br>"
    "<textarea name=notes>Some notes</textarea><br>"
    "<input type=radio name=Size value=s checked>Small "
    "<input type=radio name=size value=m>Medium "
    "<input type=radio name=colour value=red>Red<br>"
    "<label><input type=checkbox id=ok name=ok value=yes> wrapped</label>"
    "<label for=ok>Agree</label><br>"
    "<select name=one><option value=a>Apple<option value=b selected>Banana"
    "<option disabled>Cherry<optgroup label=More><option value=d>Date</optgroup></select>"
    "<select name=many multiple><option value=x>X<option value=y>Y</select><br>"
    "<input type=submit name=go value='Send'><input type=submit value='Never' disabled>"
    "<input type=hidden name=h value=1>"
    "</form><img src='/none.png' usemap='#m' width=40 height=40>"
    "<map name=m><area shape=rect coords='0,0,20,20' href='/zone' alt='Zone'></map>"
    "</body></html>";

class ActiveItemsTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    // Each test gets the form, a page linking back to it, and the page the form submits to.
    ServePage("/form", kFormPage);
    ServePage("/next", "<title>Next</title><body><a href='/form'>Back</a></body>");
    ServePage("/submit", "<title>Sent</title><body><p>Thanks</p></body>");
  }
  // One region covering the screen; the items of that region.
  std::optional<std::vector<Item>> Items() {
    // The regions are requested first and the array is only held until return. The items read are
    // those of region 0.
    ScopedLocalRef<jobject> regions(env_, Object("getRegions", "()[Ljava/awt/Rectangle;"));
    ScopedLocalRef<jobjectArray> array(
        env_, static_cast<jobjectArray>(Object("getActiveItems", kItemSignature, 0)));
    // A null array is kept apart from an empty vector. The last test relies on this.
    if (array.get() == nullptr) return std::nullopt;
    return Read(array.get());
  }
  std::vector<Item> Read(jobjectArray array) {
    std::vector<Item> items;
    jclass item_class = env_->FindClass("com/tessar/browser/NF3_ACTIVEITEM");
    auto i = [&](jobject o, const char* name) {
      return env_->GetIntField(o, env_->GetFieldID(item_class, name, "I"));
    };
    // A null string field fails the expectation and becomes "<null>", so later comparisons fail
    // visibly too.
    auto s = [&](jobject o, const char* name) {
      ScopedLocalRef<jstring> text(env_, static_cast<jstring>(env_->GetObjectField(
                                             o, env_->GetFieldID(item_class, name,
                                                                 "Ljava/lang/String;"))));
      EXPECT_NE(text.get(), nullptr) << name;
      return text.get() != nullptr ? String(text.get()) : std::string("<null>");
    };
    for (jsize n = 0; n < env_->GetArrayLength(array); ++n) {
      // ScopedLocalRef drops each element's reference every pass, so long arrays do not pile up
      // JNI local references.
      ScopedLocalRef<jobject> o(env_, env_->GetObjectArrayElement(array, n));
      Item item{i(o.get(), "element"), i(o.get(), "type"),  s(o.get(), "text"),
                s(o.get(), "value"),   s(o.get(), "url"),   i(o.get(), "x"),
                i(o.get(), "y"),       i(o.get(), "width"), i(o.get(), "height"),
                {}};
      // Every item, children included, must report spare and region as 0.
      EXPECT_EQ(i(o.get(), "spare"), 0);
      EXPECT_EQ(i(o.get(), "region"), 0);
      ScopedLocalRef<jobjectArray> children(
          env_, static_cast<jobjectArray>(env_->GetObjectField(
                    o.get(), env_->GetFieldID(item_class, "children",
                                              "[Lcom/tessar/browser/NF3_ACTIVEITEM;"))));
      // Read recurses for groups and selects, and each level looks up and deletes its own class
      // reference.
      if (children.get() != nullptr) item.children = Read(children.get());
      items.push_back(std::move(item));
    }
    env_->DeleteLocalRef(item_class);
    return items;
  }
  void Activate(int element, const std::vector<jint>* selected,
                const std::vector<std::optional<std::string>>* texts) {
    // A null vector becomes a null Java array. A nullopt entry leaves that slot of the String
    // array null.
    ScopedLocalRef<jintArray> ints(env_, nullptr);
    if (selected != nullptr) {
      ints.reset(env_->NewIntArray(static_cast<jsize>(selected->size())));
      env_->SetIntArrayRegion(ints.get(), 0, static_cast<jsize>(selected->size()),
                              selected->data());
    }
    ScopedLocalRef<jobjectArray> strings(env_, nullptr);
    if (texts != nullptr) {
      jclass string_class = env_->FindClass("java/lang/String");
      strings.reset(env_->NewObjectArray(static_cast<jsize>(texts->size()), string_class,
                                         nullptr));
      for (size_t n = 0; n < texts->size(); ++n) {
        if (!(*texts)[n]) continue;
        ScopedLocalRef<jstring> text(env_, JavaString(*(*texts)[n]));
        env_->SetObjectArrayElement(strings.get(), static_cast<jsize>(n), text.get());
      }
      env_->DeleteLocalRef(string_class);
    }
    // Every activation, including those with stale or unknown handles, is expected to return 0.
    EXPECT_EQ(Int("activateItem", kActivateSignature, element, ints.get(), strings.get()), 0);
  }
  // Searches only the top level and returns the first match on both type and text, or null.
  static const Item* Find(const std::vector<Item>& items, int type, const std::string& text) {
    for (const Item& item : items) {
      if (item.type == type && item.text == text) return &item;
    }
    return nullptr;
  }
  // Starts with the options these tests use, loads the form and waits until it settles.
  bool StartOnForm() {
    if (!Start({{"regionheight", "800"}, {"regionempty", "1"}})) return false;
    LoadPage(server_.Url("/form"));
    Settle();
    return true;
  }
};

// Every type in page order with its text, value and address; labels, alt texts, image-map areas
// and text beyond the Basic Multilingual Plane whole; nothing disabled, read-only or hidden.
TEST_F(ActiveItemsTest, EveryTypeWithItsTexts) {
  ASSERT_TRUE(StartOnForm());
  const std::optional<std::vector<Item>> items = Items();
  ASSERT_TRUE(items.has_value());
  // Expected addresses are absolute, built on the test server's port.
  const std::string base = "http://127.0.0.1:" + std::to_string(server_.Port());
  // There are thirteen entries. The disabled, read-only and hidden inputs and the disabled submit
  // have none, and a link's outer spaces are trimmed while its inner double space stays.
  const struct {
    int type;
    std::string text;
    std::string value;
    std::string url;
    size_t children;
  } kExpected[] = {
      {kLink, "Next  page", "", base + "/next?x=1", 0},
      {kLink, "Picture", "", base + "/pic", 0},
      {kLink, "\xF0\x9D\x84\x9E clef", "", base + "/clef", 0},
      {kText, "", "old", "", 0},
      {kPassword, "", "secret", "", 0},
      {kTextArea, "", "Some notes", "", 0},
      {kGroup, "", "", "", 2},
      {kGroup, "", "", "", 1},
      {kCheckBox, "Agree", "", "", 0},
      {kSelect, "Banana", "single", "", 3},
      {kSelect, "", "multiple", "", 2},
      {kButton, "Send", "", "", 0},
      {kLink, "Zone", "", base + "/zone", 0},  // an image-map area
  };
  ASSERT_EQ(items->size(), std::size(kExpected));
  for (size_t n = 0; n < items->size(); ++n) {
    const Item& item = (*items)[n];
    SCOPED_TRACE("item " + std::to_string(n));
    // Groups carry no handle and no width. Every other item has a non-zero handle and a positive
    // size.
    EXPECT_EQ(item.type, kExpected[n].type);
    EXPECT_EQ(item.text, kExpected[n].text);
    EXPECT_EQ(item.value, kExpected[n].value);
    EXPECT_EQ(item.url, kExpected[n].url);
    EXPECT_EQ(item.children.size(), kExpected[n].children);
    if (item.type == kGroup) {
      EXPECT_EQ(item.element, 0);
      EXPECT_EQ(item.width, 0);
    } else {
      EXPECT_NE(item.element, 0);
      EXPECT_GT(item.width, 0);
      EXPECT_GT(item.height, 0);
    }
  }
  // The two radio buttons whose names differ in case form one group, in order.
  const std::vector<Item>& sizes = (*items)[6].children;
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_EQ(sizes[0].type, kRadio);
  EXPECT_EQ(sizes[0].text, "Small");
  // A value of "1" marks the checked radio button and "" an unchecked one.
  EXPECT_EQ(sizes[0].value, "1");
  EXPECT_EQ(sizes[1].text, "Medium");
  EXPECT_EQ(sizes[1].value, "");
  // The enabled options, those of an option group too, with their selection.
  const std::vector<Item>& options = (*items)[9].children;
  // Cherry is disabled and left out. Date comes from inside the option group.
  ASSERT_EQ(options.size(), 3u);
  EXPECT_EQ(options[0].text, "Apple");
  EXPECT_EQ(options[1].text, "Banana");
  EXPECT_EQ(options[1].value, "1");
  EXPECT_EQ(options[2].text, "Date");
  EXPECT_EQ(options[2].type, kOption);
}

// Each kind activated, then the form sent: the server sees the new text (cut to its maximum
// length), the radio button and option chosen, the check box ticked.
TEST_F(ActiveItemsTest, ActivationsReachTheServer) {
  ASSERT_TRUE(StartOnForm());
  std::optional<std::vector<Item>> items = Items();
  ASSERT_TRUE(items.has_value());
  const Item* text = nullptr;
  for (const Item& item : *items) {
    if (item.type == kText) text = &item;
  }
  ASSERT_NE(text, nullptr);
  // One null element inside a non-null String array.
  const std::vector<std::optional<std::string>> no_text = {std::nullopt};
  Activate(text->element, nullptr, &no_text);  // a null string changes nothing
  Activate(text->element, nullptr, nullptr);   // nor does a null array
  // This text is seven characters long, one of them two bytes in UTF-8. maxlength 5 keeps abc,
  // that character and f, so the cut counts characters, not bytes.
  const std::vector<std::optional<std::string>> long_text = {"abc\xC3\xA9" "fgh"};
  Activate(text->element, nullptr, &long_text);
  Activate((*items)[6].children[1].element, nullptr, nullptr);  // Medium
  Activate(Find(*items, kCheckBox, "Agree")->element, nullptr, nullptr);
  const Item& one = (*items)[9];
  const std::vector<jint> two = {one.children[2].element, one.children[0].element};
  // Date's handle is first, so a single select should end up on Date, not Apple.
  Activate(one.element, &two, nullptr);  // single: the first handle only
  const Item& many = (*items)[10];
  const std::vector<jint> both = {many.children[0].element, many.children[1].element};
  Activate(many.element, &both, nullptr);

  Settle();
  items = Items();  // the page now shows what was done
  ASSERT_TRUE(items.has_value());
  // Item 3 is the text field.
  EXPECT_EQ((*items)[3].value, "abc\xC3\xA9" "f");
  // Choosing Medium clears Small within the same group.
  EXPECT_EQ((*items)[6].children[0].value, "");
  EXPECT_EQ((*items)[6].children[1].value, "1");
  EXPECT_EQ(Find(*items, kCheckBox, "Agree")->value, "1");
  EXPECT_EQ((*items)[9].text, "Date");

  // Requests are cleared so the front request is the form submission.
  server_.ClearRequests();
  Activate(Find(*items, kButton, "Send")->element, nullptr, nullptr);
  PumpUntilLoaded();
  EXPECT_EQ(Title(), "Sent");
  const std::vector<HttpServer::Request> requests = server_.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front().path, "/submit");
  // Wrapping the query in & lets each search match a whole name=value pair. For example,
  // "&size=m&" cannot match inside another field.
  const std::string query = "&" + requests.front().query + "&";
  for (const char* field : {"&q=abc%C3%A9f&", "&pw=secret&", "&notes=Some+notes&", "&size=m&",
                            "&ok=yes&", "&one=d&", "&many=x&many=y&", "&go=Send&"}) {
    EXPECT_NE(query.find(field), std::string::npos) << field << " in " << query;
  }
  // The disabled submit's value must not be sent.
  EXPECT_EQ(query.find("Never"), std::string::npos) << query;
}

// A link is followed; a handle of the page before does nothing once another page shows, and a
// handle that was never given out does nothing either.
TEST_F(ActiveItemsTest, LinkFollowedAndOldHandlesRefused) {
  ASSERT_TRUE(StartOnForm());
  const std::optional<std::vector<Item>> items = Items();
  ASSERT_TRUE(items.has_value());
  // Both handles are taken from the form page before it is left.
  const int next = (*items)[0].element;
  const int picture = (*items)[1].element;
  Activate(next, nullptr, nullptr);
  PumpUntilLoaded();
  EXPECT_EQ(Title(), "Next");

  server_.ClearRequests();
  Activate(picture, nullptr, nullptr);
  // Neither a handle that was never issued nor zero may start a request.
  Activate(12345678, nullptr, nullptr);
  Activate(0, nullptr, nullptr);
  Settle();
  EXPECT_TRUE(server_.Requests().empty());
  EXPECT_EQ(Title(), "Next");
  // A region without items is null, not an empty array.
  LoadPage(server_.Url("/submit"));
  EXPECT_FALSE(Items().has_value());
}

}  // namespace
}  // namespace nfbridge::testing
