/*
 * Drives the loader end to end against a local HTTP server: each test routes paths on the
 * fixture's server, runs fetches through the harness's Fetch, or Start plus Run, and checks what
 * the Client recorded and what the server received. Recorders holds static functions that fill the
 * browser record's slots (header hook, cache-maintenance procedure, keep-alive check) and collect
 * what they were called with. LoaderTest resets those statics for each test and installs the check
 * wrapper before any fetch runs. The tests cover body shapes, connection reuse and limits, header
 * editing, progress, cancelling, heap limits, failure codes, name lookup, local files and about
 * pages.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/testing/http_server.h"
#include "common/testing/temp_dir.h"
#include "platform/netfront/base/heap.h"
#include "platform/netfront/net/fetch.h"
#include "platform/netfront/net/tests/loader_harness.h"
#include "platform/netfront/testing/system_calls_testing.h"

namespace nfkit::net {
namespace {

using tessar::testing::HttpServer;

// A TCP socket bound to a loopback port the system picks, and its address.
int BoundLoopbackSocket(sockaddr_in* address) {
  // The address is zeroed below, so its port is 0 and bind lets the system choose one; getsockname
  // then writes the chosen port back into `address`.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  *address = sockaddr_in{};
  address->sin_family = AF_INET;
  address->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof *address;
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(address), length), 0);
  EXPECT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(address), &length), 0);
  return fd;
}

// The browser's slots as the application would fill them, with recorders.
struct Recorders {
  // One entry per hook call: the request's address, a newline, then the header text as it was
  // before the hook edited it. Its address is also the hook's data pointer, which Hook checks.
  static inline std::vector<std::string> headerTexts;
  // Copies of every content the cache-maintenance procedure received, in order; stateTexts holds
  // the matching status texts.
  static inline std::vector<THTTPChannelContent> states;
  static inline std::vector<std::string> stateTexts;
  static inline std::vector<int32_t> checks;
  static inline bool lie = false;  // the check calls every connection open

  // The members are static and outlive each test, so every LoaderTest constructor clears them.
  static void Reset() {
    headerTexts.clear();
    states.clear();
    stateTexts.clear();
    checks.clear();
    lie = false;
  }
  // Drops Accept-Encoding and adds a line, as the bridge does.
  static int32_t Hook(THTTPRequest* request, void* data) {
    EXPECT_EQ(data, &headerTexts);
    EXPECT_STREQ(request->scheme, "http:");
    EXPECT_EQ(request->connect, nullptr);
    // The header text is read under String_Lock and unlocked before the headers object is
    // replaced, so the locked buffer is never deleted while held.
    const char* text = String_Lock(request->headers);
    headerTexts.push_back(std::string(request->address) + "\n" + text);
    int32_t length = 0;
    // On a match, `line` points at the start of the Accept-Encoding line and `length` covers it
    // without its CRLF, so the copy keeps what comes before it and resumes at line + length + 2,
    // just past that CRLF.
    const char* line = slim_inet_find_http_headerX(text, THTTP_HEADER_ACCEPT_ENCODING, &length);
    TString* edited = nullptr;
    if (line != nullptr) {
      edited = String_NewCSLength(text, static_cast<int32_t>(line - text));
      String_AppendCS(edited, line + length + 2);
    }
    String_Unlock(request->headers);
    if (edited != nullptr) {
      String_Delete(request->headers);
      request->headers = edited;
    }
    TString* extra = String_NewCS("X-Extra: 1");
    EXPECT_EQ(THTTPStream_AddHeaderLineSS(request, extra), NF_OK);
    String_Delete(extra);
    return 0;
  }
  static void CacheMaintenance(THTTPChannelContent* content, void* channel, int32_t) {
    EXPECT_NE(channel, nullptr);
    // The struct copy keeps only the statusText pointer, so the text itself is copied into
    // stateTexts now, with "(none)" when there is none.
    states.push_back(*content);
    stateTexts.push_back(content->statusText == nullptr ? "(none)" : content->statusText);
  }
  // The application's wrapper of the kit's check: still open comes back as -3.
  static int32_t Check(void* pool, int32_t socket, void* tls) {
    // The kit's check returns -2 for a connection still open; the other results pass through
    // unchanged. With `lie` set, -2 stands in whatever the kit found, so a connection the server
    // closed is reported as open.
    int32_t result = DefaultKeepAliveCheck(pool, socket, tls);
    checks.push_back(result);
    if (lie) result = -2;
    return result == -2 ? -3 : result;
  }
};

class LoaderTest : public LoaderHarness {
 protected:
  LoaderTest() {
    Recorders::Reset();
    // Set before any fetch, so every check the loader runs on a kept connection goes through the
    // recorder.
    browser_.streamPool.keepAliveProc[0] = Recorders::Check;
    server_.Route("/page", [](const HttpServer::Request&) {
      return HttpServer::Response::Html("<p>Hello</p>");
    });
  }

  HttpServer server_;
};

TEST_F(LoaderTest, FetchesPagesShapedEveryWay) {
  std::string text;
  // Lines are added until the page reaches at least 30000 bytes, so every shape carries a body of
  // several reads.
  for (int i = 0; text.size() < 30000; ++i) text += "<p>Line " + std::to_string(i) + "</p>\n";
  struct Case {
    const char* name;
    bool chunked, gzip, noLength;
    size_t pieces;
  } cases[] = {
      {"plain", false, false, false, 0},        {"chunked", true, false, false, 0},
      {"gzip", false, true, false, 0},          {"chunked gzip in pieces", true, true, false, 7},
      {"until close in pieces", false, false, true, 1000},
  };
  // The route is replaced on each pass and reads `c` by reference; it is only called while that
  // pass's Fetch runs.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server_.Route("/shaped", [&](const HttpServer::Request&) {
      HttpServer::Response response = HttpServer::Response::Html(text);
      response.chunked = c.chunked;
      response.gzip = c.gzip;
      response.noContentLength = c.noLength;
      response.pieceSize = c.pieces;
      return response;
    });
    const Client client = Fetch(server_.Url("/shaped?x=1"));
    EXPECT_TRUE(client.complete);
    EXPECT_EQ(client.response.status, 200);
    EXPECT_EQ(client.response.mimeType, "text/html");
    EXPECT_EQ(client.response.charset, "utf-8");
    EXPECT_EQ(client.response.url, server_.Url("/shaped?x=1"));
    // EXPECT_TRUE rather than EXPECT_EQ keeps a failure from printing 30000 bytes; only the size
    // received is shown.
    EXPECT_TRUE(client.body == text) << client.body.size();
  }
  // requests[0] is the plain case's request, which carries the headers the loader builds by
  // default: Host with the port, the configured agent, gzip and deflate, keep-alive.
  const std::vector<HttpServer::Request> requests = server_.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0].target, "/shaped?x=1");
  EXPECT_EQ(requests[0].Header("Host"), "127.0.0.1:" + std::to_string(server_.Port()));
  EXPECT_EQ(requests[0].Header("User-Agent"), "TestAgent/1.0");
  EXPECT_EQ(requests[0].Header("Accept-Encoding"), "gzip, deflate");
  EXPECT_EQ(requests[0].Header("Connection"), "keep-alive");
}

TEST_F(LoaderTest, KeptAliveConnectionServesTheNextFetchesAfterTheCheck) {
  for (const char* method : {"GET", "HEAD", "POST"}) {
    // The same body goes with every method, but only the POST request is checked for it; HEAD gets
    // an empty body.
    const Client client = Fetch(server_.Url("/page"), method, "a=1&b=2");
    EXPECT_TRUE(client.complete) << method;
    EXPECT_EQ(client.body, std::string(method) == "HEAD" ? "" : "<p>Hello</p>");
  }
  EXPECT_EQ(server_.Connections(), 1);
  // Two checks, both finding the connection still open: none before the first fetch, which had no
  // kept connection, then one before each later fetch.
  EXPECT_EQ(Recorders::checks, (std::vector<int32_t>{-2, -2}));
  const std::vector<HttpServer::Request> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[2].method, "POST");
  EXPECT_EQ(requests[2].body, "a=1&b=2");
  // "a=1&b=2" is 7 bytes.
  EXPECT_EQ(requests[2].Header("Content-Length"), "7");
}

TEST_F(LoaderTest, TheCheckRefusesAConnectionTheServerClosed) {
  server_.Route("/closes", [](const HttpServer::Request&) {
    HttpServer::Response response = HttpServer::Response::Html("<p>once</p>");
    response.closeAfterBytes = 1 << 20;  // closes after it without saying so
    return response;
  });
  EXPECT_TRUE(Fetch(server_.Url("/closes")).complete);
  // Without the wait, the close may not have arrived when the check runs, and it would report the
  // connection as open.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the close reaches us
  const Client second = Fetch(server_.Url("/page"));
  EXPECT_TRUE(second.complete);
  EXPECT_EQ(second.body, "<p>Hello</p>");
  // One check, returning 0 for the closed connection, so the loader opened a second connection
  // instead of reusing it.
  EXPECT_EQ(Recorders::checks, std::vector<int32_t>{0});
  EXPECT_EQ(server_.Connections(), 2);
}

TEST_F(LoaderTest, AKeptConnectionThatFailsUnderTheRequestIsReplacedOnce) {
  server_.Route("/closes", [](const HttpServer::Request&) {
    HttpServer::Response response = HttpServer::Response::Html("<p>once</p>");
    response.closeAfterBytes = 1 << 20;
    return response;
  });
  EXPECT_TRUE(Fetch(server_.Url("/closes")).complete);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // From here the check reports the closed connection as open, so the request is written on it;
  // the fetch still completes, on one new connection, which makes two in all.
  Recorders::lie = true;
  const Client second = Fetch(server_.Url("/page"));
  EXPECT_TRUE(second.complete);
  EXPECT_EQ(second.body, "<p>Hello</p>");
  EXPECT_EQ(server_.Connections(), 2);
}

TEST_F(LoaderTest, ConnectionsStayWithinTheLimit) {
  // One stream for three fetches started together; each slow response is sent in 20-byte pieces 5
  // ms apart.
  Settings(2000, [](NetSettings& s) { s.maxStreams = 1; });
  server_.Route("/slow", [](const HttpServer::Request& request) {
    HttpServer::Response response = HttpServer::Response::Text(request.query);
    response.pieceSize = 20;
    response.pieceDelay = std::chrono::milliseconds(5);
    return response;
  });
  std::vector<Client> clients(3);
  for (size_t i = 0; i < clients.size(); ++i) {
    loader_.Start(Get(server_.Url("/slow?" + std::to_string(i))), &clients[i]);
  }
  Run({&clients[0], &clients[1], &clients[2]});
  // Each body is the query its fetch sent, so the queued fetches got their own answers over the
  // single connection.
  for (size_t i = 0; i < clients.size(); ++i) EXPECT_EQ(clients[i].body, std::to_string(i));
  EXPECT_EQ(server_.Connections(), 1);
}

TEST_F(LoaderTest, TheHookSeesAndEditsEveryRequest) {
  // The data pointer is given back to the hook unchanged, which Hook checks against &headerTexts.
  browser_.requestHeaderHook = Recorders::Hook;
  browser_.requestHeaderHookData = &Recorders::headerTexts;
  Fetch(server_.Url("/page"));
  Fetch(server_.Url("/page?again"));
  ASSERT_EQ(Recorders::headerTexts.size(), 2u);
  const std::string host = "127.0.0.1:" + std::to_string(server_.Port());
  // What the hook receives: Host, User-Agent, Accept, Accept-Encoding and Connection, each ending
  // in CRLF. The server sees the edited set: no Accept-Encoding, X-Extra added.
  EXPECT_EQ(Recorders::headerTexts[0], server_.Url("/page") + "\nHost: " + host +
                                           "\r\nUser-Agent: TestAgent/1.0\r\nAccept: */*\r\n"
                                           "Accept-Encoding: gzip, deflate\r\n"
                                           "Connection: keep-alive\r\n");
  for (const HttpServer::Request& request : server_.Requests()) {
    EXPECT_EQ(request.Header("Accept-Encoding"), "");
    EXPECT_EQ(request.Header("X-Extra"), "1");
    EXPECT_EQ(request.Header("Host"), host);
  }
}

TEST_F(LoaderTest, CompressionFollowsTheAcceptEncodingTheHookLeaves) {
  const std::string text(20000, 'z');
  // The server compresses only when the request's Accept-Encoding mentions gzip.
  server_.Route("/text", [&](const HttpServer::Request& request) {
    HttpServer::Response response = HttpServer::Response::Text(text);
    response.gzip = request.Header("Accept-Encoding").find("gzip") != std::string::npos;
    return response;
  });
  for (const bool on : {true, false}) {
    // With no hook the default Accept-Encoding reaches the server and the body comes gzipped and
    // is decoded; with Recorders::Hook the line is removed and the body comes plain.
    browser_.requestHeaderHook = on ? nullptr : Recorders::Hook;
    browser_.requestHeaderHookData = &Recorders::headerTexts;
    const Client client = Fetch(server_.Url("/text"));
    EXPECT_TRUE(client.body == text) << on;
    bool encoded = false;
    for (const Header& header : client.response.headers) {
      encoded |= header.name == "Content-Encoding" && header.value == "gzip";
    }
    EXPECT_EQ(encoded, on);
    EXPECT_EQ(server_.Requests().back().Header("Accept-Encoding"), on ? "gzip, deflate" : "");
  }
}

TEST_F(LoaderTest, HeaderLinesAreFoundAndAddedOneLineAtATime) {
  // The header name here is lower case with a space before the colon, and it is still found.
  const char* text = "Host: a\r\naccept-encoding : gzip\r\nContent-Disposition: x\r\n";
  int32_t length = -1;
  // "Host: a\r\n" is 9 bytes, so the second line starts at text + 9; "accept-encoding : gzip" is
  // 22 bytes, and 9 + 22 + 2 = 33 is where Content-Disposition starts.
  EXPECT_EQ(slim_inet_find_http_headerX(text, THTTP_HEADER_ACCEPT_ENCODING, &length), text + 9);
  EXPECT_EQ(length, 22);
  EXPECT_EQ(slim_inet_find_http_headerX(text, THTTP_HEADER_CONTENT_DISPOSITION, &length),
            text + 33);
  EXPECT_EQ(slim_inet_find_http_headerX("Host: a\r\n", THTTP_HEADER_ACCEPT_ENCODING, &length),
            nullptr);
  // A name that is not present gives nullptr and sets the length to 0.
  EXPECT_EQ(length, 0);
  EXPECT_EQ(slim_inet_find_http_headerX(text, 9999, &length), nullptr);

  THTTPRequest request{};
  request.headers = String_NewCS("Host: a\r\n");
  // Only single lines are added, each given its CRLF: "X-A: 1" gets one, "X-B: 2\r\n" keeps its
  // own. The line carrying a second line, the empty one and the bare CRLF leave the headers as
  // they were.
  for (const char* line : {"X-A: 1", "X-B: 2\r\n", "X-C: 3\r\nX-Injected: 1", "", "\r\n"}) {
    TString* s = String_NewCS(line);
    THTTPStream_AddHeaderLineSS(&request, s);
    String_Delete(s);
  }
  EXPECT_STREQ(String_Lock(request.headers), "Host: a\r\nX-A: 1\r\nX-B: 2\r\n");
  String_Unlock(request.headers);
  String_Delete(request.headers);
}

TEST_F(LoaderTest, CacheMaintenanceHearsTheStatusAndTheEnd) {
  browser_.httpCacheMaintenanceProc = Recorders::CacheMaintenance;
  server_.Route("/cut", [](const HttpServer::Request&) {
    HttpServer::Response response = HttpServer::Response::Text(std::string(1000, 'c'));
    response.closeAfterBytes = 200;  // in the body
    return response;
  });
  // /missing has no route and comes back as a 404 page; the fetch still completes and reports a
  // status, then its end.
  EXPECT_TRUE(Fetch(server_.Url("/missing")).complete);
  // The connection closes 200 bytes into the 1000-byte body, after the 200 status was heard:
  // status, then end.
  EXPECT_EQ(Fetch(server_.Url("/cut")).failed, kErrorTcpRead);
  EXPECT_EQ(Fetch("http://127.0.0.1:1/").failed, kErrorTcpConnect);  // no status: nothing
  // Four states: the refused connection to port 1 reported none.
  ASSERT_EQ(Recorders::states.size(), 4u);
  EXPECT_EQ(Recorders::states[0].state, THTTP_CHANNEL_STATE_STATUS);
  EXPECT_EQ(Recorders::states[0].status, 404);
  EXPECT_EQ(Recorders::stateTexts[0], "Not Found");
  EXPECT_EQ(Recorders::states[1].state, THTTP_CHANNEL_STATE_DONE);
  EXPECT_EQ(Recorders::states[2].state, THTTP_CHANNEL_STATE_STATUS);
  EXPECT_EQ(Recorders::states[2].status, 200);
  EXPECT_EQ(Recorders::states[3].state, THTTP_CHANNEL_STATE_DONE);
}

TEST_F(LoaderTest, ProgressCountsTheBodyAgainstItsLength) {
  const std::string text(100000, 'x');
  server_.Route("/big", [&](const HttpServer::Request&) {
    HttpServer::Response response = HttpServer::Response::Text(text);
    // 100000 bytes in pieces of 10000, so onBody runs more than once and can sample progress
    // between pieces.
    response.pieceSize = 10000;
    response.pieceDelay = std::chrono::milliseconds(1);
    return response;
  });
  Client client;
  std::vector<FetchProgress> seen;
  const FetchId id = loader_.Start(Get(server_.Url("/big")), &client);
  client.onBody = [&] { seen.push_back(loader_.Progress(id)); };
  Run({&client});
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.back().received, 100000);
  for (const FetchProgress& progress : seen) EXPECT_EQ(progress.total, 100000);
  EXPECT_LT(seen.front().received, 100000);
  // Once the fetch has ended, Progress has nothing for its id and reports a total of -1.
  EXPECT_EQ(loader_.Progress(id).total, -1);  // ended
}

TEST_F(LoaderTest, ACancelledFetchHearsNothingMoreAndItsConnectionIsNotKept) {
  const std::string text(200000, 'y');
  server_.Route("/big", [&](const HttpServer::Request&) {
    HttpServer::Response response = HttpServer::Response::Text(text);
    response.pieceSize = 5000;
    return response;
  });
  Client client;
  const FetchId id = loader_.Start(Get(server_.Url("/big")), &client);
  // The fetch is cancelled from inside its own first body callback.
  client.onBody = [&] { loader_.Cancel(id); };
  Client other;
  loader_.Start(Get(server_.Url("/page")), &other);
  // The small page may end before the big one's first piece comes: pump until that piece has
  // cancelled the big fetch, then let the other end.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Stops once the big fetch has had its response and one body piece; Pump returning more than 0
  // is a wait, so the loop sleeps briefly.
  while (client.calls < 2 && std::chrono::steady_clock::now() < limit) {
    if (loader_.Pump(NowMs()) > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Run({&other});
  EXPECT_EQ(client.calls, 2);  // the response and one piece of the body
  EXPECT_FALSE(client.Ended());
  EXPECT_TRUE(Fetch(server_.Url("/page")).complete);
  EXPECT_EQ(server_.Connections(), 2);  // the cancelled one's was not used again

  Client never;
  // Cancelled before any pump: the loader has nothing left, so Pump returns -1 and the client is
  // never called.
  const FetchId later = loader_.Start(Get(server_.Url("/page")), &never);
  loader_.Cancel(later);
  EXPECT_EQ(loader_.Pump(NowMs()), -1);
  EXPECT_EQ(never.calls, 0);
}

TEST_F(LoaderTest, AFullKitHeapRefusesFetchesOrEndsThemAsNoMemory) {
  server_.Route("/gzip", [](const HttpServer::Request&) {
    HttpServer::Response response = HttpServer::Response::Html(std::string(5000, 'z'));
    response.gzip = true;
    return response;
  });
  EXPECT_TRUE(Fetch(server_.Url("/page")).complete);  // the loader's own buffer is taken
  Heap& heap = Heap::Kit();
  const int64_t before = heap.InUse();
  // 100 bytes over the baseline cannot hold a fetch, so Start refuses it and returns 0.
  heap.SetLimit(before + 100);
  Client refused;
  EXPECT_EQ(loader_.Start(Get(server_.Url("/page")), &refused), 0);
  heap.SetLimit(before + 4000);  // the fetch and its request, not a decoder
  // The gzip response needs a decoder that does not fit in this limit, so the fetch ends with
  // kErrorNoMemory; the plain page that follows still fits.
  EXPECT_EQ(Fetch(server_.Url("/gzip")).failed, kErrorNoMemory);
  EXPECT_TRUE(Fetch(server_.Url("/page")).complete);
  heap.SetLimit(0);
  // Back at the baseline: nothing the failed or refused fetches took stays in use.
  EXPECT_EQ(heap.InUse(), before);  // everything given back
}

TEST_F(LoaderTest, FailuresEndWithTheKitsCodes) {
  // 300 ms time-outs keep the time-out cases short.
  Settings(300);
  // A port nobody listens on.
  sockaddr_in address;
  // The probe takes a port from the system and is closed at once, so nothing listens on that port.
  const int probe = BoundLoopbackSocket(&address);
  const std::string closedPort = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
  close(probe);

  server_.Route("/never", [](const HttpServer::Request&) {
    HttpServer::Response response;
    response.neverAnswer = true;
    return response;
  });
  server_.Route("/slow", [](const HttpServer::Request&) {
    HttpServer::Response response = HttpServer::Response::Text("slow");
    response.pieceSize = 30;
    // Pieces 600 ms apart, twice the time-out, so the response stalls after the headers.
    response.pieceDelay = std::chrono::milliseconds(600);
    return response;
  });
  server_.Route("/early", [](const HttpServer::Request&) {
    HttpServer::Response response = HttpServer::Response::Text("0123456789");
    // Closes before any byte of the response.
    response.closeAfterBytes = 0;
    return response;
  });
  server_.Route("/garbage", [](const HttpServer::Request&) {
    HttpServer::Response response;
    // A status line that is not HTTP.
    response.raw = "ICY 200 OK\r\n\r\n";
    return response;
  });
  // Only unknown.example fails to resolve; every other name goes to the system lookup. The harness
  // destructor restores the system calls.
  port_testing::SetNameLookup([](const char* name) -> hostent* {
    return std::string_view(name) == "unknown.example" ? nullptr : gethostbyname(name);
  });
  struct Case {
    std::string url;
    int32_t code;
  } cases[] = {
      {closedPort + "/", kErrorTcpConnect},
      {server_.Url("/never"), kErrorResponseTimeout},
      {server_.Url("/slow"), kErrorResponseTimeout},
      {server_.Url("/early"), kErrorTcpRead},
      {server_.Url("/garbage"), kErrorGeneric},
      {"http://unknown.example/", kErrorHostNotFound},
      {"http://bad_host!/", kErrorBadHostName},
      {"http://" + std::string(300, 'a') + "/", kErrorBadHostName},
      {"http://127.0.0.1:0/", kErrorGeneric},
      {"http://127.0.0.1:99999/", kErrorGeneric},
      {"gopher://127.0.0.1/", kErrorGeneric},
      {"not an address", kErrorGeneric},
  };
  for (const Case& c : cases) {
    const Client client = Fetch(c.url);
    EXPECT_EQ(client.failed, c.code) << c.url;
    EXPECT_FALSE(client.complete) << c.url;
  }
}

TEST_F(LoaderTest, AServerThatNeverAcceptsEndsWithTheConnectTimeOut) {
  // A listener whose queue is full: the system drops further connection attempts unanswered.
  sockaddr_in address;
  const int listener = BoundLoopbackSocket(&address);
  // A backlog of 0 plus four nonblocking connects fill the listener's queue, so the loader's
  // connect gets no answer and ends with the 300 ms time-out.
  ASSERT_EQ(listen(listener, 0), 0);
  std::vector<int> fillers;
  for (int i = 0; i < 4; ++i) {
    const int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
    fillers.push_back(filler);
  }
  Settings(300);
  const Client client = Fetch("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/");
  EXPECT_EQ(client.failed, kErrorRequestTimeout);
  for (const int filler : fillers) close(filler);
  close(listener);
}

TEST_F(LoaderTest, HostNamesGoThroughTheNameLookup) {
  // Static, because the lookup is a lambda without captures and the hostent it returns must stay
  // valid after it returns; list[1] stays null and ends the address list.
  static hostent entry;
  static in_addr loopback;
  static char* list[2];
  loopback.s_addr = htonl(INADDR_LOOPBACK);
  list[0] = reinterpret_cast<char*>(&loopback);
  entry.h_addrtype = AF_INET;
  entry.h_length = 4;
  entry.h_addr_list = list;
  static std::string asked;
  asked.clear();
  port_testing::SetNameLookup([](const char* name) -> hostent* {
    asked = name;
    return &entry;
  });
  const Client client =
      Fetch("http://Pages.Example:" + std::to_string(server_.Port()) + "/page#part");
  EXPECT_TRUE(client.complete);
  EXPECT_EQ(asked, "pages.example");
  ASSERT_EQ(server_.Requests().size(), 1u);
  EXPECT_EQ(server_.Requests()[0].Header("Host"),
            "pages.example:" + std::to_string(server_.Port()));
  EXPECT_EQ(server_.Requests()[0].target, "/page");
}

TEST_F(LoaderTest, ReadsLocalFiles) {
  tessar::testing::TempDir dir;
  const std::string text(100000, 'f');
  dir.Write("a b.html", text);
  dir.Write("empty.css", "");
  // %20 in the address is decoded to the space in the file's name.
  const Client file = Fetch("file://" + dir.path() + "/a%20b.html");
  EXPECT_TRUE(file.complete);
  EXPECT_EQ(file.response.status, 200);
  EXPECT_EQ(file.response.mimeType, "text/html");
  EXPECT_EQ(file.response.contentLength, 100000);
  EXPECT_TRUE(file.body == text);
  // A localhost host is read as a local file; another host name gives kErrorFileOpen.
  const Client empty = Fetch("file://localhost" + dir.path() + "/empty.css");
  EXPECT_TRUE(empty.complete);
  EXPECT_EQ(empty.response.mimeType, "text/css");
  EXPECT_EQ(empty.body, "");
  EXPECT_EQ(Fetch("file://" + dir.path() + "/missing.html").failed, kErrorFileOpen);
  // The folder itself opens but cannot be read as a file.
  EXPECT_EQ(Fetch("file://" + dir.path() + "/").failed, kErrorFileRead);  // a folder
  EXPECT_EQ(Fetch("file://elsewhere" + dir.path() + "/a%20b.html").failed, kErrorFileOpen);
  // A file named "a" exists, so the path cut at the decoded %00 would name a real file; the fetch
  // still fails with kErrorFileOpen.
  dir.Write("a", "not this one");
  EXPECT_EQ(Fetch("file://" + dir.path() + "/a%00b.html").failed, kErrorFileOpen);
  // Local files off: no file is read, and the address counts as one the loader cannot fetch.
  Settings(2000, [](NetSettings& s) { s.localFilesOff = true; });
  EXPECT_EQ(Fetch("file://" + dir.path() + "/a%20b.html").failed, kErrorGeneric);
}

TEST_F(LoaderTest, ServesAboutPages) {
  const Client blank = Fetch("about:blank");
  EXPECT_TRUE(blank.complete);
  EXPECT_EQ(blank.response.mimeType, "text/html");
  EXPECT_EQ(blank.body, "");
  const Client about = Fetch("about:");
  EXPECT_TRUE(about.complete);
  EXPECT_NE(about.body.find("<title>About NetFront</title>"), std::string::npos);
  // An about page the loader does not have ends as kErrorGeneric.
  EXPECT_EQ(Fetch("about:nothing").failed, kErrorGeneric);
}

}  // namespace
}  // namespace nfkit::net
