// Internal interface of libjnisysutil.
#pragma once

#include <string>

namespace tessar::sysutil {

// Logs one line at LOG_INFO as literal text: no level letter, no mask, no conversions.
void SendToLog(const std::string& line);

}  // namespace tessar::sysutil
