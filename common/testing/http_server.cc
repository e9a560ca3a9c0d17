/*
 * Runs a loopback HTTP or HTTPS server for tests on one background thread that loops over poll.
 * The test thread sets up routes, served folders and Basic-auth prefixes under `mutex` and reads
 * back the recorded requests and counters. The server thread alone owns the connections. For each
 * connection it parses requests with http_parser, queues them in `waiting` and answers them
 * strictly one at a time. Each answer is serialized, cut into pieces and written when `due`
 * allows. Close marks a connection dead, and Run removes dead connections at the end of each
 * round.
 */
#include "common/testing/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <http_parser.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace tessar::testing {
namespace {

using Clock = std::chrono::steady_clock;

// The cast to unsigned char keeps tolower away from negative char values.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return tolower(static_cast<unsigned char>(x)) == tolower(static_cast<unsigned char>(y));
         });
}

bool HasHeader(const std::vector<std::pair<std::string, std::string>>& headers,
               std::string_view name) {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& header) { return EqualsNoCase(header.first, name); });
}

// Used only when a Response leaves `reason` empty.
const char* ReasonFor(int status) {
  switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 407: return "Proxy Authentication Required";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return "Unknown";
  }
}

// windowBits of 16 + MAX_WBITS writes a gzip wrapper instead of a zlib one. Because the output is
// sized by deflateBound, a single Z_FINISH call is enough. The stream is released before the
// result is checked, so it is freed on failure too.
std::string Gzip(const std::string& data) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("deflate failed");
  return out;
}

// The body as chunks of at most 4 KB (several chunks for a larger body), then the last chunk.
std::string Chunked(const std::string& body) {
  // For example, a body of 10000 bytes gives chunks of 1000, 1000 and 710 hex bytes, then "0".
  constexpr size_t kChunk = 4096;
  std::string out;
  for (size_t at = 0; at < body.size(); at += kChunk) {
    const size_t length = std::min(kChunk, body.size() - at);
    char size[32];
    snprintf(size, sizeof size, "%zx\r\n", length);
    out += size;
    out.append(body, at, length);
    out += "\r\n";
  }
  return out + "0\r\n\r\n";
}

// Only a dot in the last path segment counts as the extension, so "a.d/file" gets
// application/octet-stream. The match ignores case, so "X.PNG" gets image/png.
std::string ContentTypeFor(std::string_view path) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {".html", "text/html; charset=utf-8"}, {".htm", "text/html; charset=utf-8"},
      {".css", "text/css"},                  {".js", "application/javascript"},
      {".txt", "text/plain"},                {".png", "image/png"},
      {".jpg", "image/jpeg"},                {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},                 {".svg", "image/svg+xml"},
      {".epub", "application/epub+zip"},     {".pdf", "application/pdf"},
  };
  const size_t dot = path.rfind('.');
  if (dot != std::string_view::npos && path.find('/', dot) == std::string_view::npos) {
    for (const auto& [extension, type] : kTypes) {
      if (EqualsNoCase(path.substr(dot), extension)) return type;
    }
  }
  return "application/octet-stream";
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "a%2Fb" becomes "a/b". A malformed escape such as "%zz" is kept as written, and '+' stays '+'.
std::string PercentDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

HttpServer::Response NotFound() {
  HttpServer::Response missing = HttpServer::Response::Text("Not found\n");
  missing.status = 404;
  return missing;
}

// A file below `folder` for the decoded relative path; 404 for a missing file or a path that
// climbs out of the folder.
HttpServer::Response FileResponse(const std::string& folder, std::string_view relative) {
  // The path is decoded before it is checked, so an encoded "%2E%2E" is also caught as "..".
  std::string path = PercentDecoded(relative);
  if (path.empty() || path.back() == '/') path += "index.html";
  std::stringstream segments(path);
  // Any ".." segment gives 404; "." and empty segments are allowed through.
  for (std::string segment; std::getline(segments, segment, '/');) {
    if (segment == "..") return NotFound();
  }
  const std::string file = folder + "/" + path;
  std::error_code error;
  // The error_code overload does not throw. A directory or a missing path gives 404.
  if (!std::filesystem::is_regular_file(file, error)) return NotFound();
  std::ifstream in(file, std::ios::binary);
  std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return NotFound();
  return HttpServer::Response::Text(std::move(content), ContentTypeFor(path));
}

// The bytes of a response to `request`; `keepAlive` says whether the connection stays open.
std::string Serialize(const HttpServer::Response& response, const HttpServer::Request& request,
                      bool keepAlive) {
  // Statuses 1xx, 204 and 304 get neither a length nor a body. A HEAD request gets the full
  // headers, including the length, but no body.
  const int status = response.status;
  const bool bodyless = status / 100 == 1 || status == 204 || status == 304;
  // The body is compressed before Content-Length is computed, so the length counts the gzip bytes.
  const std::string body = response.gzip ? Gzip(response.body) : response.body;
  std::string out = "HTTP/1.1 " + std::to_string(status) + " " +
                    (response.reason.empty() ? ReasonFor(status) : response.reason) + "\r\n";
  for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
  if (response.gzip) out += "Content-Encoding: gzip\r\n";
  if (!bodyless) {
    if (response.chunked) {
      out += "Transfer-Encoding: chunked\r\n";
    } else if (!response.noContentLength && !HasHeader(response.headers, "Content-Length")) {
      out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    }
  }
  out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
  out += "\r\n";
  if (bodyless || request.method == "HEAD") return out;
  return out + (response.chunked ? Chunked(body) : body);
}

}  // namespace

// The first name that matches, ignoring case, is returned. An absent header and an empty one both
// give "".
std::string HttpServer::Request::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsNoCase(key, name)) return value;
  }
  return "";
}

HttpServer::Response HttpServer::Response::Html(std::string body, int status) {
  Response response;
  response.status = status;
  response.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
  response.body = std::move(body);
  return response;
}

HttpServer::Response HttpServer::Response::Text(std::string body, std::string contentType) {
  Response response;
  response.headers.emplace_back("Content-Type", std::move(contentType));
  response.body = std::move(body);
  return response;
}

// The bytes go out through `raw` exactly as given, without Serialize. AnswerNext never keeps a raw
// response alive. Each header in extraHeaders must end in "\r\n", because it is placed directly
// before Content-Length.
HttpServer::Response HttpServer::Response::Gzipped(const std::string& gzipped,
                                                  const std::string& contentType,
                                                  const std::string& extraHeaders) {
  Response response;
  response.raw = "HTTP/1.1 200 OK\r\nContent-Type: " + contentType +
                 "\r\nContent-Encoding: gzip\r\n" + extraHeaders +
                 "Content-Length: " + std::to_string(gzipped.size()) + "\r\n\r\n" + gzipped;
  return response;
}

HttpServer::Response HttpServer::Response::Redirect(int status, std::string location) {
  Response response;
  response.status = status;
  response.headers.emplace_back("Location", std::move(location));
  return response;
}

// ---------------------------------------------------------------- the server's state

struct HttpServer::Impl {
  // One client connection: the request parser, the requests read and not yet answered, and the
  // answer being written, piece by piece.
  struct Connection {
    // Lets the parser callbacks reach the shared request list and mutex.
    Impl* server = nullptr;
    int fd = -1;
    // Taken from `accepted`, so the first connection is 1.
    int id = 0;
    // parser.data points at this Connection. Connections live behind unique_ptr, so that pointer
    // stays valid when the vector grows.
    http_parser parser{};
    Request current;
    std::string field;
    // Set after a header value, so the next name piece starts a new header.
    bool lastWasValue = false;
    std::deque<std::pair<Request, bool>> waiting;  // with the client's keep-alive wish
    // The front piece is the one being written, and pieceOffset counts how many of its bytes have
    // already been sent.
    std::deque<std::string> pieces;
    size_t pieceOffset = 0;
    std::chrono::milliseconds pieceDelay{0};
    // The next piece may not be written before this time.
    Clock::time_point due;
    // Once set, incoming data is read and dropped, and the connection closes after the last piece.
    bool closeWhenSent = false;
    std::string endlessBody;  // sent again each time the pieces run out
    bool silent = false;  // never answers: reads and drops what comes until the client closes
    // Set by Close. Run erases the connection only after the current round has finished using it.
    bool dead = false;
    SSL* ssl = nullptr;   // HTTPS: the connection's TLS layer over `fd`
    // Makes each TLS connection count once in `handshakes`.
    bool handshaken = false;
  };

  int listenFd = -1;
  SSL_CTX* tls = nullptr;  // HTTPS only
  // A self-pipe: a byte written to the write end wakes poll so that `stopping` and `closeAll` are
  // seen.
  int wakeFds[2] = {-1, -1};
  int port = 0;
  std::thread thread;
  std::atomic<bool> stopping{false};
  std::atomic<bool> closeAll{false};  // CloseConnections asks; the server thread clears it
  std::vector<std::unique_ptr<Connection>> connections;  // the server thread's only

  mutable std::mutex mutex;  // guards what follows
  std::map<std::string, Handler> routes;
  std::map<std::string, std::string> folders;
  struct Protection {
    std::string realm;
    std::string authorization;  // the Authorization value that passes
    std::string deniedPage;
  };
  std::map<std::string, Protection> protections;  // by URL prefix
  // Each complete request is recorded in arrival order when it is parsed, even if it is never
  // answered.
  std::vector<Request> requests;
  // Counts every connection ever accepted and also hands out ids.
  int accepted = 0;
  std::set<int> open;  // ids of the connections open now
  int handshakes = 0;

  void Start();
  // recv and send over the connection's TLS layer when it has one (EAGAIN while it waits).
  ssize_t Receive(Connection& connection, char* buffer, size_t size);
  ssize_t Send(Connection& connection, const char* data, size_t size);

  static http_parser_settings ParserSettings();
  void Run();
  void Accept();
  void ReadFrom(Connection& connection);
  void WriteTo(Connection& connection);
  void AnswerNext(Connection& connection);
  Response Dispatch(const Request& request);
  void Close(Connection& connection);
};

// The callbacks are captureless lambdas that become plain function pointers, so each one finds its
// Connection through parser->data.
http_parser_settings HttpServer::Impl::ParserSettings() {
  http_parser_settings settings;
  http_parser_settings_init(&settings);
  settings.on_message_begin = [](http_parser* parser) {
    auto* connection = static_cast<Connection*>(parser->data);
    // Reset at the start of each message so that pipelined requests do not mix.
    connection->current = Request{};
    connection->field.clear();
    connection->lastWasValue = false;
    return 0;
  };
  settings.on_url = [](http_parser* parser, const char* at, size_t length) {
    static_cast<Connection*>(parser->data)->current.target.append(at, length);
    return 0;
  };
  // Names and values may arrive in several pieces each: a name starts when a value came last.
  settings.on_header_field = [](http_parser* parser, const char* at, size_t length) {
    auto* connection = static_cast<Connection*>(parser->data);
    if (connection->lastWasValue || connection->current.headers.empty()) {
      connection->current.headers.emplace_back();
    }
    connection->current.headers.back().first.append(at, length);
    connection->lastWasValue = false;
    return 0;
  };
  settings.on_header_value = [](http_parser* parser, const char* at, size_t length) {
    auto* connection = static_cast<Connection*>(parser->data);
    connection->current.headers.back().second.append(at, length);
    connection->lastWasValue = true;
    return 0;
  };
  settings.on_body = [](http_parser* parser, const char* at, size_t length) {
    static_cast<Connection*>(parser->data)->current.body.append(at, length);
    return 0;
  };
  settings.on_message_complete = [](http_parser* parser) {
    auto* connection = static_cast<Connection*>(parser->data);
    Request& request = connection->current;
    request.method = http_method_str(static_cast<http_method>(parser->method));
    request.connection = connection->id;
    // An absolute target (a request to a proxy) keeps its path only.
    std::string_view path = request.target;
    if (const size_t scheme = path.find("://"); scheme != std::string_view::npos &&
                                                 path.find('/') > scheme) {
      const size_t slash = path.find('/', scheme + 3);
      path = slash == std::string_view::npos ? std::string_view("/") : path.substr(slash);
    }
    const size_t question = path.find('?');
    request.path = std::string(path.substr(0, question));
    if (question != std::string_view::npos) request.query = std::string(path.substr(question + 1));
    {
      // Locked because the test thread reads `requests` through Requests().
      std::lock_guard<std::mutex> lock(connection->server->mutex);
      connection->server->requests.push_back(request);
    }
    // http_should_keep_alive weighs the HTTP version and the Connection header.
    connection->waiting.emplace_back(std::move(request), http_should_keep_alive(parser) != 0);
    return 0;
  };
  return settings;
}

HttpServer::HttpServer() : impl_(std::make_unique<Impl>()) { impl_->Start(); }

// The certificate and key come from PEM in memory. Any failure frees the context and throws before
// the server starts.
HttpServer::HttpServer(const Tls& tls) : impl_(std::make_unique<Impl>()) {
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  BIO* certificate = BIO_new_mem_buf(tls.certificatePem.data(),
                                     static_cast<int>(tls.certificatePem.size()));
  BIO* key = BIO_new_mem_buf(tls.keyPem.data(), static_cast<int>(tls.keyPem.size()));
  X509* x509 = PEM_read_bio_X509(certificate, nullptr, nullptr, nullptr);
  EVP_PKEY* pkey = PEM_read_bio_PrivateKey(key, nullptr, nullptr, nullptr);
  const bool ok = context != nullptr && x509 != nullptr && pkey != nullptr &&
                  SSL_CTX_use_certificate(context, x509) == 1 &&
                  SSL_CTX_use_PrivateKey(context, pkey) == 1;
  X509_free(x509);
  EVP_PKEY_free(pkey);
  BIO_free(certificate);
  BIO_free(key);
  if (!ok) {
    SSL_CTX_free(context);
    throw std::runtime_error("test HTTPS server: the certificate or key cannot be used");
  }
  // Partial writes let SSL_write report a part sent, which WriteTo tracks with pieceOffset. A
  // retry after WANT_WRITE may pass a different pointer.
  SSL_CTX_set_mode(context, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  impl_->tls = context;
  impl_->Start();
}

// Port 0 from the zeroed address lets the kernel choose a free port, which getsockname reads back.
// The thread starts only after the socket and the pipe are ready.
void HttpServer::Impl::Start() {
  listenFd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listenFd < 0 || bind(listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listenFd, 64) != 0 ||
      getsockname(listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      pipe2(wakeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("test HTTP server: ") + strerror(errno));
  }
  port = ntohs(address.sin_port);
  thread = std::thread([this] { Run(); });
}

// The thread is joined before the connections are closed, so only one thread touches them at any
// time.
HttpServer::~HttpServer() {
  impl_->stopping = true;
  const char wake = 1;
  (void)!write(impl_->wakeFds[1], &wake, 1);
  impl_->thread.join();
  for (auto& connection : impl_->connections) impl_->Close(*connection);
  close(impl_->listenFd);
  close(impl_->wakeFds[0]);
  close(impl_->wakeFds[1]);
  SSL_CTX_free(impl_->tls);
}

int HttpServer::Port() const { return impl_->port; }

std::string HttpServer::Url(std::string_view path) const {
  return (impl_->tls != nullptr ? "https://127.0.0.1:" : "http://127.0.0.1:") +
         std::to_string(impl_->port) + std::string(path);
}

void HttpServer::Route(std::string path, Handler handler) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->routes[std::move(path)] = std::move(handler);
}

// The expected header is "Basic " plus base64 of "user:password". The buffer holds 4·ceil(n/3)
// characters plus EVP_EncodeBlock's NUL; for "u:p" that is 5 bytes, cut back to 4.
void HttpServer::Protect(std::string prefix, std::string realm, std::string user,
                         std::string password, std::string deniedPage) {
  const std::string pair = user + ":" + password;
  std::string encoded(4 * ((pair.size() + 2) / 3) + 1, '\0');
  const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                     reinterpret_cast<const unsigned char*>(pair.data()),
                                     static_cast<int>(pair.size()));
  encoded.resize(static_cast<size_t>(length));
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->protections[std::move(prefix)] = {std::move(realm), "Basic " + encoded,
                                           std::move(deniedPage)};
}

void HttpServer::ServeFolder(std::string prefix, std::string folder) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->folders[std::move(prefix)] = std::move(folder);
}

// Blocks until the server thread has closed every connection and cleared the flag.
void HttpServer::CloseConnections() {
  impl_->closeAll = true;
  const char wake = 1;
  (void)!write(impl_->wakeFds[1], &wake, 1);
  while (impl_->closeAll) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::vector<HttpServer::Request> HttpServer::Requests() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->requests;
}

void HttpServer::ClearRequests() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->requests.clear();
}

// This is the total ever accepted, not the number open now.
int HttpServer::Connections() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->accepted;
}

bool HttpServer::ConnectionOpen(int id) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->open.count(id) != 0;
}

int HttpServer::Handshakes() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->handshakes;
}

// ---------------------------------------------------------------- the server's thread

void HttpServer::Impl::Run() {
  // Slot 0 is the wake pipe, slot 1 is the listener, and slot i is connections[i-2]. Connections
  // accepted during a round are not polled until the next round.
  while (!stopping) {
    std::vector<pollfd> polled{{wakeFds[0], POLLIN, 0}, {listenFd, POLLIN, 0}};
    int timeoutMs = -1;
    const Clock::time_point now = Clock::now();
    for (const auto& connection : connections) {
      // POLLIN is always asked for, even on silent or closing connections, so that a client's
      // close is seen.
      short events = POLLIN;
      if (!connection->pieces.empty()) {
        if (connection->due <= now) {
          events |= POLLOUT;
        } else {
          // A piece that is not yet due sets the timeout instead of POLLOUT. Due in 2.3 ms rounds
          // up to 3, and -1 means waiting with no limit.
          const auto wait = std::chrono::ceil<std::chrono::milliseconds>(connection->due - now);
          timeoutMs = timeoutMs < 0 ? static_cast<int>(wait.count())
                                    : std::min(timeoutMs, static_cast<int>(wait.count()));
        }
      }
      polled.push_back({connection->fd, events, 0});
    }
    // After EINTR the loop simply starts a new round; any other poll failure stops the thread.
    if (poll(polled.data(), polled.size(), timeoutMs) < 0 && errno != EINTR) break;
    if (polled[0].revents & POLLIN) {
      char drained[16];
      // The pipe is drained so that it does not stay readable and spin the loop.
      while (read(wakeFds[0], drained, sizeof drained) > 0) {
      }
    }
    if (closeAll) {
      for (auto& connection : connections) Close(*connection);
      std::erase_if(connections, [](const auto& connection) { return connection->dead; });
      // Clearing the flag releases CloseConnections on the test thread.
      closeAll = false;
      continue;
    }
    if (polled[1].revents & POLLIN) Accept();
    for (size_t i = 2; i < polled.size(); ++i) {
      Connection& connection = *connections[i - 2];
      // Hang-up and error also go through ReadFrom, where a failed or empty read closes the
      // connection.
      if (polled[i].revents & (POLLIN | POLLHUP | POLLERR)) ReadFrom(connection);
      if (!connection.dead && !connection.pieces.empty() && connection.due <= Clock::now()) {
        WriteTo(connection);
      }
    }
    // Dead connections are removed only here, after the loop, so that the references above stay
    // valid.
    std::erase_if(connections, [](const auto& connection) { return connection->dead; });
  }
}

// Loops until accept4 fails, which on this non-blocking socket includes having no connection
// waiting, so one wakeup takes every pending client.
void HttpServer::Impl::Accept() {
  for (;;) {
    const int fd = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    auto connection = std::make_unique<Connection>();
    connection->server = this;
    connection->fd = fd;
    {
      std::lock_guard<std::mutex> lock(mutex);
      connection->id = ++accepted;
      open.insert(connection->id);
    }
    http_parser_init(&connection->parser, HTTP_REQUEST);
    connection->parser.data = connection.get();
    if (tls != nullptr) {
      connection->ssl = SSL_new(tls);
      SSL_set_fd(connection->ssl, fd);
      // The TLS handshake is carried out by the first SSL_read calls.
      SSL_set_accept_state(connection->ssl);
    }
    connections.push_back(std::move(connection));
  }
}

void HttpServer::Impl::ReadFrom(Connection& connection) {
  static const http_parser_settings settings = ParserSettings();
  char buffer[16384];
  for (;;) {
    const ssize_t got = Receive(connection, buffer, sizeof buffer);
    // Data is read until the socket would block; only then is an answer started.
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (got <= 0) {  // the client closed the connection, or it failed
      Close(connection);
      return;
    }
    // Data is still read here so that a close is noticed, but it is not parsed.
    if (connection.silent || connection.closeWhenSent) continue;
    const size_t used = http_parser_execute(&connection.parser, &settings, buffer,
                                            static_cast<size_t>(got));
    // A parse error, or bytes the parser left unused, replaces any pending answer with a 400 and
    // drops the queued requests. The empty Request means the body is always sent.
    if (connection.parser.http_errno != HPE_OK || used != static_cast<size_t>(got)) {
      Response bad = Response::Text("Bad request\n");
      bad.status = 400;
      connection.pieces.assign({Serialize(bad, Request{}, false)});
      connection.closeWhenSent = true;
      connection.waiting.clear();
      return;
    }
  }
  AnswerNext(connection);
}

// Starts the answer to the oldest waiting request once the previous answer has gone.
void HttpServer::Impl::AnswerNext(Connection& connection) {
  if (connection.dead || connection.silent || connection.closeWhenSent ||
      !connection.pieces.empty() || connection.waiting.empty()) {
    return;
  }
  auto [request, clientKeepAlive] = std::move(connection.waiting.front());
  connection.waiting.pop_front();
  // Dispatch runs the handler on this thread after releasing `mutex`.
  const Response response = Dispatch(request);
  // From here on the connection never answers, and later requests queue up unanswered.
  if (response.neverAnswer) {
    connection.silent = true;
    return;
  }
  // A body with no length, an endless body or raw bytes can only end by closing the connection, so
  // any of them rules out keep-alive.
  const bool keepAlive = clientKeepAlive && response.keepAlive && !response.noContentLength &&
                         !response.endless && response.raw.empty();
  std::string bytes = response.raw.empty() ? Serialize(response, request, keepAlive) : response.raw;
  // Only the head is sent as the answer; WriteTo then repeats endlessBody after it. An empty body
  // becomes one space, because an empty endlessBody would stop the repetition.
  if (response.endless) {
    HttpServer::Response head = response;
    head.body.clear();
    head.noContentLength = true;
    head.chunked = false;
    head.gzip = false;
    bytes = Serialize(head, request, false);
    connection.endlessBody = response.body.empty() ? std::string(1, ' ') : response.body;
  }
  // For example, 10 sends just the first 10 bytes of the status line and then closes.
  if (response.closeAfterBytes >= 0) {
    if (static_cast<size_t>(response.closeAfterBytes) < bytes.size()) {
      bytes.resize(static_cast<size_t>(response.closeAfterBytes));
    }
    connection.closeWhenSent = true;
  }
  if (!keepAlive) connection.closeWhenSent = true;
  // 1000 bytes with pieceSize 300 become pieces of 300, 300, 300 and 100; a pieceSize of 0 gives
  // one piece.
  const size_t pieceSize = response.pieceSize > 0 ? response.pieceSize : bytes.size();
  for (size_t at = 0; at < bytes.size(); at += pieceSize) {
    connection.pieces.push_back(bytes.substr(at, pieceSize));
  }
  connection.pieceOffset = 0;
  connection.pieceDelay = response.pieceDelay;
  // The first piece also waits for pieceDelay.
  connection.due = Clock::now() + response.pieceDelay;
  // Run writes only to connections that have pieces, so an empty answer that must close is closed
  // here.
  if (connection.pieces.empty() && connection.closeWhenSent) Close(connection);
}

// Writes pieces until the socket would block or a delay applies. When the last piece is gone, it
// either closes or starts the next queued answer, which serves pipelined requests.
void HttpServer::Impl::WriteTo(Connection& connection) {
  while (!connection.pieces.empty()) {
    const std::string& piece = connection.pieces.front();
    const ssize_t sent = Send(connection, piece.data() + connection.pieceOffset,
                              piece.size() - connection.pieceOffset);
    if (sent < 0) {
      // EAGAIN waits for the next POLLOUT; any other error closes the connection.
      if (errno != EAGAIN && errno != EWOULDBLOCK) Close(connection);
      return;
    }
    connection.pieceOffset += static_cast<size_t>(sent);
    if (connection.pieceOffset < piece.size()) return;
    connection.pieces.pop_front();
    connection.pieceOffset = 0;
    if (connection.pieces.empty() && !connection.endlessBody.empty()) {
      connection.pieces.push_back(connection.endlessBody);
    }
    if (connection.pieceDelay.count() > 0 && !connection.pieces.empty()) {
      connection.due = Clock::now() + connection.pieceDelay;
      return;
    }
  }
  if (connection.closeWhenSent) {
    Close(connection);
    return;
  }
  AnswerNext(connection);
}

// Protected prefixes are checked first; a matching prefix without the right Authorization gets the
// 401 page. After that an exact route wins, then the longest prefix. Route prefixes count only if
// they end in '/', while folders must be strictly longer to beat an earlier match. For example,
// route "/a/" and folder "/a/b/" send "/a/b/c" to the folder with rest "c".
HttpServer::Response HttpServer::Impl::Dispatch(const Request& request) {
  Handler handler;
  std::string folder;
  std::string rest;
  {
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto& [prefix, protection] : protections) {
      if (request.path.starts_with(prefix) &&
          request.Header("Authorization") != protection.authorization) {
        Response denied = Response::Html(protection.deniedPage, 401);
        denied.headers.emplace_back("WWW-Authenticate",
                                    "Basic realm=\"" + protection.realm + "\", charset=\"UTF-8\"");
        return denied;
      }
    }
    if (auto exact = routes.find(request.path); exact != routes.end()) {
      handler = exact->second;
    } else {
      size_t longest = 0;
      for (const auto& [prefix, route] : routes) {
        if (prefix.ends_with('/') && request.path.starts_with(prefix) && prefix.size() > longest) {
          longest = prefix.size();
          handler = route;
        }
      }
      for (const auto& [prefix, path] : folders) {
        if (request.path.starts_with(prefix) && prefix.size() > longest) {
          longest = prefix.size();
          handler = nullptr;
          folder = path;
          rest = request.path.substr(prefix.size());
        }
      }
    }
  }
  // The handler is a copy taken under the lock, so it can run without the lock held.
  if (handler) return handler(request);
  if (!folder.empty()) return FileResponse(folder, rest);
  return NotFound();
}

// Maps TLS results onto recv's conventions. WANT_READ or WANT_WRITE become -1 with EAGAIN, and
// every other failure becomes 0, which ReadFrom treats as a close.
ssize_t HttpServer::Impl::Receive(Connection& connection, char* buffer, size_t size) {
  if (connection.ssl == nullptr) return recv(connection.fd, buffer, size, 0);
  const int got = SSL_read(connection.ssl, buffer, static_cast<int>(size));
  if (!connection.handshaken && SSL_is_init_finished(connection.ssl)) {
    connection.handshaken = true;
    std::lock_guard<std::mutex> lock(mutex);
    ++handshakes;
  }
  if (got > 0) return got;
  const int error = SSL_get_error(connection.ssl, got);
  // The error queue is cleared so that leftovers cannot affect the next SSL_get_error call on this
  // thread.
  ERR_clear_error();
  if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
    errno = EAGAIN;
    return -1;
  }
  return 0;  // the client closed, or the handshake failed (a client that refused us)
}

ssize_t HttpServer::Impl::Send(Connection& connection, const char* data, size_t size) {
  // MSG_NOSIGNAL turns a write to a closed peer into EPIPE instead of SIGPIPE.
  if (connection.ssl == nullptr) return send(connection.fd, data, size, MSG_NOSIGNAL);
  const int sent = SSL_write(connection.ssl, data, static_cast<int>(size));
  if (sent > 0) return sent;
  const int error = SSL_get_error(connection.ssl, sent);
  ERR_clear_error();
  errno = error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE ? EAGAIN : EPIPE;
  return -1;
}

// Sends a TLS close only after a finished handshake. It then shuts down the write side, closes the
// socket and removes the id from `open`. Clearing the queues stops any further writes or answers.
void HttpServer::Impl::Close(Connection& connection) {
  if (connection.ssl != nullptr) {
    if (SSL_is_init_finished(connection.ssl)) SSL_shutdown(connection.ssl);
    ERR_clear_error();
    SSL_free(connection.ssl);
    connection.ssl = nullptr;
  }
  if (connection.fd >= 0) {
    shutdown(connection.fd, SHUT_WR);
    close(connection.fd);
  }
  connection.fd = -1;
  connection.dead = true;
  {
    std::lock_guard<std::mutex> lock(mutex);
    open.erase(connection.id);
  }
  connection.pieces.clear();
  connection.waiting.clear();
}

}  // namespace tessar::testing
