// libjnistorage through a real JVM, on tmpfs mounts of known size (see in-mount-namespace.sh).
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/testing/jvm_test.h"
#include "common/testing/temp_dir.h"
#include "devices/storage/storage_seams.h"

namespace {

class StorageTest : public tessar::testing::JvmTest {
 protected:
  void SetUp() override {
    JvmTest::SetUp();
    util_ = FindClassOrFail("com/tessar/util/fs/Util");
    ASSERT_NE(util_, nullptr);
  }

  int IntCall(const char* name, jstring path) {
    return Checked(env_->CallStaticIntMethod(
        util_, env_->GetStaticMethodID(util_, name, "(Ljava/lang/String;)I"), path));
  }
  bool BoolCall(const char* name, jstring path) {
    return Checked(env_->CallStaticBooleanMethod(
        util_, env_->GetStaticMethodID(util_, name, "(Ljava/lang/String;)Z"), path));
  }
  bool BoolCall(const char* name, const std::string& path) {
    return BoolCall(name, JavaString(path));
  }
  // The variable names a prepared mount; when it is unset the result is empty and the calling test
  // skips.
  static std::string Mount(const char* variable) {
    const char* dir = getenv(variable);
    return dir ? dir : "";
  }
  // Masking with 07777 compares the permission and special bits only, not the file type.
  static mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
  }
  // The temporary stream is closed at the end of its statement, so the bytes are written before
  // chmod.
  static std::string MakeFile(const std::string& path, mode_t mode, size_t size = 0) {
    std::ofstream(path) << std::string(size, 'x');
    EXPECT_EQ(chmod(path.c_str(), mode), 0);
    return path;
  }

  jclass util_ = nullptr;
};

// The mount is sized to 4000 KiB. A 40 KiB file takes 40 off the free space, and a file's path
// reports the capacity of its file system.
TEST_F(StorageTest, SizesOfAFileSystemOfKnownSize) {
  const std::string tmpfs = Mount("TESSAR_TMPFS");
  if (tmpfs.empty()) GTEST_SKIP() << "no private mount namespace here";
  EXPECT_EQ(IntCall("getCapacity", JavaString(tmpfs)), 4000);
  EXPECT_EQ(IntCall("getFreeSpace", JavaString(tmpfs)), 4000);
  MakeFile(tmpfs + "/forty-kib", 0644, 40 * 1024);
  EXPECT_EQ(IntCall("getCapacity", JavaString(tmpfs + "/forty-kib")), 4000);
  EXPECT_EQ(IntCall("getFreeSpace", JavaString(tmpfs)), 3960);
}

// This mount is larger than INT_MAX KiB, so both sizes saturate instead of wrapping.
TEST_F(StorageTest, SizesBeyondAnIntSaturate) {
  const std::string big = Mount("TESSAR_BIG_TMPFS");
  if (big.empty()) GTEST_SKIP() << "no private mount namespace here";
  EXPECT_EQ(IntCall("getCapacity", JavaString(big)), INT_MAX);
  EXPECT_EQ(IntCall("getFreeSpace", JavaString(big)), INT_MAX);
}

// A missing path fails statfs and gives -1, while a null string gives 0.
TEST_F(StorageTest, SizesOfMissingOrUnreadablePaths) {
  EXPECT_EQ(IntCall("getCapacity", JavaString("/no/such/path")), -1);
  EXPECT_EQ(IntCall("getFreeSpace", JavaString("/no/such/path")), -1);
  EXPECT_EQ(IntCall("getCapacity", nullptr), 0);
  EXPECT_EQ(IntCall("getFreeSpace", nullptr), 0);
}

// setReadOnly clears every write bit and clearReadOnly adds back only the owner's, so 0644 goes to
// 0444 and back.
TEST_F(StorageTest, ReadOnlyFlagFollowsTheOwnersWriteBit) {
  tessar::testing::TempDir dir;
  const std::string book = MakeFile(dir.File("book"), 0644);
  EXPECT_FALSE(BoolCall("isReadOnly", book));
  EXPECT_TRUE(BoolCall("setReadOnly", book));
  EXPECT_EQ(ModeOf(book), 0444u);
  EXPECT_TRUE(BoolCall("isReadOnly", book));
  EXPECT_TRUE(BoolCall("clearReadOnly", book));
  EXPECT_EQ(ModeOf(book), 0644u);

  // Only the owner's bit counts; the special bits are kept by both changes.
  const std::string group_writable = MakeFile(dir.File("group"), 0464);
  EXPECT_TRUE(BoolCall("isReadOnly", group_writable));
  const std::string setuid = MakeFile(dir.File("setuid"), 04775);
  EXPECT_TRUE(BoolCall("setReadOnly", setuid));
  EXPECT_EQ(ModeOf(setuid), 04555u);
  EXPECT_TRUE(BoolCall("clearReadOnly", setuid));
  EXPECT_EQ(ModeOf(setuid), 04755u);
}

TEST_F(StorageTest, ReadOnlyNativesOnMissingOrUnreadablePaths) {
  for (const char* name : {"isReadOnly", "setReadOnly", "clearReadOnly"}) {
    SCOPED_TRACE(name);
    // All three answer false both for a missing file and for a null string.
    EXPECT_FALSE(BoolCall(name, std::string("/no/such/file")));
    EXPECT_FALSE(BoolCall(name, static_cast<jstring>(nullptr)));
  }
}

// The C library would end the path at U+0000 and act on the file named by what comes before it.
TEST_F(StorageTest, APathHoldingNulNamesNoFile) {
  tessar::testing::TempDir dir;
  const std::string nul(1, '\0');
  const std::string open = MakeFile(dir.File("open"), 0644);
  const std::string locked = MakeFile(dir.File("locked"), 0444);
  // Each change must fail and leave the file named by the part before the NUL untouched.
  EXPECT_FALSE(BoolCall("setReadOnly", open + nul + ".bak"));
  EXPECT_EQ(ModeOf(open), 0644u);
  EXPECT_FALSE(BoolCall("clearReadOnly", locked + nul + ".bak"));
  EXPECT_EQ(ModeOf(locked), 0444u);
  EXPECT_FALSE(BoolCall("isReadOnly", locked + nul));
  for (const char* name : {"getCapacity", "getFreeSpace"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(IntCall(name, JavaString(dir.path() + nul + "x")), -1);
    // A path made of a lone NUL is refused too, with -1.
    EXPECT_EQ(IntCall(name, JavaString(nul)), -1);
  }
}

TEST_F(StorageTest, ChangesRefusedOnAReadOnlyFileSystem) {
  const std::string tmpfs = Mount("TESSAR_TMPFS");
  if (tmpfs.empty()) GTEST_SKIP() << "no private mount namespace here";
  const std::string locked = MakeFile(tmpfs + "/locked", 0444);
  const std::string open = MakeFile(tmpfs + "/open", 0644);
  // Once remounted read-only, chmod fails even though stat still works.
  ASSERT_EQ(mount(nullptr, tmpfs.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
  EXPECT_FALSE(BoolCall("clearReadOnly", locked));
  EXPECT_EQ(ModeOf(locked), 0444u);
  EXPECT_FALSE(BoolCall("setReadOnly", open));
  EXPECT_EQ(ModeOf(open), 0644u);
  // isReadOnly still reads the owner bit of 0444, so it answers true.
  EXPECT_TRUE(BoolCall("isReadOnly", locked));
  // The mount is made writable again; this is skipped when an assertion above has already ended
  // the test.
  ASSERT_EQ(mount(nullptr, tmpfs.c_str(), nullptr, MS_REMOUNT, nullptr), 0);
}

// Counts the calls that reach the substitute sync.
int g_syncs = 0;
void CountSync() { ++g_syncs; }

TEST_F(StorageTest, FlushPendingWritesAsksTheSystemToWrite) {
  g_syncs = 0;
  tessar::storage::Seams().sync = &CountSync;
  env_->CallStaticVoidMethod(util_, env_->GetStaticMethodID(util_, "flushPendingWrites", "()V"));
  // The default seam is restored right after the call, before any check can end the test early.
  tessar::storage::Seams() = tessar::storage::DefaultSeams();
  ExpectNoException();
  EXPECT_EQ(g_syncs, 1);
}

}  // namespace
