// A TLS client connection over a socket of the port: OpenSSL reads and writes only memory
// buffers, and the bytes travel through the TCP peers, never through a socket call of OpenSSL's.
//
//   bool noMemory = false;
//   std::unique_ptr<TlsConnection> tls =
//       TlsConnection::Create(context, socket, host, now, &noMemory);
//   for (;;) switch (tls->Handshake()) {
//     case TlsConnection::kDone: ...                 // Write and Read from now on
//     case TlsConnection::kWouldBlock: wait for tls->WaitsFor(), then again
//     case TlsConnection::kCertificateHeld: tls->AnswerCertificate(accept), then again
//     default: failed
//   }
//
// The server's chain must end in a root of the context and name the host (an IP address is
// matched as an address), at the time given. When it does not, the handshake is held: the
// connection reports kCertificateHeld with the reasons (CertificateFailures) and waits for
// AnswerCertificate, which lets it go on (accepted) or fail (refused).
#pragma once

#include <stdint.h>

#include <memory>
#include <string>

#include "platform/netfront/base/heap.h"

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;
typedef struct bio_st BIO;
typedef struct x509_store_ctx_st X509_STORE_CTX;

namespace nfkit::net {

class TlsConnection {
 public:
  enum Result {
    kDone,             // the step is complete (for Read and Write: bytes moved)
    kWouldBlock,       // the socket must become ready first (WaitsFor says for what)
    kClosed,           // the server closed the connection (its TLS close, or the socket's end)
    kSocketFailed,     // the socket failed
    kTlsFailed,        // the TLS layer failed: a protocol error, or the certificate was refused
    kCertificateHeld,  // the handshake waits for AnswerCertificate
  };

  // Why a certificate did not verify (bits of CertificateFailures).
  enum CertificateFailure : uint32_t {
    kUntrusted = 0x01,      // its chain does not end in a trusted root
    kExpired = 0x02,
    kNotYetValid = 0x04,
    kNameMismatch = 0x08,   // it is not for the host
    kOtherFailure = 0x10,
  };

  // A connection to `host` (a name or an IPv4 address) over the connected socket, verifying at
  // `utcNow`; null when OpenSSL fails, or the kit heap has no room (*noMemory set then). The
  // socket stays the caller's.
  static std::unique_ptr<TlsConnection> Create(SSL_CTX* context, int32_t socket,
                                               const std::string& host, int64_t utcNow,
                                               bool* noMemory);
  ~TlsConnection();
  TlsConnection(const TlsConnection&) = delete;
  TlsConnection& operator=(const TlsConnection&) = delete;

  // Bytes that came on the socket before the connection was made (after a proxy's answer to
  // CONNECT): they are the server's first.
  void Prepend(const char* data, size_t length);

  // Moves the handshake on as far as it can.
  Result Handshake();
  uint32_t CertificateFailures() const { return failures_; }
  // The answer to a held certificate; the next Handshake goes on with it.
  void AnswerCertificate(bool accept);

  // Encrypts up to `length` bytes; *written tells how many were taken (kDone). Bytes taken may
  // still wait for the socket: Read and Write send them on.
  Result Write(const char* data, int32_t length, int32_t* written);
  // Decrypted bytes into `buffer`; *got tells how many (kDone).
  Result Read(char* buffer, int32_t size, int32_t* got);
  // What the connection waits for after kWouldBlock: SLIM_NET_READ, SLIM_NET_WRITE, or both.
  int32_t WaitsFor() const { return waitsFor_; }
  // Whether any byte has gone out on the socket (so that its connection stands).
  bool SentAny() const { return sentAny_; }

  // The keep-alive check of an idle connection, through its TLS layer: 0 the server closed it,
  // -2 still open, -1 failed or bytes came that nobody asked for.
  int32_t CheckIdle();
  // Says goodbye to the server (its TLS close, as far as the socket takes it at once).
  void Close();

  // The context's certificate check (installed by TlsContext).
  static int VerifyChain(X509_STORE_CTX* store, void* unused);

 private:
  enum class Verdict { kNone, kAsked, kAccepted, kRefused };

  explicit TlsConnection(int32_t socket) : socket_(socket) {}
  // Sends what OpenSSL has written: kDone (all of it went), kWouldBlock, or kSocketFailed.
  Result Flush();
  // Reads what the socket has into OpenSSL: kDone (bytes came), kWouldBlock, kClosed, or
  // kSocketFailed.
  Result Fill();
  // After an OpenSSL call returned `value`: what it means, reading and sending as needed.
  Result Outcome(int value, bool* again);

  int32_t socket_;
  SSL* ssl_ = nullptr;
  BIO* network_ = nullptr;  // OpenSSL's side of the bytes that travel: in (read) and out
  BIO* toNetwork_ = nullptr;
  std::string outgoing_;    // bytes taken from OpenSSL that the socket has not taken yet
  size_t outgoingSent_ = 0;
  int32_t waitsFor_ = 0;
  bool sentAny_ = false;
  bool ended_ = false;      // the socket reached its end
  uint32_t failures_ = 0;
  Verdict verdict_ = Verdict::kNone;
  Reservation memory_;
};

}  // namespace nfkit::net
