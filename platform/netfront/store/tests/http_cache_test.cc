/*
 * Tests for the HTTP cache: which replies it keeps, when a kept copy is served as it is, when the
 * server must be asked first, and how limits, files on disk, damage and heap accounting change
 * what is left. Each fixture test gets a fresh temporary folder, and the cache writes an index
 * file plus one body file per entry there. Times are passed into every Store and Find call, so
 * freshness is checked against fixed seconds around kNow and never against the clock. Tests that
 * reopen a folder check what a second cache object reads back from the files the first one wrote.
 */
#include "platform/netfront/store/http_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/testing/temp_dir.h"
#include "platform/netfront/store/cache_index.h"
#include "platform/netfront/store/http_date.h"

namespace nfkit::store {
namespace {

constexpr int64_t kNow = 1700000000;
// The same instant as kNow in the form a Date header carries; the cases that combine Date and
// Expires depend on the two agreeing.
constexpr char kNowDate[] = "Tue, 14 Nov 2023 22:13:20 GMT";

// Builds a 200 text/html utf-8 reply by default; callers set only the address, headers and, for
// refusals or 304s, the status.
net::FetchResponse Response(const std::string& url, net::HeaderList headers, int32_t status = 200) {
  net::FetchResponse response;
  response.url = url;
  response.status = status;
  response.reason = "OK";
  response.headers = std::move(headers);
  response.mimeType = "text/html";
  response.charset = "utf-8";
  return response;
}

std::string Body(const CacheHit& hit) { return std::string(hit.body.begin(), hit.body.end()); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class HttpCacheTest : public ::testing::Test {
 protected:
  // Every test starts with an empty folder of its own, so files counted by Files() are only those
  // this test made.
  void SetUp() override { cache_.SetDirectory(dir_.path()); }

  // The names of the files in the cache folder.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      names.push_back(entry.path().filename().string());
    }
    // Sorted so the expected lists do not depend on the order the directory yields.
    std::sort(names.begin(), names.end());
    return names;
  }

  tessar::testing::TempDir dir_;
  HttpCache cache_;
};

TEST_F(HttpCacheTest, FreshnessDecidesWhetherTheServerIsAsked) {
  const struct {
    const char* name;
    net::HeaderList headers;
    // For example, "Age counts" gives max-age 100 less an Age of 30, which is 70; "Expires less
    // Date" has a Date one minute before kNow and an Expires one minute after it, which leaves 60.
    int64_t freshFor;  // seconds after kNow during which the copy is served as it is
    bool validators;
  } cases[] = {
      {"max-age", {{"Cache-Control", "public, max-age=60"}}, 60, false},
      {"max-age wins over Expires",
       {{"Date", kNowDate}, {"Expires", "Tue, 14 Nov 2023 23:13:20 GMT"},
        {"cache-control", "max-age=10"}}, 10, false},
      {"Expires less Date", {{"Date", "Tue, 14 Nov 2023 22:12:20 GMT"},
                             {"Expires", "Tue, 14 Nov 2023 22:14:20 GMT"}}, 60, false},
      {"Age counts", {{"Cache-Control", "max-age=100"}, {"Age", "30"}}, 70, false},
      {"Expires that is no date", {{"Expires", "0"}, {"ETag", "\"v1\""}}, 0, true},
      {"nothing said", {{"Last-Modified", "Mon, 13 Nov 2023 10:00:00 GMT"}}, 0, true},
      {"no-cache", {{"Cache-Control", "no-cache, max-age=600"}, {"ETag", "\"v1\""}}, 0, true},
      {"Pragma", {{"Pragma", "no-cache"}, {"Expires", "Tue, 14 Nov 2023 23:13:20 GMT"}}, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts empty so a copy from the case before cannot answer.
    cache_.Clear();
    const std::string url = "http://example.com/page";
    ASSERT_TRUE(cache_.Store(Response(url, c.headers), "<p>hello", kNow));
    if (c.freshFor > 0) {
      // The last fresh second, kNow + freshFor - 1, must be served without asking; contentLength 8
      // is the length of "<p>hello".
      auto hit = cache_.Find(url, kNow + c.freshFor - 1, HttpCache::Use::kFresh);
      ASSERT_TRUE(hit);
      EXPECT_FALSE(hit->needsValidation);
      EXPECT_EQ(Body(*hit), "<p>hello");
      EXPECT_EQ(hit->response.status, 200);
      EXPECT_EQ(hit->response.mimeType, "text/html");
      EXPECT_EQ(hit->response.contentLength, 8);
    }
    auto stale = cache_.Find(url, kNow + c.freshFor, HttpCache::Use::kFresh);
    EXPECT_EQ(stale.has_value(), c.validators);
    if (stale) {
      EXPECT_TRUE(stale->needsValidation);
      EXPECT_FALSE(stale->validators.empty());
    }
    // A move through the history takes whatever copy there is.
    auto back = cache_.Find(url + "#part", kNow + 100000, HttpCache::Use::kHistory);
    // Found even with a fragment added and a time far past any freshness, so the fragment is not
    // part of the key.
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->needsValidation);
    EXPECT_EQ(Body(*back), "<p>hello");
  }
}

TEST_F(HttpCacheTest, OnlyWhatMayBeKeptIsKept) {
  const std::string url = "http://example.com/a";
  ASSERT_TRUE(cache_.Store(Response(url, {{"Cache-Control", "max-age=60"}}), "old", kNow));
  // A reply that may not be kept also drops the older copy.
  EXPECT_FALSE(cache_.Store(Response(url, {{"Cache-Control", "private, no-store"}}), "x", kNow));
  // Not even a history lookup finds the old copy.
  EXPECT_FALSE(cache_.Find(url, kNow, HttpCache::Use::kHistory));

  EXPECT_FALSE(cache_.Store(Response(url, {}, 404), "missing", kNow));
  EXPECT_FALSE(cache_.Store(Response(url, {{"Vary", "Cookie"}}), "x", kNow));
  EXPECT_FALSE(cache_.Store(Response(url, {{"Vary", "*"}}), "x", kNow));
  EXPECT_FALSE(cache_.Store(Response("file:///tmp/a.html", {}), "x", kNow));
  EXPECT_FALSE(cache_.Store(Response("about:blank", {}), "x", kNow));
  // None of the refused replies left an entry: a 404, a Vary on Cookie or "*", and addresses that
  // are not http.
  EXPECT_EQ(cache_.EntryCount(), 0);

  ASSERT_TRUE(cache_.Store(
      Response(url, {{"Vary", "Accept-Encoding"}, {"Set-Cookie", "id=1"},
                     {"Content-Encoding", "gzip"}, {"Content-Length", "40"},
                     {"Connection", "keep-alive"}, {"ETag", "\"e\""}}),
      "inflated", kNow));
  auto hit = cache_.Find(url, kNow, HttpCache::Use::kHistory);
  ASSERT_TRUE(hit);
  // Vary on Accept-Encoding alone does not stop storing; Set-Cookie, Content-Encoding,
  // Content-Length and Connection are dropped, and the kept headers stay in their order.
  const net::HeaderList kept = {{"Vary", "Accept-Encoding"}, {"ETag", "\"e\""}};
  ASSERT_EQ(hit->response.headers.size(), kept.size());
  for (size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(hit->response.headers[i].name, kept[i].name);
    EXPECT_EQ(hit->response.headers[i].value, kept[i].value);
  }
}

TEST_F(HttpCacheTest, ANotModifiedReplyRefreshesTheCopy) {
  const std::string url = "http://example.com/r";
  // max-age=0 makes the copy stale at once, and the ETag lets it be validated.
  ASSERT_TRUE(cache_.Store(Response(url, {{"ETag", "\"v1\""}, {"Cache-Control", "max-age=0"},
                                          {"X-Kept", "yes"}}),
                           "body", kNow));
  auto stale = cache_.Find(url, kNow + 5, HttpCache::Use::kFresh);
  ASSERT_TRUE(stale);
  ASSERT_TRUE(stale->needsValidation);
  ASSERT_EQ(stale->validators.size(), 1u);
  EXPECT_EQ(stale->validators[0].name, "If-None-Match");
  EXPECT_EQ(stale->validators[0].value, "\"v1\"");

  auto served = cache_.Revalidated(
      url, Response(url, {{"ETag", "\"v2\""}, {"Cache-Control", "max-age=300"}}, 304), kNow + 5);
  ASSERT_TRUE(served);
  EXPECT_EQ(Body(*served), "body");
  EXPECT_EQ(served->response.status, 200);
  // The 304 at kNow + 5 brought max-age=300, so kNow + 304 is its last fresh second.
  auto fresh = cache_.Find(url, kNow + 304, HttpCache::Use::kFresh);
  ASSERT_TRUE(fresh);
  EXPECT_FALSE(fresh->needsValidation);
  const net::HeaderList& headers = fresh->response.headers;
  // X-Kept, which the 304 did not repeat, now comes first, and the ETag the 304 carried, v2,
  // follows it.
  ASSERT_EQ(headers.size(), 3u);
  EXPECT_EQ(headers[0].name, "X-Kept");
  EXPECT_EQ(headers[1].value, "\"v2\"");
  // A 304 for an address with no stored copy yields nothing.
  EXPECT_FALSE(cache_.Revalidated("http://example.com/unknown", Response(url, {}, 304), kNow));
}

TEST_F(HttpCacheTest, LimitsDropTheEntryUsedLongestAgo) {
  cache_.SetLimits(1000, 3);
  const net::HeaderList headers = {{"Cache-Control", "max-age=600"}};
  const std::string body(100, 'b');
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(cache_.Store(Response("http://e.com/" + std::to_string(i), headers), body, kNow));
  }
  // This lookup makes entry 0 the most recently used, so entry 1 becomes the oldest.
  ASSERT_TRUE(cache_.Find("http://e.com/0", kNow, HttpCache::Use::kFresh));  // used again
  // A fourth entry goes over the count limit of 3 and pushes out entry 1.
  ASSERT_TRUE(cache_.Store(Response("http://e.com/3", headers), body, kNow));
  EXPECT_EQ(cache_.EntryCount(), 3);
  EXPECT_FALSE(cache_.Find("http://e.com/1", kNow, HttpCache::Use::kHistory));
  EXPECT_TRUE(cache_.Find("http://e.com/0", kNow, HttpCache::Use::kHistory));

  // Size: a body of 600 leaves room for one of the small ones besides it.
  ASSERT_TRUE(cache_.Store(Response("http://e.com/big", headers), std::string(600, 'B'), kNow));
  EXPECT_LE(cache_.TotalBytes(), 1000);
  EXPECT_EQ(cache_.EntryCount(), 3);
  // Entry 2 is the one used longest ago: entry 0 was looked up at kNow twice and entry 3 was
  // stored after it, so it is the one the big entry displaces.
  EXPECT_FALSE(cache_.Find("http://e.com/2", kNow, HttpCache::Use::kHistory));
  // Larger than the whole cache: not kept, nothing displaced.
  EXPECT_FALSE(cache_.Store(Response("http://e.com/huge", headers), std::string(1001, 'H'), kNow));
  EXPECT_EQ(cache_.EntryCount(), 3);

  // Lowering a limit trims at once, keeping the most recently used entry.
  cache_.SetLimits(1000, 1);
  EXPECT_EQ(cache_.EntryCount(), 1);
  EXPECT_TRUE(cache_.Find("http://e.com/big", kNow, HttpCache::Use::kHistory));
  ASSERT_TRUE(cache_.Flush());
  // The bodies of dropped entries are gone with them.
  EXPECT_EQ(Files(), (std::vector<std::string>{"httpcache.idx", "httpcache_2.bin"}));

  // A byte limit of zero leaves room for nothing, so even a 100-byte body is refused.
  cache_.SetLimits(0, 500);
  EXPECT_EQ(cache_.EntryCount(), 0);
  EXPECT_FALSE(cache_.Store(Response("http://e.com/0", headers), body, kNow));
}

TEST_F(HttpCacheTest, EntriesOutliveTheCacheObjectInPrivateFiles) {
  const net::HeaderList fresh = {{"Cache-Control", "max-age=60"}};
  ASSERT_TRUE(cache_.Store(Response("http://e.com/a", fresh), "A", kNow));
  ASSERT_TRUE(cache_.Store(Response("http://e.com/b", {{"ETag", "\"b\""}}), "B", kNow));
  ASSERT_TRUE(cache_.Flush());
  for (const std::string& name : Files()) {
    struct stat info {};
    ASSERT_EQ(stat(dir_.File(name).c_str(), &info), 0);
    // Every file the cache writes, index and bodies, is readable and writable by the owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
  }

  HttpCache reopened;
  reopened.SetDirectory(dir_.path());
  // A second object on the same folder reads both entries from the flushed index.
  EXPECT_EQ(reopened.EntryCount(), 2);
  auto a = reopened.Find("http://e.com/a", kNow + 1, HttpCache::Use::kFresh);
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->needsValidation);
  EXPECT_EQ(Body(*a), "A");
  EXPECT_EQ(a->response.charset, "utf-8");
  auto b = reopened.Find("http://e.com/b", kNow + 1, HttpCache::Use::kFresh);
  ASSERT_TRUE(b);
  // Stored times survive reopening: a stays fresh at kNow + 1, and b, with only an ETag, needs
  // validation.
  EXPECT_TRUE(b->needsValidation);

  // Another folder: the first one's index is written, the new one starts empty.
  tessar::testing::TempDir other;
  reopened.SetDirectory(other.path());
  EXPECT_EQ(reopened.EntryCount(), 0);
  reopened.SetDirectory("");
  // With no folder set, nothing can be stored.
  EXPECT_FALSE(reopened.Store(Response("http://e.com/c", {}), "C", kNow));
}

TEST_F(HttpCacheTest, ADamagedBodyIsNeverServed) {
  const net::HeaderList headers = {{"Cache-Control", "max-age=60"}};
  ASSERT_TRUE(cache_.Store(Response("http://e.com/same", headers), "12345", kNow));
  ASSERT_TRUE(cache_.Store(Response("http://e.com/short", headers), "12345", kNow));
  // The same length as the stored body, so the cache must check more than the file's size.
  dir_.Write("httpcache_0.bin", "54321");  // same size, other bytes
  dir_.Write("httpcache_1.bin", "1234");
  EXPECT_FALSE(cache_.Find("http://e.com/same", kNow, HttpCache::Use::kHistory));
  EXPECT_FALSE(cache_.Find("http://e.com/short", kNow, HttpCache::Use::kHistory));
  EXPECT_EQ(cache_.EntryCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("httpcache_0.bin")));
}

TEST_F(HttpCacheTest, ADamagedIndexIsIgnoredAndItsLeftoversRemoved) {
  const net::HeaderList headers = {{"Cache-Control", "max-age=60"}};
  for (const char* name : {"a", "b", "c"}) {
    ASSERT_TRUE(cache_.Store(Response(std::string("http://e.com/") + name, headers), name, kNow));
  }
  ASSERT_TRUE(cache_.Flush());
  const std::string index = ReadFile(dir_.File("httpcache.idx"));

  // One byte changed inside the second record: that entry alone goes, with its body.
  const DecodedIndex sound = DecodeCacheIndex(index);
  ASSERT_EQ(sound.records.size(), 3u);
  std::string first;
  // Encoding the first record alone gives its length, so the offset lands 20 bytes into the second
  // record.
  ASSERT_TRUE(AppendCacheRecord(sound.records[0], &first));
  std::string flipped = index;
  // XOR with 0x40 changes a single bit of one byte.
  flipped[CacheIndexHeader().size() + first.size() + 20] ^= 0x40;
  dir_.Write("httpcache.idx", flipped);
  {
    HttpCache reopened;
    reopened.SetDirectory(dir_.path());
    EXPECT_EQ(reopened.EntryCount(), 2);
    EXPECT_TRUE(reopened.Find("http://e.com/a", kNow, HttpCache::Use::kHistory));
    EXPECT_FALSE(reopened.Find("http://e.com/b", kNow, HttpCache::Use::kHistory));
    EXPECT_TRUE(reopened.Find("http://e.com/c", kNow, HttpCache::Use::kHistory));
  }
  // The body file of the dropped record, slot 1, is deleted when the index is read.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("httpcache_1.bin")));

  // Not an index at all: nothing is read, no body is left behind.
  dir_.Write("httpcache.idx", "garbage that is not an index");
  {
    HttpCache reopened;
    reopened.SetDirectory(dir_.path());
    EXPECT_EQ(reopened.EntryCount(), 0);
    EXPECT_TRUE(reopened.Store(Response("http://e.com/new", headers), "new", kNow));
  }
  // The unreadable index left no body files behind, and the new entry's body took slot 0.
  EXPECT_EQ(Files(), (std::vector<std::string>{"httpcache.idx", "httpcache_0.bin"}));
}

TEST(CacheIndexTest, RecordsAreCheckedInSixtyFourBits) {
  CacheRecord record;
  record.url = "http://e.com/";
  record.slot = 7;
  // 2^40 needs more than 32 bits, so the round trip shows sizes are kept in 64 bits.
  record.bodySize = uint64_t{1} << 40;
  record.headers = {{"ETag", "\"x\""}};
  std::string bytes = CacheIndexHeader();
  ASSERT_TRUE(AppendCacheRecord(record, &bytes));
  DecodedIndex index = DecodeCacheIndex(bytes);
  ASSERT_EQ(index.records.size(), 1u);
  EXPECT_EQ(index.records[0].bodySize, uint64_t{1} << 40);
  EXPECT_FALSE(index.damaged);

  // The same address or slot twice: the first stands.
  CacheRecord again = record;
  again.bodySize = 1;
  ASSERT_TRUE(AppendCacheRecord(again, &bytes));
  // The second record repeats the address and slot, so decoding keeps only the first.
  EXPECT_EQ(DecodeCacheIndex(bytes).records.size(), 1u);

  // A body past what any size can be, a slot past the limit, a length past the end.
  for (auto bad : {+[](CacheRecord* r) { r->bodySize = UINT64_MAX; },
                   +[](CacheRecord* r) { r->slot = kCacheSlotLimit; }}) {
    CacheRecord broken = record;
    bad(&broken);
    std::string one = CacheIndexHeader();
    ASSERT_TRUE(AppendCacheRecord(broken, &one));
    // Each bad record fails alone and leaves no records.
    EXPECT_TRUE(DecodeCacheIndex(one).records.empty());
  }
  std::string truncated = bytes.substr(0, bytes.size() - 3);
  DecodedIndex cut = DecodeCacheIndex(truncated);
  EXPECT_EQ(cut.records.size(), 1u);
  // Cutting 3 bytes from the duplicate record still keeps the complete first one, but marks the
  // index as damaged.
  EXPECT_TRUE(cut.damaged);
  // These eight bytes alone are taken as a damaged index.
  EXPECT_TRUE(DecodeCacheIndex(std::string_view("NFHC\x02\0\0\0", 8)).damaged);

  // With the size such a record claims, the cache never admits it.
  tessar::testing::TempDir dir;
  dir.Write("httpcache.idx", bytes);
  HttpCache cache;
  cache.SetDirectory(dir.path());
  EXPECT_EQ(cache.EntryCount(), 0);
}

TEST_F(HttpCacheTest, ClearRemovesEveryFileOfTheCacheAndNothingElse) {
  dir_.Write("cookie.dat", "kept\n");
  dir_.Write("httpcache_42.bin", "left over");
  const net::HeaderList headers = {{"Cache-Control", "max-age=60"}};
  ASSERT_TRUE(cache_.Store(Response("http://e.com/a", headers), "A", kNow));
  ASSERT_TRUE(cache_.Flush());
  cache_.Clear();
  EXPECT_EQ(cache_.EntryCount(), 0);
  EXPECT_EQ(cache_.TotalBytes(), 0);
  // Clear removes httpcache_42.bin though no entry names it, and leaves cookie.dat alone.
  EXPECT_EQ(Files(), std::vector<std::string>{"cookie.dat"});
}

TEST_F(HttpCacheTest, TheCacheIsAccountedOnTheKitHeap) {
  Heap& heap = Heap::Kit();
  const int64_t before = heap.InUse();
  {
    HttpCache cache;
    cache.SetDirectory(dir_.path());
    const net::HeaderList headers = {{"X-Long", std::string(2000, 'x')}};
    ASSERT_TRUE(cache.Store(Response("http://e.com/a", headers), std::string(5000, 'A'), kNow));
    // The 2000-byte header of the kept entry is counted on the kit heap.
    EXPECT_GE(heap.InUse(), before + 2000);

    heap.SetLimit(heap.InUse() + 1000);
    // With only 1000 bytes of headroom, an entry with another 2000-byte header cannot be stored.
    EXPECT_FALSE(cache.Store(Response("http://e.com/b", headers), "B", kNow));
    // A body that does not fit the heap is not served, but its entry stays.
    EXPECT_FALSE(cache.Find("http://e.com/a", kNow, HttpCache::Use::kHistory));
    // A limit of zero lifts the cap, since the same Find then succeeds.
    heap.SetLimit(0);
    auto hit = cache.Find("http://e.com/a", kNow, HttpCache::Use::kHistory);
    ASSERT_TRUE(hit);
    // While the hit lives, its 5000-byte body is counted on top of the entry's 2000 bytes of
    // headers.
    EXPECT_GE(heap.InUse(), before + 7000);
  }
  // Destroying the cache and the hit returns every byte they took.
  EXPECT_EQ(heap.InUse(), before);
}

}  // namespace
}  // namespace nfkit::store
