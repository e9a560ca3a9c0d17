// A small HTTP/1.1 server on the loopback interface for tests: it serves routes and folders from
// a thread of its own, keeps connections alive when asked, and records every request it got.
//
//   tessar::testing::HttpServer server;                 // 127.0.0.1, a free port
//   server.Route("/", [](const HttpServer::Request&) {
//     return HttpServer::Response::Html("<title>Hi</title><p>Hello</p>");
//   });
//   std::string url = server.Url("/");                  // "http://127.0.0.1:40123/"
//   ...
//   EXPECT_EQ(server.Requests().at(0).path, "/");
//
// Responses can be shaped to show a client's faults: chunked, gzip-encoded, sent in small pieces
// with pauses, closed early, or never answered.
//
// A folder of routes can ask for a log-in: server.Protect("/private/", "Members", "ann", "pw").
//
// Given a certificate and its key, it serves HTTPS instead (see test_certificates.h):
//
//   tessar::testing::HttpServer https(HttpServer::Tls{server.certificatePem, server.keyPem});
//   std::string url = https.Url("/");                   // "https://127.0.0.1:40124/"
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessar::testing {

class HttpServer {
 public:
  struct Request {
    std::string method;
    std::string target;  // as sent: path and query
    std::string path;    // without the query
    std::string query;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    int connection = 0;  // which connection it came on (1, 2, ...): shows keep-alive reuse
    // The value of a header (first match, name compared without case), or empty.
    std::string Header(std::string_view name) const;
  };

  struct Response {
    int status = 200;
    std::string reason;  // empty: the usual phrase for the status
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool chunked = false;         // Transfer-Encoding: chunked instead of Content-Length
    bool gzip = false;            // gzip the body and say so in Content-Encoding
    bool noContentLength = false; // neither length nor chunks: the body ends when it closes
    size_t pieceSize = 0;         // > 0: write the whole response in pieces of this many bytes
    std::chrono::milliseconds pieceDelay{0};  // pause before each piece
    long closeAfterBytes = -1;    // >= 0: close the connection after this many bytes of it (a
                                  // number past its end: right after it, without saying so)
    bool neverAnswer = false;     // read the request, then send nothing until the server stops
    bool endless = false;         // no length: after the head the body again and again, until
                                  // the client closes the connection (or the server stops)
    bool keepAlive = true;        // honour the client's keep-alive
    std::string raw;              // not empty: these bytes as they stand, in place of a response
                                  // made from the fields above; the connection closes after them

    static Response Html(std::string body, int status = 200);
    static Response Text(std::string body, std::string contentType = "text/plain");
    static Response Redirect(int status, std::string location);
    // `gzipped`, a body already gzip-encoded (a bomb, a broken stream), sent as it stands with
    // its length; `extraHeaders` are whole header lines ("Name: value\r\n").
    static Response Gzipped(const std::string& gzipped, const std::string& contentType,
                            const std::string& extraHeaders = "");
  };

  using Handler = std::function<Response(const Request&)>;

  // What an HTTPS server shows its clients (PEM).
  struct Tls {
    std::string certificatePem;
    std::string keyPem;
  };

  HttpServer();  // listens on 127.0.0.1 at a port the system picks
  explicit HttpServer(const Tls& tls);  // the same, speaking HTTPS
  ~HttpServer();  // stops serving and closes every connection
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  int Port() const;
  std::string Url(std::string_view path) const;  // "http://127.0.0.1:<port>" + path (https:)

  // Exact path match; the longest matching prefix route ending in "/" serves what is below it.
  void Route(std::string path, Handler handler);
  // Files of `folder` under the URL prefix (Content-Type from the extension).
  void ServeFolder(std::string prefix, std::string folder);
  // Asks for a log-in (Basic authentication) for everything under the URL prefix: a request
  // without `user` and `password` in its Authorization header gets 401 with a challenge for
  // `realm` and the page `deniedPage`.
  void Protect(std::string prefix, std::string realm, std::string user, std::string password,
               std::string deniedPage = "<title>Denied</title><p>Log in first.");

  // Closes every connection open now, as a server does that gives up on an idle or slow client
  // (returns once they are closed).
  void CloseConnections();

  std::vector<Request> Requests() const;  // every request so far, in the order they came
  void ClearRequests();
  int Connections() const;  // connections accepted so far
  // Whether the connection numbered `id` (as Request::connection numbers them) is still open.
  bool ConnectionOpen(int id) const;
  int Handshakes() const;   // HTTPS: TLS handshakes completed so far

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tessar::testing
