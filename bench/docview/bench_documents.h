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
  // Pages that are each mostly a photograph-like JPEG image of their own.
  const std::string& imagePages() const { return imagePages_; }
  static constexpr int kImagePages = 100;
  // A letter page of 250,000 small filled paths: about a second for a first rendering.
  const std::string& heavyPage() const { return heavy_; }

 private:
  std::string dir_;
  std::string text_;
  std::string image_;
  std::string long_;
  std::string imagePages_;
  std::string heavy_;
};

}  // namespace docview_bench
