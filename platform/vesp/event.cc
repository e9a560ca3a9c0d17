// Events: a name, the sending service and a list of integer and text parameters.
#include <string>

#include "platform/vesp/internal.h"

namespace vesp {

// Creates, fills, reads and frees the heap events passed across the C interface, with
// g_live_events counting those not yet freed. An event's parameters are read in order through its
// `next` position. The integer reader stops on a text without moving on. The text reader takes
// either kind, turning an integer into decimal text kept inside the event.
std::atomic<int> g_live_events{0};

VespEvent NewEvent(std::string source, std::string name, std::vector<Param> params) {
  VespEvent event = new VespEventData{std::move(source), std::move(name), std::move(params), 0, {}};
  ++g_live_events;
  return event;
}

}  // namespace vesp

using vesp::Param;

extern "C" {

VespEvent VespNewEvent(VespHandle handle, const char* event_name) {
  int code = 0;
  if (vesp::TakeFailure("VespNewEvent", &code)) return nullptr;
  if (handle == nullptr || event_name == nullptr) return nullptr;
  // The new event's source is the creating connection's service name.
  return vesp::NewEvent(handle->service, event_name, {});
}

int VespAddStringParam(VespEvent event, const char* value) {
  int code = 0;
  if (vesp::TakeFailure("VespAddStringParam", &code)) return code;
  if (event == nullptr || value == nullptr) return VESP_E_INVALID;
  event->params.emplace_back(std::string(value));
  return VESP_OK;
}

int VespAddIntParam(VespEvent event, int value) {
  int code = 0;
  if (vesp::TakeFailure("VespAddIntParam", &code)) return code;
  if (event == nullptr) return VESP_E_INVALID;
  event->params.emplace_back(value);
  return VESP_OK;
}

int VespEventFree(VespEvent event) {
  if (event == nullptr) return VESP_E_INVALID;
  delete event;
  --vesp::g_live_events;
  return VESP_OK;
}

const char* VespGetEventSource(VespEvent event) {
  if (event == nullptr) return nullptr;
  return event->source.c_str();
}

int VespGetIntParam(VespEvent event, int* value) {
  if (event == nullptr || value == nullptr) return VESP_E_INVALID;
  // A mismatch returns VESP_E_TYPE and leaves `next` alone, so a text read can then take the same
  // parameter.
  if (event->next >= event->params.size()) return VESP_E_NO_PARAM;
  const int* number = std::get_if<int>(&event->params[event->next]);
  if (number == nullptr) return VESP_E_TYPE;
  *value = *number;
  ++event->next;
  return VESP_OK;
}

int VespGetStringParam(VespEvent event, const char** value) {
  if (event == nullptr || value == nullptr) return VESP_E_INVALID;
  if (event->next >= event->params.size()) return VESP_E_NO_PARAM;
  const Param& param = event->params[event->next++];
  if (const std::string* text = std::get_if<std::string>(&param)) {
    *value = text->c_str();
  } else {
    // The converted text lives in the deque, whose elements keep their addresses as more are
    // added, so the returned pointer stays valid until the event is freed.
    event->texts.push_back(std::to_string(std::get<int>(param)));
    *value = event->texts.back().c_str();
  }
  return VESP_OK;
}

}  // extern "C"
