// Snapshots of the frame buffer as grey PNG files, for a person to look at.
#include <png.h>
#include <stdio.h>
#include <stdlib.h>

#include "platform/screenawt/screen_state.h"
#include "platform/screenawt/screenawt.h"

namespace screenawt {
namespace {

// libpng reports errors by longjmp: nothing in here has a destructor, and the file is closed by
// the caller whatever happens.
bool WritePng(FILE* file, const uint8_t* pixels, int32_t width, int32_t height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t row = 0; row < height; ++row) {
    png_write_row(png, pixels + static_cast<size_t>(row) * static_cast<size_t>(width));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace
}  // namespace screenawt

extern "C" int32_t frameBufferFullUpdate(void) {
  screenawt::Screen& screen = screenawt::TheScreen();
  const char* folder = getenv("SCREENAWT_SNAPSHOT_DIR");
  if (folder == nullptr || *folder == '\0') return 0;
  char path[4096];
  int length = snprintf(path, sizeof path, "%s/screen-%04d.png", folder, screen.snapshot_number + 1);
  if (length < 0 || static_cast<size_t>(length) >= sizeof path) return -1;
  FILE* file = fopen(path, "wbe");
  if (file == nullptr) return -1;
  bool written = screenawt::WritePng(file, screen.pixels.data(), screen.width, screen.height);
  if (fclose(file) != 0) written = false;
  if (!written) {
    remove(path);
    return -1;
  }
  ++screen.snapshot_number;
  return 0;
}
