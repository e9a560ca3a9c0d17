/*
 * Tests HttpServer through raw loopback sockets. Client sends exact bytes, even splitting one
 * request across sends, and reads with poll deadlines. BodyOf, Dechunk and Gunzip undo the
 * response framing so bodies can be compared. The tests cover recording of pipelined keep-alive
 * requests, chunked gzip bodies, paced and cut responses, an endless body, responses that are
 * never sent or sent raw, a bad request line, and folder serving next to prefix routes.
 */
#include "common/testing/http_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <string>
#include <thread>

#include "common/testing/temp_dir.h"

namespace tessar::testing {
namespace {

// A blocking client socket that reads with a deadline.
class Client {
 public:
  // A failed connect only fails the test; the object is still made, and later reads find nothing.
  explicit Client(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  }
  ~Client() { close(fd_); }

  void Send(const std::string& bytes) {
    // MSG_NOSIGNAL makes writing to a connection the server has closed return an error instead of
    // raising SIGPIPE in the test process.
    ASSERT_EQ(send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
  }
  // One read: what came within `waitMs`, empty when nothing did; sets closed() at the end.
  std::string ReadSome(int waitMs = 2000) {
    pollfd entry{fd_, POLLIN, 0};
    // A timeout returns empty without setting closed_, so callers tell silence from a close with
    // closed().
    if (poll(&entry, 1, waitMs) <= 0) return "";
    char buffer[65536];
    const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
    // recv returns 0 on an orderly close; an error is treated as closed too.
    if (got <= 0) closed_ = true;
    return got > 0 ? std::string(buffer, static_cast<size_t>(got)) : "";
  }
  // Everything until the server closes the connection.
  std::string ReadToClose() {
    std::string all;
    while (!closed_) {
      std::string piece = ReadSome();
      // Stops after one 2-second wait with no data, so a server that never closes cannot hang the
      // test.
      if (piece.empty() && !closed_) break;  // timed out
      all += piece;
    }
    return all;
  }
  // One whole response that has a Content-Length (and no body when it answers HEAD).
  std::string ReadResponse(bool head = false) {
    std::string all;
    for (;;) {
      const size_t end = all.find("\r\n\r\n");
      if (end != std::string::npos) {
        const size_t at = all.find("Content-Length: ");
        // stoul stops at the "\r" after the digits. For example, a head with "Content-Length: 7"
        // returns once the buffer holds the head, its blank line and 7 more bytes; for HEAD the
        // length counts as 0.
        const size_t length =
            at == std::string::npos || head ? 0 : std::stoul(all.substr(at + 16));
        if (all.size() >= end + 4 + length) return all;
      }
      std::string piece = ReadSome();
      // On a timeout, whatever arrived so far is returned.
      if (piece.empty()) return all;
      all += piece;
    }
  }
  bool closed() const { return closed_; }

 private:
  int fd_;
  bool closed_ = false;
};

std::string BodyOf(const std::string& response) {
  const size_t end = response.find("\r\n\r\n");
  return end == std::string::npos ? "" : response.substr(end + 4);
}

// Each chunk is a hex size line, that many bytes, then CRLF. "3\r\nabc\r\n0\r\n\r\n" appends
// "abc", drops 1+2+3+2 = 8 characters, then stops at the zero-size chunk.
std::string Dechunk(std::string_view wire) {
  std::string out;
  for (;;) {
    const size_t line = wire.find("\r\n");
    const size_t size = std::stoul(std::string(wire.substr(0, line)), nullptr, 16);
    if (size == 0) return out;
    out.append(wire.substr(line + 2, size));
    wire.remove_prefix(line + 2 + size + 2);
  }
}

// 16 + MAX_WBITS selects the gzip wrapper. The output is inflated in one Z_FINISH call into a
// fixed 1 MiB buffer, then trimmed to what was produced.
std::string Gunzip(const std::string& data) {
  z_stream stream{};
  inflateInit2(&stream, 16 + MAX_WBITS);
  std::string out(1 << 20, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return out;
}

// The first request is split in the middle of a header name to check that the server joins the
// pieces. The GET and HEAD that follow are pipelined in a single send on the same connection.
TEST(HttpServerTest, AnswersAndRecordsRequestsOnOneKeptConnection) {
  HttpServer server;
  server.Route("/form", [](const HttpServer::Request& request) {
    return HttpServer::Response::Html("<p>" + request.body + "</p>");
  });
  Client client(server.Port());
  client.Send("POST /form?a=1 HTTP/1.1\r\nHost: x\r\nX-Te");
  client.Send("st: yes\r\nContent-Length: 3\r\n\r\nb=2");
  const std::string first = client.ReadResponse();
  EXPECT_TRUE(first.starts_with("HTTP/1.1 200 OK\r\n")) << first;
  EXPECT_NE(first.find("Content-Type: text/html; charset=utf-8\r\n"), std::string::npos);
  EXPECT_NE(first.find("Connection: keep-alive\r\n"), std::string::npos);
  EXPECT_EQ(BodyOf(first), "<p>b=2</p>");

  client.Send("GET /missing HTTP/1.1\r\nHost: x\r\n\r\nHEAD /form HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_TRUE(client.ReadResponse().starts_with("HTTP/1.1 404 Not Found\r\n"));
  const std::string head = client.ReadResponse(/*head=*/true);
  // HEAD reports the length a GET would get: "<p>" + "" + "</p>" is 7 bytes, and no body follows.
  EXPECT_NE(head.find("Content-Length: 7\r\n"), std::string::npos) << head;
  EXPECT_EQ(BodyOf(head), "");

  const std::vector<HttpServer::Request> requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/form?a=1");
  EXPECT_EQ(requests[0].path, "/form");
  EXPECT_EQ(requests[0].query, "a=1");
  EXPECT_EQ(requests[0].Header("x-test"), "yes");
  EXPECT_EQ(requests[0].body, "b=2");
  EXPECT_EQ(requests[2].method, "HEAD");
  // All three requests carry connection number 1, matching the one connection the server counted.
  for (const auto& request : requests) EXPECT_EQ(request.connection, 1);
  EXPECT_EQ(server.Connections(), 1);
  server.ClearRequests();
  EXPECT_TRUE(server.Requests().empty());
}

// 10000 bytes give gzip something to compress. The body has no Content-Length when chunked, so the
// request asks for Connection: close and the response is read until the close.
TEST(HttpServerTest, ShapesResponses) {
  HttpServer server;
  const std::string text(10000, 'x');
  server.Route("/chunked-gzip", [&](const HttpServer::Request&) {
    HttpServer::Response response = HttpServer::Response::Text(text);
    response.chunked = response.gzip = true;
    return response;
  });
  Client client(server.Port());
  client.Send("GET /chunked-gzip HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  const std::string response = client.ReadToClose();
  EXPECT_NE(response.find("Transfer-Encoding: chunked\r\n"), std::string::npos);
  EXPECT_NE(response.find("Content-Encoding: gzip\r\n"), std::string::npos);
  EXPECT_NE(response.find("Connection: close\r\n"), std::string::npos);
  // Undoes the framing in the reverse of the order it was applied: chunks first, then gzip.
  EXPECT_EQ(Gunzip(Dechunk(BodyOf(response))), text);
}

TEST(HttpServerTest, SendsInPiecesAndClosesEarly) {
  HttpServer server;
  server.Route("/slow", [](const HttpServer::Request&) {
    HttpServer::Response response = HttpServer::Response::Text("0123456789");
    response.pieceSize = 40;
    response.pieceDelay = std::chrono::milliseconds(30);
    // 1 << 20 is larger than the whole response, so the server closes right after sending all of
    // it.
    response.closeAfterBytes = 1 << 20;  // right after it, although the client keeps alive
    return response;
  });
  server.Route("/cut", [](const HttpServer::Request&) {
    HttpServer::Response response = HttpServer::Response::Text("0123456789");
    response.closeAfterBytes = 5;
    return response;
  });
  Client slow(server.Port());
  slow.Send("GET /slow HTTP/1.1\r\nHost: x\r\n\r\n");
  // With 40-byte pieces 30 ms apart, the first read expects exactly the first piece.
  EXPECT_EQ(slow.ReadSome().size(), 40u);
  const std::string rest = slow.ReadToClose();
  EXPECT_TRUE(rest.ends_with("\r\n\r\n0123456789")) << rest;
  EXPECT_TRUE(slow.closed());

  Client cut(server.Port());
  cut.Send("GET /cut HTTP/1.1\r\nHost: x\r\n\r\n");
  // closeAfterBytes 5 lets only the first five bytes, "HTTP/", arrive before the close.
  EXPECT_EQ(cut.ReadToClose(), "HTTP/");
  EXPECT_TRUE(cut.closed());
}

// An endless body has no length and goes on past any size a client reads, until the client
// closes: then the server closes its side too.
TEST(HttpServerTest, AnEndlessBodyGoesOnUntilTheClientCloses) {
  HttpServer server;
  server.Route("/endless", [](const HttpServer::Request&) {
    HttpServer::Response response = HttpServer::Response::Html("<p>more</p>\n");
    response.endless = true;
    return response;
  });
  {
    Client client(server.Port());
    client.Send("GET /endless HTTP/1.1\r\nHost: x\r\n\r\n");
    std::string got;
    // Reads until at least 1 MiB has come; each read must bring data within its 2-second wait, or
    // the body counts as stopped.
    while (got.size() < 1 << 20) {
      const std::string piece = client.ReadSome();
      ASSERT_FALSE(piece.empty()) << "the body stopped after " << got.size() << " bytes";
      got += piece;
    }
    const std::string head = got.substr(0, got.find("\r\n\r\n"));
    EXPECT_EQ(head.find("Content-Length"), std::string::npos) << head;
    EXPECT_EQ(head.find("chunked"), std::string::npos) << head;
    EXPECT_NE(got.find("<p>more</p>\n<p>more</p>\n"), std::string::npos);
    // The first connection is still open while the client holds it.
    EXPECT_TRUE(server.ConnectionOpen(1));
  }
  // After the Client's destructor closes its socket, this polls for up to 2000 ms, in 10 ms steps,
  // for the server to close its side.
  for (int waited = 0; server.ConnectionOpen(1) && waited < 2000; waited += 10) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(server.ConnectionOpen(1));
}

TEST(HttpServerTest, NeverAnswersRawBytesAndBadRequests) {
  HttpServer server;
  server.Route("/never", [](const HttpServer::Request&) {
    HttpServer::Response response;
    response.neverAnswer = true;
    return response;
  });
  server.Route("/raw", [](const HttpServer::Request&) {
    HttpServer::Response response;
    response.raw = "HTTP/1.0 200 OK\r\n\r\nuntil close";
    return response;
  });
  Client never(server.Port());
  never.Send("GET /never HTTP/1.1\r\nHost: x\r\n\r\n");
  // Nothing arrives within 200 ms and the connection stays open, yet the request is still
  // recorded.
  EXPECT_EQ(never.ReadSome(200), "");
  EXPECT_FALSE(never.closed());
  ASSERT_EQ(server.Requests().size(), 1u);

  Client raw(server.Port());
  raw.Send("GET /raw HTTP/1.1\r\nHost: x\r\n\r\n");
  // The raw bytes arrive exactly as given, and the connection's close ends them.
  EXPECT_EQ(raw.ReadToClose(), "HTTP/1.0 200 OK\r\n\r\nuntil close");

  Client bad(server.Port());
  bad.Send("NOT HTTP AT ALL\r\n\r\n");
  EXPECT_TRUE(bad.ReadToClose().starts_with("HTTP/1.1 400 Bad Request\r\n"));
  // Each of the three clients counts as one connection.
  EXPECT_EQ(server.Connections(), 3);
}

// A folder is served under /site/ and a route sits below it at /site/api/. The table expects the
// route to answer /site/api/x, /site/ to give index.html, the percent-encoded name to resolve to
// style.css, an empty file to give 200 with an empty body, and a path climbing out with ".." to
// give 404.
TEST(HttpServerTest, ServesFoldersBelowTheirPrefix) {
  TempDir dir;
  dir.Write("index.html", "<p>home</p>");
  dir.Write("style.css", "p{}");
  dir.Write("empty.txt", "");
  HttpServer server;
  server.ServeFolder("/site/", dir.path());
  server.Route("/site/api/", [](const HttpServer::Request& request) {
    return HttpServer::Response::Text("api " + request.path);
  });
  struct Case {
    const char* target;
    const char* status;
    const char* type;
    const char* body;
  } cases[] = {
      {"/site/", "200", "text/html; charset=utf-8", "<p>home</p>"},
      {"/site/style.css", "200", "text/css", "p{}"},
      {"/site/empty.txt", "200", "text/plain", ""},
      {"/site/%73tyle.css", "200", "text/css", "p{}"},
      {"/site/api/x", "200", "text/plain", "api /site/api/x"},
      {"/site/missing.png", "404", "text/plain", "Not found\n"},
      {"/site/../etc/passwd", "404", "text/plain", "Not found\n"},
      {"/elsewhere", "404", "text/plain", "Not found\n"},
  };
  // All cases share one kept-alive connection, and each response is read up to its Content-Length.
  Client client(server.Port());
  for (const Case& c : cases) {
    client.Send(std::string("GET ") + c.target + " HTTP/1.1\r\nHost: x\r\n\r\n");
    const std::string response = client.ReadResponse();
    EXPECT_TRUE(response.starts_with(std::string("HTTP/1.1 ") + c.status)) << c.target;
    EXPECT_NE(response.find(std::string("Content-Type: ") + c.type + "\r\n"), std::string::npos)
        << c.target;
    EXPECT_EQ(BodyOf(response), c.body) << c.target;
  }
}

}  // namespace
}  // namespace tessar::testing
