// Properties: published by one connection, read and set by any, answered on the property thread.
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <string>

#include "platform/vesp/internal.h"

namespace vesp {

// Lets one connection publish named integer or text properties through getter and setter callbacks
// that any connection can call by service and name. Every read or write goes through Request. It
// looks the property up under Bus().mutex, queues the owner's callback on the property thread and
// blocks the caller until it has an Answer. That Answer comes either from the callback or, when
// the owner closes first, is VESP_E_CLOSED. Text results are copied with strdup, and
// g_live_strings counts those copies until VespFreeString releases them.
std::atomic<int> g_live_strings{0};
// The capacity, in bytes including the terminator, of the buffer offered to a text getter; tests
// change it.
std::atomic<size_t> g_string_buffer_size{256};

namespace {

enum class Access { kGet, kSet };

// What the owner's callback answered.
struct Answer {
  Answer() = default;
  explicit Answer(int result) : code(result) {}
  int code = VESP_E_CLOSED;
  int number = 0;
  std::string text;
};

// Runs `ask` (a call of the owner's callback that fills an Answer) on the property thread and
// waits for it. `ask` gets the owner's handle and the property as it stood when it was found.
template <typename Ask>
Answer Request(VespHandle handle, const char* source, const char* name, bool is_string,
               Access access, Ask ask) {
  if (handle == nullptr || source == nullptr || name == nullptr) return Answer(VESP_E_INVALID);
  // The thread would wait for itself.
  if (PropertyWorker().OnThisThread()) return Answer(VESP_E_WOULD_BLOCK);
  // Both the run and the cancel lambdas hold the promise, and the future is answered by whichever
  // of them the worker calls.
  auto answer = std::make_shared<std::promise<Answer>>();
  std::future<Answer> result = answer->get_future();
  {
    std::lock_guard<std::mutex> guard(Bus().mutex);
    VespConnection* owner = FindServiceLocked(source);
    if (owner == nullptr) return Answer(VESP_E_NOT_FOUND);
    auto it = owner->properties.find(name);
    if (it == owner->properties.end()) return Answer(VESP_E_NOT_FOUND);
    const Property property = it->second;
    if (property.is_string != is_string) return Answer(VESP_E_TYPE);
    // Access needs a callback of the requested direction; after the type check only the matching
    // kind can be set, since each Register function fills only its own kind.
    const bool has_access = access == Access::kGet
                                ? (property.get_int != nullptr || property.get_string != nullptr)
                                : (property.set_int != nullptr || property.set_string != nullptr);
    if (!has_access) return Answer(VESP_E_NO_ACCESS);
    // Posting while Bus().mutex is still held means VespClose, which erases the owner under that
    // lock before calling Forget, either finds this task queued and cancels it or has already
    // removed the owner so the lookup above fails.
    PropertyWorker().Post({owner,
                           [answer, property, ask, key = std::string(name)](VespHandle owner) {
                             answer->set_value(ask(owner, key.c_str(), property));
                           },
                           [answer] { answer->set_value(Answer(VESP_E_CLOSED)); }});
  }
  // Blocks until the task or its cancel sets the promise.
  return result.get();
}

int Register(VespHandle handle, const char* name, const Property& property) {
  if (handle == nullptr || name == nullptr) return VESP_E_INVALID;
  std::lock_guard<std::mutex> guard(Bus().mutex);
  // emplace keeps an existing entry, so a second registration of the same name fails with
  // VESP_E_EXISTS and leaves the first in place.
  return handle->properties.emplace(name, property).second ? VESP_OK : VESP_E_EXISTS;
}

}  // namespace
}  // namespace vesp

using vesp::Access;
using vesp::Answer;
using vesp::Bus;
using vesp::Property;

extern "C" {

int VespGetIntProperty(VespHandle handle, const char* source, const char* name, int* value) {
  int code = 0;
  if (vesp::TakeFailure("VespGetIntProperty", &code)) return code;
  if (value == nullptr) return VESP_E_INVALID;
  Answer answer = vesp::Request(
      handle, source, name, false, Access::kGet,
      [](VespHandle owner, const char* key, const Property& property) {
        Answer a;
        // Request only gets here for an integer property with a getter, so get_int is set.
        a.code = property.get_int(owner, key, &a.number, property.data);
        return a;
      });
  if (answer.code == VESP_OK) *value = answer.number;
  return answer.code;
}

int VespGetStringProperty(VespHandle handle, const char* source, const char* name, char** value) {
  int code = 0;
  if (vesp::TakeFailure("VespGetStringProperty", &code)) return code;
  if (value == nullptr) return VESP_E_INVALID;
  Answer answer = vesp::Request(
      handle, source, name, true, Access::kGet,
      [](VespHandle owner, const char* key, const Property& property) {
        const size_t capacity = vesp::g_string_buffer_size;
        // A zeroed buffer of the configured capacity; the getter is told that capacity through
        // `size`, and whatever it writes back there is not read.
        std::string buffer(capacity, '\0');
        size_t size = capacity;
        Answer a;
        a.code = property.get_string(owner, key, buffer.data(), &size, property.data);
        if (a.code != VESP_OK) return a;
        // Only a text terminated inside the buffer counts.
        const size_t end = buffer.find('\0');
        // With capacity 5, "abcd" plus its terminator fits and end is 4; a getter that fills all 5
        // bytes without a zero gets VESP_E_BAD_VALUE.
        if (end == std::string::npos) {
          a.code = VESP_E_BAD_VALUE;
        } else {
          a.text = buffer.substr(0, end);
        }
        return a;
      });
  if (answer.code != VESP_OK) return answer.code;
  // The caller owns the copy and must release it with VespFreeString, which keeps g_live_strings
  // balanced.
  char* copy = strdup(answer.text.c_str());
  if (copy == nullptr) return VESP_E_INVALID;
  ++vesp::g_live_strings;
  *value = copy;
  return VESP_OK;
}

void VespFreeString(char* value) {
  if (value == nullptr) return;
  free(value);
  --vesp::g_live_strings;
}

int VespSetIntProperty(VespHandle handle, const char* source, const char* name, int value) {
  int code = 0;
  if (vesp::TakeFailure("VespSetIntProperty", &code)) return code;
  return vesp::Request(handle, source, name, false, Access::kSet,
                       [value](VespHandle owner, const char* key, const Property& property) {
                         return Answer(property.set_int(owner, key, value, property.data));
                       })
      .code;
}

int VespSetStringProperty(VespHandle handle, const char* source, const char* name,
                          const char* value) {
  int code = 0;
  if (vesp::TakeFailure("VespSetStringProperty", &code)) return code;
  if (value == nullptr) return VESP_E_INVALID;
  return vesp::Request(handle, source, name, true, Access::kSet,
                       [text = std::string(value)](VespHandle owner, const char* key,
                                                   const Property& property) {
                         return Answer(
                             property.set_string(owner, key, text.c_str(), property.data));
                       })
      .code;
}

int VespRegisterIntProperty(VespHandle handle, const char* name, VespGetIntPropCallback getter,
                            VespSetIntPropCallback setter, void* data) {
  int code = 0;
  if (vesp::TakeFailure("VespRegisterIntProperty", &code)) return code;
  // Either callback may be null, which refuses that direction with VESP_E_NO_ACCESS.
  Property property;
  property.get_int = getter;
  property.set_int = setter;
  property.data = data;
  return vesp::Register(handle, name, property);
}

int VespRegisterStringProperty(VespHandle handle, const char* name,
                               VespGetStringPropCallback getter,
                               VespSetStringPropCallback setter, void* data) {
  int code = 0;
  if (vesp::TakeFailure("VespRegisterStringProperty", &code)) return code;
  Property property;
  property.is_string = true;
  property.get_string = getter;
  property.set_string = setter;
  property.data = data;
  return vesp::Register(handle, name, property);
}

}  // extern "C"
