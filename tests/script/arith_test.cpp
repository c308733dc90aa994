// Arithmetic, random numbers, trigonometry, string conversions, split, cmp, date, time and version commands.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "app/subsystem_hooks.h"
#include "app/command_families.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/interpreter.h"
#include "script/random.h"
#include "script/version_info.h"
#include "script_cases.h"
#include "support/script_errors.h"

namespace {

// Runs each row as a script body and compares the named variables afterwards. In "limits after
// each store" the copy to %2 sits between the two stores: 0+50 is cut to 10, then 10-80 is raised
// to 0. In "getversion" the target %1+1 means %2, because the number after % is read as an
// expression.
TEST(Arithmetic, NumericCommands) {
  // Results wrap at 32 bits: 2147483647+1 becomes -2147483648, and 65536*65536, which is 2 to the
  // 32nd, leaves 0. Dividing the smallest value by -1 has no 32-bit answer, so the rows expect the
  // value itself back and a remainder of 0.
  const ScriptCase cases[] = {
      {"add", "mov %1,5\nadd %1,3*2", {{"%1", "11"}}},
      {"sub", "mov %1,5\nsub %1,8", {{"%1", "-3"}}},
      {"inc and dec", "inc %1\ninc %1\ndec %2", {{"%1", "2"}, {"%2", "-1"}}},
      {"mul", "mov %1,-6\nmul %1,7", {{"%1", "-42"}}},
      {"div truncates toward zero", "mov %1,-7\ndiv %1,2\nmov %2,7\ndiv %2,-2", {{"%1", "-3"}, {"%2", "-3"}}},
      {"mod takes the sign of the dividend", "mov %1,-7\nmod %1,3\nmov %2,7\nmod %2,-3", {{"%1", "-1"}, {"%2", "1"}}},
      {"add wraps", "mov %1,2147483647\nadd %1,1", {{"%1", "-2147483648"}}},
      {"inc wraps", "mov %1,2147483647\ninc %1", {{"%1", "-2147483648"}}},
      {"mul wraps", "mov %1,65536\nmul %1,65536", {{"%1", "0"}}},
      {"smallest value divided by -1", "mov %1,-2147483647-1\ndiv %1,-1\nmov %2,-2147483647-1\nmod %2,-1",
       {{"%1", "-2147483648"}, {"%2", "0"}}},
      {"limits after each store", "intlimit 1,0,10\nadd %1,50\nmov %2,%1\nsub %1,80\nmov %3,%1",
       {{"%2", "10"}, {"%3", "0"}}},
      {"string add appends", "mov $1,\"a\"\nadd $1,\"b\"+\"c\"\nadd $2,\"x\"", {{"$1", "abc"}, {"$2", "x"}}},
      {"getversion", "getversion %1\ngetversion %1+1", {{"%1", "281"}, {"%2", "281"}}},
  };
  for (const ScriptCase& c : cases) CheckScriptCase(c);
}

// Each of these stores goes through the limits; in each row nothing after it stores a number.
TEST(Arithmetic, ComputingStoresApplyLimits) {
  // Each raw result lies outside the limits, so a store that skipped them would show. -9/9 is -1
  // and is lowered to -2; 9 mod 9 is 0 and is raised to 2; sin of 90 gives 1000 and is cut to 100.
  // The random rows need no fixed seed: their draws of at most 9 and 5 end at 100 either way.
  const ScriptCase cases[] = {
      {"inc", "intlimit 1,0,5\nmov %1,5\ninc %1", {{"%1", "5"}}},
      {"dec", "intlimit 1,0,5\ndec %1", {{"%1", "0"}}},
      {"mul", "intlimit 1,0,5\nmov %1,3\nmul %1,3", {{"%1", "5"}}},
      {"div", "intlimit 1,-10,-2\nmov %1,-9\ndiv %1,9", {{"%1", "-2"}}},
      {"mod", "intlimit 1,2,9\nmov %1,9\nmod %1,9", {{"%1", "2"}}},
      {"rnd", "intlimit 1,100,200\nrnd %1,10", {{"%1", "100"}}},
      {"rnd2", "intlimit 1,100,200\nrnd2 %1,1,5", {{"%1", "100"}}},
      {"sin", "intlimit 1,0,100\nsin %1,90", {{"%1", "100"}}},
      {"cos", "intlimit 1,0,100\ncos %1,0", {{"%1", "100"}}},
      {"tan", "intlimit 1,0,100\ntan %1,45", {{"%1", "100"}}},
      {"getversion", "intlimit 1,0,100\ngetversion %1", {{"%1", "100"}}},
  };
  for (const ScriptCase& c : cases) CheckScriptCase(c);
}

// The script judges its own draws, since only the final variables can be read back. %9 is set by a
// value out of range, while %10 to %13 are set when an end of a range turns up. So a generator
// stuck in the middle of its range fails as well as one that leaves it.
TEST(Arithmetic, RandomNumbersStayInTheirRange) {
  // The bound of rnd is exclusive and those of rnd2 are inclusive: rnd %2,10 gives 0 to 9, and
  // rnd2 %3,-3,3 gives -3 to 3. The last line holds the edge cases: ranges of one value, empty and
  // reversed ranges, and the full 32-bit span.
  RunResult r = RunStartBody(
      "for %1=1 to 2000\n"
      "rnd %2,10\nif %2<0 mov %9,1\nif %2>9 mov %9,1\nif %2==0 mov %10,1\nif %2==9 mov %11,1\n"
      "rnd2 %3,-3,3\nif %3<-3 mov %9,1\nif %3>3 mov %9,1\nif %3==-3 mov %12,1\nif %3==3 mov %13,1\n"
      "next\n"
      "rnd2 %4,5,5\nrnd %5,1\nrnd %6,0\nrnd %7,-5\nrnd2 %8,9,3\nrnd2 %14,-2147483647-1,2147483647");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%9"), "0");  // never out of range
  EXPECT_EQ(r.Var("%10"), "1");
  EXPECT_EQ(r.Var("%11"), "1");
  EXPECT_EQ(r.Var("%12"), "1");
  EXPECT_EQ(r.Var("%13"), "1");
  // A range of one value leaves no choice: 5 to 5 gives 5, and a bound of 1 gives 0.
  EXPECT_EQ(r.Var("%4"), "5");
  EXPECT_EQ(r.Var("%5"), "0");
  EXPECT_EQ(r.Var("%6"), "0");  // an empty range stores 0 ...
  EXPECT_EQ(r.Var("%7"), "0");
  EXPECT_EQ(r.Var("%8"), "9");  // ... or the low bound
  // The span here is 2 to the 32nd, which does not fit in 32 bits, yet one draw has only 15. The
  // result therefore stays within 32767 of the low bound instead of covering the whole span.
  int64_t wide = std::stoll(r.Var("%14"));
  EXPECT_GE(wide, -2147483648LL);
  EXPECT_LE(wide, -2147483648LL + 32767);
}

// The C runtime's sequence: seed 1 gives 41, 18467, 6334, 26500, 19169.
TEST(Arithmetic, GeneratorIsTheFifteenBitSequence) {
  // The draws share one state that each call advances, so their order matters. The expected values
  // fit the step state*214013+2531011 with bits 16 to 30 taken as the draw: from seed 1 the state
  // becomes 2745024, and 2745024/65536 gives 41.
  SeedRandom(1);
  const int32_t expected[] = {41, 18467, 6334, 26500, 19169};
  for (int32_t value : expected) EXPECT_EQ(DrawRandom(), value);
  // Seeding replaces the state whatever was drawn before. From 0 the first state is 2531011, and
  // 2531011/65536 gives 38.
  SeedRandom(0);
  EXPECT_EQ(DrawRandom(), 38);
}

// Headless runs start on the virtual clock at 0, so the pass seeds the generator with 0: the same draws every run.
TEST(Arithmetic, HeadlessRunsDrawTheSequenceOfSeedZero) {
  // Both bounds span 32768 values, the full range of a draw, so the variables show the raw
  // sequence. rnd and rnd2 take from the same generator: %3 is the third draw, not the first of a
  // second one. An extra draw before the body would shift all three numbers.
  RunResult r = RunStartBody("rnd %1,32768\nrnd %2,32768\nrnd2 %3,0,32767");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "38");
  EXPECT_EQ(r.Var("%2"), "7719");
  EXPECT_EQ(r.Var("%3"), "21238");
}

// Angles are in degrees and results are thousandths, rounded to the nearest whole number. The sine
// of 45 is 0.7071, stored as 707. The tangent of 89 is 57.28996, which cutting off would store as
// 57289 and rounding stores as 57290.
TEST(Arithmetic, ScaledTrigonometry) {
  const ScriptCase cases[] = {
      {"examples", "sin %1,30\ncos %2,180\ntan %3,45", {{"%1", "500"}, {"%2", "-1000"}, {"%3", "1000"}}},
      {"rounding away from zero", "sin %1,45\nsin %2,-45\ncos %3,60\nsin %4,-30",
       {{"%1", "707"}, {"%2", "-707"}, {"%3", "500"}, {"%4", "-500"}}},
      {"zero crossings", "sin %1,0\ncos %2,90\nsin %3,180\ncos %4,270", {{"%1", "0"}, {"%2", "0"}, {"%3", "0"}}},
      {"tan of 89", "tan %1,89", {{"%1", "57290"}}},
      // Beyond 32 bits: clamped (the engine's pi is slightly above the true value, so tan 90 is hugely negative).
      {"tan of 90", "tan %1,90\ntan %2,-90", {{"%1", "-2147483648"}, {"%2", "2147483647"}}},
  };
  for (const ScriptCase& c : cases) CheckScriptCase(c);
}

// Strings are measured in bytes of the double-byte encoding: each kana takes two, so "あい" has
// length 4 and byte offset 2 in "あいう" is the start of "い". The three "ignores limits" rows show
// that atoi, len and cmp store past the intlimit range, unlike the computing commands above.
TEST(Strings, ConversionsAndSubstrings) {
  // For mid a negative start counts as 0, and a negative length or a start at or after the end
  // gives an empty string; "keep" is there to show that the target is overwritten even then. atoi
  // stops at the first byte that is no digit and holds an oversized number at 2147483647. cmp
  // ranks a prefix below the longer string and compares bytes as unsigned, so the lead byte of "あ"
  // ranks above "z".
  const ScriptCase cases[] = {
      {"itoa", "itoa $1,-305\nitoa $2,0\nitoa $3,-2147483647-1", {{"$1", "-305"}, {"$2", "0"}, {"$3", "-2147483648"}}},
      {"itoa2", "itoa2 $1,-305\nitoa2 $2,0\nitoa2 $3,1234567890",
       {{"$1", "－３０５"}, {"$2", "０"}, {"$3", "１２３４５６７８９０"}}},
      {"atoi", "atoi %1,\"  -42abc\"\natoi %2,\"abc\"\natoi %3,\"+7\"\natoi %4,\"99999999999\"",
       {{"%1", "-42"}, {"%2", "0"}, {"%3", "7"}, {"%4", "2147483647"}}},
      {"atoi ignores limits", "intlimit 1,0,5\natoi %1,\"50\"", {{"%1", "50"}}},
      {"len ignores limits", "intlimit 1,5,9\nlen %1,\"ab\"", {{"%1", "2"}}},
      {"cmp ignores limits", "intlimit 1,5,9\ncmp %1,\"a\",\"b\"", {{"%1", "-1"}}},
      {"len counts bytes", "len %1,\"あい\"\nlen %2,\"\"\nlen %3,\"ab\"+\"c\"", {{"%1", "4"}, {"%2", "0"}, {"%3", "3"}}},
      {"mid", "mid $1,\"abcdef\",2,3\nmid $2,\"abc\",1,10", {{"$1", "cde"}, {"$2", "bc"}}},
      {"mid counts bytes", "mid $1,\"あいう\",2,2", {{"$1", "い"}}},
      {"mid outside the string", "mid $1,\"abc\",-1,2\nmid $2,\"abc\",1,-1\nmid $3,\"abc\",5,2\nmov $4,\"keep\"\nmid $4,\"abc\",3,1",
       {{"$1", "ab"}, {"$2", ""}, {"$3", ""}, {"$4", ""}}},
      {"mid of itself", "mov $1,\"abcdef\"\nmid $1,$1,1,3", {{"$1", "bcd"}}},
      {"cmp", "cmp %1,\"abc\",\"abd\"\ncmp %2,\"b\",\"b\"\ncmp %3,\"b\",\"a\"\ncmp %4,\"あ\",\"z\"\ncmp %5,\"ab\",\"abc\"",
       {{"%1", "-1"}, {"%2", "0"}, {"%3", "1"}, {"%4", "1"}, {"%5", "-1"}}},
  };
  for (const ScriptCase& c : cases) CheckScriptCase(c);
}

// Pieces go to the targets in order, each converted to the kind of its variable, so "b" stored in
// %2 becomes 0.
TEST(Strings, Split) {
  // Targets beyond the last piece are cleared, not left alone: "old" and 9 are there to show it. A
  // delimiter at either end of the text yields an empty piece, so ",x," has three.
  const ScriptCase cases[] = {
      {"mixed targets", "split \"a,b,c\",\",\",$1,%2,$3", {{"$1", "a"}, {"$2", ""}, {"%2", "0"}, {"$3", "c"}}},
      {"numbers", "split \"1/22/-333\",\"/\",%1, %2 ,%3", {{"%1", "1"}, {"%2", "22"}, {"%3", "-333"}}},
      {"more targets than pieces", "mov $2,\"old\"\nmov %3,9\nsplit \"a\",\",\",$1,$2,%3",
       {{"$1", "a"}, {"$2", ""}, {"%3", "0"}}},
      {"empty pieces", "split \",x,\",\",\",$1,$2,$3", {{"$1", ""}, {"$2", "x"}, {"$3", ""}}},
      {"pieces after the last target are dropped", "split \"a b c\",\" \",$1,$2", {{"$1", "a"}, {"$2", "b"}}},
      // ソ and テ end in the byte of the backslash; the double-byte characters are never split.
      {"double-byte characters are whole", "split \"ソ\\テ\\表\",\"\\\",$1,$2,$3", {{"$1", "ソ"}, {"$2", "テ"}, {"$3", "表"}}},
      // A lone lead byte as the delimiter never matches the first byte of a character either.
      {"a lead byte is no delimiter", "mid $9,\"あ\",0,1\nsplit \"あいう\",$9,$1,$2\nmov $2,$2+\"-\"",
       {{"$1", "あいう"}, {"$2", "-"}}},
      {"split ignores limits", "intlimit 1,0,5\nsplit \"50\",\",\",%1", {{"%1", "50"}}},
  };
  for (const ScriptCase& c : cases) CheckScriptCase(c);
}

TEST(DateAndTime, LocalDateAndTime) {
  // The limits are out of reach of every value: neither command applies them.
  RunResult r = RunStartBody("intlimit 1,100,200\nintlimit 4,100,200\ndate %1,%2,%3\ntime %4,%5,%6\n"
                             "date %10+10,%11+11,%12+12");
  // The clock is read after the run, so time has passed since the script read it. Day, hour,
  // minute and second are therefore checked by range; year and month are compared directly.
  std::time_t now = std::time(nullptr);
  std::tm local = *std::localtime(&now);
  EXPECT_EQ(r.status, 0) << r.err;
  // tm_year counts from 1900 and the command stores two digits, so a tm_year of 124 is expected as
  // 24.
  EXPECT_EQ(std::stoi(r.Var("%1")), local.tm_year % 100);
  // tm_mon runs from 0 to 11, while the script's month starts at 1.
  EXPECT_EQ(std::stoi(r.Var("%2")), local.tm_mon + 1);
  int day = std::stoi(r.Var("%3"));
  EXPECT_TRUE(day >= 1 && day <= 31);
  int hour = std::stoi(r.Var("%4"));
  int minute = std::stoi(r.Var("%5"));
  int second = std::stoi(r.Var("%6"));
  EXPECT_TRUE(hour >= 0 && hour <= 23);
  EXPECT_TRUE(minute >= 0 && minute <= 59);
  // The C library allows a second of 60 for a leap second.
  EXPECT_TRUE(second >= 0 && second <= 60);
  // The number after % is a whole expression: %10+10 is %20.
  EXPECT_EQ(r.Var("%20"), r.Var("%1"));
  // In the same way %11+11 is %22 and %12+12 is %24, so the second date command fills other
  // variables than the first.
  EXPECT_EQ(r.Var("%22"), r.Var("%2"));
  EXPECT_EQ(r.Var("%24"), r.Var("%3"));
}

TEST(Arithmetic, FirstArgumentErrors) {
  // The body doubles as the name of its row. add takes a number or a string variable, so its
  // message names both kinds. The ordinal in the second-argument messages of date and time is the
  // katakana ニ, not the kanji 二; the text must match byte for byte.
  struct {
    const char* body;
    const char* text;
  } cases[] = {
      {"add 5,1", "addの第一引数は数字／文字変数です。"},
      {"sub $1,1", "subの第一引数は数字変数です。"},
      {"inc 5", "incの引数は数字変数です。"},
      {"dec $1", "decの引数は数字変数です。"},
      {"mul 5,1", "mulの第一引数は数字変数です。"},
      {"div 5,1", "divの第一引数は数字変数です。"},
      {"mod 5,1", "modの第一引数は数字変数です。"},
      {"rnd 5,1", "rndの第一引数は数字変数です。"},
      {"rnd2 5,1,2", "rnd2の第一引数は数字変数です。"},
      {"sin 5,1", "sinの第一引数は数字変数です。"},
      {"cos 5,1", "cosの第一引数は数字変数です。"},
      {"tan 5,1", "tanの第一引数は数字変数です。"},
      {"itoa %1,1", "itoaの第一引数は文字変数です。"},
      {"itoa2 %1,1", "itoa2の第一引数は文字変数です。"},
      {"atoi $1,\"1\"", "atoiの第一引数は数字変数です。"},
      {"len $1,\"1\"", "lenの第一引数は数字変数です。"},
      {"mid %1,\"a\",0,1", "midの第一引数は文字変数です。"},
      {"cmp $1,\"a\",\"b\"", "cmpの第一引数は数字変数です。"},
      {"date 1,%2,%3", "dateの第一引数は数字変数です。"},
      {"date %1,2,%3", "dateの第ニ引数は数字変数です。"},
      {"date %1,%2,3", "dateの第三引数は数字変数です。"},
      {"time 1,%2,%3", "timeの第一引数は数字変数です。"},
      {"time %1,2,%3", "timeの第ニ引数は数字変数です。"},
      {"time %1,%2,3", "timeの第三引数は数字変数です。"},
      {"getversion 5", "getversionの第一引数は数字変数です。"},
  };
  for (const auto& c : cases) {
    // The fields are name, body, expected variables, error text and error title. The empty braces
    // mean that no variable is compared.
    CheckScriptCase({c.body, c.body, {}, c.text, "構文エラー"});
  }
}

// In the two zero rows %1 must still be 5, so the error has to be raised before anything is
// stored. %2 was never set and reads as 0. The split delimiter is counted in bytes: ",," and "あ"
// both have two and get the same message, though "あ" is one character.
TEST(Arithmetic, OtherErrors) {
  const ScriptCase cases[] = {
      {"div by zero", "mov %1,5\ndiv %1,0", {{"%1", "5"}}, "０で除算しました。", "０除算エラー"},
      {"mod by zero", "mov %1,5\nmod %1,%2", {{"%1", "5"}}, "０で剰余演算しました。", "０除算エラー"},
      {"add a string to a number", "add %1,\"b\"", {}, "数字がくるべきところに数字がありません。", "構文エラー"},
      {"split delimiter of two bytes", "split \"a,b\",\",,\",$1", {}, "splitの分割文字は一文字です", "エラー"},
      {"split delimiter of a double-byte character", "split \"aあb\",\"あ\",$1", {}, "splitの分割文字は一文字です",
       "エラー"},
      {"split into an array", "dim ?1[2]\nsplit \"a,b\",\",\",?1[0]", {},
       "splitに指定できるのは数字変数か文字変数です（配列は現在のところ不可）", "エラー"},
  };
  for (const ScriptCase& c : cases) CheckScriptCase(c);
}

TEST(Version, VersionStringsKeepTwoHundredFiftyFiveBytes) {
  // DispatchCommand looks the name up in the command table, so the table is built first.
  BuildCommandTable();
  // The default has to be checked before versionstr replaces it. versionStrings is shared by the
  // whole process, so the test relies on nothing having set it earlier.
  EXPECT_STREQ(versionStrings.first, "Quorin Version 2.81");
  // The command reads its arguments from the cursor, so the text is put there before the dispatch.
  UseScriptText("\"My Game 1.0\",\"by me\"\n");
  DispatchCommand("versionstr");
  EXPECT_STREQ(versionStrings.first, "My Game 1.0");
  EXPECT_STREQ(versionStrings.second, "by me");
  std::string first;
  std::string second;
  ASSERT_TRUE(ScriptVersionStrings(first, second));  // what the version box shows
  EXPECT_EQ(first, "My Game 1.0");
  EXPECT_EQ(second, "by me");
  // 254 single bytes then a double-byte character: the character does not fit and is left out whole.
  std::string longText = std::string(254, 'v') + "\x82\xa0" + "tail";
  // 254+2 bytes would make 256, one over the limit. The text after the character that does not fit
  // is dropped too, although its "t" alone would have fitted. Single bytes fill the limit
  // completely: 300 are cut to 255.
  SetVersionStrings(longText, std::string(300, 'w'));
  EXPECT_EQ(std::string(versionStrings.first), std::string(254, 'v'));
  EXPECT_EQ(std::string(versionStrings.second), std::string(255, 'w'));
}

}  // namespace
