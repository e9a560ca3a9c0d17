// Compressed bodies that inflate far past their size: a pass of the loader takes no more of them
// than of any body, and no fetch gives its client more than the client can hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/testing/http_server.h"
#include "platform/netfront/net/channel.h"
#include "platform/netfront/net/fetch.h"
#include "platform/netfront/net/tests/gzip_bomb.h"
#include "platform/netfront/net/tests/loader_harness.h"

namespace nfkit::net {
namespace {

using tessar::testing::HttpServer;

// 256 MB of zeros, gzipped to about 256 KB.
const std::string& GzipBombBody() {
  static const std::string bomb = nfkit::testing::GzipBomb("", '\0', uint64_t{256} << 20);
  return bomb;
}

// `body` sent as a gzip-encoded page, as it stands.
HttpServer::Response Raw(const std::string& body) {
  return HttpServer::Response::Gzipped(body, "text/html");
}

HttpServer::Response Plain(size_t bytes) {
  return HttpServer::Response::Text(std::string(bytes, 'p'));
}

// A client that holds at most `most` bytes and notes the most it got in one pass.
struct BoundedClient : Client {
  int64_t most = -1;
  size_t thisPass = 0;
  size_t largestPass = 0;
  int64_t MaxBodyBytes() const override { return most; }
  void OnBody(const char* data, size_t length) override {
    thisPass += length;
    largestPass = std::max(largestPass, thisPass);
    Client::OnBody(data, length);
  }
};

class InflationTest : public LoaderHarness {
 protected:
  // Pumps until the client heard the end; the passes it took.
  int RunCounting(BoundedClient& client) {
    int passes = 0;
    while (!client.Ended() && passes < 1000000) {
      client.thisPass = 0;
      if (loader_.Pump(NowMs()) < 0) break;
      ++passes;
    }
    return passes;
  }

  HttpServer server_;
};

TEST_F(InflationTest, ABodyPastWhatItsClientHoldsEndsAsTooBig) {
  const std::string bomb = GzipBombBody();
  const struct {
    const char* what;
    HttpServer::Response response;
    int64_t most;
    int32_t failed;  // 0: it completes, with the whole body
    size_t whole;
  } cases[] = {
      {"gzip of 256 MB within 1 MB", Raw(bomb), 1 << 20, kErrorContentTooBig, 256 << 20},
      {"plain body within 100 KB", Plain(200000), 100000, kErrorContentTooBig, 200000},
      {"plain body at its bound", Plain(200000), 200000, 0, 200000},
      {"plain body without a bound", Plain(200000), -1, 0, 200000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server_.Route("/body", [&](const HttpServer::Request&) { return c.response; });
    BoundedClient client;
    client.most = c.most;
    ASSERT_GT(loader_.Start(Get(server_.Url("/body")), &client), 0);
    RunCounting(client);
    EXPECT_EQ(client.failed, c.failed);
    EXPECT_EQ(client.complete, c.failed == 0);
    if (c.failed == 0) {
      EXPECT_EQ(client.body.size(), c.whole);
    } else {
      // Whole pieces up to the bound, the one that would pass it not given.
      EXPECT_LE(static_cast<int64_t>(client.body.size()), c.most);
      EXPECT_GT(static_cast<int64_t>(client.body.size()), c.most - ChannelContext::kBufferSize);
    }
    EXPECT_EQ(loader_.Pump(NowMs()), -1) << "the fetch is gone";
  }
}

TEST_F(InflationTest, APassInflatesNoMoreThanItReads) {
  server_.Route("/bomb", [](const HttpServer::Request&) { return Raw(GzipBombBody()); });
  BoundedClient client;
  client.most = 8 << 20;
  ASSERT_GT(loader_.Start(Get(server_.Url("/bomb")), &client), 0);
  const int passes = RunCounting(client);
  EXPECT_EQ(client.failed, kErrorContentTooBig);
  EXPECT_LE(client.largestPass, static_cast<size_t>(ChannelContext::kBytesPerPass));
  EXPECT_GE(passes, (8 << 20) / ChannelContext::kBytesPerPass);
}

}  // namespace
}  // namespace nfkit::net
