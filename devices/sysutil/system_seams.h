// The few system calls of libjnisysutil that change the machine (the clocks, the FAT attributes),
// reached through replaceable function pointers. They default to the C library; tests swap them
// so that no test can set this machine's clock.
#pragma once

#include <sys/stat.h>
#include <sys/time.h>

namespace tessar::sysutil {

struct SystemSeams {
  int (*settimeofday)(const struct timeval* tv, const struct timezone* tz);
  int (*open)(const char* path, int flags);  // the real-time clock device and the path to hide
  int (*fstat)(int fd, struct stat* status);  // what the path to hide is
  int (*ioctl)(int fd, unsigned long request, void* argument);
  int (*close)(int fd);
};

// The seams in force. Tests assign members and restore them with DefaultSeams().
SystemSeams& Seams();
SystemSeams DefaultSeams();

}  // namespace tessar::sysutil
