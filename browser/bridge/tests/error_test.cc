// The kit's errors as Java sees them: event 8 with the code and text of each failure, raised by
// real failures of real loads, and the whole table of codes.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

#include "browser/bridge/error_notices.h"
#include "browser/bridge/event_queue.h"
#include "browser/bridge/tests/browser_fixture.h"

namespace nfbridge::testing {
namespace {

using tessar::testing::HttpServer;

// A loopback port on which nothing listens.
int ClosedPort() {
  // Binding with a zero port lets the kernel pick a free loopback port, getsockname reads back
  // which one it chose, and the socket is then closed without ever listening, so a connection to
  // that port is refused.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), length), 0);
  EXPECT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
  close(fd);
  return ntohs(address.sin_port);
}

// One row of RealFailureTest: `name` becomes the test's name through the generator and PrintTo,
// and `settings` go to Start as the browser's settings.
struct Failure {
  const char* name;
  // The address to load, given the test server (which `arrange` may give routes).
  std::function<std::string(HttpServer&)> arrange;
  int code;
  const char* text;
  std::map<std::string, std::string> settings;
  friend void PrintTo(const Failure& f, std::ostream* out) { *out << f.name; }
};

class ErrorEventTest : public BrowserTest {};
class RealFailureTest : public BrowserTest, public ::testing::WithParamInterface<Failure> {};

// The load fails, Java hears why, and the load then ends as every load does.
TEST_P(RealFailureTest, ReachesJavaAsEvent8) {
  // `arrange` runs before Start, so any route it adds is in place before the browser loads the
  // address.
  const std::string url = GetParam().arrange(server_);
  ASSERT_TRUE(Start(GetParam().settings));
  const std::vector<JavaEvent> events = LoadPage(url);
  SCOPED_TRACE(Describe(events));
  const std::vector<JavaEvent> errors = OfType(events, kError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].a, GetParam().code);
  EXPECT_EQ(errors[0].b, 0);
  EXPECT_EQ(errors[0].text, GetParam().text);
  // The error must be queued before the kLoading event whose value is 0, which the fixture takes
  // as the end of the load.
  EXPECT_LT(IndexOf(events, kError), IndexOf(events, kLoading, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Loads, RealFailureTest,
    ::testing::Values(
        Failure{"UnknownHost", [](HttpServer&) { return std::string("http://no-such-host.example/"); },
                -197, "DNS host is not found", {}},
        Failure{"BadHostName", [](HttpServer&) { return std::string("http://exa mple.com/"); },
                -200, "DNS invalid value is specified", {}},
        Failure{"RefusedPort",
                [](HttpServer&) { return "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/"; },
                -195, "TCP connect error", {}},
        Failure{"ServerClosesEarly",
                [](HttpServer& server) {
                  // 8000 spaces after the page make the body much longer than 600 bytes, so the
                  // server closes mid-body and the kit reports -194 rather than a finished page.
                  server.Route("/cut", [](const HttpServer::Request&) {
                    HttpServer::Response cut =
                        HttpServer::Response::Html(BandPage("Cut", 900, 0, 10) + std::string(8000, ' '));
                    cut.closeAfterBytes = 600;
                    return cut;
                  });
                  return server.Url("/cut");
                },
                -194, "TCP read error", {}},
        Failure{"NoAnswerInTime",
                [](HttpServer& server) {
                  server.Route("/silent", [](const HttpServer::Request&) {
                    HttpServer::Response silent;
                    // The request is never answered; with "rsptimeout" set to 300 in this row's
                    // settings, the kit gives up with -187.
                    silent.neverAnswer = true;
                    return silent;
                  });
                  return server.Url("/silent");
                },
                -187, "HTTP response timeout", {{"rsptimeout", "300"}}},
        Failure{"TooManyRedirects",
                [](HttpServer& server) {
                  // Each answer redirects back to the same address, so the chain never ends and
                  // the kit stops with -598. The lambda holds `server` by reference, which stays
                  // valid because the server owns the route.
                  server.Route("/loop", [&server](const HttpServer::Request&) {
                    return HttpServer::Response::Redirect(302, server.Url("/loop"));
                  });
                  return server.Url("/loop");
                },
                -598, "too many redirections", {}},
        Failure{"MissingFile",
                [](HttpServer&) { return std::string("file:///no/such/folder/page.html"); }, -300,
                "file open error", {}},
        Failure{"BadAddress", [](HttpServer&) { return std::string("http://[::1/"); },
                5, "bad url", {}}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

// A page too large for the kit's heap even alone: Java hears "low memory" as event 13, and no
// event 8.
TEST_F(ErrorEventTest, PageTooLargeForTheHeap) {
  // 4000 paragraphs make a page that cannot fit in the 262144-byte heap set below, so the load
  // runs out of memory on its own.
  std::string article = "<title>Big</title>";
  for (int i = 0; i < 4000; ++i) article += "<p>Paragraph " + std::to_string(i) + ".</p>";
  ServePage("/big", article);
  ASSERT_TRUE(Start({{"heaplimit", "262144"}}));
  const std::vector<JavaEvent> events = LoadPage(server_.Url("/big"));
  SCOPED_TRACE(Describe(events));
  // Low memory arrives as type 13 with 0 in `a`, not as an event 8.
  const std::vector<JavaEvent> low = OfType(events, 13);
  ASSERT_EQ(low.size(), 1u);
  EXPECT_EQ(low[0].a, 0);
  EXPECT_EQ(low[0].text, "low memory");
  EXPECT_TRUE(OfType(events, kError).empty());
}

// Every code of the kit's tables, with the event it gives Java.
struct Row {
  int32_t code;
  int type;  // 0: no event
  int a;
  const char* text;
};

// A type of 0 in the row means the table must give no event. ASSERT_EQ leaves only this helper on
// failure, so the early return guards the dereferences below when no event came.
void ExpectRow(const std::optional<ErrorEvent>& event, const Row& row) {
  ASSERT_EQ(event.has_value(), row.type != 0) << row.code;
  if (!event) return;
  EXPECT_EQ(event->type, row.type) << row.code;
  EXPECT_EQ(event->a, row.a) << row.code;
  EXPECT_STREQ(event->text, row.text) << row.code;
}

// Codes 0 and 1 become events 13 and 14. Codes 4, 7, 8, 9 and 11 give no event. The rest give
// event 8 with the code in `a`, and codes without a text of their own, such as 10 or -3, read
// "generic error".
TEST(ErrorTables, GeneralErrors) {
  const Row rows[] = {
      {0, 13, 0, "low memory"},    {1, 14, 0, "image low memory"}, {2, 8, 2, "generic error"},
      {3, 8, 3, "generic error"},  {4, 0, 0, nullptr},             {5, 8, 5, "bad url"},
      {6, 8, 6, "bad mimetype"},   {7, 0, 0, nullptr},             {8, 0, 0, nullptr},
      {9, 0, 0, nullptr},          {10, 8, 10, "generic error"},   {11, 0, 0, nullptr},
      {12, 8, 12, "generic error"}, {-3, 8, -3, "generic error"},
  };
  for (const Row& row : rows) ExpectRow(GeneralErrorEvent(row.code), row);
}

// The codes the real failures above do not reach: the silent one, the ends of the table, and
// codes between its rows.
TEST(ErrorTables, ContentErrors) {
  // Rows probe table ends (-600), a silent code (-596), gaps between rows (-185, -178) and codes
  // past the listed range (7).
  const Row rows[] = {
      {-600, 8, -600, "content is too big"},
      {-596, 0, 0, nullptr},
      {-185, 8, -185, "generic error"},
      {-181, 8, -181, "generic error"},
      {-178, 8, -178, "generic error"},
      {-174, 8, -174, "HTTP too many 100 continues"},
      {-6, 8, -6, "no memory"},
      {-2, 8, -2, "generic error"},
      {7, 8, 7, "generic error"},
  };
  // With no stream and no address, only the code decides the event.
  for (const Row& row : rows) ExpectRow(ContentErrorEvent(row.code, std::nullopt, nullptr), row);
}

// Code -1 is told apart by the content's stream and address.
TEST(ErrorTables, UnspecificFailure) {
  struct Case {
    std::optional<int32_t> stream;
    const char* url;
    int a;
    const char* text;
  };
  // Traced: stream -6 gives -6 "no memory" for any address; stream 0 with "FILE:" gives 5 "bad
  // url", so the scheme matches without regard to case; "fil" is too short to match and stays -1;
  // stream -194 is not taken over and stays -1 "generic error".
  const Case cases[] = {
      {-6, "http://example.com/", -6, "no memory"},
      {-6, "file:///missing.html", -6, "no memory"},
      {0, "FILE:///missing.html", 5, "bad url"},
      {std::nullopt, "file:x", 5, "bad url"},
      {-194, "http://example.com/", -1, "generic error"},
      {std::nullopt, nullptr, -1, "generic error"},
      {std::nullopt, "fil", -1, "generic error"},
  };
  for (const Case& c : cases) {
    const std::optional<ErrorEvent> event = ContentErrorEvent(-1, c.stream, c.url);
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->type, 8);
    EXPECT_EQ(event->a, c.a) << (c.url ? c.url : "(null)");
    EXPECT_STREQ(event->text, c.text) << (c.url ? c.url : "(null)");
  }
}

TEST_F(ErrorEventTest, DownloadErrorTexts) {
  ASSERT_TRUE(Start());
  // 99 is not a download code; it still becomes an event 8 with the general "download error" text.
  for (int code : {13, 14, 15, 99}) NF_PostDownloadError(code);
  // One call drains all four events in the order they were posted.
  const std::optional<std::vector<JavaEvent>> events = GetEvents();
  ASSERT_TRUE(events.has_value());
  ASSERT_EQ(events->size(), 4u);
  const char* const texts[] = {"download file create error", "download file write error",
                               "download error", "download error"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ((*events)[i].type, kError);
    EXPECT_EQ((*events)[i].b, 0);
    EXPECT_EQ((*events)[i].text, texts[i]);
  }
  // Only the last row's `a` is checked, showing that an unlisted code reaches Java unchanged.
  EXPECT_EQ((*events)[3].a, 99);
}

}  // namespace
}  // namespace nfbridge::testing
