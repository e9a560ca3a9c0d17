/*
 * Supplies the document factory, which creates no document.
 */
#include "platform/dockit/embed/document.h"

namespace embed {

// Every MIME type gets null; the argument is never read.
Document* Document::createDocument(const char*) { return nullptr; }

}  // namespace embed
