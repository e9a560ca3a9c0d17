// libvesp: threads, events, properties across connections, closing, and the test switches.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/vesp/vesp.h"
#include "platform/vesp/vesp_testing.h"

namespace {

using ::testing::ElementsAre;
using vesp::testing::Param;

// What one connection's event callback saw.
struct Received {
  // Tests the library from outside through its C interface and the testing hooks. Each callback
  // records what it saw in globals guarded by g_mutex. TakeReceived drains both worker threads
  // first, so every queued callback has run before results are compared. The fixture opens "owner"
  // and "peer" for each test and, at teardown, closes whatever is still open and checks that no
  // event, connection or strdup'd string was left behind.
  std::string source;
  std::string name;
  std::vector<Param> params;
  std::thread::id thread;
};

std::mutex g_mutex;
std::vector<Received> g_received;

// Reads the parameters the way a consumer does: an integer when it is one, else text.
void RecordEvent(VespHandle, const char* name, VespEvent event) {
  // The event is freed by the library after this callback returns, so only copies of its source,
  // name and parameters are kept.
  Received r{VespGetEventSource(event), name, {}, std::this_thread::get_id()};
  for (;;) {
    int number = 0;
    const char* text = nullptr;
    // An integer read on a text fails with VESP_E_TYPE without moving on, so the text read then
    // takes it; at the end both fail with VESP_E_NO_PARAM, which ends the loop.
    if (VespGetIntParam(event, &number) == VESP_OK) {
      r.params.emplace_back(number);
    } else if (VespGetStringParam(event, &text) == VESP_OK) {
      r.params.emplace_back(std::string(text));
    } else {
      break;
    }
  }
  std::lock_guard<std::mutex> guard(g_mutex);
  g_received.push_back(std::move(r));
}

std::vector<Received> TakeReceived() {
  // Waits for both worker threads so no callback is still queued.
  vesp::testing::Drain();
  std::lock_guard<std::mutex> guard(g_mutex);
  return std::exchange(g_received, {});
}

class VespTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears switches left by an earlier test and drops callbacks it left behind before the
    // connections are opened.
    vesp::testing::Reset();
    TakeReceived();
    owner_ = VespOpen("owner");
    peer_ = VespOpen("peer");
    ASSERT_NE(owner_, nullptr);
    ASSERT_NE(peer_, nullptr);
  }
  void TearDown() override {
    // A test that closes a connection itself sets the member to null so it is not closed twice.
    if (owner_) {
      EXPECT_EQ(VespClose(owner_), VESP_OK);
    }
    if (peer_) {
      EXPECT_EQ(VespClose(peer_), VESP_OK);
    }
    // Every event must have been freed, by its creator or by the library after delivery or
    // cancellation.
    EXPECT_EQ(vesp::testing::LiveEvents(), 0);
    EXPECT_EQ(vesp::testing::LiveConnections(), 0);
    EXPECT_EQ(vesp::testing::LiveStrings(), 0);
  }

  VespHandle owner_ = nullptr;
  VespHandle peer_ = nullptr;
};

TEST_F(VespTest, EventsReachSubscribersOnTheEventThreadWithTypedParameters) {
  ASSERT_EQ(VespSetEventCallback(peer_, &RecordEvent), VESP_OK);
  ASSERT_EQ(VespSubscribe(peer_, "owner"), VESP_OK);
  ASSERT_EQ(VespSetEventCallback(owner_, &RecordEvent), VESP_OK);  // not subscribed: gets nothing

  char text[] = "first";
  VespEvent event = VespNewEvent(owner_, "changed");
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(VespAddStringParam(event, text), VESP_OK);
  EXPECT_EQ(VespAddIntParam(event, -7), VESP_OK);
  EXPECT_EQ(VespAddStringParam(event, "12"), VESP_OK);
  strcpy(text, "XXXXX");  // the event holds its own copy
  EXPECT_EQ(VespSendEvent(owner_, event), VESP_OK);
  // The sender still owns its event; each subscriber got its own copy.
  EXPECT_EQ(VespEventFree(event), VESP_OK);

  std::vector<Received> got = TakeReceived();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].source, "owner");
  EXPECT_EQ(got[0].name, "changed");
  // The text "12" stays text: the integer read on it fails and the string read takes it.
  EXPECT_THAT(got[0].params, ElementsAre(Param("first"), Param(-7), Param("12")));
  EXPECT_EQ(got[0].thread, vesp::testing::EventThreadId());
  // The callback ran on the event thread, not on the thread that sent the event.
  EXPECT_NE(got[0].thread, std::this_thread::get_id());

  auto sent = vesp::testing::SentEvents();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].source, "owner");
  EXPECT_EQ(sent[0].name, "changed");
  EXPECT_THAT(sent[0].params, ElementsAre(Param("first"), Param(-7), Param("12")));
}

TEST_F(VespTest, IntegerReadDoesNotTakeAText) {
  VespEvent event = VespNewEvent(owner_, "e");
  VespAddStringParam(event, "word");
  VespAddIntParam(event, 3);
  int number = 99;
  const char* text = nullptr;
  // The failed read leaves both the output and the read position untouched.
  EXPECT_EQ(VespGetIntParam(event, &number), VESP_E_TYPE);
  EXPECT_EQ(number, 99);
  ASSERT_EQ(VespGetStringParam(event, &text), VESP_OK);
  EXPECT_STREQ(text, "word");
  ASSERT_EQ(VespGetStringParam(event, &text), VESP_OK);  // an integer read as text
  EXPECT_STREQ(text, "3");
  EXPECT_EQ(VespGetIntParam(event, &number), VESP_E_NO_PARAM);
  EXPECT_EQ(VespGetStringParam(event, &text), VESP_E_NO_PARAM);
  VespEventFree(event);
}

TEST_F(VespTest, InjectedEventsReachSubscribersOfTheirSource) {
  VespSetEventCallback(peer_, &RecordEvent);
  VespSubscribe(peer_, "com.example.power");
  vesp::testing::InjectEvent("com.example.power", "low", {15, "battery"});
  // Nobody subscribes to this source, so it is delivered to no one.
  vesp::testing::InjectEvent("com.example.other", "ignored", {});
  std::vector<Received> got = TakeReceived();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].source, "com.example.power");
  EXPECT_THAT(got[0].params, ElementsAre(Param(15), Param("battery")));
}

// A property published by "owner" whose callbacks record their thread and answer from `values`.
struct Published {
  Published(int n = 0, std::string t = "") : number(n), text(std::move(t)) {}
  int number = 0;
  std::string text;
  // The code every callback returns, so a test can make the owner report its own error.
  int result = VESP_OK;
  std::thread::id thread;
};

// Records the calling thread so a test can check the getter ran on the property thread.
int GetInt(VespHandle, const char*, int* value, void* data) {
  auto* p = static_cast<Published*>(data);
  p->thread = std::this_thread::get_id();
  *value = p->number;
  return p->result;
}
int SetInt(VespHandle, const char*, int value, void* data) {
  auto* p = static_cast<Published*>(data);
  p->number = value;
  return p->result;
}
int GetString(VespHandle, const char*, char* buffer, size_t* size, void* data) {
  auto* p = static_cast<Published*>(data);
  p->thread = std::this_thread::get_id();
  // 10 is this test's own code for a buffer too small; the library passes it back unchanged, as
  // the test with a 4 byte buffer checks.
  if (p->text.size() + 1 > *size) return 10;
  memcpy(buffer, p->text.c_str(), p->text.size() + 1);
  return p->result;
}
// Fills the whole buffer without a terminator, which the library refuses with VESP_E_BAD_VALUE.
int GetUnterminated(VespHandle, const char*, char* buffer, size_t* size, void*) {
  memset(buffer, 'x', *size);
  return VESP_OK;
}
int SetString(VespHandle, const char*, const char* value, void* data) {
  static_cast<Published*>(data)->text = value;
  return VESP_OK;
}

TEST_F(VespTest, PropertiesAreAnsweredOnThePropertyThread) {
  Published number(42);
  Published text(0, "hello");
  ASSERT_EQ(VespRegisterIntProperty(owner_, "n", &GetInt, &SetInt, &number), VESP_OK);
  ASSERT_EQ(VespRegisterStringProperty(owner_, "s", &GetString, &SetString, &text), VESP_OK);
  // The earlier registration of "n" stays; only the second one fails.
  EXPECT_EQ(VespRegisterIntProperty(owner_, "n", &GetInt, nullptr, &number), VESP_E_EXISTS);

  int value = 0;
  EXPECT_EQ(VespGetIntProperty(peer_, "owner", "n", &value), VESP_OK);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(number.thread, vesp::testing::PropertyThreadId());
  EXPECT_NE(vesp::testing::PropertyThreadId(), vesp::testing::EventThreadId());

  EXPECT_EQ(VespSetIntProperty(peer_, "owner", "n", 9), VESP_OK);
  // The setter has already run, since the request waits for its answer.
  EXPECT_EQ(number.number, 9);
  EXPECT_EQ(VespSetStringProperty(peer_, "owner", "s", "world"), VESP_OK);
  char* got = nullptr;
  ASSERT_EQ(VespGetStringProperty(peer_, "owner", "s", &got), VESP_OK);
  EXPECT_STREQ(got, "world");
  VespFreeString(got);

  // The callback's own code is the requester's result.
  number.result = 8;
  EXPECT_EQ(VespGetIntProperty(peer_, "owner", "n", &value), 8);
}

TEST_F(VespTest, PropertyRequestErrors) {
  Published p(1, "x");
  VespRegisterIntProperty(owner_, "get-only", &GetInt, nullptr, &p);
  VespRegisterStringProperty(owner_, "set-only", nullptr, &SetString, &p);
  VespRegisterStringProperty(owner_, "garbage", &GetUnterminated, nullptr, &p);
  int value = 0;
  char* text = nullptr;
  struct Case {
    const char* what;
    int result;
    // The calls run in order while the array is initialized, before any check.
    int expected;
  } cases[] = {
      {"unknown service", VespGetIntProperty(peer_, "nobody", "n", &value), VESP_E_NOT_FOUND},
      {"unknown name", VespGetIntProperty(peer_, "owner", "n", &value), VESP_E_NOT_FOUND},
      {"other type", VespGetStringProperty(peer_, "owner", "get-only", &text), VESP_E_TYPE},
      {"no setter", VespSetIntProperty(peer_, "owner", "get-only", 3), VESP_E_NO_ACCESS},
      {"no getter", VespGetStringProperty(peer_, "owner", "set-only", &text), VESP_E_NO_ACCESS},
      {"no terminator", VespGetStringProperty(peer_, "owner", "garbage", &text),
       VESP_E_BAD_VALUE},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
  // No text read succeeded, so nothing was allocated and nothing needs freeing.
  EXPECT_EQ(text, nullptr);
}

TEST_F(VespTest, StringGetterSeesTheConfiguredBufferSize) {
  Published p(0, "abcd");
  VespRegisterStringProperty(owner_, "s", &GetString, nullptr, &p);
  char* text = nullptr;
  vesp::testing::SetStringBufferSize(5);  // "abcd" and its terminator fit exactly
  ASSERT_EQ(VespGetStringProperty(peer_, "owner", "s", &text), VESP_OK);
  EXPECT_STREQ(text, "abcd");
  VespFreeString(text);
  // "abcd" plus its terminator needs 5 bytes, so the test getter now returns its own code 10.
  vesp::testing::SetStringBufferSize(4);
  EXPECT_EQ(VespGetStringProperty(peer_, "owner", "s", &text), 10);
}

TEST_F(VespTest, NullArgumentsAreRefused) {
  int value = 0;
  const char* text = nullptr;
  char* owned = nullptr;
  EXPECT_EQ(VespOpen(nullptr), nullptr);
  EXPECT_EQ(VespNewEvent(nullptr, "e"), nullptr);
  EXPECT_EQ(VespNewEvent(owner_, nullptr), nullptr);
  EXPECT_EQ(VespGetEventSource(nullptr), nullptr);
  // Each call is refused by its argument checks before any lookup, so it does not matter that "n"
  // is not registered.
  const int results[] = {
      VespClose(nullptr),
      VespSetEventCallback(nullptr, &RecordEvent),
      VespSubscribe(nullptr, "x"),
      VespSubscribe(owner_, nullptr),
      VespAddStringParam(nullptr, "x"),
      VespAddIntParam(nullptr, 1),
      VespSendEvent(owner_, nullptr),
      VespSendEvent(nullptr, nullptr),
      VespEventFree(nullptr),
      VespGetIntParam(nullptr, &value),
      VespGetStringParam(nullptr, &text),
      VespGetIntProperty(nullptr, "owner", "n", &value),
      VespGetIntProperty(owner_, nullptr, "n", &value),
      VespGetIntProperty(owner_, "owner", nullptr, &value),
      VespGetIntProperty(owner_, "owner", "n", nullptr),
      VespGetStringProperty(owner_, "owner", "n", nullptr),
      VespGetStringProperty(nullptr, "owner", "n", &owned),
      VespSetIntProperty(nullptr, "owner", "n", 1),
      VespSetStringProperty(owner_, "owner", "n", nullptr),
      VespRegisterIntProperty(nullptr, "n", &GetInt, nullptr, nullptr),
      VespRegisterStringProperty(owner_, nullptr, nullptr, nullptr, nullptr),
  };
  for (size_t i = 0; i < std::size(results); ++i) {
    EXPECT_EQ(results[i], VESP_E_INVALID) << "call " << i;
  }
  // Freeing a null string does nothing and leaves LiveStrings unchanged.
  VespFreeString(nullptr);
}

TEST_F(VespTest, FailNextFailsOnlyTheNamedCallOnce) {
  vesp::testing::FailNext("VespSubscribe", 7);
  vesp::testing::FailNext("VespOpen", 1);
  EXPECT_EQ(VespSendEvent(owner_, nullptr), VESP_E_INVALID);  // another call is unaffected
  EXPECT_EQ(VespSubscribe(owner_, "peer"), 7);
  // The failure was used up by the previous call.
  EXPECT_EQ(VespSubscribe(owner_, "peer"), VESP_OK);
  // A failed VespOpen registers nothing, so LiveConnections stays balanced for teardown.
  EXPECT_EQ(VespOpen("third"), nullptr);
  VespHandle third = VespOpen("third");
  EXPECT_NE(third, nullptr);
  VespClose(third);
}

TEST_F(VespTest, HoldNextHoldsOneCallUntilReleased) {
  vesp::testing::HoldNext("VespSubscribe");
  EXPECT_EQ(VespSendEvent(owner_, nullptr), VESP_E_INVALID);  // another call is not held
  std::atomic<bool> returned{false};
  // The held call must run on another thread, since WaitUntilHeld and Release are called from this
  // one.
  std::thread held([&] {
    EXPECT_EQ(VespSubscribe(owner_, "peer"), VESP_OK);
    returned = true;
  });
  vesp::testing::WaitUntilHeld();
  // Gives the call time to return if it were not held.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(returned);
  vesp::testing::Release();
  held.join();
  EXPECT_EQ(VespSubscribe(owner_, "peer"), VESP_OK);  // the next call goes through
}

// Blocks the event thread inside a callback until the test lets it go.
std::promise<void> g_entered;
// Reset by the test before the callback can block, so SlowCallback waits on the current test's
// future.
std::shared_future<void> g_release;
std::atomic<int> g_slow_calls{0};

void SlowCallback(VespHandle, const char*, VespEvent) {
  // Only the first call blocks; a later call is only counted, which shows whether a queued event
  // was delivered after close.
  if (g_slow_calls++ == 0) {
    g_entered.set_value();
    g_release.wait();
  }
}

TEST_F(VespTest, CloseWaitsForTheRunningCallbackAndDropsQueuedEvents) {
  g_entered = std::promise<void>();
  std::promise<void> release;
  g_release = release.get_future().share();
  g_slow_calls = 0;
  VespSetEventCallback(peer_, &SlowCallback);
  VespSubscribe(peer_, "src");
  vesp::testing::InjectEvent("src", "first", {});
  // This second event waits in the queue behind the blocked callback.
  vesp::testing::InjectEvent("src", "queued", {1});
  g_entered.get_future().wait();

  std::atomic<bool> closed{false};
  std::thread closer([&] {
    VespClose(peer_);
    closed = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(closed) << "close returned while a callback ran";
  // Letting the callback finish lets VespClose return; the queued event is cancelled and freed
  // instead of delivered.
  release.set_value();
  closer.join();
  // Already closed, so TearDown must not close it again.
  peer_ = nullptr;
  EXPECT_TRUE(closed);
  vesp::testing::Drain();
  EXPECT_EQ(g_slow_calls, 1) << "a queued callback started after close";
  // The cancelled copy was freed by its cancel task.
  EXPECT_EQ(vesp::testing::LiveEvents(), 0);
}

// Holds the property thread until released.
std::promise<void> g_getter_entered;
std::shared_future<void> g_getter_release;

int BlockingGetInt(VespHandle, const char*, int* value, void*) {
  g_getter_entered.set_value();
  g_getter_release.wait();
  *value = 1;
  return VESP_OK;
}

TEST_F(VespTest, ARequestQueuedForAClosingOwnerIsAnswered) {
  g_getter_entered = std::promise<void>();
  std::promise<void> release;
  g_getter_release = release.get_future().share();
  VespHandle third = VespOpen("third");
  Published p(3);
  // No data is passed because BlockingGetInt ignores it.
  VespRegisterIntProperty(owner_, "slow", &BlockingGetInt, nullptr, nullptr);
  VespRegisterIntProperty(third, "n", &GetInt, nullptr, &p);

  // std::launch::async gives each blocking request its own thread.
  std::future<int> slow = std::async(std::launch::async, [&] {
    int value = 0;
    return VespGetIntProperty(peer_, "owner", "slow", &value);
  });
  g_getter_entered.get_future().wait();  // the property thread is busy
  // This request is queued behind the blocked getter, or fails with VESP_E_NOT_FOUND if the close
  // comes first.
  std::future<int> queued = std::async(std::launch::async, [&] {
    int value = 0;
    return VespGetIntProperty(peer_, "third", "n", &value);
  });
  // Closing "third" must answer its queued request rather than leave the requester waiting.
  while (queued.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
    // Close runs once, after a short wait that gives the request time to be queued; the loop then
    // polls until the requester is answered.
    if (third != nullptr) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      EXPECT_EQ(VespClose(third), VESP_OK);
      third = nullptr;
    }
  }
  // The slow getter is released only after the queued request was answered, so close answered it
  // while the property thread was still busy.
  release.set_value();
  EXPECT_EQ(slow.get(), VESP_OK);
  // Either the request was queued and dropped, or (had close come first) the service was gone.
  const int result = queued.get();
  EXPECT_TRUE(result == VESP_E_CLOSED || result == VESP_E_NOT_FOUND) << result;
}

int AskFromPropertyThread(VespHandle handle, const char*, int* value, void*) {
  // This runs on the property thread, so the nested request is refused with VESP_E_WOULD_BLOCK,
  // and that code becomes the outer request's result.
  return VespGetIntProperty(handle, "owner", "other", value);
}

TEST_F(VespTest, RequestFromThePropertyThreadDoesNotDeadlock) {
  Published p(5);
  VespRegisterIntProperty(owner_, "other", &GetInt, nullptr, &p);
  VespRegisterIntProperty(owner_, "nested", &AskFromPropertyThread, nullptr, nullptr);
  int value = 0;
  EXPECT_EQ(VespGetIntProperty(peer_, "owner", "nested", &value), VESP_E_WOULD_BLOCK);
}

}  // namespace
