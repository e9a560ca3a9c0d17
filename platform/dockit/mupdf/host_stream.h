// A MuPDF stream that reads through a host's embed::Stream.
#pragma once

#include <mupdf/fitz.h>

#include "platform/dockit/embed/stream.h"

namespace dockit {

// Takes over `stream` (it is released when the MuPDF stream is dropped, or at once when this
// fails) and returns a new MuPDF stream over it, or null. Each refill asks the host for a whole
// buffer of bytes, whatever MuPDF asked for, so reading byte by byte costs one request per buffer.
fz_stream* OpenHostStream(fz_context* ctx, embed::Stream* stream);

}  // namespace dockit
