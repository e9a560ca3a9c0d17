/*
 * Makes a unique directory under TMPDIR, or /tmp when TMPDIR is unset or empty, and deletes its
 * whole tree in the destructor.
 */
#include "common/testing/temp_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace tessar::testing {

TempDir::TempDir() {
  const char* base = getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/tessar-test-XXXXXX";
  // mkdtemp replaces the XXXXXX in place. On failure the test is marked failed but goes on, and
  // path_ keeps the unreplaced pattern.
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "mkdtemp failed for " << pattern;
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::File(const std::string& name) const { return path_ + "/" + name; }

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
  const std::string file = File(name);
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed write only fails the test; the path is still returned.
  EXPECT_TRUE(out.good()) << "cannot write " << file;
  return file;
}

}  // namespace tessar::testing
