// Runs MuPDF calls under fz_try.
//
// MuPDF reports errors with setjmp/longjmp, which skips C++ destructors and cannot carry a C++
// exception. So the body given here calls MuPDF and writes plain values only: it creates no C++
// object with a destructor and calls nothing that may throw. Anything C++ is done before or after.
//
//   int count = 0;
//   if (!FzAttempt(ctx, [&] { count = fz_count_pages(ctx, doc); })) count = 0;
#pragma once

#include <mupdf/fitz.h>

namespace dockit {

// True when the body ran to its end; false when MuPDF raised an error (its message is then in
// `message`, when given, cut to `size` bytes).
template <typename Body>
bool FzAttempt(fz_context* ctx, Body&& body, char* message = nullptr, size_t size = 0) noexcept {
  volatile bool ok = true;  // written after the longjmp: kept in memory
  fz_try(ctx) { body(); }
  fz_catch(ctx) {
    ok = false;
    if (message != nullptr && size > 0) fz_strlcpy(message, fz_caught_message(ctx), size);
  }
  return ok;
}

}  // namespace dockit
