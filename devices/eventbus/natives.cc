// The natives of com/tessar/quarn/DBus, except sending (send_event.cc).
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <string>

#include "common/jni/exceptions.h"
#include "common/jni/java_string.h"
#include "devices/eventbus/eventbus.h"

namespace tessar::eventbus {
namespace {

// At most this many characters of a failed property write's text are logged and thrown.
constexpr size_t kFailureTextCharacters = 255;

// A string argument as UTF-8. A null one raises NullPointerException, so that the caller's path
// for a string that cannot be read (which returns at once, leaving the VM's exception pending)
// tells Java of the fault as well.
std::optional<std::string> StringArgument(JNIEnv* env, jstring text, const char* what) {
  if (text == nullptr) {
    jni::ThrowNew(env, "java/lang/NullPointerException", what);
    return std::nullopt;
  }
  // Each native holds its own std::string, so its c_str() stays valid across the service call that
  // follows.
  return jni::Utf8FromJava(env, text);
}

// The text of a failed property write, cut to its first 255 characters as the framework's log
// expects: never inside a character.
__attribute__((format(printf, 1, 2))) std::string FailureText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list measuring;
  va_copy(measuring, args);
  // With a null buffer and size 0, vsnprintf only returns the length the output needs, without the
  // terminator; "%d" with 42 gives 2. A va_list can be read only once, which is why a copy is
  // measured.
  const int length = vsnprintf(nullptr, 0, format, measuring);
  va_end(measuring);
  // A negative length, which vsnprintf reports on an encoding error, gives an empty string.
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  // The size passed counts the terminator, which lands on the string's own terminating position,
  // so nothing past the buffer is written.
  vsnprintf(text.data(), text.size() + 1, format, args);
  va_end(args);
  // Every byte but a continuation byte (10xxxxxx) starts a character.
  size_t characters = 0;
  // Example: 254 ASCII bytes followed by "é" and more text. The lead byte of é is the 255th
  // character start and is kept; the next start is the 256th, and the string is cut just before
  // it, so é stays whole. A text of exactly 255 characters is never cut.
  for (size_t at = 0; at < text.size(); ++at) {
    const bool starts_character = (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
    if (starts_character && ++characters > kFailureTextCharacters) {
      text.resize(at);
      break;
    }
  }
  return text;
}

}  // namespace

void dbusOpen(JNIEnv* env, jclass) {
  debug("dbusOpen called");
  // A second open replaces the first connection rather than leaking it.
  CloseConnection(env);
  // CloseConnection has already run, so a failure from here on leaves no connection open at all.
  VespHandle handle = VespOpen(kServiceName);
  if (handle == nullptr) {
    throw_VespException(env, "cannot initialize.  VespOpen() returned NULL ", 0);
    return;
  }
  // The callback is set before InstallConnection, so a handle that fails here is closed without
  // ever becoming visible to the other natives.
  const int result = VespSetEventCallback(handle, &event_callback);
  if (result != 0) {
    VespClose(handle);
    throw_VespException(env, "cannot register callback.", result);
    return;
  }
  // From here on the handle is closed through CloseConnection, by a later close or open, and not
  // by this function.
  InstallConnection(env, handle);
  debug("dbusOpen() EXIT SUCCESSFUL");
}

// With nothing open this is accepted: the test calls close twice and expects no exception.
void dbusClose(JNIEnv* env, jclass) {
  debug("dbusClose() called");
  CloseConnection(env);
  debug("dbusClose() exited");
}

void dbusSubscribe(JNIEnv* env, jclass, jstring source) {
  debug("dbusSubscribe() called");
  std::optional<std::string> text = StringArgument(env, source, "source");
  if (!text) return;
  bool open;
  int result;
  {
    // While this ConnectionUse exists, a concurrent close waits, as the close-waits test shows.
    // The scope ends before any exception is thrown.
    ConnectionUse connection;
    // Before open the handle is null. The null handle is still passed to the service, and only the
    // exception is held back.
    open = connection.handle() != nullptr;
    result = VespSubscribe(connection.handle(), text->c_str());
  }
  if (result != 0) {
    // Before open there is nobody to tell; the framework subscribes again after opening.
    if (open) throw_VespException(env, "cannot register event.", result);
    return;
  }
  debug("dbusSubscribeTo() Exit Successful");
}

void dbusUnsubscribe(JNIEnv* env, jclass, jstring source) {
  debug("dbusUnsubscribe() called");
  // The string is read and discarded. This native throws "Unsupported function." with code 0 in
  // every case, a null source included.
  jni::Utf8FromJava(env, source);
  throw_VespException(env, "Unsupported function.", 0);
}

jstring dbusGetStringProp(JNIEnv* env, jclass, jstring source, jstring name) {
  debug("dbusGetStringProp() called");
  std::optional<std::string> source_text = StringArgument(env, source, "source");
  // The VM ignores a value returned while an exception is pending, so Java sees only the
  // NullPointerException.
  if (!source_text) return nullptr;
  std::optional<std::string> name_text = StringArgument(env, name, "name");
  if (!name_text) return nullptr;
  char* value = nullptr;
  int result;
  {
    ConnectionUse connection;
    result = VespGetStringProperty(connection.handle(), source_text->c_str(), name_text->c_str(),
                                   &value);
  }
  if (result != 0) {
    throw_VespException(env, "Failed to get String property.", result);
    return nullptr;
  }
  // A successful call that yields no text becomes an empty Java string. The service's copy is
  // freed right after this, before the branch, so it is released on both paths.
  jstring text = jni::NewJavaString(env, value ? value : "");
  VespFreeString(value);
  if (text == nullptr) {
    throw_VespException(env, "Failed to create a new String.", 0);
    return nullptr;
  }
  debug("dbusGetStringProp() exited successful");
  return text;
}

jint dbusGetIntProp(JNIEnv* env, jclass, jstring source, jstring name) {
  debug("dbusGetIntProp() called");
  std::optional<std::string> source_text = StringArgument(env, source, "source");
  // With an exception pending, Java never sees this value; the caller gets the
  // NullPointerException instead.
  if (!source_text) return 5;
  std::optional<std::string> name_text = StringArgument(env, name, "name");
  if (!name_text) return 5;
  int value = 0;
  int result;
  {
    ConnectionUse connection;
    result = VespGetIntProperty(connection.handle(), source_text->c_str(), name_text->c_str(),
                                &value);
  }
  if (result != 0) {
    throw_VespException(env, "Failed to get Int property.", result);
    // This value is likewise hidden by the ServiceException thrown just above.
    return -1;
  }
  debug("dbusGetIntProp() exited successful");
  return value;
}

void dbusSetStringProp(JNIEnv* env, jclass, jstring source, jstring name, jstring value) {
  std::optional<std::string> source_text = StringArgument(env, source, "source");
  if (!source_text) return;
  std::optional<std::string> name_text = StringArgument(env, name, "name");
  if (!name_text) return;
  std::optional<std::string> value_text = StringArgument(env, value, "value");
  if (!value_text) return;
  int result;
  {
    ConnectionUse connection;
    result = VespSetStringProperty(connection.handle(), source_text->c_str(), name_text->c_str(),
                                   value_text->c_str());
  }
  if (result == 0) return;
  // The log line and the exception carry the same text, cut to 255 characters. For source "peer",
  // name "none" and value "on", it reads "...source=peer name=none svalue=on errcode=" followed by
  // the service's code.
  const std::string text = FailureText(
      "NotifySystemEvent cannot set property: source=%s name=%s svalue=%s errcode=%d",
      source_text->c_str(), name_text->c_str(), value_text->c_str(), result);
  error(text.c_str());
  throw_VespException(env, text.c_str(), result);
}

void dbusSetIntProp(JNIEnv* env, jclass, jstring source, jstring name, jint value) {
  std::optional<std::string> source_text = StringArgument(env, source, "source");
  if (!source_text) return;
  std::optional<std::string> name_text = StringArgument(env, name, "name");
  if (!name_text) return;
  int result;
  {
    ConnectionUse connection;
    result = VespSetIntProperty(connection.handle(), source_text->c_str(), name_text->c_str(),
                                value);
  }
  if (result == 0) return;
  const std::string text = FailureText(
      "NotifySystemEvent cannot set property: source=%s name=%s ivalue=%d errcode=%d",
      source_text->c_str(), name_text->c_str(), value, result);
  error(text.c_str());
  throw_VespException(env, text.c_str(), result);
}

void dbusRegister(JNIEnv* env, jclass, jstring name, jobject provider, jint type, jint flags) {
  debug("dbusRegister() called");
  std::optional<std::string> name_text = StringArgument(env, name, "name");
  if (!name_text) return;
  // The library would hand a null provider to every later callback.
  if (provider == nullptr) {
    throw_VespException(env, "cannot register property.", 0);
    return;
  }
  // A global reference is needed because the provider is called later from the service's property
  // thread, after this native's local references are gone. It is deleted on each failure path and
  // handed to the connection on success.
  jobject global = env->NewGlobalRef(provider);
  if (global == nullptr) {
    throw_VespException(env, "cannot register property.", 0);
    return;
  }
  // Bit 1 enables the getter and bit 2 the setter. Flags 3 gives both; flags 0 registers the
  // property with neither, and the test expects both a read and a write to be refused then.
  const bool getter = (flags & 1) != 0;
  const bool setter = (flags & 2) != 0;
  int result;
  {
    ConnectionUse connection;
    // Type 1 registers a text property; every other value registers an integer one.
    if (type == 1) {
      result = VespRegisterStringProperty(connection.handle(), name_text->c_str(),
                                          getter ? &get_string_prop_callback : nullptr,
                                          setter ? &set_string_prop_callback : nullptr, global);
    } else {
      result = VespRegisterIntProperty(connection.handle(), name_text->c_str(),
                                       getter ? &get_int_prop_callback : nullptr,
                                       setter ? &set_int_prop_callback : nullptr, global);
    }
    // This is kept inside the same ConnectionUse, so the reference is tied to the connection the
    // registration went to, and it is released when that connection closes.
    if (result == 0) connection.KeepProvider(global);
  }
  if (result != 0) {
    // After a failed registration nothing else holds the provider, so dropping the reference here
    // lets Java collect it.
    env->DeleteGlobalRef(global);
    throw_VespException(env, "cannot register property.", result);
  }
}

}  // namespace tessar::eventbus
