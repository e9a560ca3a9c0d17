// The documents the screen benchmark renders, written into a temporary folder and removed again.
#pragma once

#include <string>

namespace docview_bench {

class BenchDocuments {
 public:
  BenchDocuments();
  ~BenchDocuments();
  BenchDocuments(const BenchDocuments&) = delete;
  BenchDocuments& operator=(const BenchDocuments&) = delete;

  // A letter page filled with small text, inside one-inch margins.
  const std::string& textPage() const { return text_; }
  // A letter page that is mostly one large grey photograph-like image.
  const std::string& imagePage() const { return image_; }
  // 500 pages of text.
  const std::string& longDocument() const { return long_; }

 private:
  std::string dir_;
  std::string text_;
  std::string image_;
  std::string long_;
};

}  // namespace docview_bench
