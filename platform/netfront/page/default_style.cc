#include "platform/netfront/page/default_style.h"

namespace nfkit::page {

// Table cells get their padding from the table's cellpadding (1 pixel when none is given), and
// body colours from its attributes: the sheet leaves those properties alone, since it is applied
// after the attributes and would win over them.
const char kDefaultStyleSheet[] = R"css(
html { display: block; position: relative; }
head, meta, title, link, style, script, noscript, template, base, map, area, param, datalist,
option, optgroup, frameset, frame, noframes, noembed { display: none; }
body { display: block; margin: 8px; }

address, article, aside, blockquote, center, dd, details, dialog, dir, div, dl, dt, fieldset,
figcaption, figure, footer, form, h1, h2, h3, h4, h5, h6, header, hgroup, hr, legend, listing,
main, menu, nav, ol, p, plaintext, pre, section, ul, xmp { display: block; }
span, a, abbr, acronym, b, bdi, bdo, big, cite, code, del, dfn, em, font, i, ins, kbd, label,
mark, nobr, q, s, samp, small, strike, strong, sub, sup, time, tt, u, var { display: inline; }

p, dl, blockquote, figure, listing, plaintext, pre, xmp { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
address, cite, dfn, em, i, var { font-style: italic; }
b, strong, th { font-weight: bold; }
center { text-align: center; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
big { font-size: larger; }
small, sub, sup { font-size: smaller; }
sub { vertical-align: sub; }
sup { vertical-align: super; }
nobr { white-space: nowrap; }
tt, code, kbd, samp, pre, xmp, plaintext, listing { font-family: monospace; }
pre, xmp, plaintext, listing { white-space: pre; }

h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; font-weight: bold; }
h4 { margin-top: 1.33em; margin-bottom: 1.33em; font-weight: bold; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; font-weight: bold; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; font-weight: bold; }

a:link, a:visited { color: #0000ee; cursor: pointer; }

br { display: inline-block; }
br[clear="all"], br[clear="both"] { clear: both; }
br[clear="left"] { clear: left; }
br[clear="right"] { clear: right; }
img, svg { display: inline-block; }

hr { margin: 0.5em auto; border-style: solid; border-width: 1px; border-color: #808080; }

ul, menu, dir { list-style-type: disc; margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
ol { list-style-type: decimal; margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
ul ul, ol ul, menu ul, dir ul { list-style-type: circle; }
ul ul ul, ul ol ul, ol ul ul, ol ol ul { list-style-type: square; }
ol ul, ul ol, ul ul, ol ol { margin-top: 0; margin-bottom: 0; }
li { display: list-item; }
/* Before a summary's text, on its first line, as browsers show their disclosure triangle. */
summary { display: list-item; list-style: square inside; }
dd { margin-left: 40px; }

table { display: table; border-collapse: separate; border-spacing: 2px; border-color: #808080; }
caption { display: table-caption; text-align: center; }
thead, tbody, tfoot { display: table-row-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; }
th { text-align: center; }
table[border] { border-style: solid; }
table[border] td, table[border] th { border-style: solid; border-width: 1px; border-color: #808080; }
table[border="0"] td, table[border="0"] th { border-style: none; }
td[nowrap], th[nowrap] { white-space: nowrap; }

fieldset { margin: 0 2px; padding: 0.35em 0.75em 0.625em; border: 2px solid #c0c0c0; }
legend { padding: 0 2px; }

input, select, textarea, button { display: inline-block; margin: 0; color: #000000;
  text-indent: 0; text-transform: none; font-size: 13px; line-height: normal; }
input, select, textarea { border: 1px solid #000000; background-color: #ffffff; padding: 2px 3px; }
input[type="checkbox"], input[type="radio"] { border-width: 0; padding: 0; margin: 3px 3px 0 4px;
  background-color: transparent; }
input[type="submit"], input[type="reset"], input[type="button"], button {
  border: 1px solid #000000; background-color: #d0d0d0; padding: 2px 8px; }
input[type="image"] { border-width: 0; padding: 0; background-color: transparent; }
input[type="hidden"] { display: none; }
iframe { display: inline-block; border: 2px solid #808080; }
iframe[frameborder="0"], iframe[frameborder="no"] { border: 0 none; }
)css";

}  // namespace nfkit::page
