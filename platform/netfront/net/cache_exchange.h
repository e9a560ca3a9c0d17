// How one GET of the HTTP channel uses the browser's HTTP cache: a copy served without the
// network (fresh, or any copy for a move through the history), a stale copy asked about with its
// validators and served again on 304, and a whole 200 response kept for later. A fetch with
// another method drops the address's copy.
//
//   CacheExchange cache(store, request, now);
//   if (std::optional<store::CacheHit> hit = cache.TakeServable()) serve it
//   ...send the request with cache.Validators()
//   on the response head:  if (auto refreshed = cache.Head(head, now)) serve it   (a 304)
//   on each body piece:    cache.Body(data, length)
//   at its end:            cache.Complete(now)
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <optional>
#include <utility>

#include "platform/netfront/net/fetch.h"
#include "platform/netfront/store/http_cache.h"

namespace nfkit::net {

class CacheExchange {
 public:
  // `cache` may be null (no cache); `maxBody` is the most the cache may hold at all.
  CacheExchange(store::HttpCache* cache, const FetchRequest& request, int64_t maxBody,
                int64_t now);

  // The copy to serve without the network, once.
  std::optional<store::CacheHit> TakeServable() { return std::exchange(servable_, std::nullopt); }
  // The headers that ask whether the stale copy still holds; empty when there is none.
  const HeaderList& Validators() const { return validators_; }

  // The head of the response: the refreshed copy when it is a 304 for the copy asked about (a
  // copy that can no longer be read gives nothing: the fetch must go again without validators,
  // see Refetch).
  std::optional<store::CacheHit> Head(const FetchResponse& head, int64_t now);
  bool Refetch() const { return refetch_; }
  void Body(const char* data, size_t length);
  // The response ended whole.
  void Complete(int64_t now);

 private:
  store::HttpCache* cache_;
  std::string url_;
  bool get_ = false;
  int64_t maxBody_;
  std::optional<store::CacheHit> servable_;
  HeaderList validators_;
  bool refetch_ = false;
  bool collecting_ = false;
  FetchResponse head_;
  store::KitBytes body_;
};

}  // namespace nfkit::net
