// The screen cut into regions as Java asks for them (every regionheight, regionoffset and
// regionempty setting; what is clipped away or hidden does not count; a frame's links do), and the
// page numbers of a long page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/bridge/tests/browser_fixture.h"
#include "common/jni/scoped_local_ref.h"

namespace nfbridge::testing {
namespace {

using tessar::jni::ScopedLocalRef;

struct Band {
  int y;
  int height;
  bool operator==(const Band&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Band& b) {
  return out << "{" << b.y << "," << b.height << "}";
}

// Links at the top and 300 pixels down, a link at 600 clipped away by its box at 500, a hidden
// link at 700; the page is 1000 pixels high.
constexpr char kLinkPage[] =
    "<html><body style='margin:0'>"
    "<div style='height:20px'><a href='/a'>Top</a></div>"
    "<div style='height:280px'></div>"
    "<div style='height:20px'><a href='/b'>Middle</a></div>"
    "<div style='height:180px'></div>"
    "<div style='height:10px;overflow:hidden'><div style='height:100px'></div>"
    "<a href='/c'>Clipped</a></div>"
    "<div style='height:190px'></div>"
    "<div style='height:20px;visibility:hidden'><a href='/d'>Hidden</a></div>"
    "<div style='height:280px'></div>"
    "</body></html>";

class RegionsTest : public BrowserTest {
 protected:
  // getRegions(): each rectangle's y and height (x and width are the viewport's).
  std::vector<Band> Regions() {
    ScopedLocalRef<jobjectArray> array(
        env_, static_cast<jobjectArray>(Object("getRegions", "()[Ljava/awt/Rectangle;")));
    std::vector<Band> bands;
    EXPECT_NE(array.get(), nullptr);
    if (array.get() == nullptr) return bands;
    jclass rect_class = env_->FindClass("java/awt/Rectangle");
    jfieldID x = env_->GetFieldID(rect_class, "x", "I");
    jfieldID y = env_->GetFieldID(rect_class, "y", "I");
    jfieldID w = env_->GetFieldID(rect_class, "width", "I");
    jfieldID h = env_->GetFieldID(rect_class, "height", "I");
    for (jsize i = 0; i < env_->GetArrayLength(array.get()); ++i) {
      ScopedLocalRef<jobject> r(env_, env_->GetObjectArrayElement(array.get(), i));
      EXPECT_EQ(env_->GetIntField(r.get(), x), 0);
      EXPECT_EQ(env_->GetIntField(r.get(), w), 600);
      bands.push_back({env_->GetIntField(r.get(), y), env_->GetIntField(r.get(), h)});
    }
    env_->DeleteLocalRef(rect_class);
    return bands;
  }
  std::vector<jint> Page() {
    ScopedLocalRef<jintArray> page(env_, static_cast<jintArray>(Object("getPage", "()[I")));
    std::vector<jint> numbers(2, -1);
    EXPECT_NE(page.get(), nullptr);
    if (page.get() != nullptr) env_->GetIntArrayRegion(page.get(), 0, 2, numbers.data());
    return numbers;
  }
  static std::vector<Band> Even(int from, int to, int height) {
    std::vector<Band> bands;
    for (int y = from; y < to; y += height) bands.push_back({y, std::min(height, to - y)});
    return bands;
  }
};

// Each setting on an 800-pixel screen; bands of 0 or less high, which would never end, take the
// default height.
TEST_F(RegionsTest, EverySetting) {
  ServePage("/", kLinkPage);
  const struct {
    const char* height;
    const char* offset;
    const char* empty;
    std::vector<Band> bands;
  } kCases[] = {
      {"0", "0", "1", Even(0, 800, 80)},
      {"0", "0", "0", {{0, 80}, {240, 80}}},  // the clipped and hidden links do not count
      {"200", "50", "1", {{0, 50}, {50, 200}, {250, 200}, {450, 200}, {650, 150}}},
      {"200", "50", "0", {{0, 50}, {250, 200}}},
      {"300", "0", "0", {{0, 300}, {300, 300}}},
      {"-5", "0", "1", Even(0, 800, 80)},
      {"0", "-30", "1", Even(0, 800, 80)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string("regionheight=") + c.height + " regionoffset=" + c.offset +
                 " regionempty=" + c.empty);
    ASSERT_TRUE(Start({{"regionheight", c.height}, {"regionoffset", c.offset},
                       {"regionempty", c.empty}}));
    LoadPage(server_.Url("/"));
    EXPECT_EQ(Regions(), c.bands);
    ASSERT_EQ(Int("finalize_", "()I"), 0);
  }
}

// Regions follow the scroll position and stop where the content ends.
TEST_F(RegionsTest, FollowTheScrollPositionAndTheContentsEnd) {
  ServePage("/", kLinkPage);
  ASSERT_TRUE(Start());
  LoadPage(server_.Url("/"));
  Void("scrollTo", "(III)V", 0, 0, 100);
  Settle();
  EXPECT_EQ(Regions(), (std::vector<Band>{{160, 80}}));  // the middle link, 200 pixels down
  ASSERT_EQ(Int("finalize_", "()I"), 0);

  ServePage("/short", "<body style='margin:0'><div style='height:300px'></div></body>");
  ASSERT_TRUE(Start({{"regionempty", "1"}}));
  LoadPage(server_.Url("/short"));
  EXPECT_EQ(Regions(), (std::vector<Band>{{0, 80}, {80, 80}, {160, 80}, {240, 60}}));
}

// The links of an inline frame make its region qualify.
TEST_F(RegionsTest, LinksInsideAFrame) {
  ServePage("/inner", "<body style='margin:0'><a href='/x'>Inside</a></body>");
  ServePage("/", "<body style='margin:0'><div style='height:400px'></div>"
                 "<iframe src='/inner' style='border:0;width:300px;height:60px'></iframe>"
                 "<div style='height:400px'></div></body>");
  ASSERT_TRUE(Start());
  LoadPage(server_.Url("/"));
  Settle(10);
  EXPECT_EQ(Regions(), (std::vector<Band>{{400, 80}}));
  // Its item stands where the frame shows it on the screen, its address resolved in the frame.
  ScopedLocalRef<jobjectArray> items(
      env_, static_cast<jobjectArray>(
                Object("getActiveItems", "(I)[Lcom/tessar/browser/NF3_ACTIVEITEM;", 0)));
  ASSERT_NE(items.get(), nullptr);
  ASSERT_EQ(env_->GetArrayLength(items.get()), 1);
  ScopedLocalRef<jobject> item(env_, env_->GetObjectArrayElement(items.get(), 0));
  jclass item_class = env_->GetObjectClass(item.get());
  EXPECT_EQ(env_->GetIntField(item.get(), env_->GetFieldID(item_class, "y", "I")), 400);
  EXPECT_GT(env_->GetIntField(item.get(), env_->GetFieldID(item_class, "width", "I")), 0);
  ScopedLocalRef<jstring> url(env_, static_cast<jstring>(env_->GetObjectField(
                                        item.get(), env_->GetFieldID(item_class, "url",
                                                                     "Ljava/lang/String;"))));
  EXPECT_EQ(String(url.get()), server_.Url("/x"));
  env_->DeleteLocalRef(item_class);
}

// The page count and the page shown, by both counting rules; nothing for a screen of no height,
// where regions are none too, and bands of at least one pixel on a tiny screen.
TEST_F(RegionsTest, PageNumbers) {
  ServePage("/", "<body style='margin:0'><div style='height:2000px'></div></body>");
  for (const char* top : {"0", "1"}) {
    SCOPED_TRACE(std::string("pagenumtop=") + top);
    ASSERT_TRUE(Start({{"pagenumtop", top}, {"regionempty", "1"}}));
    EXPECT_EQ(Page(), (std::vector<jint>{0, 0}));  // no page yet
    LoadPage(server_.Url("/"));
    EXPECT_EQ(Page(), (std::vector<jint>{1, 3}));
    Void("scrollTo", "(III)V", 0, 0, 1);
    EXPECT_EQ(Page(), (std::vector<jint>{top[0] == '0' ? 2 : 1, 3}));
    Void("scrollTo", "(III)V", 0, 0, 1200);
    EXPECT_EQ(Page(), (std::vector<jint>{top[0] == '0' ? 3 : 2, 3}));

    Void("setBounds", "(IIII)V", 0, 0, 600, 0);
    EXPECT_EQ(Page(), (std::vector<jint>{0, 0}));
    EXPECT_EQ(Regions(), std::vector<Band>{});
    Void("setBounds", "(IIII)V", 0, 0, 600, 5);
    EXPECT_EQ(Regions(), Even(0, 5, 1));
    ASSERT_EQ(Int("finalize_", "()I"), 0);
  }
}

}  // namespace
}  // namespace nfbridge::testing
