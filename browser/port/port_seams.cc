#include "browser/port/port_seams.h"

namespace tessar::port {
namespace {

struct hostent* GetHostByName(const char* name) { return ::gethostbyname(name); }
int GetTimeOfDay(struct timeval* now) { return ::gettimeofday(now, nullptr); }
int SysInfo(struct sysinfo* info) { return ::sysinfo(info); }
int StatVfs(const char* path, struct statvfs* info) { return ::statvfs(path, info); }

}  // namespace

PortSeams DefaultSeams() { return {&GetHostByName, &GetTimeOfDay, &SysInfo, &StatVfs}; }

PortSeams& Seams() {
  static PortSeams seams = DefaultSeams();
  return seams;
}

}  // namespace tessar::port
