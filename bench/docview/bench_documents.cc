#include "bench/docview/bench_documents.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <jpeglib.h>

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

// Writes a PDF whose pages have the given contents; page i gets images[i] (when there are images)
// as XObject /Im1, a 1024 x 1024 8-bit grey image whose samples go through `filter` (none when
// empty). Pages with the same image bytes share one image object.
void WritePdf(const std::string& path, const std::vector<std::string>& contents,
              const std::vector<std::string>& images, const std::string& filter) {
  std::vector<std::string> objects;
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("");  // the page tree, once the kids are known
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>");
  std::string kids;
  size_t image = 0;
  for (size_t i = 0; i < contents.size(); ++i) {
    if (i < images.size() && (i == 0 || images[i] != images[i - 1])) {
      objects.push_back("<< /Type /XObject /Subtype /Image /Width 1024 /Height 1024 "
                        "/ColorSpace /DeviceGray /BitsPerComponent 8 " +
                        (filter.empty() ? "" : "/Filter /" + filter + " ") + "/Length " +
                        std::to_string(images[i].size()) + " >>\nstream\n" + images[i] +
                        "\nendstream");
      image = objects.size();
    }
    objects.push_back("<< /Length " + std::to_string(contents[i].size()) + " >>\nstream\n" +
                      contents[i] + "\nendstream");
    const size_t stream = objects.size();
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                      std::to_string(stream) + " 0 R /Resources << /Font << /F1 3 0 R >> " +
                      (i < images.size() ? "/XObject << /Im1 " + std::to_string(image) + " 0 R >> "
                                         : "") +
                      ">> >>");
    kids += std::to_string(objects.size()) + " 0 R ";
  }
  objects[1] =
      "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(contents.size()) + " >>";
  std::ofstream(path, std::ios::binary) << docview_testing::PdfFromObjects(objects);
}

// Writes a PDF whose pages have the given contents and share `image` (when not empty), a
// 1024 x 1024 8-bit grey image without a filter.
void WritePdf(const std::string& path, const std::vector<std::string>& contents,
              const std::string& image) {
  WritePdf(path, contents,
           image.empty() ? std::vector<std::string>{}
                         : std::vector<std::string>(contents.size(), image),
           "");
}

// Smooth shading with a little texture, so that the image does not compress to nothing; `seed`
// moves the shading and the texture.
std::string GreyImage(unsigned seed = 0) {
  std::string pixels(1024 * 1024, '\0');
  unsigned noise = 12345 + seed;
  for (int y = 0; y < 1024; ++y) {
    for (int x = 0; x < 1024; ++x) {
      noise = noise * 1103515245u + 12345u;
      pixels[y * 1024 + x] =
          static_cast<char>(((x + y + 37 * seed) / 8 + ((noise >> 16) & 15)) & 255);
    }
  }
  return pixels;
}

// The grey samples as a baseline JPEG of quality 85, as a camera or a scanner would write them.
std::string Jpeg(const std::string& grey) {
  jpeg_compress_struct compress{};
  jpeg_error_mgr errors{};
  compress.err = jpeg_std_error(&errors);
  jpeg_create_compress(&compress);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&compress, &out, &size);
  compress.image_width = 1024;
  compress.image_height = 1024;
  compress.input_components = 1;
  compress.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&compress);
  jpeg_set_quality(&compress, 85, TRUE);
  jpeg_start_compress(&compress, TRUE);
  while (compress.next_scanline < compress.image_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(
        const_cast<char*>(grey.data()) + static_cast<size_t>(compress.next_scanline) * 1024);
    jpeg_write_scanlines(&compress, &row, 1);
  }
  jpeg_finish_compress(&compress);
  jpeg_destroy_compress(&compress);
  std::string bytes(reinterpret_cast<char*>(out), size);
  free(out);
  return bytes;
}

// 250,000 small blobs of two curves, each its own path, in rows across the page.
std::string HeavyContent() {
  std::string content = "0 g\n";
  content.reserve(250000 * 110);
  char op[160];
  for (int i = 0; i < 250000; ++i) {
    const double x = 36 + (i % 500) * 1.08;
    const double y = 36 + (i / 500) * 1.44;
    snprintf(op, sizeof op,
             "%.2f %.2f m %.2f %.2f %.2f %.2f %.2f %.2f c %.2f %.2f %.2f %.2f %.2f %.2f c h f\n", x,
             y, x + 0.3, y + 0.5, x + 0.6, y + 0.9, x + 0.9, y + 0.4, x + 0.6, y - 0.2, x + 0.3,
             y - 0.1, x, y);
    content += op;
  }
  return content;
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

  imagePages_ = dir_ + "/images.pdf";
  std::vector<std::string> photos;
  pages.clear();
  for (int page = 0; page < kImagePages; ++page) {
    pages.push_back("q 468 0 0 560 72 160 cm /Im1 Do Q\n" + TextLine(72, 100, page));
    photos.push_back(Jpeg(GreyImage(page)));
  }
  WritePdf(imagePages_, pages, photos, "DCTDecode");

  heavy_ = dir_ + "/heavy.pdf";
  WritePdf(heavy_, {HeavyContent()}, "");
}

BenchDocuments::~BenchDocuments() {
  std::error_code ignored;
  if (dir_ != "/tmp") std::filesystem::remove_all(dir_, ignored);
}

}  // namespace docview_bench
