// Connections, subscriptions and the delivery of events.
#include <string>

#include "platform/vesp/internal.h"

namespace vesp {

// Keeps the table of open connections by service name and turns each sent or injected event into a
// callback per subscriber on the event thread. VespSendEvent logs the event and calls
// DeliverLocked, which queues a copy for every connection subscribed to its source. VespClose
// takes the handle out of the table under Bus().mutex before cancelling its queued tasks on both
// workers and deleting it, so no task for it can be queued afterwards. g_live_connections counts
// handles opened and not yet closed.
std::atomic<int> g_live_connections{0};

BusState& Bus() {
  static BusState* bus = new BusState;  // never destroyed: the threads may still use it at exit
  return *bus;
}

VespConnection* FindServiceLocked(const std::string& service) {
  auto it = Bus().services.find(service);
  // Service names may repeat in the multimap, so with several connections under one name this
  // returns one of them.
  return it == Bus().services.end() ? nullptr : it->second;
}

void DeliverLocked(const std::string& source, const std::string& name,
                   const std::vector<Param>& params) {
  for (const auto& [service, connection] : Bus().services) {
    // A connection without a callback, or not subscribed to this exact source string, gets
    // nothing.
    if (connection->event_callback == nullptr || connection->subscriptions.count(source) == 0) {
      continue;
    }
    // Each subscriber gets its own copy, read from the start and freed by the task after the
    // callback or by the cancel if the subscriber closes first.
    VespEvent event = NewEvent(source, name, params);
    // The callback is copied now, so a later VespSetEventCallback does not change events already
    // queued.
    VespEventCallback callback = connection->event_callback;
    EventWorker().Post({connection,
                        [callback, event](VespConnection* subscriber) {
                          callback(subscriber, event->name.c_str(), event);
                          VespEventFree(event);
                        },
                        [event] { VespEventFree(event); }});
  }
}

}  // namespace vesp

using vesp::Bus;

extern "C" {

VespHandle VespOpen(const char* service_name) {
  int code = 0;
  if (vesp::TakeFailure("VespOpen", &code)) return nullptr;
  if (service_name == nullptr) return nullptr;
  // Start both threads now, so that a callback never waits for one to start.
  vesp::EventWorker();
  vesp::PropertyWorker();
  VespHandle handle = new VespConnection;
  handle->service = service_name;
  {
    std::lock_guard<std::mutex> guard(Bus().mutex);
    Bus().services.emplace(handle->service, handle);
  }
  ++vesp::g_live_connections;
  return handle;
}

int VespClose(VespHandle handle) {
  int code = 0;
  if (vesp::TakeFailure("VespClose", &code)) return code;
  if (handle == nullptr) return VESP_E_INVALID;
  {
    // Once it is out of the table nobody queues a callback of it any more.
    std::lock_guard<std::mutex> guard(Bus().mutex);
    auto range = Bus().services.equal_range(handle->service);
    for (auto it = range.first; it != range.second; ++it) {
      if (it->second == handle) {
        Bus().services.erase(it);
        break;
      }
    }
  }
  vesp::EventWorker().Forget(handle);
  vesp::PropertyWorker().Forget(handle);
  delete handle;
  --vesp::g_live_connections;
  return VESP_OK;
}

int VespSetEventCallback(VespHandle handle, VespEventCallback callback) {
  int code = 0;
  if (vesp::TakeFailure("VespSetEventCallback", &code)) return code;
  if (handle == nullptr) return VESP_E_INVALID;
  std::lock_guard<std::mutex> guard(Bus().mutex);
  handle->event_callback = callback;
  return VESP_OK;
}

int VespSubscribe(VespHandle handle, const char* source) {
  int code = 0;
  if (vesp::TakeFailure("VespSubscribe", &code)) return code;
  if (handle == nullptr || source == nullptr) return VESP_E_INVALID;
  std::lock_guard<std::mutex> guard(Bus().mutex);
  handle->subscriptions.insert(source);
  return VESP_OK;
}

int VespSendEvent(VespHandle handle, VespEvent event) {
  int code = 0;
  if (vesp::TakeFailure("VespSendEvent", &code)) return code;
  if (handle == nullptr || event == nullptr) return VESP_E_INVALID;
  std::lock_guard<std::mutex> guard(Bus().mutex);
  // Dropping the oldest record first keeps the log at no more than kSentRecordLimit entries.
  if (Bus().sent.size() == vesp::kSentRecordLimit) Bus().sent.pop_front();
  Bus().sent.push_back({handle->service, event->name, event->params});
  // Delivery copies only the name and parameters, so the caller still owns `event` and must free
  // it.
  vesp::DeliverLocked(handle->service, event->name, event->params);
  return VESP_OK;
}

}  // extern "C"
