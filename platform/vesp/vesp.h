// libvesp: the device's property and event messaging service, as an in-process library.
//
// Connections are opened under a service name. A connection can publish properties (answered by
// callbacks it registers), read and set the properties of other services, send events, and
// receive the events of the services it subscribes to. Every call returns VESP_OK (0) on success
// and a non-zero code otherwise; null handles, events and texts are refused with VESP_E_INVALID.
//
// Threads: event callbacks run on the library's one event thread, property callbacks on its one
// property thread. Both are the library's own, the same for the life of the process, and never
// the caller's. A property read or write waits until the owner's callback has answered on the
// property thread; its result is the callback's result.
//
// Ownership: every text passed in is copied. An event made with VespNewEvent is the caller's until
// VespEventFree; an event handed to the event callback is the library's and is freed when the
// callback returns. A text from VespGetStringProperty is the caller's, given back with
// VespFreeString; a text from VespGetStringParam or VespGetEventSource lives as long as its event.
//
//   VespHandle h = VespOpen("com.example.reader");
//   VespSetEventCallback(h, &OnEvent);
//   VespSubscribe(h, "com.example.power");
//   int level = 0;
//   if (VespGetIntProperty(h, "com.example.power", "level", &level) != VESP_OK) ...
//   VespClose(h);   // returns when no callback of h runs or can start
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VespConnection* VespHandle;
typedef struct VespEventData* VespEvent;

enum {
  VESP_OK = 0,
  VESP_E_INVALID = 21,      // a null or unusable argument
  VESP_E_NOT_FOUND = 22,    // no such service or property
  VESP_E_TYPE = 23,         // the property or parameter has the other type
  VESP_E_NO_PARAM = 24,     // no parameter left to read
  VESP_E_NO_ACCESS = 25,    // the property has no getter (or no setter)
  VESP_E_CLOSED = 26,       // the owner closed its connection before answering
  VESP_E_EXISTS = 27,       // the connection already publishes a property of that name
  VESP_E_WOULD_BLOCK = 28,  // a property request from the property thread itself
  VESP_E_BAD_VALUE = 29,    // a string getter left no terminated text in its buffer
};

// Called on the event thread with the connection, the event's name and the event.
typedef void (*VespEventCallback)(VespHandle handle, const char* event_name, VespEvent event);

// Property callbacks, called on the property thread with the owner's connection, the property's
// name and the data given at registration. A non-zero result is the requester's result.
// The string getter writes a NUL-terminated text into `buffer`; *size is the buffer's size in
// bytes, the terminator included.
typedef int (*VespGetStringPropCallback)(VespHandle handle, const char* name, char* buffer,
                                         size_t* size, void* data);
typedef int (*VespGetIntPropCallback)(VespHandle handle, const char* name, int* value, void* data);
typedef int (*VespSetStringPropCallback)(VespHandle handle, const char* name, const char* value,
                                         void* data);
typedef int (*VespSetIntPropCallback)(VespHandle handle, const char* name, int value, void* data);

// A new connection under `service_name`, or null.
VespHandle VespOpen(const char* service_name);
// Closes the connection: its queued callbacks are dropped, and the call returns when none of its
// callbacks runs any more (except the one it is called from). The handle is invalid afterwards.
int VespClose(VespHandle handle);
// Where the connection's events go; null stops the delivery of events sent from then on (those
// already queued still reach the callback they were queued for; VespClose drops them).
int VespSetEventCallback(VespHandle handle, VespEventCallback callback);
// Delivers the events that the service `source` sends (or that arrive under that source).
int VespSubscribe(VespHandle handle, const char* source);

VespEvent VespNewEvent(VespHandle handle, const char* event_name);
int VespAddStringParam(VespEvent event, const char* value);
int VespAddIntParam(VespEvent event, int value);
// Sends the event under the connection's service name; the event stays the caller's.
int VespSendEvent(VespHandle handle, VespEvent event);
int VespEventFree(VespEvent event);

// The service that sent the event, or null.
const char* VespGetEventSource(VespEvent event);
// The next parameter. VespGetIntParam takes it only when it is an integer (VESP_E_TYPE leaves it
// for VespGetStringParam); VespGetStringParam takes any parameter, an integer as decimal text.
int VespGetIntParam(VespEvent event, int* value);
int VespGetStringParam(VespEvent event, const char** value);

int VespGetIntProperty(VespHandle handle, const char* source, const char* name, int* value);
int VespGetStringProperty(VespHandle handle, const char* source, const char* name, char** value);
void VespFreeString(char* value);
int VespSetIntProperty(VespHandle handle, const char* source, const char* name, int value);
int VespSetStringProperty(VespHandle handle, const char* source, const char* name,
                          const char* value);

// Publishes a property of the connection. A null getter or setter leaves that access out.
int VespRegisterIntProperty(VespHandle handle, const char* name, VespGetIntPropCallback getter,
                            VespSetIntPropCallback setter, void* data);
int VespRegisterStringProperty(VespHandle handle, const char* name,
                               VespGetStringPropCallback getter,
                               VespSetStringPropCallback setter, void* data);

#ifdef __cplusplus
}
#endif
