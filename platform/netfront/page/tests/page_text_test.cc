// Text as the reader sees it: character sets made UTF-8, characters beyond 16 bits shown through
// the host's substitutes, font sizes snapped to the kit's nine sizes and zoomed.
#include <gtest/gtest.h>

#include "platform/netfront/page/charset.h"
#include "platform/netfront/page/container.h"
#include "platform/netfront/page/tests/page_test_support.h"

namespace nfkit::page::testing {
namespace {

// The width of the page's only link, as laid out.
int32_t LinkWidth(Page* page) {
  EXPECT_EQ(page->Targets().size(), 1u);
  return page->Targets().empty() ? 0 : page->Targets()[0].rect.width;
}

TEST(Utf8DecoderTest, TurnsEachCharacterSetIntoUtf8) {
  const struct {
    const char* charset;
    std::vector<std::string> pieces;
    std::string utf8;
  } kCases[] = {
      {"UTF-8", {"caf\xC3", "\xA9 \xE2\x82", "\xAC"}, "caf\xC3\xA9 \xE2\x82\xAC"},  // cut characters
      {"UTF-8", {"\xEF\xBB", "\xBFok"}, "ok"},                                       // a mark, cut
      {"UTF-8", {"a\xFF" "b", std::string("c\0d", 3), "\xE2\x82"},
       "a\xEF\xBF\xBD" "bc\xEF\xBF\xBD" "d\xEF\xBF\xBD"},  // bad bytes, NUL, a character cut at the end
      {"UTF-8", {"\xED\xA0\x80 \xC0\xAF"}, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD"},
      {"WINDOWS-1252", {"na\xEFve \x80"}, "na\xC3\xAFve \xE2\x82\xAC"},
      {"ISO-8859-5", {"\xB0"}, "\xD0\x90"},
      {"UTF-16", {std::string("\xFF\xFE" "A\0", 4), std::string("\x3D\xD8\x00", 3), std::string("\xDE", 1)},
       "A\xF0\x9F\x98\x80"},  // a surrogate pair across pieces
      {"no-such-charset", {"\xE9"}, "\xC3\xA9"},  // read as Windows-1252
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.charset);
    Utf8Decoder decoder;
    decoder.Open(c.charset);
    std::string out;
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      decoder.Decode(c.pieces[i].data(), c.pieces[i].size(), i + 1 == c.pieces.size(), &out);
    }
    EXPECT_EQ(out, c.utf8);
  }
}

TEST(Utf8DecoderTest, ChoosesTheCharacterSetAsBrowsersDo) {
  EXPECT_EQ(ChooseCharset("", "\xEF\xBB\xBF<p>\xE9"), "UTF-8");            // the mark wins
  EXPECT_EQ(ChooseCharset("ISO-8859-1", "<p>"), "WINDOWS-1252");           // the header next
  EXPECT_EQ(ChooseCharset("", "<meta charset=\"koi8-r\"><p>"), "KOI8-R");  // then a <meta>
  EXPECT_EQ(ChooseCharset("", "<meta http-equiv=Content-Type content='text/html; charset=Shift_JIS'>"),
            "SHIFT_JIS");
  EXPECT_EQ(ChooseCharset("", "<p>caf\xC3\xA9</p>"), "UTF-8");  // then the bytes themselves
  EXPECT_EQ(ChooseCharset("", "<p>caf\xE9</p>"), "WINDOWS-1252");
  // A page cannot declare UTF-16 in its own ASCII bytes: that <meta> means UTF-8. The server can.
  EXPECT_EQ(ChooseCharset("", "<meta charset=\"utf-16\"><p>"), "UTF-8");
  const std::string wide("<\0p\0>\0", 6);
  EXPECT_EQ(ChooseCharset("utf-16le", wide), "UTF-16LE");
  EXPECT_EQ(ChooseCharset("UTF-16BE", wide), "UTF-16BE");
  EXPECT_EQ(ChooseCharset("utf-16", wide), "UTF-16LE");  // as browsers read the plain label
}

TEST_F(PageTest, AUtf16PageTheServerDeclaresReadsAsItsText) {
  const std::u16string text = u"<title>Caf\u00E9 \U0001D11E</title><p>x</p>";
  const std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);  // LE
  RecordingHost host;
  Page page(&host, "http://pages.test/", PageSettings());
  page.SetContentType("text/html", "utf-16le");
  page.AppendDocument(bytes.data(), bytes.size());
  page.FinishDocument();
  Settle(&page);
  EXPECT_EQ(page.Title(), "Caf\xC3\xA9 \xF0\x9D\x84\x9E");
}

TEST_F(PageTest, ALatin1PageReadsAsItsText) {
  const std::string latin1 = "<title>Caf\xE9 na\xEFve</title><a href=x>\xE9\xE9\xE9\xE9</a>";
  for (bool declared : {true, false}) {
    SCOPED_TRACE(declared ? "declared" : "sniffed");
    RecordingHost host;
    Page page(&host, "http://pages.test/", PageSettings());
    page.SetContentType("text/html", declared ? "iso-8859-1" : "");
    page.AppendDocument(latin1.data(), latin1.size());
    page.FinishDocument();
    Settle(&page);
    EXPECT_EQ(page.Title(), "Caf\xC3\xA9 na\xC3\xAFve");
    // Four é are as wide as four é written in UTF-8.
    EXPECT_EQ(LinkWidth(&page), LinkWidth(Load("<a href=x>\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9</a>").get()));
  }
}

TEST_F(PageTest, CharactersBeyondSixteenBitsAreShownThroughTheHostsSubstitutes) {
  const std::string smile = "\xF0\x9F\x98\x80";  // U+1F600
  host_.substitutes[0x1F600] = ":)";
  auto page = Load("<title>Hello " + smile + "</title><a href=x>ab" + smile + "cd</a>");
  EXPECT_EQ(page->Title(), "Hello " + smile);  // the title keeps the character whole
  ASSERT_FALSE(host_.substituteAsked.empty());
  EXPECT_EQ(host_.substituteAsked[0], 0x1F600u);
  EXPECT_EQ(LinkWidth(page.get()), LinkWidth(Load("<a href=x>ab:)cd</a>").get()));
  PaintScreen(page.get());
  const TRect link = page->Targets()[0].rect;
  EXPECT_GT(DarkPixels(link), link.width);  // drawn: not dropped with the character

  // No substitute: the replacement character stands in; the rest of the run is still drawn.
  RecordingHost plain;
  Page other(&plain, "http://pages.test/", PageSettings());
  const std::string html = "<a href=x>ab" + smile + "cd</a>";
  other.AppendDocument(html.data(), html.size());
  other.FinishDocument();
  Settle(&other);
  EXPECT_EQ(LinkWidth(&other), LinkWidth(Load("<a href=x>ab\xEF\xBF\xBD" "cd</a>").get()));
}

TEST_F(PageTest, FontSizesSnapToTheNineSizesTimesTheZoom) {
  auto width = [this](const std::string& size, int32_t zoom) {
    PageSettings settings;
    settings.fontZoom = zoom;
    return LinkWidth(Load("<a href=x style='font-size:" + size + "'>Snapped text</a>", settings).get());
  };
  EXPECT_EQ(width("19px", 100), width("18px", 100));  // 18 is the nearest size
  EXPECT_EQ(width("17px", 100), width("18px", 100));  // halfway: the larger
  EXPECT_NE(width("18px", 100), width("16px", 100));
  EXPECT_EQ(width("30px", 100), width("32px", 100));
  EXPECT_EQ(width("16px", 200), width("32px", 100));  // twice the normal size
  EXPECT_GT(width("16px", 150), width("16px", 100));
  // However far off the size the layout engine makes of a page's font-size, the nearest size
  // of the nine is found.
  EXPECT_EQ(SnapFontSize(INT32_MIN, FontSettings()), 12);
  EXPECT_EQ(SnapFontSize(INT32_MAX, FontSettings()), 48);
  // A length past what the engine holds is held at its longest: the largest size.
  EXPECT_EQ(width("2147483647px", 100), width("48px", 100));
}

}  // namespace
}  // namespace nfkit::page::testing
