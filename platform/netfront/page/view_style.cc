#include "platform/netfront/page/view_style.h"

namespace nfkit::page {
namespace {

// Nothing is wider than the pane: images and boxes with widths of their own shrink to it, and
// preformatted text wraps.
constexpr char kFitIntoPane[] = R"css(
img, iframe, object, embed, input, textarea, select { max-width: 100% !important; }
body, div, p, center, form, blockquote, pre, xmp, listing, plaintext, ul, ol, dl, dd, h1, h2, h3,
h4, h5, h6, fieldset, address { max-width: 100% !important; }
pre, xmp, listing, plaintext { white-space: pre-wrap !important; }
)css";

// Tables take at most the pane's width: their own widths and their cells' give way, and the
// cells' text wraps.
constexpr char kFitTables[] = R"css(
table { width: auto !important; max-width: 100% !important; }
td, th { width: auto !important; white-space: normal !important; }
)css";

// One column as wide as the pane: tables, floats and positioned boxes come one after the other.
constexpr char kSimpleView[] = R"css(
table, thead, tbody, tfoot, tr, td, th, caption { display: block !important; }
body, div, p, center, form, blockquote, ul, ol, dl, h1, h2, h3, h4, h5, h6, table, thead, tbody,
tfoot, tr, td, th, caption, span, a { width: auto !important; min-width: 0 !important;
  float: none !important; position: static !important; }
img { float: none !important; position: static !important; }
)css";

}  // namespace

std::string ViewStyleSheet(const PageSettings& settings) {
  std::string sheet;
  if (settings.fitIntoPane || settings.simpleView) sheet += kFitIntoPane;
  if (settings.fitIntoPane && settings.tableLayout == kTableLayoutFitted) sheet += kFitTables;
  if (settings.simpleView) sheet += kSimpleView;
  return sheet;
}

}  // namespace nfkit::page
