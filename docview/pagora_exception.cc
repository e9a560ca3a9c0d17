#include "docview/pagora_exception.h"

// Defined out of line so that the type's vtable and type information live in libdocview only, and
// a caller that catches the exception matches the one type the library throws.
PagoraToPDFException::~PagoraToPDFException() = default;
