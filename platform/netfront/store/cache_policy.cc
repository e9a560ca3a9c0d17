/*
 * Reads the caching headers of a response. ForEachListItem walks the comma-separated items of
 * every header with a given name, and FindHeader takes the first header with a name.
 * ReadCacheControl gathers the directives that IsStorable and FreshUntil judge. StoredHeaders,
 * ValidatorsOf and UpdateHeaders shape the headers kept with a body, the headers sent to
 * revalidate it, and the merge of the reply.
 */
#include "platform/netfront/store/cache_policy.h"

#include <algorithm>

#include "platform/netfront/http/text.h"
#include "platform/netfront/store/http_date.h"

namespace nfkit::store {
namespace {

using net::EqualsNoCase;
using net::TrimBlanks;

// A delta-seconds value: digits only; past any date the cache deals with, all the same.
std::optional<int64_t> ParseSeconds(std::string_view text) {
  // One pair of surrounding quotes is dropped, so max-age="60" reads as 60.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    text = text.substr(1, text.size() - 2);
  }
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Once the value reaches kLatestDate it stops growing; later characters are still checked to
    // be digits.
    if (value < kLatestDate) value = value * 10 + (c - '0');
  }
  return value;
}

// Calls `each` with every comma-separated item of every header named `name`, blanks trimmed.
template <class Each>
void ForEachListItem(const net::HeaderList& headers, std::string_view name, Each&& each) {
  for (const net::Header& header : headers) {
    if (!EqualsNoCase(header.name, name)) continue;
    std::string_view rest = header.value;
    while (!rest.empty()) {
      size_t comma = rest.find(',');
      std::string_view item = TrimBlanks(rest.substr(0, comma));
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
      // Empty items, such as the one between the commas of "a,,b", are skipped.
      if (!item.empty()) each(item);
    }
  }
}

bool IsConnectionHeader(std::string_view name) {
  static constexpr std::string_view kDropped[] = {
      "connection", "keep-alive", "transfer-encoding", "te", "trailer", "upgrade",
      "proxy-authenticate", "proxy-connection", "content-encoding", "content-length",
      "set-cookie", "set-cookie2"};
  return std::any_of(std::begin(kDropped), std::end(kDropped),
                     [&](std::string_view dropped) { return EqualsNoCase(name, dropped); });
}

}  // namespace

const std::string* FindHeader(const net::HeaderList& headers, std::string_view name) {
  for (const net::Header& header : headers) {
    if (EqualsNoCase(header.name, name)) return &header.value;
  }
  return nullptr;
}

CacheControl ReadCacheControl(const net::HeaderList& headers) {
  CacheControl control;
  bool present = false;
  ForEachListItem(headers, "cache-control", [&](std::string_view item) {
    present = true;
    size_t equals = item.find('=');
    std::string_view name = TrimBlanks(item.substr(0, equals));
    if (EqualsNoCase(name, "no-store")) {
      control.noStore = true;
    } else if (EqualsNoCase(name, "no-cache")) {
      control.noCache = true;
    } else if (EqualsNoCase(name, "max-age") && equals != std::string_view::npos) {
      if (auto seconds = ParseSeconds(TrimBlanks(item.substr(equals + 1)))) {
        control.maxAge = seconds;
      }
    }
  });
  if (!present) {
    ForEachListItem(headers, "pragma", [&](std::string_view item) {
      if (EqualsNoCase(item, "no-cache")) control.noCache = true;
    });
  }
  return control;
}

bool IsStorable(const net::FetchResponse& response) {
  if (response.status != 200 || ReadCacheControl(response.headers).noStore) return false;
  bool variesByMore = false;
  // A Vary of Accept-Encoding alone, in any case, still lets the response be stored. Any other
  // item, "*" included, keeps it out.
  ForEachListItem(response.headers, "vary", [&](std::string_view item) {
    if (!EqualsNoCase(item, "accept-encoding")) variesByMore = true;
  });
  return !variesByMore;
}

int64_t FreshUntil(const net::HeaderList& headers, int64_t responseTime) {
  CacheControl control = ReadCacheControl(headers);
  if (control.noCache) return INT64_MIN;

  std::optional<int64_t> date;
  if (const std::string* value = FindHeader(headers, "date")) date = ParseHttpDate(*value);
  // The age comes from Date and is clamped at zero when Date lies after the response time; a
  // missing or unreadable Date gives zero. A larger Age header wins.
  int64_t age = std::max<int64_t>(0, responseTime - date.value_or(responseTime));
  if (const std::string* value = FindHeader(headers, "age")) {
    age = std::max(age, ParseSeconds(TrimBlanks(*value)).value_or(0));
  }

  // Example: received at 1000 with Date 990, Age 5 and max-age 60, the age is 10, the lifetime 60
  // and the result 1050. With Expires at 1100 instead, the lifetime is 110 and the result 1100.
  // With neither, the result is 990, already stale.
  int64_t lifetime = 0;
  if (control.maxAge) {
    lifetime = *control.maxAge;
  } else if (const std::string* value = FindHeader(headers, "expires")) {
    // An Expires that is no date ("0", "-1") means already expired.
    std::optional<int64_t> expires = ParseHttpDate(*value);
    if (expires) lifetime = std::max<int64_t>(0, *expires - date.value_or(responseTime));
  }
  // Every term lies within the dates of four-digit years, so the sum cannot overflow.
  return responseTime + std::min(lifetime, kLatestDate) - std::min(age, kLatestDate);
}

net::HeaderList ValidatorsOf(const net::HeaderList& headers) {
  net::HeaderList validators;
  if (const std::string* etag = FindHeader(headers, "etag")) {
    // Values are copied as given, so If-Modified-Since carries the Last-Modified text unparsed.
    validators.push_back({"If-None-Match", *etag});
  }
  if (const std::string* modified = FindHeader(headers, "last-modified")) {
    validators.push_back({"If-Modified-Since", *modified});
  }
  return validators;
}

net::HeaderList StoredHeaders(const net::HeaderList& headers) {
  net::HeaderList kept;
  for (const net::Header& header : headers) {
    if (!IsConnectionHeader(header.name)) kept.push_back(header);
  }
  return kept;
}

void UpdateHeaders(net::HeaderList* stored, const net::HeaderList& notModified) {
  net::HeaderList fresh = StoredHeaders(notModified);
  // The reply's connection headers are filtered out first, so they never replace stored ones.
  // Stored headers whose names the reply lacks stay where they are, and the reply's headers are
  // appended after them.
  std::erase_if(*stored, [&](const net::Header& old) {
    return FindHeader(fresh, old.name) != nullptr;
  });
  stored->insert(stored->end(), fresh.begin(), fresh.end());
}

}  // namespace nfkit::store
