// The cookie file: its exact form, reading past damage, and a private file replaced whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/testing/temp_dir.h"
#include "platform/netfront/store/cookie.h"
#include "platform/netfront/store/cookie_jar.h"
#include "platform/netfront/store/files.h"
#include "platform/netfront/store/http_date.h"

namespace nfkit::store {
namespace {

constexpr int64_t kNow = 1700000000;  // 14 Nov 2023 22:13:20 GMT

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class CookieFileTest : public ::testing::Test {
 protected:
  tessar::testing::TempDir dir_;
  // path_ can use dir_ here only because dir_ is declared first and members initialise in
  // declaration order.
  std::string path_ = dir_.File("cookie.dat");
};

TEST(CookieLineTest, LinesHaveSixFieldsAndTheValueKeepsEverythingAfterTheFifthTab) {
  Cookie cookie{"example.com", "/a", kCookiePersistent | kCookieDomainGiven, kNow, "id", "x=1"};
  // The value is written as it stands, "=" included, and the flags of a persistent cookie with a
  // given domain print as 5.
  EXPECT_EQ(FormatCookieLine(cookie), "example.com\t/a\t5\t14 Nov 2023 22:13:20 GMT\tid\tx=1\n");

  // Reading lower-cases the domain and drops its leading dot, and since the value is the sixth and
  // last field it takes the rest of the line, TABs included.
  std::optional<Cookie> back =
      ParseCookieLine(".Example.com\t/a\t5\t14 Nov 2023 22:13:20 GMT\tid\tx\t=\t1");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->domain, "example.com");
  EXPECT_EQ(back->path, "/a");
  EXPECT_EQ(back->flags, 5u);
  EXPECT_EQ(back->expiry, kNow);
  EXPECT_EQ(back->name, "id");
  EXPECT_EQ(back->value, "x\t=\t1");

  const char* bad[] = {
      "",
      "example.com\t/\t1\t14 Nov 2023 22:13:20 GMT\tid",        // five fields
      "example.com\t/\tone\t14 Nov 2023 22:13:20 GMT\tid\tv",   // flags not a number
      "example.com\t/\t-1\t14 Nov 2023 22:13:20 GMT\tid\tv",
      "example.com\t/\t33\t14 Nov 2023 22:13:20 GMT\tid\tv",    // a bit nobody knows
      "example.com\t/\t4\t14 Nov 2023 22:13:20 GMT\tid\tv",     // no expiry flag
      "example.com\t/\t1\t14 Nov 2023 22:13:20\tid\tv",         // date form
      "example.com\t/\t1\t31 Nov 2023 22:13:20 GMT\tid\tv",     // no such day
      "example.com\t/\t1\tTue, 14 Nov 2023 22:13:20 GMT\tid\tv",
  };
  // Each bad line gives nothing at all rather than a partial cookie; a date must have no weekday
  // and must end in GMT.
  for (const char* line : bad) EXPECT_FALSE(ParseCookieLine(line)) << line;
}

TEST_F(CookieFileTest, SavedCookiesComeBackAsTheyWereAndOnlyPersistentOnesAreWritten) {
  CookieJar jar;
  const int64_t later = *ParseHttpDate("Fri, 01 Jan 2100 00:00:00 GMT");
  // Set over http for "/a/b", so the default path is "/a"; Max-Age 3600 puts its expiry one hour
  // after kNow, as the saved line shows.
  ASSERT_EQ(jar.SetFromHeader("http://www.example.com/a/b", "id=7; Max-Age=3600", kNow),
            CookieResult::kStored);
  // No Expires or Max-Age: a session cookie, held in the jar but never written.
  ASSERT_EQ(jar.SetFromHeader("https://www.example.com/", "session=1", kNow),
            CookieResult::kStored);
  ASSERT_EQ(jar.SetFromHeader("https://www.example.com/",
                              "pref=a b=c; Domain=example.com; Path=/; Secure; Version=1; "
                              "Expires=Fri, 01 Jan 2100 00:00:00 GMT",
                              kNow),
            CookieResult::kStored);
  // It expires at kNow + 10, the very time of the Save, so it is not written: an expiry equal to
  // the time counts as past.
  ASSERT_EQ(jar.SetFromHeader("http://www.example.com/", "soon=1; Max-Age=10", kNow),
            CookieResult::kStored);
  // A TAB inside a value would make a line that reads back as another cookie: refused.
  ASSERT_EQ(jar.SetFromHeader("http://www.example.com/", "tab=a\tb; Max-Age=3600", kNow),
            CookieResult::kRefusedControlCharacter);

  ASSERT_TRUE(jar.Save(path_, kNow + 10));
  // Only the persistent id and pref are written, in jar order; pref keeps "a b=c" whole because
  // only the first "=" splits the pair.
  EXPECT_EQ(ReadFile(path_),
            "www.example.com\t/a\t1\t14 Nov 2023 23:13:20 GMT\tid\t7\n"
            "example.com\t/\t31\t01 Jan 2100 00:00:00 GMT\tpref\ta b=c\n");

  CookieJar back;
  CookieLoadReport report = back.Load(path_, kNow + 10);
  EXPECT_EQ(report.stored, 2);
  EXPECT_EQ(report.skipped, 0);
  ASSERT_EQ(back.Cookies().size(), 2u);
  // The jar holds id, session, pref and soon in that order, so indices 0 and 2 are the two that
  // were saved.
  const Cookie* saved[] = {&jar.Cookies()[0], &jar.Cookies()[2]};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(back.Cookies()[i].domain, saved[i]->domain);
    EXPECT_EQ(back.Cookies()[i].path, saved[i]->path);
    EXPECT_EQ(back.Cookies()[i].flags, saved[i]->flags);
    EXPECT_EQ(back.Cookies()[i].expiry, saved[i]->expiry);
    EXPECT_EQ(back.Cookies()[i].name, saved[i]->name);
    EXPECT_EQ(back.Cookies()[i].value, saved[i]->value);
  }
  EXPECT_EQ(back.Cookies()[1].expiry, later);
  // A subdomain over https gets pref, which shows its Secure, Domain and Version flags survived
  // the file; a versioned cookie brings $Version, $Path and $Domain with it.
  EXPECT_EQ(back.HeaderFor("https://sub.example.com/x", kNow + 10),
            "$Version=\"1\"; pref=a b=c; $Path=\"/\"; $Domain=\".example.com\"");
}

TEST_F(CookieFileTest, ADamagedFileIsReadPastEveryBadLine) {
  const std::string date = "\t01 Jan 2100 00:00:00 GMT\t";
  dir_.Write("cookie.dat",
             "example.com\t/\t1" + date + "first\t1\n" +
             "garbage without any tab\n" +
             "example.com\t/\t1\t01 Jan 2100\tbaddate\t1\n" +
             "example.com\t/\t99" + date + "badflags\t1\n" +
             "example.com\t/\t1" + date + "tab\ta\tb\n" +          // value with a TAB
             "example.com\t/\t1" + date + "cr\tvalue\r\n" +        // CR left in the value
             "example.com\t/\t1" + date + std::string("nul\tx\0y\n", 8) +
             "com\t/\t5" + date + "suffix\t1\n" +                    // for every .com site
             "example.com\tnoslash\t1" + date + "path\t1\n" +
             "..example.com\t/\t1" + date + "dots\t1\n" +
             "\n" +
             "example.com\t/\t1\t01 Jan 2000 00:00:00 GMT\texpired\t1\n" +
             "example.com\t/\t1" + date + "first\tagain\n" +      // already in the jar
             "example.com\t/\t1" + date + "second\t2\n" +
             "example.com\t/\t1" + date + "last\twithout LF");
  CookieJar jar;
  // Load reads on past every bad line, and the report counts what it kept, found expired and
  // skipped.
  CookieLoadReport report = jar.Load(path_, kNow);
  EXPECT_EQ(report.stored, 3);
  EXPECT_EQ(report.expired, 1);
  EXPECT_EQ(report.skipped, 10);
  // "first" keeps its first value over the later duplicate line, and the last line counts though
  // no LF ends it.
  EXPECT_EQ(jar.HeaderFor("http://example.com/", kNow), "first=1; second=2; last=without LF");
}

TEST_F(CookieFileTest, ALineLongerThanAnyCookieIsSkippedUnread) {
  CookieJar jar;
  // A share of the limit is far shorter than the 100000-byte line, so that line is dropped unread
  // and reading resumes at the next LF.
  jar.SetTotalLimit(100);
  dir_.Write("cookie.dat", "example.com\t/\t1\t01 Jan 2100 00:00:00 GMT\tbig\t" +
                               std::string(100000, 'x') + "\n" +
                               "example.com\t/\t1\t01 Jan 2100 00:00:00 GMT\tsmall\t1\n");
  CookieLoadReport report = jar.Load(path_, kNow);
  EXPECT_EQ(report.skipped, 1);
  EXPECT_EQ(report.stored, 1);
  EXPECT_EQ(jar.HeaderFor("http://example.com/", kNow), "small=1");
}

TEST_F(CookieFileTest, TheFileIsPrivateAndReplacedWhole) {
  const std::string victim = dir_.Write("victim", "untouched");
  // The old content is longer than the new, so an exact comparison after Save also proves nothing
  // of the old file remains past the new end.
  dir_.Write("cookie.dat", std::string(5000, 'o'));
  // Starting at 0644 checks that Save sets 0600 rather than keeping the old file's mode.
  chmod(path_.c_str(), 0644);
  // A link where the temporary file goes must not lead the write elsewhere.
  ASSERT_EQ(symlink(victim.c_str(), (path_ + ".tmp").c_str()), 0);

  CookieJar jar;
  jar.SetFromHeader("http://example.com/", "a=1; Max-Age=60", kNow);
  ASSERT_TRUE(jar.Save(path_, kNow));
  struct stat info {};
  ASSERT_EQ(lstat(path_.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Max-Age 60 from kNow is written as one minute after kNow.
  EXPECT_EQ(ReadFile(path_), "example.com\t/\t1\t14 Nov 2023 22:14:20 GMT\ta\t1\n");
  EXPECT_EQ(ReadFile(victim), "untouched");
  // exists follows links, so this also fails if the link to victim were still there.
  EXPECT_FALSE(std::filesystem::exists(path_ + ".tmp"));

  // A jar with nothing to keep still replaces the file: with an empty one.
  CookieJar empty;
  ASSERT_TRUE(empty.Save(path_, kNow));
  EXPECT_EQ(ReadFile(path_), "");
}

TEST_F(CookieFileTest, AFailedSaveLeavesTheOldFileAsItWas) {
  dir_.Write("cookie.dat", "old jar\n");
  CookieJar jar;
  jar.SetFromHeader("http://example.com/", "a=1; Max-Age=60", kNow);

  // The temporary file cannot be made (a folder of its name is in the way).
  std::filesystem::create_directory(path_ + ".tmp");
  EXPECT_FALSE(jar.Save(path_, kNow));
  EXPECT_EQ(ReadFile(path_), "old jar\n");
  std::filesystem::remove(path_ + ".tmp");

  // The new file cannot take the old one's place (a folder that holds a file is there).
  const std::string folder = dir_.File("folder");
  std::filesystem::create_directory(folder);
  dir_.Write("folder/inside", "x");
  // The temporary file is made but cannot be renamed over a folder that holds a file; Save reports
  // failure and removes it.
  EXPECT_FALSE(jar.Save(folder, kNow));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_FALSE(std::filesystem::exists(folder + ".tmp"));

  // A missing parent folder fails before anything is written.
  EXPECT_FALSE(jar.Save(dir_.File("no/such/folder/cookie.dat"), kNow));
  // After the earlier failures, a Save to a usable path still works and replaces the old content.
  EXPECT_TRUE(jar.Save(path_, kNow));
  EXPECT_NE(ReadFile(path_), "old jar\n");
}

TEST_F(CookieFileTest, NoPathMeansNoCookieFile) {
  // An empty folder joins to an empty path, which Save refuses and Load reads as no file.
  EXPECT_EQ(JoinPath("", "cookie.dat"), "");
  EXPECT_EQ(JoinPath("/data/", "cookie.dat"), "/data/cookie.dat");
  CookieJar jar;
  jar.SetFromHeader("http://example.com/", "a=1; Max-Age=60", kNow);
  EXPECT_FALSE(jar.Save("", kNow));
  CookieLoadReport report = jar.Load("", kNow);
  EXPECT_EQ(report.stored + report.skipped + report.expired, 0);
  report = jar.Load(dir_.File("missing.dat"), kNow);
  EXPECT_EQ(report.stored + report.skipped + report.expired, 0);
  // Neither an empty path nor a missing file touches the cookie already in the jar.
  EXPECT_EQ(jar.Cookies().size(), 1u);
}

TEST(CookieFileReaderTest, PiecesOfAnySizeReadTheSame) {
  const std::string file =
      "example.com\t/\t1\t01 Jan 2100 00:00:00 GMT\ta\t1\n"
      "broken line\n"
      "example.com\t/p\t9\t01 Jan 2100 00:00:00 GMT\tb\t2\n";
  // Piece sizes 1, 8, 15 and on up to the file's length split lines at every kind of place, so the
  // reader must hold a partial line across Feed calls.
  for (size_t piece = 1; piece <= file.size(); piece += 7) {
    CookieJar jar;
    CookieFileReader reader(&jar, kNow);
    for (size_t at = 0; at < file.size(); at += piece) reader.Feed(file.substr(at, piece));
    CookieLoadReport report = reader.Finish();
    EXPECT_EQ(report.stored, 2) << piece;
    EXPECT_EQ(report.skipped, 1) << piece;
    // b has the longer path "/p", so it comes before a.
    EXPECT_EQ(jar.HeaderFor("http://example.com/p", kNow), "b=2; a=1") << piece;
  }
}

}  // namespace
}  // namespace nfkit::store
