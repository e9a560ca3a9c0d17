/*
 * Keeps HTTP responses as a list of CacheRecord entries ordered from least to most recently used,
 * with byUrl_ mapping each fragment-free URL to its list node, totalBytes_ summing the records'
 * sizes and memory_ reserving each entry's cost on the kit heap. Admit adds an entry and Erase or
 * EraseAll remove them, keeping the list, map, byte total and reservation in step. Bodies go to
 * one file per slot when stored. The index is written only by Flush and only when dirty_ is set.
 * Find and Revalidated check a body's size and CRC before serving it and move the served entry to
 * the back, where TrimTo erases last.
 */
#include "platform/netfront/store/http_cache.h"

#include <algorithm>
#include <new>

#include "platform/netfront/base/url.h"
#include "platform/netfront/include/port/slim_file_peers.h"
#include "platform/netfront/store/cache_policy.h"
#include "platform/netfront/store/files.h"

namespace nfkit::store {
namespace {

constexpr std::string_view kIndexName = "httpcache.idx";
constexpr int64_t kIndexLimit = int64_t{64} << 20;  // no index of ours grows this large
// Reads go in pieces of at most 64 KiB, so each length fits the int32_t that PeerFile::Read takes.
constexpr int32_t kReadPiece = 64 << 10;

// What an entry costs the kit heap besides its body: the record, its text, the list and map.
int64_t MemoryOf(const CacheRecord& record) {
  // Only the record's text counts against the heap, not its body, which stays in its own file: the
  // body's size is taken off Size(). With a 20-character URL, Size() of 1000 and a 600-byte body,
  // the cost is sizeof(CacheRecord) + 64 + 20 + 400.
  return static_cast<int64_t>(sizeof(CacheRecord) + 64 + record.url.size()) + record.Size() -
         static_cast<int64_t>(record.bodySize);
}

// Fills `bytes` from the file: false when it ends or fails first.
bool ReadInto(PeerFile& file, KitBytes* bytes) {
  size_t got = 0;
  while (got < bytes->size()) {
    int32_t piece = static_cast<int32_t>(std::min<size_t>(bytes->size() - got, kReadPiece));
    int32_t read = file.Read(bytes->data() + got, piece);
    // A read of 0 or less ends the loop, so a file shorter than `bytes` gives false rather than a
    // buffer padded with zeros.
    if (read <= 0) return false;
    got += static_cast<size_t>(read);
  }
  return true;
}

std::string_view View(const KitBytes& bytes) {
  return std::string_view(bytes.data(), bytes.size());
}

}  // namespace

// A changed index is written before the cache goes, and a failure to write it is ignored.
HttpCache::~HttpCache() { Flush(); }

void HttpCache::SetLimits(int64_t maxBytes, int32_t maxEntries) {
  // A negative limit becomes 0, and Store keeps nothing at 0. The entry count is capped at
  // kCacheSlotLimit, and TrimTo applies lowered limits at once.
  maxBytes_ = std::max<int64_t>(maxBytes, 0);
  maxEntries_ = std::clamp<int32_t>(maxEntries, 0, static_cast<int32_t>(kCacheSlotLimit));
  TrimTo(maxBytes_, maxEntries_);
}

void HttpCache::SetDirectory(const std::string& directory) {
  if (directory == directory_) return;
  // The old index is written before EraseAll empties memory. EraseAll deletes no body files, so
  // the old folder stays whole on disk.
  Flush();
  EraseAll();
  directory_ = directory;
  // dirty_ is cleared so the new folder's index is rewritten only if LoadIndex finds damage or the
  // entries change later.
  dirty_ = false;
  if (!directory_.empty()) LoadIndex();
}

std::optional<CacheHit> HttpCache::Find(std::string_view url, int64_t now, Use use) {
  // The fragment is stripped, so "page#a" and "page#b" find the same entry.
  auto found = byUrl_.find(url::WithoutFragment(url));
  if (found == byUrl_.end()) return std::nullopt;
  Entries::iterator entry = found->second;
  // kHistory never counts a copy as stale. With kFresh the copy is already stale at the second
  // equal to freshUntil.
  const bool stale = use == Use::kFresh && now >= entry->freshUntil;
  net::HeaderList validators;
  if (stale) {
    validators = ValidatorsOf(entry->headers);
    // A stale copy with no validators cannot be revalidated. Nothing is returned, but the entry
    // stays.
    if (validators.empty()) return std::nullopt;
  }
  bool damaged = false;
  std::optional<KitBytes> body = ReadBody(*entry, &damaged);
  if (!body) {
    // Only a body that fails its size or CRC check drops the entry and its file. A lack of heap
    // space leaves both in place.
    if (damaged) Erase(entry, true);
    return std::nullopt;
  }
  // The entry moves to the back, the most recently used. Since Flush writes entries in list order,
  // the index changes and dirty_ is set.
  entries_.splice(entries_.end(), entries_, entry);
  dirty_ = true;
  CacheHit hit = HitOf(*entry, std::move(*body));
  hit.needsValidation = stale;
  hit.validators = std::move(validators);
  return hit;
}

bool HttpCache::Store(const net::FetchResponse& response, std::string_view body, int64_t now) {
  if (directory_.empty() || maxBytes_ <= 0 || maxEntries_ <= 0) return false;
  std::string address(url::WithoutFragment(response.url));
  std::string scheme = url::Scheme(address);
  if (scheme != "http" && scheme != "https") return false;

  CacheRecord record;
  record.url = address;
  record.storedAt = now;
  record.freshUntil = FreshUntil(response.headers, now);
  record.bodySize = body.size();
  record.bodyCrc = Crc32(body);
  record.status = response.status;
  record.reason = response.reason;
  record.mimeType = response.mimeType;
  record.charset = response.charset;
  record.headers = StoredHeaders(response.headers);
  std::string encoded;
  // The record is encoded into a scratch string only to check that it can be encoded. If it cannot
  // be kept, any older copy is also removed, so it cannot be served in place of this response.
  if (!IsStorable(response) || record.Size() > maxBytes_ ||
      !AppendCacheRecord(record, &encoded)) {
    Remove(address);
    return false;
  }

  Remove(address);
  // The old copy goes first, so its bytes and slot are free again. TrimTo then leaves room for
  // exactly one more entry of this size.
  TrimTo(maxBytes_ - record.Size(), maxEntries_ - 1);
  record.slot = FreeSlot();
  const std::string path = BodyPath(record.slot);
  if (!WritePrivateFile(path, body)) return false;
  if (!Admit(std::move(record))) {
    // If the heap refuses the entry, its freshly written body file is deleted so that no file is
    // left that no entry names.
    slimFileDeletePeer(path.c_str());
    return false;
  }
  dirty_ = true;
  return true;
}

std::optional<CacheHit> HttpCache::Revalidated(std::string_view url,
                                               const net::FetchResponse& notModified,
                                               int64_t now) {
  auto found = byUrl_.find(url::WithoutFragment(url));
  if (found == byUrl_.end()) return std::nullopt;
  Entries::iterator entry = found->second;
  bool damaged = false;
  std::optional<KitBytes> body = ReadBody(*entry, &damaged);
  if (!body) {
    if (damaged) Erase(entry, true);
    return std::nullopt;
  }
  // The refresh works on a copy. The entry is replaced only when the copy encodes and the
  // reservation can change by the difference in cost; otherwise the old headers stay, but the body
  // is still served.
  CacheRecord updated = *entry;
  UpdateHeaders(&updated.headers, notModified.headers);
  updated.storedAt = now;
  updated.freshUntil = FreshUntil(updated.headers, now);
  std::string encoded;
  if (AppendCacheRecord(updated, &encoded) &&
      memory_.Resize(memory_.Bytes() + MemoryOf(updated) - MemoryOf(*entry))) {
    // The map's key is a view into the entry's url, so the key is erased before the move and added
    // again from the new string.
    byUrl_.erase(found);
    totalBytes_ += updated.Size() - entry->Size();
    *entry = std::move(updated);
    byUrl_.emplace(entry->url, entry);
  }
  entries_.splice(entries_.end(), entries_, entry);
  dirty_ = true;
  CacheHit hit = HitOf(*entry, std::move(*body));
  // If the 304 brings no-store, this one hit is still served, since HitOf has copied the record,
  // but the entry and its body go.
  if (ReadCacheControl(entry->headers).noStore) Erase(entry, true);
  return hit;
}

void HttpCache::Remove(std::string_view url) {
  auto found = byUrl_.find(url::WithoutFragment(url));
  if (found != byUrl_.end()) Erase(found->second, true);
}

void HttpCache::Clear() {
  // Slots run from maxEntries_ up past the highest slot in use. For example, 500 entries allowed
  // with one entry in slot 612 gives 613 files to delete. After EraseAll, RemoveBodyFiles finds no
  // entry in use and deletes every slot's file.
  uint32_t slots = static_cast<uint32_t>(maxEntries_);
  for (const CacheRecord& record : entries_) slots = std::max(slots, record.slot + 1);
  EraseAll();
  if (directory_.empty()) return;
  RemoveBodyFiles(slots);
  slimFileDeletePeer(JoinPath(directory_, kIndexName).c_str());
  dirty_ = false;
}

bool HttpCache::Flush() {
  // If nothing changed, or there is no folder, it returns true without writing.
  if (!dirty_ || directory_.empty()) return true;
  FileWriter out;
  if (!out.Begin(JoinPath(directory_, kIndexName))) return false;
  out.Write(CacheIndexHeader());
  std::string encoded;
  for (const CacheRecord& record : entries_) {
    encoded.clear();
    AppendCacheRecord(record, &encoded);
    out.Write(encoded);
  }
  // If the commit fails, dirty_ stays set, so a later Flush tries again.
  if (!out.Commit()) return false;
  dirty_ = false;
  return true;
}

std::string HttpCache::BodyPath(uint32_t slot) const {
  return JoinPath(directory_, "httpcache_" + std::to_string(slot) + ".bin");
}

void HttpCache::LoadIndex() {
  PeerFile file = PeerFile::OpenForReading(JoinPath(directory_, kIndexName));
  // A missing index simply leaves the cache empty.
  if (!file.IsOpen()) return;
  const int64_t size = file.Size();
  DecodedIndex index;
  // An index of negative size or over 64 MiB is treated as damaged, so every body file in the slot
  // range is removed below.
  if (size < 0 || size > kIndexLimit) {
    index.damaged = true;
  } else {
    try {
      KitBytes bytes(static_cast<size_t>(size));
      // An index that cannot be read now is left for another time, not taken as damaged.
      if (!ReadInto(file, &bytes)) return;
      index = DecodeCacheIndex(View(bytes));
    } catch (const std::bad_alloc&) {
      return;
    }
  }
  file.Close();

  // `slots` reaches at least one past the highest slot the index names, so the sweep below covers
  // every body it could have written.
  uint32_t slots = static_cast<uint32_t>(maxEntries_);
  for (CacheRecord& record : index.records) {
    slots = std::max(slots, record.slot + 1);
    // The slot is copied before the move, since the record cannot be read after it.
    const uint32_t slot = record.slot;
    // An entry that is too large or gets no heap loses its body, and it marks the index damaged so
    // it is rewritten without it.
    if (record.Size() > maxBytes_ || !Admit(std::move(record))) {
      slimFileDeletePeer(BodyPath(slot).c_str());
      index.damaged = true;
    }
  }
  // Bodies that no sound entry names are left over from what was lost: remove them.
  if (index.damaged) RemoveBodyFiles(slots);
  // The loaded entries are trimmed to the current limits, which may be lower than when the index
  // was written.
  TrimTo(maxBytes_, maxEntries_);
  dirty_ = dirty_ || index.damaged;
}

bool HttpCache::Admit(CacheRecord record) {
  // The reservation is taken first, so a refusal leaves the cache unchanged.
  if (!memory_.Resize(memory_.Bytes() + MemoryOf(record))) return false;
  totalBytes_ += record.Size();
  entries_.push_back(std::move(record));
  Entries::iterator entry = std::prev(entries_.end());
  // The key is a view into the list element's url, which stays valid because list nodes never
  // move. Erase removes the key before the element.
  byUrl_.emplace(entry->url, entry);
  return true;
}

void HttpCache::Erase(Entries::iterator entry, bool removeBody) {
  if (removeBody) slimFileDeletePeer(BodyPath(entry->slot).c_str());
  totalBytes_ -= entry->Size();
  memory_.Resize(memory_.Bytes() - MemoryOf(*entry));
  byUrl_.erase(entry->url);
  entries_.erase(entry);
  dirty_ = true;
}

void HttpCache::EraseAll() {
  byUrl_.clear();
  entries_.clear();
  totalBytes_ = 0;
  // No files are deleted and dirty_ is left as it was.
  memory_.Resize(0);
}

void HttpCache::TrimTo(int64_t bytes, int32_t entries) {
  // Erasing from the front drops the least recently used first. For example, Store with limits of
  // 500 entries passes 499 here, so a full cache loses its oldest entry.
  while (!entries_.empty() && (totalBytes_ > bytes || EntryCount() > entries)) {
    Erase(entries_.begin(), true);
  }
}

uint32_t HttpCache::FreeSlot() const {
  // With n entries, at most n of the indexes 0..n can be taken, so a false is always found and the
  // result is at most n. For example, slots {0, 2} give [T, F, T], which yields 1.
  std::vector<bool> used(entries_.size() + 1);
  for (const CacheRecord& record : entries_) {
    if (record.slot < used.size()) used[record.slot] = true;
  }
  return static_cast<uint32_t>(std::find(used.begin(), used.end(), false) - used.begin());
}

void HttpCache::RemoveBodyFiles(uint32_t slots) {
  // The clamp keeps a huge slot number read from a damaged index from sizing the vector and the
  // loop.
  slots = std::min(slots, kCacheSlotLimit);
  std::vector<bool> used(slots);
  for (const CacheRecord& record : entries_) {
    if (record.slot < slots) used[record.slot] = true;
  }
  for (uint32_t slot = 0; slot < slots; ++slot) {
    if (!used[slot]) slimFileDeletePeer(BodyPath(slot).c_str());
  }
}

std::optional<KitBytes> HttpCache::ReadBody(const CacheRecord& record, bool* damaged) const {
  *damaged = true;
  PeerFile file = PeerFile::OpenForReading(BodyPath(record.slot));
  if (!file.IsOpen()) return std::nullopt;
  const int64_t size = file.Size();
  if (size < 0 || static_cast<uint64_t>(size) != record.bodySize) return std::nullopt;
  KitBytes body;
  try {
    body.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    *damaged = false;
    return std::nullopt;
  }
  // A short read or a CRC that differs also counts as damage.
  if (!ReadInto(file, &body) || Crc32(View(body)) != record.bodyCrc) return std::nullopt;
  *damaged = false;
  return body;
}

// needsValidation stays false and validators stays empty; Find sets both.
CacheHit HttpCache::HitOf(const CacheRecord& record, KitBytes body) const {
  CacheHit hit;
  hit.response.url = record.url;
  hit.response.status = record.status;
  hit.response.reason = record.reason;
  hit.response.headers = record.headers;
  hit.response.mimeType = record.mimeType;
  hit.response.charset = record.charset;
  hit.response.contentLength = static_cast<int64_t>(record.bodySize);
  hit.body = std::move(body);
  return hit;
}

}  // namespace nfkit::store
