// The table of contents, read from MuPDF's outline into a tree of our own.
#pragma once

#include <memory>

#include "platform/dockit/embed/location.h"
#include "platform/dockit/mupdf/document_core.h"

namespace dockit {

// The document's outline; null when it has none.
embed::TOCItem* NewTOCRoot(const std::shared_ptr<DocumentCore>& core);

}  // namespace dockit
