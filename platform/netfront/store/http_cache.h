// The browser's HTTP cache: responses to GET requests kept in the cache directory, so that a
// page seen before (above all on a back navigation) comes without the network.
//
//   nfkit::store::HttpCache cache;
//   cache.SetLimits(0x500000, 500);
//   cache.SetDirectory("/data/cache");
//   if (auto hit = cache.Find(url, now, HttpCache::Use::kFresh)) {
//     if (!hit->needsValidation) serve hit->response and hit->body;
//     else send the request with hit->validators; on 304: cache.Revalidated(url, reply, now)
//   }
//   ... a 200 response came whole: cache.Store(response, body, now);
//   cache.Flush();   // the index, at the end of a load and at shutdown
//
// The directory holds "httpcache.idx" (see cache_index.h) and one file "httpcache_<n>.bin" per
// body, each written through the port's file peers, readable by their owner only. Bodies are
// written when stored; the index when flushed (and when the directory changes or the cache goes).
// A body whose size or checksum no longer matches its index entry is never served: the entry
// goes. The entry used longest ago is the first to go when the size or entry limit is reached.
// Times are seconds since 1970 UTC, given by the caller; everything runs on the kit's thread.
#pragma once

#include <stdint.h>

#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/http/message.h"
#include "platform/netfront/store/cache_index.h"

namespace nfkit::store {

// Bytes held against the kit heap.
using KitBytes = std::vector<char, KitAllocator<char>>;

struct CacheHit {
  net::FetchResponse response;  // as stored; contentLength is the body's size
  KitBytes body;                // decoded
  // The stored copy is stale: send the request with `validators`; a 304 reply goes to
  // Revalidated, any other reply replaces the copy (Store) or drops it (Remove).
  bool needsValidation = false;
  net::HeaderList validators;
};

class HttpCache {
 public:
  // The preferences' defaults.
  static constexpr int64_t kDefaultSize = 0x500000;
  static constexpr int32_t kDefaultEntries = 500;

  HttpCache() = default;
  ~HttpCache();
  HttpCache(const HttpCache&) = delete;
  HttpCache& operator=(const HttpCache&) = delete;

  // Bytes and entries the cache may hold (either 0 or less: it keeps nothing). Entries past a
  // lowered limit go at once, the oldest first.
  void SetLimits(int64_t maxBytes, int32_t maxEntries);
  // The folder of the cache; empty: none (nothing is kept). The index of the previous folder is
  // written first; the new folder's index is read, its damaged entries dropped.
  void SetDirectory(const std::string& directory);
  const std::string& Directory() const { return directory_; }

  enum class Use {
    kFresh,    // a normal load: a fresh copy is served, a stale one needs validation
    kHistory,  // a move through the history: whatever copy is kept is served as it is
  };
  // The stored response for a GET of `url`. Nothing when there is none, when a stale copy has no
  // validators, or when its body cannot be read (a body that no longer matches its entry drops
  // the entry; one the kit heap has no room for leaves it).
  std::optional<CacheHit> Find(std::string_view url, int64_t now, Use use);

  // Keeps a whole 200 response to a GET (response.url is the address; body decoded) when its
  // headers allow; a response that may not be kept drops any older copy. False when nothing was
  // kept.
  bool Store(const net::FetchResponse& response, std::string_view body, int64_t now);

  // A 304 came for the stale copy of `url`: its headers refresh the entry, which is served.
  std::optional<CacheHit> Revalidated(std::string_view url, const net::FetchResponse& notModified,
                                      int64_t now);

  // Drops the copy of `url` (after a POST to it, or a reply that replaces it without a body).
  void Remove(std::string_view url);
  // Drops every entry and removes the cache's files from the folder.
  void Clear();
  // Writes the index when it changed. False when it could not be written.
  bool Flush();

  int32_t EntryCount() const { return static_cast<int32_t>(entries_.size()); }
  int64_t TotalBytes() const { return totalBytes_; }

 private:
  using Entries = std::list<CacheRecord>;  // the oldest use first

  std::string BodyPath(uint32_t slot) const;
  void LoadIndex();
  bool Admit(CacheRecord record);
  void Erase(Entries::iterator entry, bool removeBody);
  void EraseAll();
  void TrimTo(int64_t bytes, int32_t entries);
  uint32_t FreeSlot() const;
  void RemoveBodyFiles(uint32_t slots);
  // The body when it is whole; `damaged` tells a body that does not match its entry from one
  // the kit heap has no room for.
  std::optional<KitBytes> ReadBody(const CacheRecord& record, bool* damaged) const;
  CacheHit HitOf(const CacheRecord& record, KitBytes body) const;

  std::string directory_;
  int64_t maxBytes_ = kDefaultSize;
  int32_t maxEntries_ = kDefaultEntries;
  Entries entries_;
  std::unordered_map<std::string_view, Entries::iterator> byUrl_;
  int64_t totalBytes_ = 0;
  bool dirty_ = false;
  Reservation memory_;
};

}  // namespace nfkit::store
