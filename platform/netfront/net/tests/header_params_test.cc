/*
 * Tests the helpers that pull a file name out of Content-Disposition, a Basic realm out of
 * WWW-Authenticate, and a listed extension out of an address. Each test runs a table of inputs
 * against the C++ function; a std::nullopt expectation means the helper must give back no value at
 * all, which is not the same as an empty string. The kit's C entry points are checked beside them:
 * they take a pointer and a length, report through an out parameter or an integer, and return 0 on
 * null input.
 */
#include "platform/netfront/net/header_params.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/netfront/include/app/nf_net.h"

namespace nfkit::net {
namespace {

TEST(ContentDispositionTest, FileNames) {
  struct Case {
    // The header value after "Content-Disposition:", without the name of the header.
    const char* value;
    // std::nullopt when no usable name may come out. Quoted, unquoted, quoted-with-escapes and
    // extended forms all have to produce the same plain string here.
    std::optional<std::string> name;
  };
  // The ISO-8859-1 case shows the byte %FC coming back as two UTF-8 bytes. Names that would hold a
  // NUL or CR are refused outright, not cut short.
  const Case cases[] = {
      {"attachment; filename=\"book.vrel\"", "book.vrel"},
      {"attachment; filename=book.prc", "book.prc"},
      {"ATTACHMENT ; FILENAME = \"a \\\"b\\\".txt\"", "a \"b\".txt"},
      {"attachment; filename=my book.prc; size=10", "my book.prc"},  // unquoted, with a blank
      // The extended form wins, in either order; its bytes are UTF-8.
      {"attachment; filename=\"plain.prc\"; filename*=UTF-8''b%C3%BCcher.prc",
       "b\xc3\xbc" "cher.prc"},
      {"attachment; filename*=utf-8'en'x%20y.txt; filename=z.txt", "x y.txt"},
      {"attachment; filename*=ISO-8859-1''%FCber.prc", "\xc3\xbc" "ber.prc"},
      // An extended value that cannot be read leaves the plain one.
      {"attachment; filename*=UTF-8''%FF.prc; filename=ok.prc", "ok.prc"},
      {"attachment; filename*=KOI8-R''x.prc; filename=ok.prc", "ok.prc"},
      {"attachment; filename*=UTF-8''%4", std::nullopt},
      {"attachment; filename=\"unterminated.prc", "unterminated.prc"},
      {"attachment; junk; filename=a.txt", "a.txt"},
      {"attachment", std::nullopt},
      {"attachment; filename=\"\"", std::nullopt},
      {"inline; name=a.txt", std::nullopt},
      // A control character would cut or split the name further on.
      {"attachment; filename*=UTF-8''a.prc%00.jpg", std::nullopt},
      {"attachment; filename=\"a\rb.prc\"", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    // Streaming the input value names the failing row, because every row shares this one line.
    EXPECT_EQ(ContentDispositionFileName(c.value), c.name) << c.value;
  }
}

TEST(ContentDispositionTest, KitReaderTakesTheWholeHeaderLine) {
  const char* headers = "Content-Type: application/octet-stream\r\n"
                        "Content-Disposition: attachment; filename=\"Book.PRC\"\r\n\r\n";
  int32_t length = 0;
  // The returned pointer is the start of the whole "Content-Disposition:" line, and `length` is
  // set to that line's length. The reader is given the line with the header name still on it.
  const char* line =
      slim_inet_find_http_headerX(headers, THTTP_HEADER_CONTENT_DISPOSITION, &length);
  ASSERT_NE(line, nullptr);
  TString* name = nullptr;
  // The expected 8 equals the eight characters of "Book.PRC". The caller owns the returned TString
  // and must unlock it and delete it.
  ASSERT_EQ(slim_inet_read_content_disposition(line, length, &name), 8);
  EXPECT_STREQ(String_Lock(name), "Book.PRC");
  String_Unlock(name);
  String_Delete(name);

  // A non-null sentinel, so the next check shows the reader writes nullptr when it finds no name,
  // rather than leaving the pointer untouched.
  name = reinterpret_cast<TString*>(1);
  // 27 is the full length of the literal. An inline disposition with no filename gives 0.
  EXPECT_EQ(slim_inet_read_content_disposition("Content-Disposition: inline", 27, &name), 0);
  EXPECT_EQ(name, nullptr);
  EXPECT_EQ(slim_inet_read_content_disposition(nullptr, 0, &name), 0);
}

TEST(WwwAuthenticateTest, BasicRealm) {
  struct Case {
    const char* value;
    std::optional<std::string> realm;
  };
  // A Basic challenge is found even after other schemes and their parameters. A bare "Basic"
  // yields an empty realm, while no Basic challenge yields std::nullopt.
  const Case cases[] = {
      {"Basic realm=\"Members\"", "Members"},
      {"basic REALM=Staff, charset=\"UTF-8\"", "Staff"},
      {"Basic charset=\"UTF-8\", realm=\"a, \\\"b\\\"\"", "a, \"b\""},
      {"Digest realm=\"d\", nonce=\"n\", Basic realm=\"b\"", "b"},
      {"Newauth realm=\"apps\", type=1, title=\"Login\", Basic realm=\"simple\"", "simple"},
      {"Basic", ""},
      {"Bearer abc==, Basic realm=x", "x"},
      {"Digest realm=\"d\"", std::nullopt},
      {"", std::nullopt},
      {"=,=\"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BasicRealm(c.value), c.realm) << c.value;
  }
}

TEST(SuffixTest, ExtensionOfTheAddressFileName) {
  struct Case {
    const char* url;
    const char* list;
    bool listed;
  };
  // Only the last path segment counts: the query, fragment, host and directories are ignored.
  // Matching ignores case, a doubled blank in the list is tolerated, and an empty list matches
  // nothing.
  const Case cases[] = {
      {"http://h/books/Book.PRC", "prc vrel txt", true},
      {"http://h/b.vrel?x=1.txt#y.jpg", "prc vrel txt", true},
      {"http://h/b.jpg?x=1.prc", "prc vrel txt", false},
      {"http://h/a.tar.txt", "prc  txt", true},
      {"http://h/bookprc", "prc", false},
      {"http://h/book.", "prc", false},
      {"http://h.prc", "prc", false},     // the host is no file name
      {"http://h.prc/", "prc", false},
      {"http://h/dir.prc/file", "prc", false},
      {"http://h/a.prc", "", false},
      {"http://h/a.prcx", "prc", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasListedSuffix(c.url, c.list), c.listed) << c.url << " / " << c.list;
  }
  EXPECT_EQ(slim_inet_check_suffix("http://h/a.TXT", 14, "prc txt"), 1);
  EXPECT_EQ(slim_inet_check_suffix("http://h/a.TXT", 12, "prc txt"), 0);  // only "http://h/a.T"
  // A null address or a null list gives 0 instead of a match.
  EXPECT_EQ(slim_inet_check_suffix(nullptr, 0, "prc"), 0);
  EXPECT_EQ(slim_inet_check_suffix("http://h/a.prc", 14, nullptr), 0);
}

}  // namespace
}  // namespace nfkit::net
