// The log-ins the user gave for password-protected sites (HTTP Basic authentication), kept in
// memory for the session: never written to a file, never logged. Each belongs to one protection
// space, the scheme, host and port of the site and the realm it named, and is only ever looked up
// for that space, so that it never goes to another site.
//
//   nfkit::store::LoginStore logins;
//   logins.Keep("https://example.org/private/", "Members", {"ann", "secret"});
//   logins.Find("https://example.org/other", "Members");        // {"ann", "secret"}
//   logins.Find("http://example.org/private/", "Members");      // nothing: another scheme
#pragma once

#include <stdint.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace nfkit::store {

struct Login {
  std::string user;
  std::string password;
};

class LoginStore {
 public:
  LoginStore() = default;
  ~LoginStore();  // the passwords are wiped from memory
  LoginStore(const LoginStore&) = delete;
  LoginStore& operator=(const LoginStore&) = delete;

  // The log-in kept for the protection space of `url` (an absolute http: or https: address) and
  // `realm`; nothing when none is, or the address is not one.
  std::optional<Login> Find(std::string_view url, std::string_view realm) const;
  // Keeps `login` for that space in place of the one kept before; false when `url` is not an
  // absolute http: or https: address.
  bool Keep(std::string_view url, std::string_view realm, Login login);
  // Forgets the log-in of that space (its password wiped).
  void Forget(std::string_view url, std::string_view realm);
  void Clear();

 private:
  // scheme, host, port, realm
  using Space = std::tuple<std::string, std::string, int32_t, std::string>;
  static std::optional<Space> SpaceOf(std::string_view url, std::string_view realm);

  std::map<Space, Login> logins_;
};

}  // namespace nfkit::store
