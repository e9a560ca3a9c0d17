// Costs of the document kit stand-in on a generated 60-page PDF served from memory: opening (all
// reads go through the host stream), a search whose only hit is on the last page, and painting a
// screen.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "docview/tests/support/sized_pdf.h"
#include "platform/dockit/embed/embed.h"
#include "platform/dockit/tests/support/kit_hosts_for_tests.h"

extern "C" {
int PDFCloseBook = 0;
int PDFCloseSearch = 0;
}

namespace {

constexpr int kPages = 60;

// A PDF of `pages` pages of 40 text lines each; only the last page holds the word "zephyr".
std::vector<unsigned char> BookBytes(int pages) {
  std::vector<std::string> objects;
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("");  // the page tree, written once the kids are known
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>");
  std::string kids;
  for (int page = 0; page < pages; ++page) {
    std::string content = "BT /F1 10 Tf 12 TL 40 760 Td";
    for (int line = 0; line < 40; ++line) {
      content += " (Line " + std::to_string(line) + " of page " + std::to_string(page) +
                 (page == pages - 1 && line == 39 ? " zephyr" : " plain words") + ") Tj T*";
    }
    content += " ET";
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                      "\nendstream");
    // Object n is objects[n-1], as the /Pages 2 0 R and /F1 3 0 R references assume, so the stream
    // just pushed is object objects.size() and the page after it the next one: page 0 gets stream
    // 4 and page 5, page 1 gets stream 6 and page 7.
    int content_number = static_cast<int>(objects.size());
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                      std::to_string(content_number) + " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
    kids += std::to_string(objects.size()) + " 0 R ";
  }
  // Object 2 is written last because the kids list is only complete after the loop.
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
  const std::string out = docview_testing::PdfFromObjects(objects);
  return std::vector<unsigned char>(out.begin(), out.end());
}

class BookHost : public dockit_test::RecordingDocumentHost {
 public:
  // The bytes are not copied or owned; they must outlive the host, which Bytes() ensures by
  // keeping them static.
  explicit BookHost(const std::vector<unsigned char>* bytes) : RecordingDocumentHost(""), bytes_(bytes) {}
  // Every request gets a fresh stream over the same bytes, and each one is recorded in requests.
  embed::Stream* getResourceStream(const char*, unsigned) override {
    return new dockit_test::MemoryStream(*bytes_, &requests);
  }

 private:
  const std::vector<unsigned char>* bytes_;
};

struct Book {
  explicit Book(const std::vector<unsigned char>* bytes) : host(bytes) {
    document = embed::Document::createDocument("application/pdf");
    document->setDocumentHost(&host);
    document->setURL("file:///book.pdf");
    renderer = document->createRenderer(&renderer_host);
  }
  // The renderer is released before the document it was created from; the hosts, being members,
  // are destroyed only after both releases.
  ~Book() {
    renderer->release();
    document->release();
  }
  BookHost host;
  dockit_test::NullRendererHost renderer_host;
  embed::Document* document;
  embed::Renderer* renderer;
};

const std::vector<unsigned char>& Bytes() {
  // Built on first use and shared by every benchmark, so the PDF generation stays out of all
  // timings.
  static const std::vector<unsigned char> bytes = BookBytes(kPages);
  return bytes;
}

void BM_OpenBook(benchmark::State& state) {
  for (auto _ : state) {
    Book book(&Bytes());
    benchmark::DoNotOptimize(book.document->getPageCount());
  }
}
BENCHMARK(BM_OpenBook)->Unit(benchmark::kMillisecond);

void BM_SearchToTheLastPage(benchmark::State& state) {
  for (auto _ : state) {
    Book book(&Bytes());  // a fresh document: every page's text is extracted anew
    embed::Location* from = book.document->getBeginning();
    embed::Location* to = book.document->getEnd();
    embed::Location* start = nullptr;
    embed::Location* end = nullptr;
    // start and end are only filled on a hit, so they are released only then; from and to are
    // released either way.
    if (!book.document->findText(from, to, embed::kFindForward, "zephyr", &start, &end)) {
      state.SkipWithError("not found");
    } else {
      start->release();
      end->release();
    }
    from->release();
    to->release();
  }
}
BENCHMARK(BM_SearchToTheLastPage)->Unit(benchmark::kMillisecond);

void BM_PaintScreen(benchmark::State& state) {
  Book book(&Bytes());
  // 600/612 maps the 612-point page width onto 600 pixels; the 792-point height becomes about 776
  // pixels, inside the 800-pixel surface.
  book.renderer->setNavigationMatrix(embed::Matrix{600.0 / 612, 0, 0, 600.0 / 612, 0, 0});
  dockit_test::GreySurface surface(600, 800, 600, 255);
  // The book is opened once before the loop, so only repeated paints of the same page are timed.
  for (auto _ : state) book.renderer->paint(0, 0, 600, 800, &surface);
}
BENCHMARK(BM_PaintScreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
