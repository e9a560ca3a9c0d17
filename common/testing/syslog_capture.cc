/*
 * Replaces the C library's openlog, syslog, vsyslog, closelog and the fortified __syslog_chk and
 * __vsyslog_chk with definitions that append a SyslogCall to one process-wide list instead of
 * writing to the system log. Every writer and reader takes the same mutex. SyslogCalls returns a
 * copy of the list, SyslogLines keeps only the text of kLine entries, and ClearSyslog empties it.
 * openlog sets the identity pointer that later lines record, and closelog resets it to null.
 */
#include "common/testing/syslog_capture.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace tessar::testing {
namespace {

// A function-local static is built on its first call, so a library that logs during another
// object's static initialization still finds the mutex constructed.
std::mutex& Lock() {
  static std::mutex mutex;
  return mutex;
}

std::vector<SyslogCall>& Calls() {
  static std::vector<SyslogCall> calls;
  return calls;
}

// The identity pointer given to openlog, as syslog itself keeps it (not a copy): a library that
// frees the text while the log is open shows up as garbage here, and under AddressSanitizer.
const char* g_ident = nullptr;

// Formatting happens before the lock is taken. Longer messages are cut to 4095 characters plus the
// terminator.
void Record(int priority, const char* format, va_list args) {
  char text[4096];
  vsnprintf(text, sizeof text, format, args);
  std::lock_guard<std::mutex> guard(Lock());
  // The identity is read under the lock; it is empty before any openlog and after closelog.
  SyslogCall call{SyslogCall::Kind::kLine, g_ident ? g_ident : "", 0, 0, priority, text};
  Calls().push_back(std::move(call));
}

}  // namespace

std::vector<SyslogCall> SyslogCalls() {
  std::lock_guard<std::mutex> guard(Lock());
  // Returns a copy, so the caller can walk it while other threads keep logging.
  return Calls();
}

std::vector<std::string> SyslogLines() {
  std::vector<std::string> lines;
  for (const SyslogCall& call : SyslogCalls()) {
    if (call.kind == SyslogCall::Kind::kLine) lines.push_back(call.text);
  }
  return lines;
}

void ClearSyslog() {
  std::lock_guard<std::mutex> guard(Lock());
  Calls().clear();
}

}  // namespace tessar::testing

using tessar::testing::SyslogCall;

extern "C" {

void openlog(const char* ident, int option, int facility) {
  std::lock_guard<std::mutex> guard(tessar::testing::Lock());
  tessar::testing::g_ident = ident;
  tessar::testing::Calls().push_back(
      SyslogCall{SyslogCall::Kind::kOpen, ident ? ident : "", option, facility, 0, ""});
}

void closelog(void) {
  std::lock_guard<std::mutex> guard(tessar::testing::Lock());
  tessar::testing::g_ident = nullptr;
  tessar::testing::Calls().push_back(SyslogCall{SyslogCall::Kind::kClose, "", 0, 0, 0, ""});
}

void vsyslog(int priority, const char* format, va_list args) {
  tessar::testing::Record(priority, format, args);
}

void syslog(int priority, const char* format, ...) {
  va_list args;
  va_start(args, format);
  tessar::testing::Record(priority, format, args);
  va_end(args);
}

// The second argument, the fortification flag, is ignored, so fortified builds record exactly like
// plain ones.
void __vsyslog_chk(int priority, int, const char* format, va_list args) {
  tessar::testing::Record(priority, format, args);
}

void __syslog_chk(int priority, int, const char* format, ...) {
  va_list args;
  va_start(args, format);
  tessar::testing::Record(priority, format, args);
  va_end(args);
}

}  // extern "C"
