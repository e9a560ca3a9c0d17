/*
 * Tests that the save-content peer writes only into a file that already exists, picks that file's
 * name from the content type, and overwrites just the leading bytes without truncating.
 */
#include "browser/port/stub_peers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/testing/temp_dir.h"

namespace {

// Runs the test inside a temporary folder, since the peer writes to the working directory.
class SaveContentTest : public ::testing::Test {
 protected:
  // Switches into the temporary folder so the peer's relative file names land there; TearDown
  // restores the old working directory so later tests are not affected.
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override { std::filesystem::current_path(previous_); }

  // Reads the whole file as raw bytes, so the test can compare exact contents.
  std::string Contents(const std::string& name) {
    std::ifstream in(dir_.File(name), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  tessar::testing::TempDir dir_;
  std::filesystem::path previous_;
};

struct ExtensionCase {
  int32_t content_type;
  const char* file;
};

TEST_F(SaveContentTest, WritesOnlyIntoAnExistingFileNamedByType) {
  // 17 is none of the listed types, and the test expects it to give "test." with nothing after the
  // dot.
  const ExtensionCase cases[] = {{SLIM_CONTENT_GIF, "test.gif"},  {SLIM_CONTENT_JPEG, "test.jpeg"},
                                 {SLIM_CONTENT_PNG, "test.png"},  {SLIM_CONTENT_BMP, "test.bmp"},
                                 {17, "test."}};
  for (const ExtensionCase& c : cases) {
    SCOPED_TRACE(c.file);
    // No file exists yet, so the peer must refuse with -1 and must not create one.
    EXPECT_EQ(appSaveContentDataPeer(c.content_type, "bytes", 5), -1);
    EXPECT_FALSE(std::filesystem::exists(dir_.File(c.file)));
    dir_.Write(c.file, "0123456789");
    // With a 10-byte file present, writing 5 bytes replaces only the first five, so "0123456789"
    // becomes "bytes56789".
    EXPECT_EQ(appSaveContentDataPeer(c.content_type, "bytes", 5), 0);
    EXPECT_EQ(Contents(c.file), "bytes56789");
  }
}

}  // namespace
