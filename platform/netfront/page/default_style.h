// The kit's own default style sheet: how HTML looks before a page's style sheets say otherwise.
#pragma once

namespace nfkit::page {

extern const char kDefaultStyleSheet[];

}  // namespace nfkit::page
