// The kit's tests choose the port's system calls through the kit's own test header.
#include "browser/port/port_seams.h"
#include "platform/netfront/testing/system_calls_testing.h"

namespace port_testing {

void SetNameLookup(struct hostent* (*lookup)(const char* name)) {
  tessar::port::Seams().gethostbyname = lookup;
}
void SetWallClock(int (*now)(struct timeval* now)) { tessar::port::Seams().gettimeofday = now; }
void SetUptime(int (*uptime)(struct sysinfo* info)) { tessar::port::Seams().sysinfo = uptime; }
void SetFreeSpace(int (*space)(const char* path, struct statvfs* info)) {
  tessar::port::Seams().statvfs = space;
}
void RestoreSystemCalls() { tessar::port::Seams() = tessar::port::DefaultSeams(); }

}  // namespace port_testing
