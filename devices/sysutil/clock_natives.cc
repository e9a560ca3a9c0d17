// Setting the system clock and the hardware real-time clock together.
#include <errno.h>
#include <fcntl.h>
#include <jni.h>
#include <linux/rtc.h>
#include <syslog.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "devices/sysutil/sysutil.h"
#include "devices/sysutil/system_seams.h"

namespace tessar::sysutil {
namespace {

constexpr char kRtcDevice[] = "/dev/misc/rtc";
constexpr unsigned long kRtcSetTime = 0x4024700A;  // RTC_SET_TIME with a 36-byte rtc_time
// Checks that the struct matches the 36 bytes the request constant encodes.
static_assert(sizeof(struct rtc_time) == 36);

// snprintf cuts lines past 127 characters instead of overrunning the buffer.
void LogFormatted(const char* format, int value) {
  char line[128];
  snprintf(line, sizeof line, format, value);
  SendToLog(line);
}

// The hardware clock's half: 0, or the system error number.
int SetHardwareClock(time_t seconds) {
  // The hardware clock gets UTC fields whatever the local zone is, copied one by one because
  // rtc_time is not struct tm.
  struct tm utc {};
  gmtime_r(&seconds, &utc);
  struct rtc_time rtc {};
  rtc.tm_sec = utc.tm_sec;
  rtc.tm_min = utc.tm_min;
  rtc.tm_hour = utc.tm_hour;
  rtc.tm_mday = utc.tm_mday;
  rtc.tm_mon = utc.tm_mon;
  rtc.tm_year = utc.tm_year;
  rtc.tm_wday = utc.tm_wday;
  rtc.tm_yday = utc.tm_yday;
  rtc.tm_isdst = utc.tm_isdst;

  // Device access goes through the seams, so tests can replace open, ioctl and close.
  const int fd = Seams().open(kRtcDevice, O_RDONLY);
  if (fd < 0) {
    // errno is saved first because the logging that follows may change it.
    const int error = errno;
    SendToLog("error opening /dev/misc/rtc\n");
    return error;
  }
  int result = 0;
  if (Seams().ioctl(fd, kRtcSetTime, &rtc) < 0) {
    result = errno;
    LogFormatted("error setting hardware clock (error %d)", result);
  }
  // The descriptor is closed whether or not the ioctl succeeded.
  Seams().close(fd);
  return result;
}

}  // namespace
}  // namespace tessar::sysutil

// Returns -1 when the system clock cannot be set, otherwise 0 or the hardware clock's error
// number. The hardware clock is touched only after the system clock succeeds.
extern "C" JNIEXPORT jint JNICALL Java_com_tessar_util_misc_Util_setSystemTime(JNIEnv*, jclass,
                                                                             jlong java_seconds) {
  using namespace tessar::sysutil;
  // Only the low 32 bits count; read unsigned, they reach past 2038.
  const time_t seconds = static_cast<uint32_t>(java_seconds);
  openlog("util", LOG_CONS | LOG_PID, LOG_USER);
  int result;
  struct timeval tv {};
  // Microseconds stay zero, and a Java value of 0x100000005 sets 5 seconds after the epoch.
  tv.tv_sec = seconds;
  if (Seams().settimeofday(&tv, nullptr) < 0) {
    LogFormatted("error setting system time (error %d)", errno);
    result = -1;
  } else {
    SendToLog("updated system time");
    result = SetHardwareClock(seconds);
  }
  closelog();
  return result;
}
