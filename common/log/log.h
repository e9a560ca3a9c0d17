// The masked log line shared by the libraries that report through syslog.
//
// A line is "<letter> <text>": the letter picks the syslog priority and the bit of
// g_tessar_log_mask that must be set for the line to be written at all. The debug bit differs from
// library to library, so each library keeps one constant Logger with its own bit:
//
//   constexpr tessar::Logger kLog{0x2000};
//   kLog.Error("pdf:centering:offsetL=%d:center", offset);   // "E pdf:centering:offsetL=3:center"
//
// The mask is read before every line; nothing is formatted when the bit is clear.
#pragma once

#include <cstdarg>
#include <cstdint>

namespace tessar {

inline constexpr uint32_t kLogErrorBit = 0x2000000;    // "E", LOG_ERR
inline constexpr uint32_t kLogWarningBit = 0x1000000;  // "W", LOG_WARNING
inline constexpr uint32_t kLogNoticeBit = 0x800000;    // "I", LOG_NOTICE

enum class LogLevel { kError, kWarning, kNotice, kDebug };

// Writes one masked line. `debug_bit` is consulted only for kDebug.
void LogLine(LogLevel level, uint32_t debug_bit, const char* format, va_list args);

struct Logger {
  uint32_t debug_bit;  // the library's own bit for "D" lines (LOG_DEBUG)

  void Error(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  void Warning(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  void Notice(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  void Debug(const char* format, ...) const __attribute__((format(printf, 2, 3)));
};

}  // namespace tessar
