// The FAT hidden attribute of a file or folder.
#include <fcntl.h>
#include <jni.h>
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

#include "common/jni/java_string.h"
#include "devices/sysutil/system_seams.h"

namespace {

constexpr unsigned long kFatGetAttributes = 0x80047210;  // FAT_IOCTL_GET_ATTRIBUTES
constexpr unsigned long kFatSetAttributes = 0x40047211;  // FAT_IOCTL_SET_ATTRIBUTES
constexpr uint32_t kFatHidden = 0x02;
constexpr uint32_t kFatSystem = 0x04;

}  // namespace

extern "C" JNIEXPORT jint JNICALL Java_com_tessar_util_misc_Util_makePathHidden(JNIEnv* env, jclass,
                                                                              jstring path) {
  using tessar::sysutil::Seams;
  std::optional<std::string> name = tessar::jni::Utf8FromJava(env, path);
  if (!name || !tessar::jni::IsUsablePath(*name)) return -1;
  // Without O_NONBLOCK, opening a FIFO would wait for a writer.
  const int fd = Seams().open(name->c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return -1;
  // Only files and folders carry the attributes; a device is not asked.
  struct stat status {};
  const bool has_attributes = Seams().fstat(fd, &status) == 0 &&
                              (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode));
  uint32_t attributes = 0;
  if (has_attributes && Seams().ioctl(fd, kFatGetAttributes, &attributes) == 0) {
    attributes |= kFatHidden | kFatSystem;
    Seams().ioctl(fd, kFatSetAttributes, &attributes);  // the result is not reported
  }
  return Seams().close(fd);
}
