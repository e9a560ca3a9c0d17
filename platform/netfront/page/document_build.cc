/*
 * Copies the text into the build first, then starts litehtml's builder over that copy's bytes.
 */
#include "platform/netfront/page/document_build.h"

#include <utility>

namespace nfkit::page {

DocumentBuild::DocumentBuild(std::string text, litehtml::document_container* container,
                             litehtml::context* context, litehtml::css* userStyles)
    : text_(std::move(text)), builder_(text_.data(), text_.size(), container, context, userStyles) {}

}  // namespace nfkit::page
