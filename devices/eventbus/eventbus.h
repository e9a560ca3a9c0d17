// Inside libeventbusjni: what the natives, the event callback and the property callbacks share.
#pragma once

#include <jni.h>

#include "platform/vesp/vesp.h"

namespace tessar::eventbus {

// The service name under which the framework opens its connection.
inline constexpr char kServiceName[] = "com.tessar.framework";

// Results of the property callbacks, as the messaging library reads them.
inline constexpr int kPropertyDone = 0;
inline constexpr int kPropertyNoString = 5;     // a Java string could not be made or read
inline constexpr int kPropertyThrew = 8;        // the provider threw
inline constexpr int kPropertyTooLong = 10;     // the value does not fit the library's buffer
inline constexpr int kPropertyNoMethod = 12;    // the provider method was not found

// Classes (global references) and method ids, found once when the library is loaded. Callback
// threads use these, never the class loader of a thread that is not Java's own.
struct JavaCache {
  jclass dbus = nullptr;
  jmethodID on_vesp_event = nullptr;
  jclass integer = nullptr;
  jmethodID integer_init = nullptr;
  jclass linked_list = nullptr;
  jmethodID linked_list_init = nullptr;
  jmethodID list_add = nullptr;
  jmethodID list_size = nullptr;
  jmethodID list_get = nullptr;
  jclass number = nullptr;
  jmethodID number_int_value = nullptr;
  jclass string = nullptr;
  jclass provider = nullptr;
};

extern JavaVM* gJavaVM;
extern JavaCache g_java;

struct OpenConnection;

// Holds the open connection for the calls a native makes on it: close waits until every native
// that holds it is done, and natives that come later find none. The handle is null when no
// connection is open; the library then refuses the call, which is the native's "not open" result.
//
//   ConnectionUse connection;
//   const int result = VespSubscribe(connection.handle(), source);
class ConnectionUse {
 public:
  ConnectionUse();
  ~ConnectionUse();
  ConnectionUse(const ConnectionUse&) = delete;
  ConnectionUse& operator=(const ConnectionUse&) = delete;

  VespHandle handle() const;
  // Keeps the global reference of a provider registered on this connection until it is closed.
  void KeepProvider(jobject global);

 private:
  OpenConnection* connection_;
};

// Makes `handle` the open connection; one that was open is closed.
void InstallConnection(JNIEnv* env, VespHandle handle);
// Closes the open connection, if any, once no native holds it.
void CloseConnection(JNIEnv* env);

// Fills g_java; logs what could not be found and returns false.
bool CacheJavaClasses(JNIEnv* env);

// The env of a callback thread, attached as a daemon when it is not attached yet. `first_time`
// is logged when this thread attaches; null (after logging `attach_failure`) when it cannot.
JNIEnv* CallbackEnv(const char* attach_failure, const char* first_time);

// Prints and clears a pending Java exception; true when there was one.
bool DescribeAndClear(JNIEnv* env);

// The masked syslog lines of this library.
void error(const char* text);
void debug(const char* text);

// Throws ServiceException(message, code), printing and clearing any exception already pending.
// When that is impossible, logs why and leaves no exception pending.
void throw_VespException(JNIEnv* env, const char* message, jint code);

// The natives of com/tessar/quarn/DBus.
void dbusOpen(JNIEnv* env, jclass);
void dbusClose(JNIEnv* env, jclass);
void dbusSubscribe(JNIEnv* env, jclass, jstring source);
void dbusUnsubscribe(JNIEnv* env, jclass, jstring source);
void dbusSend(JNIEnv* env, jclass, jstring name, jobject parameters);
jstring dbusGetStringProp(JNIEnv* env, jclass, jstring source, jstring name);
jint dbusGetIntProp(JNIEnv* env, jclass, jstring source, jstring name);
void dbusSetStringProp(JNIEnv* env, jclass, jstring source, jstring name, jstring value);
void dbusSetIntProp(JNIEnv* env, jclass, jstring source, jstring name, jint value);
void dbusRegister(JNIEnv* env, jclass, jstring name, jobject provider, jint type, jint flags);

// Called by the messaging library on its event thread.
void event_callback(VespHandle handle, const char* event_name, VespEvent event);
// Called by the messaging library on its property thread; `data` is the provider's global ref.
int get_string_prop_callback(VespHandle, const char* name, char* buffer, size_t* size, void* data);
int get_int_prop_callback(VespHandle, const char* name, int* value, void* data);
int set_string_prop_callback(VespHandle, const char* name, const char* value, void* data);
int set_int_prop_callback(VespHandle, const char* name, int value, void* data);

}  // namespace tessar::eventbus
