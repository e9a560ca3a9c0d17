// libdocview defines the stop flags. These weak stand-ins let a test binary link while it holds
// none of the library's definitions; once the library defines them, its definitions are the ones
// every module uses.
extern "C" {
__attribute__((weak)) int PDFCloseBook = 0;
__attribute__((weak)) int PDFCloseSearch = 0;
}
