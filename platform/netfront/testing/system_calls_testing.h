// For the kit's tests only: the answers of the system calls behind the port's peers (name lookup,
// wall clock, uptime, free space), which a test chooses to put the kit in a situation. The port's
// test support implements them; product code never includes this.
#pragma once

#include <netdb.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/time.h>

namespace port_testing {

void SetNameLookup(struct hostent* (*lookup)(const char* name));
void SetWallClock(int (*now)(struct timeval* now));
void SetUptime(int (*uptime)(struct sysinfo* info));
void SetFreeSpace(int (*space)(const char* path, struct statvfs* info));
// Back to the C library for every call.
void RestoreSystemCalls();

}  // namespace port_testing
