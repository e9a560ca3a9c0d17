// What tests need from libvesp: events from nowhere, failures on demand, a record of what was sent,
// and a way to wait until the library's threads are idle. Product code never includes this.
//
//   vesp::testing::FailNext("VespSubscribe", 7);       // the next VespSubscribe returns 7
//   vesp::testing::HoldNext("VespSendEvent");          // the next VespSendEvent waits at its start
//   vesp::testing::WaitUntilHeld();  ...  vesp::testing::Release();
//   vesp::testing::InjectEvent("com.example.power", "low", {15, "battery"});
//   vesp::testing::Drain();                            // every queued callback has run
//   EXPECT_EQ(vesp::testing::LiveEvents(), 0);
#pragma once

#include <stddef.h>

#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/vesp/vesp.h"

namespace vesp::testing {

using Param = std::variant<int, std::string>;

struct SentEvent {
  std::string source;  // the sender's service name
  std::string name;
  std::vector<Param> params;
};

// Delivers an event to the subscribers of `source`, as if that service had sent it.
void InjectEvent(const std::string& source, const std::string& name,
                 const std::vector<Param>& params);

// The next call of the named function (its exact name, "VespOpen", "VespSendEvent", ...) fails:
// with `code`, or with a null result for the calls that return a pointer.
void FailNext(const std::string& function, int code);

// The next call of the named function waits at its start, before it looks at its arguments,
// until Release(); so a test can act while a call is inside the library. WaitUntilHeld() returns
// once that call waits. One call is held at a time.
void HoldNext(const std::string& function);
void WaitUntilHeld();
void Release();

// The events sent with VespSendEvent since the last ClearSent(), in order; the most recent 4096.
std::vector<SentEvent> SentEvents();
void ClearSent();

// The oldest connection open under `service`, or null: how a test closes one whose opener lost it.
VespHandle Connection(const std::string& service);

// Waits until no callback is queued or running.
void Drain();

// Objects alive now: events (made or received), connections, texts from VespGetStringProperty.
int LiveEvents();
int LiveConnections();
int LiveStrings();

std::thread::id EventThreadId();
std::thread::id PropertyThreadId();

// The size of the buffer handed to string getters, the terminator included (256 unless set).
void SetStringBufferSize(size_t size);

// Forgets failures and the record, releases a held call, and restores the buffer size.
void Reset();

}  // namespace vesp::testing
