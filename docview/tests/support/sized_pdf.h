// Writes small PDF files whose pages have exact sizes and, optionally, one black rectangle each,
// so that tests know the natural size and the white margins of every page.
#pragma once

#include <string>
#include <vector>

namespace docview_testing {

struct SizedPage {
  double width;   // points
  double height;  // points
  // A black box in page space (origin at the bottom left); none when boxWidth or boxHeight is 0.
  double boxX = 0;
  double boxY = 0;
  double boxWidth = 0;
  double boxHeight = 0;
};

// The bytes of a PDF with these pages.
std::string SizedPdf(const std::vector<SizedPage>& pages);

// The bytes of a PDF whose objects are these bodies, numbered from 1; object 1 is the catalog.
std::string PdfFromObjects(const std::vector<std::string>& objects);

}  // namespace docview_testing
