/*
 * Writes one syslog line for a level, but only when that level's bit is set in g_tessar_log_mask.
 * The Logger methods gather their variadic arguments and pass them to LogLine. LogLine checks the
 * mask, formats the text and prefixes the level letter.
 */
#include "common/log/log.h"

#include <syslog.h>

#include <cstdio>

#include "platform/device/log_mask.h"

namespace tessar {
namespace {

struct LevelInfo {
  char letter;
  int priority;
};

// Notice lines carry the letter 'I'. Any value outside the four enumerators falls through to 'D'
// and LOG_DEBUG.
LevelInfo InfoOf(LogLevel level) {
  switch (level) {
    case LogLevel::kError: return {'E', LOG_ERR};
    case LogLevel::kWarning: return {'W', LOG_WARNING};
    case LogLevel::kNotice: return {'I', LOG_NOTICE};
    case LogLevel::kDebug: break;
  }
  return {'D', LOG_DEBUG};
}

// Only kDebug uses the caller's own bit; the other levels share the fixed bits.
uint32_t BitOf(LogLevel level, uint32_t debug_bit) {
  switch (level) {
    case LogLevel::kError: return kLogErrorBit;
    case LogLevel::kWarning: return kLogWarningBit;
    case LogLevel::kNotice: return kLogNoticeBit;
    case LogLevel::kDebug: break;
  }
  return debug_bit;
}

}  // namespace

void LogLine(LogLevel level, uint32_t debug_bit, const char* format, va_list args) {
  // The global mask is read on every call, so a change takes effect on the next line.
  const uint32_t mask = static_cast<uint32_t>(g_tessar_log_mask);
  if ((mask & BitOf(level, debug_bit)) == 0) return;
  const LevelInfo info = InfoOf(level);
  // The text is formatted first and then logged with "%s", so that a "%" in a value can never be
  // taken for a conversion by syslog.
  char text[1024];
  // Text longer than 1023 characters is cut off, because vsnprintf always leaves room for the
  // terminating NUL.
  vsnprintf(text, sizeof text, format, args);
  syslog(info.priority, "%c %s", info.letter, text);
}

// The va_list has to be started and ended inside each variadic method, so the body is stamped out
// once for each level.
#define TESSAR_DEFINE_LOGGER_METHOD(method, level)   \
  void Logger::method(const char* format, ...) const { \
    va_list args;                                     \
    va_start(args, format);                           \
    LogLine(level, debug_bit, format, args);          \
    va_end(args);                                     \
  }

TESSAR_DEFINE_LOGGER_METHOD(Error, LogLevel::kError)
TESSAR_DEFINE_LOGGER_METHOD(Warning, LogLevel::kWarning)
TESSAR_DEFINE_LOGGER_METHOD(Notice, LogLevel::kNotice)
TESSAR_DEFINE_LOGGER_METHOD(Debug, LogLevel::kDebug)

#undef TESSAR_DEFINE_LOGGER_METHOD

}  // namespace tessar
