// White space in text the page shows or hands out (titles, labels, options, attributes): cut from
// the ends, and runs of it made one blank.
#pragma once

#include <string>
#include <string_view>

namespace nfkit::page {

// Without white space at either end.
std::string TrimSpaces(std::string_view text);
// Every run of white space as one blank.
std::string SqueezeSpaces(std::string_view text);
// Both: the text as a line shows it.
std::string CollapseSpaces(std::string_view text);

}  // namespace nfkit::page
