// Records syslog calls made anywhere in a test binary, instead of sending them to the system log.
//
// Linking tessar_syslog_capture into a test binary replaces openlog/syslog/closelog (and their
// fortified forms) for the whole process, the shared libraries under test included:
//
//   tessar::testing::ClearSyslog();
//   CallSomethingThatLogs();
//   EXPECT_THAT(tessar::testing::SyslogLines(), ElementsAre("E pdf:..."));
#pragma once

#include <string>
#include <vector>

namespace tessar::testing {

struct SyslogCall {
  enum class Kind { kOpen, kLine, kClose };
  Kind kind;
  std::string ident;  // kOpen: the identity given; kLine: the identity in force (empty: default)
  int option = 0;     // kOpen
  int facility = 0;   // kOpen
  int priority = 0;   // kLine
  std::string text;   // kLine: the formatted message
};

std::vector<SyslogCall> SyslogCalls();
// The text of each line, in order.
std::vector<std::string> SyslogLines();
void ClearSyslog();

}  // namespace tessar::testing
