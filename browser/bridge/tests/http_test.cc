// What the bridge does to the kit's HTTP: status lines reported to Java, and the compression
// switch of the configuration.
#include <gtest/gtest.h>

#include "browser/bridge/tests/browser_fixture.h"

namespace nfbridge::testing {
namespace {

using tessar::testing::HttpServer;

class HttpTest : public BrowserTest {};

struct CompressionCase {
  const char* httpcompression;
  bool asks;
};
class CompressionTest : public HttpTest, public ::testing::WithParamInterface<CompressionCase> {};

TEST_P(CompressionTest, AcceptEncodingFollowsTheConfiguration) {
  server_.Route("/", [](const HttpServer::Request&) {
    return HttpServer::Response::Html(BandPage("Packed", 900, 0, 100));
  });
  ASSERT_TRUE(Start({{"httpcompression", GetParam().httpcompression}}));
  LoadPage(server_.Url("/"));
  EXPECT_EQ(Title(), "Packed");
  const std::vector<HttpServer::Request> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Header("Accept-Encoding").empty(), !GetParam().asks);
  // The other lines stay.
  EXPECT_FALSE(requests[0].Header("User-Agent").empty());
  EXPECT_FALSE(requests[0].Header("Host").empty());
}

INSTANTIATE_TEST_SUITE_P(Switch, CompressionTest,
                         ::testing::Values(CompressionCase{"1", true}, CompressionCase{"0", false}));

// Every status line of a response is reported with its code and text, which may come from the
// server in any characters; 600 is no HTTP status.
TEST_F(HttpTest, StatusLinesReachJava) {
  const std::string reason = "Gefunden \xF0\x9F\x98\x80";
  server_.Route("/", [&reason](const HttpServer::Request&) {
    HttpServer::Response page = HttpServer::Response::Html(BandPage("Status", 900, 0, 100), 203);
    page.reason = reason;
    return page;
  });
  server_.Route("/odd", [](const HttpServer::Request&) {
    return HttpServer::Response::Html(BandPage("Odd", 900, 0, 100), 600);
  });
  ASSERT_TRUE(Start());
  std::vector<JavaEvent> status = OfType(LoadPage(server_.Url("/")), kHttpStatus);
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(status[0].a, 203);
  EXPECT_EQ(status[0].text, reason);
  EXPECT_TRUE(OfType(LoadPage(server_.Url("/odd")), kHttpStatus).empty());
}

}  // namespace
}  // namespace nfbridge::testing
