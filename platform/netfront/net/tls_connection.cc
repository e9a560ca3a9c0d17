/*
 * Runs an OpenSSL client session over two memory BIOs and moves its bytes through the port's TCP
 * peer calls. Fill reads the socket into the incoming BIO, and Flush drains the outgoing BIO into
 * outgoing_ and writes that to the socket. Handshake, Write, Read and CheckIdle each call OpenSSL
 * in a loop and pass any failed return to Outcome, which flushes and fills, then says whether to
 * retry (again) or what to report. VerifyChain runs inside the handshake: it collects failures_
 * and holds the handshake until AnswerCertificate sets verdict_, and the next Handshake re-enters
 * it to apply that verdict.
 */
#include "platform/netfront/net/tls_connection.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>

#include "platform/netfront/include/port/slim_net_peers.h"

namespace nfkit::net {
namespace {

// What OpenSSL holds for one connection while it works (its records both ways and its state),
// on the kit heap.
constexpr int64_t kConnectionBytes = 48 * 1024;
// A TLS record's largest plaintext: what one write takes at most.
constexpr int32_t kRecordBytes = 16 * 1024;

// Several OpenSSL codes for a chain that reaches no trusted root share one bit, and any code not
// listed counts as another failure.
uint32_t FailureOf(int error) {
  switch (error) {
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_CERT_UNTRUSTED:
      return kCertificateUntrusted;
    case X509_V_ERR_CERT_HAS_EXPIRED:
      return kCertificateExpired;
    case X509_V_ERR_CERT_NOT_YET_VALID:
      return kCertificateNotYetValid;
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
      return kCertificateNameMismatch;
    default:
      return kCertificateOtherFailure;
  }
}

// The first i2d_X509 call, with a null output, only measures; the second writes into the sized
// string and advances out. A non-positive length or a short write gives an empty string.
std::string DerOf(X509* certificate) {
  std::string der;
  const int length = i2d_X509(certificate, nullptr);
  if (length <= 0) return der;
  der.resize(static_cast<size_t>(length));
  auto* out = reinterpret_cast<unsigned char*>(der.data());
  if (i2d_X509(certificate, &out) != length) der.clear();
  return der;
}

// The SSL sits in the store context's ex data, and Create stored the connection as that SSL's app
// data; the result is null when either link is missing.
TlsConnection* ConnectionOf(X509_STORE_CTX* store) {
  auto* ssl = static_cast<SSL*>(
      X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
  return ssl == nullptr ? nullptr : static_cast<TlsConnection*>(SSL_get_app_data(ssl));
}

}  // namespace

std::unique_ptr<TlsConnection> TlsConnection::Create(SSL_CTX* context, int32_t socket,
                                                     const std::string& host, int64_t utcNow,
                                                     bool* noMemory) {
  // A null context fails without setting *noMemory, so the flag tells a full heap apart from an
  // OpenSSL failure.
  if (context == nullptr) return nullptr;
  std::unique_ptr<TlsConnection> connection(new TlsConnection(socket));
  if (!connection->memory_.Resize(kConnectionBytes)) {
    *noMemory = true;
    return nullptr;
  }
  SSL* ssl = SSL_new(context);
  BIO* in = BIO_new(BIO_s_mem());
  BIO* out = BIO_new(BIO_s_mem());
  // Whichever allocations succeeded are freed (the free calls accept null), and the error queue is
  // emptied so it cannot mislead a later SSL_get_error.
  if (ssl == nullptr || in == nullptr || out == nullptr) {
    SSL_free(ssl);
    BIO_free(in);
    BIO_free(out);
    ERR_clear_error();
    return nullptr;
  }
  // With -1, an empty incoming BIO reads as "retry", so OpenSSL reports WANT_READ instead of an
  // end of stream until Fill sees the socket end.
  BIO_set_mem_eof_return(in, -1);  // nothing there yet is not the end
  // The SSL now owns both BIOs and frees them with itself; network_ and toNetwork_ are borrowed
  // pointers.
  SSL_set_bio(ssl, in, out);
  connection->ssl_ = ssl;
  connection->network_ = in;
  connection->toNetwork_ = out;
  // ConnectionOf relies on this pointer to find the connection during verification.
  SSL_set_app_data(ssl, connection.get());
  X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
  // The expired and not-yet-valid checks compare against this given time, not the system clock.
  X509_VERIFY_PARAM_set_time(param, static_cast<time_t>(utcNow));
  // An address is matched as an address; a name as a name, and told to the server.
  if (X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) != 1) {
    // Reached only when host does not parse as an IP address; a wildcard must then be a whole
    // leftmost label.
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    if (X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size()) != 1 ||
        SSL_set_tlsext_host_name(ssl, host.c_str()) != 1) {
      ERR_clear_error();
      return nullptr;
    }
  }
  ERR_clear_error();
  SSL_set_connect_state(ssl);
  return connection;
}

// Frees the SSL and, through it, both BIOs; the socket is left open.
TlsConnection::~TlsConnection() { SSL_free(ssl_); }

void TlsConnection::Prepend(const char* data, size_t length) {
  // These bytes land ahead of anything Fill reads later, so they must be given before the first
  // Handshake.
  if (length > 0) BIO_write(network_, data, static_cast<int>(length));
}

// When outgoing_ is used up it is refilled with all that OpenSSL has queued; each socket write
// advances outgoingSent_, so a partial send resumes in order on the next call.
TlsConnection::Result TlsConnection::Flush() {
  for (;;) {
    if (outgoingSent_ == outgoing_.size()) {
      outgoing_.clear();
      outgoingSent_ = 0;
      const size_t pending = BIO_ctrl_pending(toNetwork_);
      if (pending == 0) return kDone;
      outgoing_.resize(pending);
      const int taken = BIO_read(toNetwork_, outgoing_.data(), static_cast<int>(pending));
      outgoing_.resize(taken > 0 ? static_cast<size_t>(taken) : 0);
      continue;
    }
    const size_t left = outgoing_.size() - outgoingSent_;
    const int32_t sent = slimTCPWritePeer(socket_, outgoing_.data() + outgoingSent_,
                                          static_cast<int32_t>(std::min<size_t>(left, 1 << 20)));
    // A zero-byte write counts as would-block; the write wait is added to any wait already
    // recorded.
    if (sent == SLIM_E_WOULDBLOCK || sent == 0) {
      waitsFor_ |= SLIM_NET_WRITE;
      return kWouldBlock;
    }
    if (sent < 0) return kSocketFailed;
    sentAny_ = true;
    outgoingSent_ += static_cast<size_t>(sent);
  }
}

TlsConnection::Result TlsConnection::Fill() {
  if (ended_) return kClosed;
  char buffer[kRecordBytes];
  const int32_t got = slimTCPReadPeer(socket_, buffer, sizeof buffer);
  if (got == SLIM_E_WOULDBLOCK) return kWouldBlock;
  if (got == 0) {
    ended_ = true;
    BIO_set_mem_eof_return(network_, 0);  // what is left is all there will be
    return kClosed;
  }
  if (got < 0) return kSocketFailed;
  BIO_write(network_, buffer, got);
  return kDone;
}

// On want-read or want-write it sends what OpenSSL wrote, then reads once: new bytes set *again so
// the caller repeats its call, and a would-block records the read wait, plus the write wait while
// bytes remain unsent.
TlsConnection::Result TlsConnection::Outcome(int value, bool* again) {
  *again = false;
  const int error = SSL_get_error(ssl_, value);
  // SSL_get_error reads the error queue, so the queue is cleared only after it.
  ERR_clear_error();
  switch (error) {
    case SSL_ERROR_WANT_READ:
    case SSL_ERROR_WANT_WRITE: {
      if (Flush() == kSocketFailed) return kSocketFailed;
      const Result filled = Fill();
      if (filled == kDone) {
        *again = true;
        return kDone;
      }
      if (filled == kWouldBlock) {
        // Assigned, not added, so this replaces any write wait Flush set; the write wait returns
        // only while outgoing_ still holds unsent bytes.
        waitsFor_ = SLIM_NET_READ | (outgoing_.size() > outgoingSent_ ? SLIM_NET_WRITE : 0);
      }
      return filled;
    }
    case SSL_ERROR_WANT_RETRY_VERIFY:
      // VerifyChain held the handshake; the caller answers, then calls Handshake again.
      return kCertificateHeld;
    case SSL_ERROR_ZERO_RETURN:
      return kClosed;
    default:
      // The alert that says why goes to the server, as far as the socket takes it.
      Flush();
      // A TLS failure after the socket ended is reported as the server closing.
      return ended_ ? kClosed : kTlsFailed;
  }
}

TlsConnection::Result TlsConnection::Handshake() {
  // Cleared on each call so waitsFor_ names only this call's wait.
  waitsFor_ = 0;
  for (;;) {
    const int value = SSL_do_handshake(ssl_);
    if (value == 1) {
      ERR_clear_error();
      // The last flight may still be queued; a would-block still counts as done, since Write and
      // Read send the rest.
      return Flush() == kSocketFailed ? kSocketFailed : kDone;
    }
    bool again = false;
    const Result result = Outcome(value, &again);
    if (!again) return result;
  }
}

void TlsConnection::AnswerCertificate(bool accept) {
  // An answer given while nothing is asked is ignored.
  if (verdict_ == Verdict::kAsked) verdict_ = accept ? Verdict::kAccepted : Verdict::kRefused;
}

TlsConnection::Result TlsConnection::Write(const char* data, int32_t length, int32_t* written) {
  *written = 0;
  waitsFor_ = 0;
  // Bytes that wait for the socket go first: no more is taken while they wait.
  if (const Result flushed = Flush(); flushed != kDone) return flushed;
  for (;;) {
    // At most one record is offered per call, so *written is at most 16 KiB.
    const int value = SSL_write(ssl_, data, std::min(length, kRecordBytes));
    if (value > 0) {
      *written = value;
      return Flush() == kSocketFailed ? kSocketFailed : kDone;
    }
    bool again = false;
    const Result result = Outcome(value, &again);
    if (!again) return result;
  }
}

TlsConnection::Result TlsConnection::Read(char* buffer, int32_t size, int32_t* got) {
  *got = 0;
  waitsFor_ = 0;
  if (Flush() == kSocketFailed) return kSocketFailed;
  for (;;) {
    const int value = SSL_read(ssl_, buffer, size);
    if (value > 0) {
      *got = value;
      return kDone;
    }
    bool again = false;
    const Result result = Outcome(value, &again);
    if (!again) return result;
  }
}

int32_t TlsConnection::CheckIdle() {
  if (Flush() == kSocketFailed) return SLIM_E_FAILED;
  for (;;) {
    char byte;
    const int value = SSL_peek(ssl_, &byte, 1);
    // Peeking a single byte leaves any data in place; this is SSL_peek's only positive result.
    if (value > 0) return SLIM_E_FAILED;  // an answer nobody asked for: out of step
    bool again = false;
    switch (Outcome(value, &again)) {
      case kDone:
        // New bytes arrived; peek again to see whether they hold data or a close.
        if (again) continue;
        // Outcome does not return kDone without setting again, so this return is only a guard.
        return SLIM_E_FAILED;
      case kWouldBlock: return SLIM_E_WOULDBLOCK;
      case kClosed: return 0;
      default: return SLIM_E_FAILED;
    }
  }
}

void TlsConnection::Close() {
  // Nothing is sent before the handshake has finished or after the socket ended.
  if (ended_ || SSL_is_init_finished(ssl_) != 1) return;
  SSL_shutdown(ssl_);
  ERR_clear_error();
  Flush();
}

// On the first pass (kNone) it verifies the chain itself; if any failure shows, it sets kAsked and
// returns the retry value, so SSL_do_handshake stops with WANT_RETRY_VERIFY. On re-entry the
// stored verdict decides: accepted passes, refused fails with an application error, and still
// asked holds again.
int TlsConnection::VerifyChain(X509_STORE_CTX* store, void* /*unused*/) {
  TlsConnection* connection = ConnectionOf(store);
  if (connection == nullptr) return 0;
  SSL* ssl = connection->ssl_;
  switch (connection->verdict_) {
    case Verdict::kAccepted: return 1;
    case Verdict::kRefused:
      X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
      return 0;
    case Verdict::kAsked: return SSL_set_retry_verify(ssl);
    case Verdict::kNone: break;
  }
  // Every reason the chain fails is collected, so that the question can name them all.
  X509_STORE_CTX_set_verify_cb(store, [](int ok, X509_STORE_CTX* each) {
    TlsConnection* c = ok == 0 ? ConnectionOf(each) : nullptr;
    if (c != nullptr) c->failures_ |= FailureOf(X509_STORE_CTX_get_error(each));
    return 1;
  });
  // Reset so that an earlier verification's reasons and certificates do not carry over.
  connection->failures_ = 0;
  connection->offered_.clear();
  // offered_ holds the leaf first, then each other certificate the server sent, skipping copies of
  // the leaf.
  if (X509* own = X509_STORE_CTX_get0_cert(store); own != nullptr) {
    connection->offered_.push_back(DerOf(own));
    STACK_OF(X509)* others = X509_STORE_CTX_get0_untrusted(store);
    for (int i = 0; i < sk_X509_num(others); ++i) {
      X509* other = sk_X509_value(others, i);
      if (X509_cmp(other, own) != 0) connection->offered_.push_back(DerOf(other));
    }
  }
  // A failed verify that the callback's bits do not explain still marks the chain as failed.
  if (X509_verify_cert(store) != 1) connection->failures_ |= kCertificateOtherFailure;
  ERR_clear_error();
  if (connection->failures_ == 0) return 1;
  connection->verdict_ = Verdict::kAsked;
  return SSL_set_retry_verify(ssl);
}

}  // namespace nfkit::net
