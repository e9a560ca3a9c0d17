/*
 * Builds PDF bytes for tests. SizedPdf turns each page into a page object and a content stream.
 * PdfFromObjects numbers the objects from 1, records each one's byte offset, and writes the
 * cross-reference table and trailer that point at those offsets. Page i is object 3 + 2i and its
 * content is 4 + 2i.
 */
#include "docview/tests/support/sized_pdf.h"

#include <cstdio>

namespace docview_testing {
namespace {

std::string Number(double value) {
  char text[64];
  // Fixed notation with no exponent, so 612 becomes "612.0000" and stays a valid PDF number.
  snprintf(text, sizeof text, "%.4f", value);
  return text;
}

}  // namespace

std::string SizedPdf(const std::vector<SizedPage>& pages) {
  // Objects: 1 catalog, 2 page tree, then a page and its content stream for every page.
  std::vector<std::string> objects;
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  // With two pages the kids are "3 0 R 5 0 R ", matching the numbers that PdfFromObjects gives.
  for (size_t i = 0; i < pages.size(); ++i) kids += std::to_string(3 + 2 * i) + " 0 R ";
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) +
                    " >>");
  for (size_t i = 0; i < pages.size(); ++i) {
    const SizedPage& page = pages[i];
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(page.width) + " " +
                      Number(page.height) + "] /Contents " + std::to_string(4 + 2 * i) +
                      " 0 R /Resources << >> >>");
    std::string content;
    // With no box the stream is empty and its /Length is 0.
    if (page.boxWidth > 0 && page.boxHeight > 0) {
      content = "0 g " + Number(page.boxX) + " " + Number(page.boxY) + " " +
                Number(page.boxWidth) + " " + Number(page.boxHeight) + " re f\n";
    }
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                      "\nendstream");
  }
  return PdfFromObjects(objects);
}

std::string PdfFromObjects(const std::vector<std::string>& objects) {
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    // The offset is taken before "N 0 obj", which is where the xref entry must point.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[32];
    // Each entry is exactly 20 bytes, as the xref format requires.
    snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

}  // namespace docview_testing
