// How the window's view shapes a page's layout: fitting into the pane, fitting tables, the simple
// view's single column. Expressed as a style sheet that the page applies after every other one.
#pragma once

#include <string>

#include "platform/netfront/page/page.h"

namespace nfkit::page {

// The sheet for `settings`' view; empty when the page keeps its own widths.
std::string ViewStyleSheet(const PageSettings& settings);

}  // namespace nfkit::page
