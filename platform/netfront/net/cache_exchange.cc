/*
 * Decides at construction what one fetch does with the cache. A method other than GET or HEAD
 * drops the address's entry. A GET finds a copy that is either served as it is or, when it is
 * stale or the fetch is a reload, asked about with validators. The response head then refreshes
 * the copy on a 304, or starts collecting a storable 200 whose pieces gather until Complete stores
 * them; any other status leaves the cache alone.
 */
#include "platform/netfront/net/cache_exchange.h"

#include <new>
#include <string_view>
#include <utility>

#include "platform/netfront/store/cache_policy.h"

namespace nfkit::net {

CacheExchange::CacheExchange(store::HttpCache* cache, const FetchRequest& request,
                             int64_t maxBody, int64_t now)
    : cache_(cache), url_(request.url), get_(request.method == "GET"), maxBody_(maxBody) {
  if (cache_ == nullptr) return;
  if (!get_) {
    // What another method does may change what the address gives.
    if (request.method != "HEAD") cache_->Remove(url_);
    return;
  }
  using Use = store::HttpCache::Use;
  std::optional<store::CacheHit> hit =
      cache_->Find(url_, now, request.cache == CacheUse::kHistory ? Use::kHistory : Use::kFresh);
  if (!hit) return;
  if (hit->needsValidation) {
    validators_ = std::move(hit->validators);
  } else if (request.cache == CacheUse::kReload) {
    validators_ = store::ValidatorsOf(hit->response.headers);
  } else {
    servable_ = std::move(hit);
  }
}

std::optional<store::CacheHit> CacheExchange::Head(const FetchResponse& head, int64_t now) {
  if (cache_ == nullptr || !get_) return std::nullopt;
  if (head.status == 304 && !validators_.empty()) {
    std::optional<store::CacheHit> refreshed = cache_->Revalidated(url_, head, now);
    refetch_ = !refreshed;
    return refreshed;
  }
  if (head.status != 200) return std::nullopt;
  head_ = head;
  head_.url = url_;
  collecting_ = store::IsStorable(head_);
  if (!collecting_) cache_->Remove(url_);
  return std::nullopt;
}

void CacheExchange::Body(const char* data, size_t length) {
  if (!collecting_) return;
  // Collecting stops once the total would pass maxBody_: with 100 allowed, 60 held and a 50-byte
  // piece, 110 > 100 drops the copy.
  if (static_cast<int64_t>(body_.size() + length) > maxBody_) {
    collecting_ = false;  // more than the cache could keep
  } else {
    try {
      body_.insert(body_.end(), data, data + length);
    } catch (const std::bad_alloc&) {
      collecting_ = false;  // the kit heap is full: the page matters more than its copy
    }
  }
  if (!collecting_) {
    store::KitBytes().swap(body_);
    cache_->Remove(url_);  // an older copy no longer stands for what the address gives
  }
}

void CacheExchange::Complete(int64_t now) {
  if (!collecting_) return;
  collecting_ = false;
  cache_->Store(head_, std::string_view(body_.data(), body_.size()), now);
  store::KitBytes().swap(body_);
}

}  // namespace nfkit::net
