#include "bench/docview/bench_documents.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "docview/tests/support/sized_pdf.h"

namespace docview_bench {
namespace {

// One line of text content at (x, y) in 9-point Times.
std::string TextLine(int x, int y, int seed) {
  static const char* const kWords[] = {"screen", "page", "reader", "margin", "ink",   "grey",
                                       "device", "line", "text",   "flows",  "sharp", "turns"};
  std::string line;
  for (int i = 0; line.size() < 95; ++i) line += std::string(kWords[(seed * 5 + i * 7) % 12]) + " ";
  return "BT /F1 9 Tf " + std::to_string(x) + " " + std::to_string(y) + " Td (" + line +
         ") Tj ET\n";
}

std::string TextContent(int seed) {
  std::string content;
  for (int row = 0; row < 60; ++row) content += TextLine(72, 720 - row * 11, seed + row);
  return content;
}

// Writes a PDF whose pages have the given contents; `image` (when not empty) is XObject /Im1, a
// 1024 x 1024 8-bit grey image.
void WritePdf(const std::string& path, const std::vector<std::string>& contents,
              const std::string& image) {
  std::vector<std::string> objects;
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("");  // the page tree, once the kids are known
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>");
  objects.push_back(image.empty() ? "null"
                                  : "<< /Type /XObject /Subtype /Image /Width 1024 /Height 1024 "
                                    "/ColorSpace /DeviceGray /BitsPerComponent 8 /Length " +
                                        std::to_string(image.size()) + " >>\nstream\n" + image +
                                        "\nendstream");
  std::string kids;
  for (const std::string& content : contents) {
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                      "\nendstream");
    const size_t stream = objects.size();
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                      std::to_string(stream) + " 0 R /Resources << /Font << /F1 3 0 R >> " +
                      (image.empty() ? "" : "/XObject << /Im1 4 0 R >> ") + ">> >>");
    kids += std::to_string(objects.size()) + " 0 R ";
  }
  objects[1] =
      "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(contents.size()) + " >>";
  std::ofstream(path, std::ios::binary) << docview_testing::PdfFromObjects(objects);
}

// Smooth shading with a little texture, so that the image does not compress to nothing.
std::string GreyImage() {
  std::string pixels(1024 * 1024, '\0');
  unsigned noise = 12345;
  for (int y = 0; y < 1024; ++y) {
    for (int x = 0; x < 1024; ++x) {
      noise = noise * 1103515245u + 12345u;
      pixels[y * 1024 + x] = static_cast<char>(((x + y) / 8 + ((noise >> 16) & 15)) & 255);
    }
  }
  return pixels;
}

}  // namespace

BenchDocuments::BenchDocuments() {
  char pattern[] = "/tmp/docview-screen-bench-XXXXXX";
  dir_ = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
  text_ = dir_ + "/text.pdf";
  image_ = dir_ + "/image.pdf";
  long_ = dir_ + "/long.pdf";
  WritePdf(text_, {TextContent(0)}, "");
  WritePdf(image_, {"q 468 0 0 560 72 160 cm /Im1 Do Q\n" + TextLine(72, 100, 1)}, GreyImage());
  std::vector<std::string> pages;
  for (int page = 0; page < 500; ++page) pages.push_back(TextContent(page));
  WritePdf(long_, pages, "");
}

BenchDocuments::~BenchDocuments() {
  std::error_code ignored;
  if (dir_ != "/tmp") std::filesystem::remove_all(dir_, ignored);
}

}  // namespace docview_bench
