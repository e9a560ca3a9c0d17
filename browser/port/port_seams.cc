/*
 * Each seam is a thin forwarder over the C library call, dropping arguments the port never varies:
 * gettimeofday's time zone, and renameat2's directory descriptors, which are AT_FDCWD so relative
 * paths resolve against the working directory.
 */
#include "browser/port/port_seams.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace tessar::port {
namespace {

struct hostent* GetHostByName(const char* name) { return ::gethostbyname(name); }
int GetTimeOfDay(struct timeval* now) { return ::gettimeofday(now, nullptr); }
int SysInfo(struct sysinfo* info) { return ::sysinfo(info); }
int RenameNoReplace(const char* from, const char* to) {
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}
int Link(const char* from, const char* to) { return ::link(from, to); }
int StatVfs(const char* path, struct statvfs* info) { return ::statvfs(path, info); }

}  // namespace

PortSeams DefaultSeams() {
  return {&GetHostByName, &GetTimeOfDay, &SysInfo, &RenameNoReplace, &Link, &StatVfs};
}

PortSeams& Seams() {
  // A function-local static built on the first call; an assigned member stays in force for every
  // caller until DefaultSeams() is assigned back.
  static PortSeams seams = DefaultSeams();
  return seams;
}

}  // namespace tessar::port
