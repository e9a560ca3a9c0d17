/*
 * Keeps Basic authentication log-ins in an ordered map keyed by scheme, host, port and realm, as
 * SpaceOf derives them from an address. A password is overwritten with OPENSSL_cleanse before its
 * log-in is replaced, forgotten or cleared, and also when Keep refuses an address. Find returns a
 * copy of the kept log-in.
 */
#include "platform/netfront/store/login_store.h"

#include <openssl/crypto.h>

#include "platform/netfront/base/url.h"

namespace nfkit::store {
namespace {

void Wipe(Login& login) {
  // The bytes are zeroed before clear(), because clear() alone leaves the characters in the
  // string's buffer.
  if (!login.password.empty()) OPENSSL_cleanse(login.password.data(), login.password.size());
  login.password.clear();
}

}  // namespace

LoginStore::~LoginStore() { Clear(); }

std::optional<LoginStore::Space> LoginStore::SpaceOf(std::string_view url,
                                                     std::string_view realm) {
  const std::optional<url::Parts> parts = url::Split(url);
  if (!parts || parts->host.empty()) return std::nullopt;
  int32_t port = parts->port;
  if (parts->scheme == "http") {
    if (port < 0) port = 80;
  } else if (parts->scheme == "https") {
    if (port < 0) port = 443;
  } else {
    return std::nullopt;
  }
  return Space{parts->scheme, parts->host, port, std::string(realm)};
}

std::optional<Login> LoginStore::Find(std::string_view url, std::string_view realm) const {
  const std::optional<Space> space = SpaceOf(url, realm);
  if (!space) return std::nullopt;
  const auto found = logins_.find(*space);
  if (found == logins_.end()) return std::nullopt;
  return found->second;
}

bool LoginStore::Keep(std::string_view url, std::string_view realm, Login login) {
  const std::optional<Space> space = SpaceOf(url, realm);
  if (!space) {
    Wipe(login);
    return false;
  }
  // A new space gets an empty log-in here. An existing one has its old password wiped before the
  // move replaces it.
  Login& kept = logins_[*space];
  Wipe(kept);
  kept = std::move(login);
  return true;
}

void LoginStore::Forget(std::string_view url, std::string_view realm) {
  const std::optional<Space> space = SpaceOf(url, realm);
  if (!space) return;
  const auto found = logins_.find(*space);
  if (found == logins_.end()) return;
  Wipe(found->second);
  logins_.erase(found);
}

void LoginStore::Clear() {
  for (auto& [space, login] : logins_) Wipe(login);
  logins_.clear();
}

}  // namespace nfkit::store
