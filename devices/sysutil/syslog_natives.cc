// System log natives: the identity Java chooses, and Java's text logged line by line.
#include <jni.h>
#include <syslog.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "common/jni/java_string.h"
#include "common/jni/scoped_primitive_array.h"
#include "devices/sysutil/sysutil.h"

namespace tessar::sysutil {
namespace {

// syslog keeps using the identity text it was given for as long as the log is open, so the library
// owns a copy until the next sysInitSyslog replaces it.
char* g_identity = nullptr;

}  // namespace

void SendToLog(const std::string& line) {
  // "%s" keeps any "%" in Java's text literal, as doubling each "%" in a format would.
  syslog(LOG_INFO, "%s", line.c_str());
}

}  // namespace tessar::sysutil

using tessar::sysutil::g_identity;

extern "C" JNIEXPORT void JNICALL Java_com_tessar_util_misc_Util_sysInitSyslog(JNIEnv* env, jclass,
                                                                             jstring identity) {
  std::optional<std::string> text = tessar::jni::Utf8FromJava(env, identity);
  if (!text) return;
  char* copy = strdup(text->c_str());
  if (copy == nullptr) return;
  openlog(copy, LOG_CONS | LOG_PID, LOG_USER);
  // Only now is the old copy out of syslog's hands.
  free(g_identity);
  g_identity = copy;
}

extern "C" JNIEXPORT jint JNICALL Java_com_tessar_util_misc_Util_sysSyslog(JNIEnv* env, jclass,
                                                                         jbyteArray data,
                                                                         jint length) {
  tessar::jni::ScopedByteArrayRO bytes(env, data);
  if (bytes.get() == nullptr) return 0;
  const char* text = reinterpret_cast<const char*>(bytes.get());
  // Java's length is trusted only within the array.
  const size_t end = static_cast<size_t>(std::clamp<jint>(length, 0, bytes.size()));
  size_t start = 0;
  jint consumed = 0;
  while (start < end) {
    size_t line_end = start;
    while (line_end < end && text[line_end] != '\n' && text[line_end] != '\0') ++line_end;
    if (line_end == end || text[line_end] != '\n') break;  // no line end before NUL or the end
    tessar::sysutil::SendToLog(std::string(text + start, line_end - start));
    consumed += static_cast<jint>(line_end - start + 1);
    start = line_end + 1;
  }
  return consumed;
}
