// Writes the seeds of the store's fuzz targets, one folder per target:
//   make_seeds <folder>   ->  <folder>/cookie_file/*, <folder>/set_cookie/*, <folder>/cache_index/*
#include <stdio.h>
#include <sys/stat.h>

#include <string>

#include "platform/netfront/store/cache_index.h"
#include "platform/netfront/store/cookie.h"

namespace {

bool WriteSeed(const std::string& folder, const std::string& name, const std::string& bytes) {
  mkdir(folder.c_str(), 0755);
  FILE* file = fopen((folder + "/" + name).c_str(), "wb");
  if (file == nullptr) return false;
  bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  using namespace nfkit::store;
  const std::string root = argv[1];
  mkdir(root.c_str(), 0755);
  bool ok = true;

  // The cookie file: the first byte chooses the piece size.
  std::string jar = "\x07";
  jar += FormatCookieLine({"example.com", "/", kCookiePersistent | kCookieDomainGiven,
                           4102444800, "id", "7"});
  jar += FormatCookieLine({"www.example.com", "/a", kCookiePersistent | kCookieSecure |
                           kCookiePathGiven | kCookieVersioned, 4102444800, "pref", "a b=c"});
  jar += "broken line\n";
  jar += "127.0.0.1\t/\t1\t01 Jan 2000 00:00:00 GMT\told\t1\n";
  ok = WriteSeed(root + "/cookie_file", "jar", jar) && ok;

  // Set-Cookie headers: the first byte chooses the address and the rules.
  ok = WriteSeed(root + "/set_cookie", "plain",
                 std::string("\x00", 1) +
                     "id=7; Path=/; Domain=.example.com; Max-Age=3600; Secure; HttpOnly\n"
                     "old=1; Expires=Sunday, 06-Nov-94 08:49:37 GMT\n"
                     "v=\"q\"; Version=1; Path=/a\nlonely") && ok;
  ok = WriteSeed(root + "/set_cookie", "strict",
                 "\x82" "a=1; Domain=example.co.uk; Expires=Wed, 09 Jun 2100 10:18:14 GMT\n"
                 "b=2; Domain=co.uk\n") && ok;

  // The cache index: two records.
  std::string index = CacheIndexHeader();
  CacheRecord record;
  record.url = "http://example.com/page";
  record.slot = 0;
  record.storedAt = 1700000000;
  record.freshUntil = 1700000060;
  record.bodySize = 5;
  record.bodyCrc = Crc32("hello");
  record.status = 200;
  record.reason = "OK";
  record.mimeType = "text/html";
  record.charset = "utf-8";
  record.headers = {{"Cache-Control", "max-age=60"}, {"ETag", "\"v1\""}};
  AppendCacheRecord(record, &index);
  record.url = "http://example.com/style.css";
  record.slot = 1;
  record.headers = {{"Last-Modified", "Mon, 13 Nov 2023 10:00:00 GMT"}};
  AppendCacheRecord(record, &index);
  ok = WriteSeed(root + "/cache_index", "index", index) && ok;

  return ok ? 0 : 1;
}
