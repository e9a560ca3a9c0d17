// File-system capacity, free space, read-only flags and flushing for com.tessar.util.fs.Util.
#include <jni.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "common/jni/java_string.h"
#include "devices/storage/storage_seams.h"

namespace {

// The owner's write bit alone decides isReadOnly.
constexpr mode_t kOwnerWrite = 0200;
// Every bit but the three write bits, so 04775 & 07555 is 04555 and the setuid, setgid and sticky
// bits survive.
constexpr mode_t kAllButWrite = 07555;
// Strips the file-type bits that stat puts in st_mode before they reach chmod; (04555 & 07777) |
// 0200 is 04755.
constexpr mode_t kPermissionBits = 07777;

enum class Blocks { kTotal, kAvailable };

// blocks x block size / 1024 in 64 bits; a size past what a jint holds saturates rather than wraps.
jint KibOf(JNIEnv* env, jstring path, Blocks which) {
  // A null or unconvertible Java string gives 0, while a path that is refused or fails statfs
  // gives -1.
  std::optional<std::string> name = tessar::jni::Utf8FromJava(env, path);
  if (!name) return 0;
  if (!tessar::jni::IsUsablePath(*name)) return -1;
  struct statfs fs {};
  if (statfs(name->c_str(), &fs) != 0) return -1;
  // f_bavail is the space left to unprivileged users, which can be less than the free blocks.
  const uint64_t blocks = which == Blocks::kTotal ? fs.f_blocks : fs.f_bavail;
  const uint64_t block_size = static_cast<uint64_t>(fs.f_bsize);
  // The 128-bit product cannot wrap; for example, 1000 blocks of 4096 bytes give 4000 KiB.
  const unsigned __int128 kib = static_cast<unsigned __int128>(blocks) * block_size / 1024;
  constexpr jint kMax = std::numeric_limits<jint>::max();
  return kib > static_cast<unsigned __int128>(kMax) ? kMax : static_cast<jint>(kib);
}

// name_out is written only when stat succeeds, and the returned mode still holds the type bits.
std::optional<mode_t> ModeOf(JNIEnv* env, jstring path, std::string* name_out) {
  std::optional<std::string> name = tessar::jni::Utf8FromJava(env, path);
  if (!name || !tessar::jni::IsUsablePath(*name)) return std::nullopt;
  struct stat st {};
  if (stat(name->c_str(), &st) != 0) return std::nullopt;
  *name_out = std::move(*name);
  return st.st_mode;
}

// Any failure, from conversion through chmod, yields false and leaves the mode as it was.
jboolean ChangeMode(JNIEnv* env, jstring path, mode_t (*change)(mode_t)) {
  std::string name;
  std::optional<mode_t> mode = ModeOf(env, path, &name);
  if (!mode) return JNI_FALSE;
  return chmod(name.c_str(), change(*mode)) == 0 ? JNI_TRUE : JNI_FALSE;
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL Java_com_tessar_util_fs_Util_getCapacity(JNIEnv* env, jclass,
                                                                         jstring path) {
  return KibOf(env, path, Blocks::kTotal);
}

extern "C" JNIEXPORT jint JNICALL Java_com_tessar_util_fs_Util_getFreeSpace(JNIEnv* env, jclass,
                                                                          jstring path) {
  return KibOf(env, path, Blocks::kAvailable);
}

extern "C" JNIEXPORT jboolean JNICALL Java_com_tessar_util_fs_Util_isReadOnly(JNIEnv* env, jclass,
                                                                            jstring path) {
  std::string name;
  std::optional<mode_t> mode = ModeOf(env, path, &name);
  // A path that cannot be stated counts as not read-only, and a 0464 file counts as read-only
  // despite its group write bit.
  return mode && (*mode & kOwnerWrite) == 0 ? JNI_TRUE : JNI_FALSE;
}

extern "C" JNIEXPORT jboolean JNICALL Java_com_tessar_util_fs_Util_setReadOnly(JNIEnv* env, jclass,
                                                                             jstring path) {
  return ChangeMode(env, path, [](mode_t mode) { return mode & kAllButWrite; });
}

extern "C" JNIEXPORT jboolean JNICALL Java_com_tessar_util_fs_Util_clearReadOnly(JNIEnv* env,
                                                                               jclass,
                                                                               jstring path) {
  return ChangeMode(env, path, [](mode_t mode) { return (mode & kPermissionBits) | kOwnerWrite; });
}

extern "C" JNIEXPORT void JNICALL Java_com_tessar_util_fs_Util_flushPendingWrites(JNIEnv*, jclass) {
  // The call goes through the seam table, so tests can count the request without flushing the
  // machine.
  tessar::storage::Seams().sync();
}
