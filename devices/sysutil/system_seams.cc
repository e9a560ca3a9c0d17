/*
 * Binds the replaceable system-call pointers to thin wrappers over the C library and keeps one
 * process-wide table of them. Seams() builds that table from DefaultSeams() on first use and
 * returns it by reference, so a caller can overwrite members and later restore them by assigning
 * DefaultSeams().
 */
#include "devices/sysutil/system_seams.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tessar::sysutil {
namespace {

int SetTimeOfDay(const struct timeval* tv, const struct timezone* tz) {
  return ::settimeofday(tv, tz);
}
// O_CLOEXEC is added to every open, so the descriptor is not inherited across exec.
int Open(const char* path, int flags) { return ::open(path, flags | O_CLOEXEC); }
int FStat(int fd, struct stat* status) { return ::fstat(fd, status); }
int Ioctl(int fd, unsigned long request, void* argument) { return ::ioctl(fd, request, argument); }
int Close(int fd) { return ::close(fd); }

}  // namespace

SystemSeams DefaultSeams() { return {&SetTimeOfDay, &Open, &FStat, &Ioctl, &Close}; }

SystemSeams& Seams() {
  static SystemSeams seams = DefaultSeams();
  return seams;
}

}  // namespace tessar::sysutil
