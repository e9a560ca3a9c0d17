// Table-of-contents items over MuPDF's outline.
#pragma once

#include <memory>

#include "platform/dockit/embed/location.h"
#include "platform/dockit/mupdf/document_core.h"

namespace dockit {

// The document's outline; null when it has none.
embed::TOCItem* NewTOCRoot(const std::shared_ptr<DocumentCore>& core);

}  // namespace dockit
