// In the process the host library defines the stop flags; the kit's own tests define them here.
extern "C" {
int PDFCloseBook = 0;
int PDFCloseSearch = 0;
}
