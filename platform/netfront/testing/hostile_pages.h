// Pages written to make a browser engine slow: deep nesting, nested tables, floods of selectors,
// a fan of style sheets that import each other, a script that writes without end. The kit's tests
// and the hostile-pages benchmark load the same pages. Header only.
#pragma once

#include <string>

namespace nfkit::testing {

// `<div>` nested `depth` deep, with a line of text at the bottom.
inline std::string DeepDivs(int depth) {
  std::string html = "<html><body>";
  html.reserve(html.size() + static_cast<size_t>(depth) * 5 + 64);
  for (int i = 0; i < depth; ++i) html += "<div>";
  html += "the bottom</body></html>";
  return html;
}

// Tables nested `depth` deep, two cells a row, the inner table in the second cell.
inline std::string NestedTables(int depth) {
  std::string html = "<html><body>";
  for (int i = 0; i < depth; ++i) html += "<table border=1><tr><td>cell " + std::to_string(i) + "</td><td>";
  html += "the innermost";
  for (int i = 0; i < depth; ++i) html += "</td></tr></table>";
  html += "</body></html>";
  return html;
}

// Flex rows nested `depth` deep, each holding a word and the next row: an engine that measures an
// item again at each width the row around it tries doubles its work a level.
inline std::string NestedFlexRows(int depth) {
  std::string html = "<html><body>";
  for (int i = 0; i < depth; ++i) html += "<div style='display:flex'><i>a</i>";
  html += "the innermost";
  for (int i = 0; i < depth; ++i) html += "</div>";
  html += "</body></html>";
  return html;
}

// One flex row of `items` items.
inline std::string WideFlexRow(int items) {
  std::string html = "<html><body><div style='display:flex'>";
  html.reserve(html.size() + static_cast<size_t>(items) * 12 + 64);
  for (int i = 0; i < items; ++i) html += "<b>" + std::to_string(i) + "</b>";
  html += "</div></body></html>";
  return html;
}

// `rules` rules of long descendant selectors over `elements` elements: every rule ends in the
// class each element carries, so that an engine that tries every rule on every element walks
// each element's ancestors once a rule, and none of the rules matches.
inline std::string SelectorFlood(int rules, int elements) {
  std::string html = "<html><head><style>\n";
  for (int i = 0; i < rules; ++i) {
    const std::string n = std::to_string(i);
    html += "div.a" + n + " div.b" + n + " ul.c" + n + " li.d" + n + " p.e" + n + " span.f" + n +
            " em.g" + n + " .leaf { color: #" + std::to_string(100 + i % 800) + " }\n";
  }
  html += "</style></head><body>";
  for (int i = 0; i < elements / 4; ++i) {
    html += "<div class=box><p class=para><span class=leaf>word</span> <em class=leaf>x</em></p></div>\n";
  }
  html += "</body></html>";
  return html;
}

// The style sheet at `/import/<path>`: it imports two more, `<path>0` and `<path>1`, until the
// path is `depth` long, so that following every import fetches 2^(depth+1) - 1 sheets.
inline std::string ImportFanSheet(const std::string& path, int depth) {
  std::string css;
  if (static_cast<int>(path.size()) < depth) {
    css += "@import url(\"/import/" + path + "0\");\n";
    css += "@import url(\"/import/" + path + "1\");\n";
  }
  css += "p { margin: 1px }\n";
  return css;
}

// A page whose first sheet is the root of the import fan.
inline std::string ImportFanPage() {
  return "<html><head><link rel=stylesheet href=\"/import/\"></head>"
         "<body><p>shown without the rest</p></body></html>";
}

// A script that writes an opening `<div>` into the document for as long as it is let run.
inline std::string EndlessWriter() {
  return "<html><body><p>before</p><script>for (;;) document.write('<div>')</script>"
         "<p>after</p></body></html>";
}

}  // namespace nfkit::testing
