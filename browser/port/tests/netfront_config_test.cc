// The configuration reader and its lookups, reading real files from a temporary preferences folder.
#include "platform/netfront/include/port/nf_config.h"

#include <gtest/gtest.h>

#include <string>

#include "common/testing/temp_dir.h"
#include "platform/netfront/include/port/nf_viewport.h"

namespace {

// The table is never cleared between readings; 60 filler lines overwrite every entry so that each
// case starts from a table that holds none of the keys looked up.
std::string Fillers() {
  std::string lines;
  for (int i = 0; i < NF_CFG_ENTRIES; ++i) lines += "_filler" + std::to_string(i) + "=_\n";
  return lines;
}

class NetfrontConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Points the preferences folder at the temporary directory. It then fills the whole table with
    // filler keys, so every case starts without the keys it looks up.
    ASSERT_EQ(NF_StoreDirectory(NF_DIR_PREFS, dir_.path().c_str()), 0);
    ASSERT_EQ(Read(Fillers()), 1);
  }
  // Clears the stored preferences folder so later tests see none.
  void TearDown() override { NF_StoreDirectory(NF_DIR_PREFS, ""); }

  // Writes netfront.ini into the folder and reads it. The reader returns 1 on success and -1 when
  // the file cannot be opened.
  int32_t Read(const std::string& contents) {
    dir_.Write("netfront.ini", contents);
    return InitializeMarloNFCfg();
  }

  tessar::testing::TempDir dir_;
};

// A key longer than 31 characters and a value longer than 127, for the cut-off cases.
const std::string kLongKey(40, 'k');
const std::string kLongValue(200, 'v');
// A line of 1,100 characters: read as its first 1,023 characters and then the rest, which holds a
// line of its own.
const std::string kLongLine = "long=" + std::string(1018, 'x') + "tail=7\n";
// Keys n1 to n61 with values equal to their numbers. The table keeps only the first 60 lines, so
// n61 is absent and falls back to its default of 0.
std::string SixtyOneLines() {
  std::string lines;
  for (int i = 1; i <= 61; ++i) lines += "n" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  return lines;
}

struct IntCase {
  const char* name;
  std::string contents;
  std::string key;
  int32_t default_value;
  int32_t expected;
};

class NetfrontConfigIntTest : public NetfrontConfigTest,
                              public ::testing::WithParamInterface<IntCase> {};

TEST_P(NetfrontConfigIntTest, ParsesAsTheDeviceDoes) {
  const IntCase& c = GetParam();
  ASSERT_EQ(Read(c.contents), 1);
  EXPECT_EQ(NF_IniInt(c.key.c_str(), c.default_value), c.expected);
}

// Values parse as a decimal prefix: 0x800000 stops at the x and gives 0, 30000ms gives 30000, a
// word or a lone sign gives 0, and values beyond the 32-bit range saturate. Keys keep their
// blanks, are case sensitive and are cut to 31 characters; the first occurrence wins. An empty
// value followed by a newline reads as 0, but one at the very end of the file is skipped and the
// default returned.
INSTANTIATE_TEST_SUITE_P(
    Lines, NetfrontConfigIntTest,
    ::testing::Values(
        IntCase{"Absent", "other=1\n", "maxstreams", 4, 4},
        IntCase{"Plain", "maxstreams=6\n", "maxstreams", 4, 6},
        IntCase{"HexIsZeroNotDefault", "heaplimit=0x800000\n", "heaplimit", 99, 0},
        IntCase{"EmptyValueIsZero", "heaplimit=\n", "heaplimit", 99, 0},
        IntCase{"CrLfEmptyValueIsZero", "heaplimit=\r\n", "heaplimit", 99, 0},
        IntCase{"EmptyAtEndOfFileIsSkipped", "heaplimit=", "heaplimit", 99, 99},
        IntCase{"TrailingTextIgnored", "conntimeout=30000ms\n", "conntimeout", 1, 30000},
        IntCase{"HashInValueKept", "a=1#\n", "a", 9, 1},
        IntCase{"WordIsZero", "a=many\n", "a", 9, 0},
        IntCase{"LoneSignIsZero", "a=-\n", "a", 9, 0},
        IntCase{"LeadingSpaceAndSign", "a= \t-12\n", "a", 9, -12},
        IntCase{"PlusSign", "a=+12\n", "a", 9, 12},
        IntCase{"Int32Max", "a=2147483647\n", "a", 9, 2147483647},
        IntCase{"Int32Min", "a=-2147483648\n", "a", 9, INT32_MIN},
        IntCase{"SaturatesHigh", "a=99999999999999999999999\n", "a", 9, INT32_MAX},
        IntCase{"SaturatesLow", "a=-2147483649\n", "a", 9, INT32_MIN},
        IntCase{"BlanksStayInTheKey", "maxstreams = 6\n", "maxstreams", 4, 4},
        IntCase{"KeyWithItsBlank", "maxstreams = 6\n", "maxstreams ", 4, 6},
        IntCase{"KeysAreCaseSensitive", "MaxStreams=6\n", "maxstreams", 4, 4},
        IntCase{"FirstOccurrenceWins", "a=1\na=2\n", "a", 9, 1},
        IntCase{"CommentLineSkipped", "#a=1\n", "#a", 9, 9},
        IntCase{"CommentDoesNotShadow", "#a=1\na=2\n", "a", 9, 2},
        IntCase{"SecondEqualsCutsValue", "a=5=7\n", "a", 9, 5},
        IntCase{"DoubleEqualsSkipped", "a==7\na=3\n", "a", 9, 3},
        IntCase{"LeadingEqualsSkipped", "=7\n", "", 9, 9},
        IntCase{"LineWithoutEqualsSkipped", "a\na=4\n", "a", 9, 4},
        IntCase{"LongLineRestIsALine", kLongLine, "tail", 9, 7},
        IntCase{"SixtiethLineKept", SixtyOneLines(), "n60", 0, 60},
        IntCase{"SixtyFirstLineIgnored", SixtyOneLines(), "n61", 0, 0},
        IntCase{"LongKeyNotFoundWhole", kLongKey + "=5\n", kLongKey, 9, 9},
        IntCase{"LongKeyCutTo31", kLongKey + "=5\n", kLongKey.substr(0, 31), 9, 5}),
    [](const ::testing::TestParamInfo<IntCase>& info) { return std::string(info.param.name); });

struct StrCase {
  const char* name;
  std::string contents;
  std::string key;
  std::string expected;
};

class NetfrontConfigStrTest : public NetfrontConfigTest,
                              public ::testing::WithParamInterface<StrCase> {};

TEST_P(NetfrontConfigStrTest, KeepsTheValueText) {
  const StrCase& c = GetParam();
  ASSERT_EQ(Read(c.contents), 1);
  // The default is a distinct string, so an empty value can be told apart from a missing key.
  EXPECT_STREQ(NF_IniStr(c.key.c_str(), "default"), c.expected.c_str());
}

// Only one carriage return before the newline is removed, and values are cut to 127 characters.
// The long line's value is its first 1,023 characters less "long=", which is 1,018 x's, then cut
// to 127.
INSTANTIATE_TEST_SUITE_P(
    Lines, NetfrontConfigStrTest,
    ::testing::Values(
        StrCase{"Lf", "ua=Mozilla/4.0 (x)\n", "ua", "Mozilla/4.0 (x)"},
        StrCase{"CrLf", "ua=abc\r\n", "ua", "abc"},
        StrCase{"LastLineWithoutNewline", "ua=abc", "ua", "abc"},
        StrCase{"OnlyOneExtraCrCut", "ua=abc\r\r\n", "ua", "abc\r"},
        StrCase{"EmptyValueIsNotDefault", "dlmimes=\n", "dlmimes", ""},
        StrCase{"BlanksKept", "ua = x \n", "ua ", " x "},
        StrCase{"SecondEqualsCutsValue", "a=b=c\n", "a", "b"},
        StrCase{"LongValueCutTo127", "v=" + kLongValue + "\n", "v", kLongValue.substr(0, 127)},
        StrCase{"LongLineValueCutTo127", kLongLine, "long", std::string(127, 'x')},
        StrCase{"Absent", "other=x\n", "ua", "default"}),
    [](const ::testing::TestParamInfo<StrCase>& info) { return std::string(info.param.name); });

TEST_F(NetfrontConfigTest, MissingFileSaysSoOnStandardOutputAndKeepsDefaults) {
  // TearDown runs first, so the fixture's folder is dropped before an empty folder without
  // netfront.ini is stored in its place.
  TearDown();
  tessar::testing::TempDir empty;
  ASSERT_EQ(NF_StoreDirectory(NF_DIR_PREFS, empty.path().c_str()), 0);
  ::testing::internal::CaptureStdout();
  const int32_t result = InitializeMarloNFCfg();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "InitializeMarloNFCfg() file open fail\n");
  EXPECT_EQ(result, -1);
  EXPECT_EQ(NF_IniInt("maxstreams", 4), 4);
  const char* empty_default = "";
  // Compared as pointers: a missing key returns the caller's default itself.
  EXPECT_EQ(NF_IniStr("dlmimes", empty_default), empty_default);
}

TEST_F(NetfrontConfigTest, SecondReadingOverwritesFromTheFirstEntryOnly) {
  // A second reading writes its entries from the first slot on without clearing the rest. So z
  // replaces a, while b and c from the first reading survive.
  ASSERT_EQ(Read("a=1\nb=2\nc=3\n"), 1);
  ASSERT_EQ(Read("z=9\n"), 1);
  EXPECT_EQ(NF_IniInt("a", 0), 0);
  EXPECT_EQ(NF_IniInt("z", 0), 9);
  EXPECT_EQ(NF_IniInt("b", 0), 2);
  EXPECT_EQ(NF_IniInt("c", 0), 3);
  // A failed open leaves the earlier reading in force.
  ASSERT_EQ(NF_StoreDirectory(NF_DIR_PREFS, (dir_.path() + "/missing").c_str()), 0);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(InitializeMarloNFCfg(), -1);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(NF_IniInt("z", 0), 9);
  // Finalizing returns 0 and leaves the table as it is.
  EXPECT_EQ(FinalizeMarloNFCfg(), 0);
  EXPECT_EQ(NF_IniInt("z", 0), 9);
}

TEST_F(NetfrontConfigTest, ReadingWithoutUsableLinesStillSucceeds) {
  // A file holding only a comment and a blank line still counts as read.
  EXPECT_EQ(Read("# nothing here\n\n"), 1);
}

}  // namespace
