// What the browser's benchmarks share: a preference folder with the netfront.ini they start from,
// and the process's resident memory. Header only.
#pragma once

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace tessar::bench {

// A new folder under /tmp (named after `prefix`) holding a netfront.ini that gives the browser
// the DejaVu fonts; the caller removes it. Aborts when it cannot be made.
inline std::string MakeBrowserPreferences(const char* prefix) {
  std::string folder = std::string("/tmp/") + prefix + "-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) abort();
  const std::string fonts = "/usr/share/fonts/truetype/dejavu/DejaVuSans";
  FILE* ini = fopen((folder + "/netfront.ini").c_str(), "w");
  if (ini == nullptr) abort();
  fprintf(ini, "normalfont=%s.ttf\nboldfont=%s-Bold.ttf\nitalicfont=%s-Oblique.ttf\n"
               "italicboldfont=%s-BoldOblique.ttf\nmaxfont=48\n",
          fonts.c_str(), fonts.c_str(), fonts.c_str(), fonts.c_str());
  fclose(ini);
  return folder;
}

// A preference folder made by MakeBrowserPreferences, removed with all it holds when it goes.
class BrowserPreferences {
 public:
  explicit BrowserPreferences(const char* prefix) : folder_(MakeBrowserPreferences(prefix)) {}
  ~BrowserPreferences() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  BrowserPreferences(const BrowserPreferences&) = delete;
  BrowserPreferences& operator=(const BrowserPreferences&) = delete;
  const char* folder() const { return folder_.c_str(); }

 private:
  std::string folder_;
};

// The process's resident memory in KiB.
inline long ResidentKiB() {
  FILE* statm = fopen("/proc/self/statm", "r");
  long pages = 0, resident = 0;
  if (statm != nullptr) {
    if (fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    fclose(statm);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace tessar::bench
