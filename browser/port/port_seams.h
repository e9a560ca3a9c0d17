// The system calls of the port whose answers tests must choose: the name resolver, the clocks, the
// two ways of giving a file a new name without replacing one (which some file systems refuse), and
// the free space of a file system.
// They default to the C library; tests assign members of Seams() and restore DefaultSeams().
#pragma once

#include <netdb.h>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/time.h>

namespace tessar::port {

struct PortSeams {
  struct hostent* (*gethostbyname)(const char* name);
  int (*gettimeofday)(struct timeval* now);
  int (*sysinfo)(struct sysinfo* info);  // for the uptime
  // renameat2 with RENAME_NOREPLACE, on paths.
  int (*rename_no_replace)(const char* from, const char* to);
  int (*link)(const char* from, const char* to);
  int (*statvfs)(const char* path, struct statvfs* info);
};

// The seams in force.
PortSeams& Seams();
PortSeams DefaultSeams();

}  // namespace tessar::port
