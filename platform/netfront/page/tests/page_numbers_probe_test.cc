// TEMPORARY probe: many hostile numbers, each page loaded, painted.
#include <gtest/gtest.h>

#include <string>

#include "platform/netfront/page/page_impl.h"
#include "platform/netfront/page/tests/page_test_support.h"
#include "platform/netfront/page/tests/thread_stack.h"

namespace nfkit::page::testing {
namespace {

// Describes one page the suite loads; the values of Probes() run through the suite one at a time.
struct Probe {
  // Becomes the suffix of the instantiated test's name through the generator below. It must be
  // unique within Probes() and consist only of letters, digits and underscores, as GoogleTest
  // requires of parameter names.
  const char* name;
  // The markup handed to Load. It is held by value, so the long strings built with Repeat stay
  // alive as long as the parameter does.
  std::string html;
};

// Appends `s` to an empty string `n` times; zero or a negative `n` gives an empty string. For
// example, Repeat("p~", 3) gives "p~p~p~", and Repeat("<div>", 600) gives 3,000 characters that
// open 600 nested blocks.
std::string Repeat(const std::string& s, int n) {
  // Starts empty so that the result is exactly `n` copies with nothing before them.
  std::string out;
  // Appending one copy at a time lets the string grow as needed; the length of the result is
  // s.size() times n.
  for (int i = 0; i < n; ++i) out += s;
  // Returned by value; the caller splices it into a larger page string.
  return out;
}

// Each entry either puts a number at or past the 32-bit limit into an HTML attribute, a CSS
// length, a colour or a selector, or repeats in-range values until their sum leaves int. For
// example, manySiblings stacks 300 blocks of 10,000,000 px, which is 3,000,000,000 px, past
// INT_MAX of 2,147,483,647. rows10000 gives 10,000 rows of 1,000,000 px, which is 10^10 px.
std::vector<Probe> Probes() {
  // The deep entries nest :not(, :nth-child(, @media or parentheses 4,000 levels, or chain 4,000
  // combinators. The entries with 511 or 512 in their names repeat the selector or @media piece
  // 511 or 512 times, while mixChain512 repeats a three-part piece 170 times. Several of these
  // pages also give 600 nested blocks so that the selectors have elements to walk.
  return {
      {"colspan0", "<table><tr><td colspan=0>a</td></tr></table>"},
      {"colspanNeg", "<table><tr><td colspan=-1>a</td><td>b</td></tr></table>"},
      {"colspanBigNeg", "<table><tr><td colspan=-1000000000>a</td></tr></table>"},
      {"colspan1001", "<table><tr><td colspan=1001>a</td></tr><tr><td>b</td></tr></table>"},
      {"colspanJunk", "<table><tr><td colspan=x>a</td></tr></table>"},
      {"colspanMax", "<table><tr><td colspan=2147483647>a</td></tr></table>"},
      {"colspanHuge", "<table><tr><td colspan=99999999999>a</td></tr></table>"},
      {"rowspan0", "<table><tr><td rowspan=0>a</td><td>b</td></tr><tr><td>c</td></tr></table>"},
      {"rowspan0End", "<table><tr><td>b</td></tr><tr><td rowspan=0>a</td></tr></table>"},
      {"rowspan65535", "<table><tr><td rowspan=65535>a</td><td>b</td></tr><tr><td>c</td></tr></table>"},
      {"rowspanMax", "<table><tr><td rowspan=2147483647>a</td><td>b</td></tr><tr><td>c</td></tr></table>"},
      {"rowspanNeg", "<table><tr><td rowspan=-5>a</td><td>b</td></tr><tr><td>c</td></tr></table>"},
      {"olStartMax", "<ol start=2147483647><li>a<li>b<li>c</ol>"},
      {"olStartMin", "<ol start=-2147483648 style='list-style-type:lower-roman'><li>a<li>b</ol>"},
      {"olStartHuge", "<ol start=99999999999><li>a<li>b</ol>"},
      {"imgNeg", "<img width=-1 height=2147483647 src=a.png>"},
      {"imgMax", "<img width=2147483647 height=2147483647 src=a.png>"},
      {"inputSize", "<form><input size=2147483647 maxlength=2147483647><textarea rows=2147483647 cols=2147483647></textarea><select size=2147483647><option>a</select></form>"},
      {"tableAttrs", "<table cellpadding=2147483647 cellspacing=2147483647 border=2147483647 width=2147483647><tr><td>a<td>b</table>"},
      {"imgAttrs", "<img src=a.png border=2147483647 hspace=2147483647 vspace=2147483647>"},
      {"hrSize", "<hr size=2147483647 width=2147483647>"},
      {"fontSize", "<font size=2147483647>a</font><font size=-2147483648>b</font>"},
      {"tabSize", "<pre style='tab-size:2147483647'>a\tb</pre>"},
      {"textIndent", "<p style='text-indent:2147483648px'>a</p><p style='text-indent:-2147483649px'>b</p>"},
      {"borderWidth", "<div style='border:2147483648px solid black'>a</div>"},
      {"margin", "<div style='margin:2147483648px'>a</div><div style='margin:-2147483648px'>b</div>"},
      {"padding", "<div style='padding:2147483648px'>a</div>"},
      {"absLeft", "<div style='position:absolute;left:2147483647px;top:2147483647px'>a</div>"},
      {"absRight", "<div style='position:absolute;right:2147483647px;bottom:2147483647px'>a</div>"},
      {"relLeft", "<div style='position:relative;left:2147483647px;top:-2147483647px'>a</div>"},
      {"widthHuge", "<div style='width:1e30px;height:99999999999999999999px'>a</div>"},
      {"widthPct", "<div style='width:99999999999%'>a</div>"},
      {"widthEm", "<div style='font-size:99999999px;width:99999999em'>a</div>"},
      {"fontSizeHuge", "<p style='font-size:99999999999px'>a</p>"},
      {"lineHeight", "<p style='line-height:99999999999'>a</p><p style='line-height:99999999999px'>b</p><p style='line-height:9999999999%'>c</p>"},
      {"zIndex", "<div style='position:relative;z-index:2147483648'>a</div><div style='position:relative;z-index:-99999999999'>b</div>"},
      {"rgb", "<p style='color:rgb(99999999999,-99999999999,2147483648)'>a</p><p style='color:rgba(1,2,3,99999999999)'>b</p>"},
      {"nthChild", "<style>li:nth-child(2n-2147483648){color:red} li:nth-child(-2147483648n+1){color:red} li:nth-last-child(2147483647n-2147483648){color:red}</style><ul><li>a<li>b</ul>"},
      {"borderSpacing", "<table style='border-spacing:2147483647px'><tr><td>a<td>b</table>"},
      {"vw", "<div style='width:99999999999vw;height:99999999999vh'>a</div>"},
      {"pt", "<div style='width:99999999999pt;height:99999999999in;margin-left:99999999cm'>a</div>"},
      {"media", "<style>@media (min-width: 99999999999px) { p {color:red} } @media (min-resolution: 99999999999dpi) { p{color:red} } @media (min-aspect-ratio: 99999999999/0) {p{color:red}}</style><p>a</p>"},
      {"maxWidth", "<img src=a.png style='max-width:99999999999px;max-height:9999999999%'><div style='max-width:-99999999999px;min-height:99999999999px'>a</div>"},
      {"manySiblings", Repeat("<div style='height:10000000px'>a</div>", 300)},
      {"nestedMargins", Repeat("<div style='margin-left:10000000px'>", 300) + "a"},
      {"bgPos", "<div style='background:url(a.png) 2147483647px 2147483647px;height:20px'>a</div>"},
      {"borderRadius", "<div style='border:1px solid;border-radius:2147483647px'>a</div>"},
      {"floatWide", "<div style='float:left;width:2147483647px'>a</div><div style='float:left;width:2147483647px'>b</div>text"},
      {"tdWidth", "<table><tr><td width=2147483647>a<td width=2147483647>b<td style='width:2147483647%'>c</table>"},
      {"trHeight", "<table><tr style='height:2147483647px'><td>a<tr style='height:2147483647px'><td>b</table>"},
      {"colWidth", "<table style='width:100%'><tr><td style='width:2147483647%'>a<td style='width:2147483647%'>b</table>"},
      {"inlineBlock", "<span style='display:inline-block;width:2000000000px'>a</span><span style='display:inline-block;width:2000000000px'>b</span>"},
      {"letterSpacing", "<p style='letter-spacing:2147483647px;word-spacing:2147483647px'>a b c</p>"},
      {"verticalAlign", "<p>a<span style='vertical-align:2147483647px'>b</span><span style='vertical-align:-2147483647px'>c</span></p>"},
      {"deepNot", "<style>p" + Repeat(":not(", 4000) + "b" + Repeat(")", 4000) + "{color:red}</style><p>a</p>"},
      {"deepMedia", "<style>" + Repeat("@media screen{", 4000) + "p{color:red}" + Repeat("}", 4000) + "</style><p>a</p>"},
      {"deepParens", "<style>@media " + Repeat("(", 4000) + "min-width:1px" + Repeat(")", 4000) + "{p{color:red}}</style><p>a</p>"},
      {"longChain", "<style>" + Repeat("div ", 4000) + "p{color:red}</style><div><p>a</p></div>"},
      {"longChildChain", "<style>" + Repeat("div>", 4000) + "p{color:red}</style><div><p>a</p></div>"},
      {"longSiblingChain", "<style>" + Repeat("p~", 4000) + "p{color:red}</style><p>a</p><p>b</p>"},
      {"deepNth", "<style>p" + Repeat(":nth-child(", 4000) + "1" + Repeat(")", 4000) + "{color:red}</style><p>a</p>"},
      {"manyCompound", "<style>p" + Repeat(":not(b)", 20000) + "{color:red}</style><p>a</p>"},
      {"siblings10000", Repeat("<div style='height:1000000px'></div>", 10000) + "end"},
      {"rows10000", "<table>" + Repeat("<tr style='height:1000000px'><td>a", 10000) + "</table>"},
      {"cols10000", "<table><tr>" + Repeat("<td style='width:1000000px'>a", 10000) + "</table>"},
      {"spacing10000", "<table style='border-spacing:1000000px'><tr>" + Repeat("<td>a", 10000) + "</table>"},
      {"lines10000", "<p style='line-height:1000000px'>" + Repeat("a<br>", 10000) + "</p>"},
      {"inlines10000", "<p style='white-space:nowrap'>" + Repeat("<span style='display:inline-block;width:1000000px'>a</span>", 10000) + "</p>"},
      {"floats10000", Repeat("<div style='float:left;width:1000000px;height:1000000px'>a</div>", 10000)},
      {"nestedPadding512", Repeat("<div style='padding:1000000px;border:1000000px solid;margin:1000000px'>", 500) + "a"},
      {"nestedNegMargin512", Repeat("<div style='margin:-1000000px'>", 500) + "a"},
      {"nestedRel512", Repeat("<div style='position:relative;left:1000000px;top:1000000px'>", 500) + "a"},
      {"nestedAbs512", Repeat("<div style='position:absolute;left:1000000px;top:1000000px'>", 500) + "a"},
      {"indent10000", Repeat("<p style='text-indent:1000000px'>a</p>", 10000)},
      {"alpha", "<p style='color:rgba(0,0,0,1e99999999999)'>a</p>"},
      {"not512", "<style>p" + Repeat(":not(", 512) + "b" + Repeat(")", 512) + "{color:red}</style>" + Repeat("<div>", 600) + "<p>a</p>"},
      {"media511", "<style>" + Repeat("@media screen{", 511) + "p{color:red}" + Repeat("}", 511) + "</style><p>a</p>"},
      {"childChain512", "<style>" + Repeat("div>", 511) + "p{color:red}</style>" + Repeat("<div>", 600) + "<p>a</p>"},
      {"adjChain512", "<style>" + Repeat("p+", 511) + "p{color:red}</style>" + Repeat("<p>a</p>", 600)},
      {"mixChain512", "<style>" + Repeat("div :not(:not(b)) > ", 170) + "p{color:red}</style>" + Repeat("<div>", 600) + "<p>a</p>"},
      {"nested3x10000", Repeat(Repeat("<div style='height:1000000px'></div>", 10000) + "<div>", 4) + "end"},
      {"nestedLines", Repeat("<div>" + Repeat("<div style='height:100000px'></div>", 30) + "<div style='line-height:100000px'>" + Repeat("a<br>", 30), 300) + "end"},
      {"clip", "<div style='position:absolute;clip:rect(2147483647px,2147483647px,2147483647px,2147483647px)'>a</div>"},
  };
}

// Joins the page fixture with GoogleTest's parameter interface, so the test body reads its Probe
// through GetParam().
class NumberProbe : public PageTest, public ::testing::WithParamInterface<Probe> {};

// Makes no check on layout or on text: a case fails only if loading or painting the probe page, or
// the ordinary page after it, crashes, hangs or trips a check.
TEST_P(NumberProbe, Loads) {
  // The work runs on a stack of kJavaThreadStack's size rather than the runner's own, so the
  // deeply nested selectors and blocks face the same stack limit they would on a thread of that
  // size.
  OnThreadWithStack(kJavaThreadStack, [&] {
    // GetParam() gives the Probe of this instance; Load returns the owning pointer that is reset
    // below.
    std::unique_ptr<Page> page = Load(GetParam().html);
    // Painting walks the boxes that layout produced from the extreme numbers, which loading alone
    // may not reach.
    PaintScreen(page.get());
    // Destroys the probe page, tearing down its tree, before the next load, so no two pages are
    // alive at once.
    page.reset();
    // A plain page loaded right after the hostile one shows that the engine can still load.
    page = Load("<p>next</p>");
    // It must also still paint; a crash here points to state left over from the probe page rather
    // than from the probe itself.
    PaintScreen(page.get());
  });
}

// Makes one test for each Probe under the prefix All, with names such as
// All/NumberProbe.Loads/colspan0 taken from Probe::name. Two Probes with the same name would give
// two tests of the same name.
INSTANTIATE_TEST_SUITE_P(All, NumberProbe, ::testing::ValuesIn(Probes()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nfkit::page::testing
