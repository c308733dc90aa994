// The INI reader behind getini.
#include <gtest/gtest.h>

#include <string>

#include "script/ini_file.h"
#include "support/game_fixture.h"

namespace {

// Exercises the INI reader at two levels: FindIniValue gets text already in memory, while the last
// tests go through the getini command in a headless run. Lookup ignores case in sections and keys,
// trims blanks and strips a pair of quotes, and the earlier of two matching sections wins. Text is
// converted to Shift-JIS going in and to UTF-8 coming out.
TEST(IniFile, LookupRules) {
  // ア is 83 41 and ャ 83 61: folding the second byte would make them one name. ゾ is 83 5D, a ']' code.
  const std::string text = ToSjis(
      "\xEF\xBB\xBF; comment\r\n[Sec]\r\n  Key = value  \r\nnoequals\r\n;key=commented\r\n[sec2]\nkey=two\n"
      "[SEC]\nkey=late\n[ア]\nk=kana\n[ャ]\nk=small\nq=\"quoted\"\nr='single'\ne=\n[ゾ]\nk=bracket\n");
  struct Case {
    const char* section;
    const char* key;
    bool found;
    const char* value;
  };
  const Case cases[] = {
      {"sec", "KEY", true, "value"},    {"SEC2", "key", true, "two"},  {"sec", "missing", false, ""},
      {"nowhere", "key", false, ""},    {"ア", "k", true, "kana"},     {"ャ", "k", true, "small"},
      {"ャ", "q", true, "quoted"},      {"ャ", "r", true, "single"},   {"ャ", "e", true, ""},
      {"ゾ", "k", true, "bracket"},     {"sec", "noequals", false, ""},
  };
  for (const Case& c : cases) {
    // Seeded so that the key with an empty value must overwrite it: found with "" differs from
    // found but left alone.
    std::string value = "unchanged";
    bool found = FindIniValue(text, ToSjis(c.section), ToSjis(c.key), value);
    EXPECT_EQ(found, c.found) << c.section << "/" << c.key;
    if (c.found) {
      EXPECT_EQ(ToUtf8(value), c.value) << c.section << "/" << c.key;
    }
  }
}

TEST(IniFile, ValuesAreCutAt255BytesOnACharacterBoundary) {
  std::string value;
  ASSERT_TRUE(FindIniValue("[s]\nk=" + std::string(300, 'v') + "\n", "s", "k", value));
  EXPECT_EQ(value, std::string(255, 'v'));
  std::string two = ToSjis("字");
  // 254 bytes plus a two-byte character make 256. Cutting at 255 would leave half a character, so
  // all of it goes and 254 bytes remain.
  ASSERT_TRUE(FindIniValue("[s]\nk=" + std::string(254, 'v') + two + "\n", "s", "k", value));
  EXPECT_EQ(value, std::string(254, 'v'));
  // Here 253 + 2 is exactly 255, so the character stays and only the x is dropped.
  ASSERT_TRUE(FindIniValue("[s]\nk=" + std::string(253, 'v') + two + "x\n", "s", "k", value));
  EXPECT_EQ(value, std::string(253, 'v') + two);
}

TEST(IniFile, GetiniReadsTheGameFolderWithoutCase) {
  GameFolder game;
  game.WriteFile("Conf/Game.INI", ToSjis("[Window]\nTitle=題名\n"));
  // $2 holds "old" beforehand, so its empty result proves that a missing file clears the variable
  // while the run still ends with status 0.
  game.WriteScript(
      "*define\ngame\n*start\nmov $2,\"old\"\ngetini $1,\"conf\\game.ini\",\"window\",\"title\"\n"
      "getini $2,\"game.ini\",\"sec\",\"key\"\ngetini $3,\"conf\\game.ini\",\"window\",\"none\"\nend\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("$1"), "題名");
  EXPECT_EQ(r.Var("$2"), "");  // no such file
  EXPECT_EQ(r.Var("$3"), "");
}

TEST(IniFile, GetiniNeedsAStringVariable) {
  RunResult r = RunScript("*define\ngame\n*start\ngetini %1,\"a\",\"b\",\"c\"\nend\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("構文エラー\ngetiniの第一引数は文字変数です。"), std::string::npos) << r.err;
}

}  // namespace
