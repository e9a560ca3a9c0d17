// What the loader's tests share: a client that records what it heard of its fetch, and a fixture
// with a browser record, a loader and a pump that runs fetches to their end.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/netfront/net/fetch.h"
#include "platform/netfront/testing/system_calls_testing.h"

namespace nfkit::net {

inline int32_t NowMs() {
  return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count());
}

inline FetchRequest Get(const std::string& url) {
  FetchRequest request;
  request.url = url;
  return request;
}

// What a client heard of its fetch.
struct Client : FetchClient {
  int responses = 0;
  FetchResponse response;
  std::string body;
  bool complete = false;
  int32_t failed = 0;
  int calls = 0;  // every call, to show none comes after the end
  std::function<void()> onBody;
  std::vector<FetchRedirect> redirects;
  bool followRedirects = true;

  void OnResponse(const FetchResponse& r) override {
    ++calls;
    ++responses;
    response = r;
  }
  void OnBody(const char* data, size_t length) override {
    ++calls;
    body.append(data, length);
    if (onBody) onBody();
  }
  void OnComplete() override {
    ++calls;
    complete = true;
  }
  void OnFailed(int32_t code) override {
    ++calls;
    failed = code;
  }
  Decision OnRedirect(const FetchRedirect& redirect, const FetchAnswerRef&) override {
    redirects.push_back(redirect);
    return followRedirects ? Decision::kGoOn : Decision::kStop;
  }
  bool Ended() const { return complete || failed != 0; }
};

// The browser's cache-maintenance procedure as a recorder: every state it heard, as "state status".
struct ChannelStates {
  static inline std::vector<std::string> seen;
  static void Record(THTTPChannelContent* content, void*, int32_t) {
    seen.push_back(std::to_string(content->state) + " " + std::to_string(content->status));
  }
  static std::vector<std::string> Take() { return std::exchange(seen, {}); }
};

class LoaderHarness : public ::testing::Test {
 protected:
  LoaderHarness() { Settings(2000); }
  ~LoaderHarness() override { port_testing::RestoreSystemCalls(); }

  // The settings of the tests: a test agent, time-outs of `timeoutMs`, and what `change` sets.
  void Settings(int32_t timeoutMs, const std::function<void(NetSettings&)>& change = {}) {
    settings_ = NetSettings{};
    settings_.userAgent = "TestAgent/1.0";
    settings_.connectTimeout = settings_.requestTimeout = settings_.responseTimeout = timeoutMs;
    if (change) change(settings_);
    loader_.SetSettings(settings_);
  }

  // Pumps until every client has heard the end, or 10 s have gone.
  void Run(std::vector<Client*> clients) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < limit) {
      const int32_t wait = loader_.Pump(NowMs());
      bool all = true;
      for (Client* client : clients) all &= client->Ended();
      if (all) {
        EXPECT_EQ(wait, -1) << "fetches left after every client heard the end";
        return;
      }
      ASSERT_NE(wait, -1) << "the loader stopped before its clients heard the end";
      if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(std::min(wait, 5)));
    }
    FAIL() << "fetches did not end";
  }

  Client Fetch(FetchRequest request, bool follow = true) {
    Client client;
    client.followRedirects = follow;
    EXPECT_GT(loader_.Start(std::move(request), &client), 0);
    Run({&client});
    return client;
  }
  Client Fetch(const std::string& url, std::string method = "GET", std::string body = "") {
    FetchRequest request = Get(url);
    request.method = std::move(method);
    request.body = std::move(body);
    return Fetch(std::move(request));
  }

  // Every host name resolves to the loopback address.
  static void ResolveEveryNameToLoopback() {
    port_testing::SetNameLookup([](const char*) { return gethostbyname("127.0.0.1"); });
  }

  NetSettings settings_;
  TBrowser browser_{};
  Loader loader_{&browser_};
};

}  // namespace nfkit::net
