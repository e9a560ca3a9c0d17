// Addresses: resolving a reference against a base, and splitting an address into its parts
// (RFC 3986, through uriparser).
//
//   std::optional<std::string> link = nfkit::url::Resolve("http://a.org/b/c.html", "../d e.html");
//   // "http://a.org/d%20e.html"
//   std::optional<nfkit::url::Parts> parts = nfkit::url::Split(*link);   // parts->host == "a.org"
//
// References come from pages and users as they are written: blanks, bytes beyond ASCII and other
// characters that RFC 3986 does not allow are escaped first, backslashes count as slashes (as
// browsers read them), and tabs, line breaks and surrounding blanks are dropped.
#pragma once

#include <stdint.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace nfkit::url {

struct Parts {
  std::string scheme;    // lower case, without ":" ("http")
  std::string userInfo;  // before "@" in the authority, or empty
  std::string host;      // lower case; an IPv6 host without its brackets
  int32_t port = -1;     // as written, else -1
  std::string path;      // "/" when an address with a host has no path
  std::string query;     // without "?"
  std::string fragment;  // without "#"
  bool hasQuery = false;
  bool hasFragment = false;
};

// The reference made absolute against `base` (an absolute address), normalised; nothing when
// either cannot be read as an address.
std::optional<std::string> Resolve(std::string_view base, std::string_view reference);
// Resolve for many references against one base, which it reads once (the links of a page).
class Resolver {
 public:
  explicit Resolver(std::string_view base);
  ~Resolver();
  Resolver(const Resolver&) = delete;
  Resolver& operator=(const Resolver&) = delete;
  std::optional<std::string> Resolve(std::string_view reference) const;

 private:
  class Base;
  std::unique_ptr<Base> base_;
};
// The parts of an absolute address; nothing when it is not one.
std::optional<Parts> Split(std::string_view address);
// The scheme of an address in lower case without ":", or empty when it has none.
std::string Scheme(std::string_view address);
// The address without its "#fragment".
std::string_view WithoutFragment(std::string_view address);
// The reference as RFC 3986 allows it (see the header comment).
std::string Escape(std::string_view reference);

}  // namespace nfkit::url
