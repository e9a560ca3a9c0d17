// Renders documents screen by screen through libdocview's exported functions, as the device's
// document layer does, and writes every screen as a 600 x 800 grey PNG.
//
//   docview_demo OUT_DIR DOCUMENT...
//
// Each document is shown in three ways: fit page with the white margins cropped away, fit width cut
// into screens, and reflowed text. For each the program prints the pages, the screens written and
// the time per screen.
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "docview/exports.h"
#include "docview/pagora_exception.h"

namespace {

constexpr int kScreenWidth = 600;
constexpr int kScreenHeight = 800;
constexpr int kDpi = 167;
constexpr int kOverlap = 40;
constexpr int kTimeLimitMs = 1000;
// Enough for any sensible page; a runaway document stops here.
constexpr int kMaxScreensPerPage = 40;

bool WriteGreyPng(const std::string& path, const std::vector<unsigned char>& pixels, int width,
                  int height) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  bool ok = png != nullptr && info != nullptr;
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = 0; row < height; ++row) {
      png_write_row(png, pixels.data() + static_cast<size_t>(row) * width);
    }
    png_write_end(png, nullptr);
  } else {
    ok = false;
  }
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && ok;
}

// A screen of the cache as a full 600 x 800 picture: rows it does not have stay white.
std::vector<unsigned char> ScreenPicture(const unsigned char* pixels, int width, int rows) {
  std::vector<unsigned char> picture(static_cast<size_t>(kScreenWidth) * kScreenHeight, 255);
  if (pixels == nullptr) return picture;
  const int copiedRows = std::min(rows, kScreenHeight);
  const int copiedBytes = std::min(width, kScreenWidth);
  for (int row = 0; row < copiedRows; ++row) {
    std::copy_n(pixels + static_cast<size_t>(row) * width, copiedBytes,
                picture.begin() + static_cast<size_t>(row) * kScreenWidth);
  }
  return picture;
}

struct View {
  const char* name;
  int pageFlow;
};

// Page-flow modes of openPDFFileAdobe.
constexpr int kFitPage = 0;
constexpr int kReflow = 2;
constexpr int kCutWidth = 4;
constexpr View kViews[] = {{"fitpage", kFitPage}, {"cutwidth", kCutWidth}, {"reflow", kReflow}};

class DemoRun {
 public:
  DemoRun(std::filesystem::path out, std::string stem, PagoraToPDF* h, const View& view)
      : out_(std::move(out)), stem_(std::move(stem)), h_(h), view_(view) {}

  // Renders every screen of every page; returns false when a screen could not be written.
  bool Run() {
    const int pages = getNumberOfPagesAdobe(h_);
    for (int page = 0; page < pages; ++page) {
      if (!RenderPage(page)) return false;
    }
    const double perScreen = screens_ > 0 ? totalMs_ / screens_ : 0.0;
    std::printf("%-24s %-9s pages %3d  screens %3d  %7.2f ms per screen\n", stem_.c_str(),
                view_.name, pages, screens_, perScreen);
    return true;
  }

 private:
  bool RenderPage(int page) {
    // Where the screen stands in its page, as the viewer counts it: the first page-image row in
    // cut fit width, the (negative) vertical translation in reflow, nothing in fit page.
    double value = 0.0;
    for (int screen = 0; screen < kMaxScreensPerPage; ++screen) {
      const int32_t id = ++nextId_;
      const auto start = std::chrono::steady_clock::now();
      nativeRenderScreenIDAdobe(h_, id, view_.pageFlow, kScreenWidth, kScreenHeight, page, 1.0,
                                value, -1, kTimeLimitMs, 0, 0);
      const unsigned char* pixels = getFromImageCacheAdobe(h_, id, 0, 0, 0);
      totalMs_ +=
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      int width = kScreenWidth;
      int rows = kScreenHeight;
      getImageWidthAndHeightFromAdobe(h_, view_.pageFlow, id, &width, &rows);
      char name[64];
      std::snprintf(name, sizeof name, "-%s-p%02d-s%02d.png", view_.name, page + 1, screen + 1);
      const std::filesystem::path file = out_ / (stem_ + name);
      if (!WriteGreyPng(file.string(), ScreenPicture(pixels, width, rows), kScreenWidth,
                        kScreenHeight)) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        return false;
      }
      ++screens_;
      // Fit page shows a page on one screen; the other modes go on until the viewer says the
      // screen shows the bottom of the page.
      bool atEnd = view_.pageFlow == kFitPage ||
                   nativeIsScreenAtEndAdobe(h_, id, page, kScreenHeight, value) != 0;
      if (!atEnd) {
        int nextPage = page;
        double nextValue = value;
        nextScreenAdobe(h_, id, page, 0, kScreenHeight, static_cast<int>(value), &nextPage,
                        &nextValue);
        if (view_.pageFlow == kCutWidth) {
          atEnd = nextPage != page;
          value = nextValue;
        } else {
          // The flowing text moves up by a screen less the rows two screens share.
          value -= kScreenHeight - kOverlap;
        }
      }
      // Screens are kept only while the page is shown; the page image goes with the last one.
      if (atEnd) {
        DisposeScreensUpTo(id);
        return true;
      }
    }
    std::printf("%-24s %-9s page %d has more than %d screens: the rest is not written\n",
                stem_.c_str(), view_.name, page + 1, kMaxScreensPerPage);
    DisposeScreensUpTo(nextId_);
    return true;
  }

  void DisposeScreensUpTo(int32_t last) {
    for (int32_t done = firstIdOfPage_; done <= last; ++done) nativeDisposeScreenIDAdobe(h_, done);
    firstIdOfPage_ = last + 1;
  }

  std::filesystem::path out_;
  std::string stem_;
  PagoraToPDF* h_;
  View view_;
  int32_t nextId_ = 0;
  int32_t firstIdOfPage_ = 1;
  int screens_ = 0;
  double totalMs_ = 0.0;
};

// Shows one document in every view; false when it cannot be opened or written.
bool ShowDocument(const std::filesystem::path& out, const std::filesystem::path& document) {
  const std::string url = "file://" + std::filesystem::absolute(document).string();
  const std::string stem = document.stem().string() + "-" + document.extension().string().substr(1);
  for (const View& view : kViews) {
    PagoraToPDF* h = nullptr;
    try {
      h = openPDFFileAdobe(url.c_str(), kScreenWidth, kScreenHeight, 1.0, view.pageFlow, kDpi, 0.1,
                           0.5, kOverlap);
      const bool written = DemoRun(out, stem, h, view).Run();
      nativeDisposeAllScreenIDsAdobe(h);
      closeNativePDFFileAdobe(h);
      if (!written) return false;
    } catch (const PagoraToPDFException& e) {
      // A failed open says what is wrong with the document: its error code, or nothing at all.
      std::fprintf(stderr, "%s: cannot show it (%s)\n", document.c_str(),
                   *e.what() != '\0' ? e.what() : "not found or not a document");
      if (h != nullptr) {
        nativeDisposeAllScreenIDsAdobe(h);
        closeNativePDFFileAdobe(h);
      }
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT_DIR DOCUMENT...\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code error;
  std::filesystem::create_directories(out, error);
  if (error) {
    std::fprintf(stderr, "cannot create %s: %s\n", out.c_str(), error.message().c_str());
    return 1;
  }
  int failures = 0;
  for (int i = 2; i < argc; ++i) failures += ShowDocument(out, argv[i]) ? 0 : 1;
  std::printf("screens written to %s\n", out.c_str());
  return failures == 0 ? 0 : 1;
}
