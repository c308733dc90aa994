// The CSV commands: line layout, field rules, scrambling, archive copies and every error.
#include <gtest/gtest.h>

#include <string>

#include "archive/archive_fixture.h"
#include "build_settings.h"
#include "platform/files.h"
#include "app/command_families.h"
#include "script/commands.h"
#include "app/csv_file.h"
#include "script/variables.h"
#include "support/game_fixture.h"
#include "support/script_errors.h"

namespace {

// XOR with one key byte is its own inverse, so this helper both builds scrambled input files and
// gives the expected bytes of files the engine has written.
std::string Scramble(std::string bytes) {
  for (char& b : bytes) b = static_cast<char>(static_cast<unsigned char>(b) ^ build_settings::keyDat);
  return bytes;
}

// Puts the define lines and the body into a whole script and runs it. Both pieces must end in a
// line feed, because the next line is appended directly to them. The aliases count (5) and word
// (語) are there for csvwrite to resolve.
RunResult RunStart(const GameFolder& game, const std::string& body, const std::string& define = "") {
  game.WriteScript("*define\n" + define + "numalias count,5\nstralias word,\"語\"\ngame\n*start\n" + body + "end\n");
  return game.Run();
}

// The line break is written ahead of each line after the first, so the file ends right after "b".
TEST(Csv, LinesAreSeparatedNotTerminatedAndReadBack) {
  GameFolder game;
  RunResult r = RunStart(game,
                         "csvopen \"data.csv\",\"w\"\ncsvwrite 1,\"a\"\ncsvwrite 2,\"b\"\ncsvclose\n"
                         "csvopen \"data.csv\",\"r\"\ncsvread %1,$1\ncsveof %3\ncsvread %2,$2\ncsveof %4\n"
                         "csvclose\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // With no line break at the end, reading the second line reaches the end of the file at once:
  // csveof answers 0 after the first line and 1 after the second.
  EXPECT_EQ(game.ReadFile("data.csv"), "1,a\r\n2,b");
  EXPECT_EQ(r.Var("%1"), "1");
  EXPECT_EQ(r.Var("$1"), "a");
  EXPECT_EQ(r.Var("%3"), "0");
  EXPECT_EQ(r.Var("%2"), "2");
  EXPECT_EQ(r.Var("$2"), "b");
  EXPECT_EQ(r.Var("%4"), "1");
}

TEST(Csv, ReadClearsTheResultNumber) {
  // lrclick answers 1 for a left click; the csvread after it sets the result back to 0.
  GameFolder game;
  game.WriteFile("one.csv", "5");
  game.WriteScript("*define\ngame\n*start\nlrclick\ngetret %1\ncsvopen \"one.csv\",\"r\"\ncsvread %3\n"
                   "getret %2\ncsvclose\nend\n");
  // The event text supplies the click that lrclick waits for. %1 proves that the result number was
  // 1 before csvread, so the 0 in %2 must come from the read.
  RunResult clicked = game.Run("click\n");
  ASSERT_EQ(clicked.status, 0) << clicked.err;
  EXPECT_EQ(clicked.Var("%1"), "1");
  EXPECT_EQ(clicked.Var("%3"), "5");
  EXPECT_EQ(clicked.Var("%2"), "0");
}

TEST(Csv, WrittenValuesOfEveryKind) {
  GameFolder game;
  // Each value is an expression or string of its own: -12*2+1 gives -23, "x"+$5 is joined before
  // it is written, the aliases give 5 and 語, and the blank before the 3 is skipped. The file is in
  // Shift-JIS, hence the conversion of the expected text.
  RunResult r = RunStart(game,
                         "mov %5,-12:mov $5,\"文字\"\ncsvopen \"Out.csv\",\"w\"\n"
                         "csvwrite %5,%5*2+1,$5,\"x\"+$5,count,word, 3\ncsvclose\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(game.ReadFile("Out.csv"), ToSjis("-12,-23,文字,x文字,5,語,3"));
}

TEST(Csv, FieldRules) {
  GameFolder game;
  // A double-byte character whose second byte is a comma code is one character; a lead byte takes a line feed too.
  std::string commaTrail = "\x81\x2C";
  // The fields are read as follows: the first line gives the text with the comma trail and then "
  // 1 2", which becomes 12. The second line is empty and fills $2. The third gives -7, since the
  // number stops at "a", then an empty field and "tail".
  game.WriteFile("in.csv", "x" + commaTrail + "y, 1 2\t\r\n\r\n-7abc,,tail\r\n");
  // %3 starts at 99 so that the 0 from the empty field is seen to be stored. The name is in
  // capitals to show that letter case does not matter when the file is looked up.
  RunResult r = RunStart(game,
                         "mov %3,99\ncsvopen \"IN.CSV\",\"r\"\ncsvread $1,%1\ncsvread $2\ncsvread %2,%3,$3\n"
                         "csveof %4\ncsvread $4\ncsveof %5\ncsvclose\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("$1"), ToUtf8("x" + commaTrail + "y"));
  EXPECT_EQ(r.Var("%1"), "12");  // blanks and the carriage return are dropped from numbers
  EXPECT_EQ(r.Var("$2"), "");    // the empty line
  EXPECT_EQ(r.Var("%2"), "-7");
  EXPECT_EQ(r.Var("%3"), "0");   // an empty field is 0
  EXPECT_EQ(r.Var("$3"), "tail");
  // The line break after "tail" hides the end of the file, so csveof still answers 0. The next
  // csvread finds nothing, stores an empty string, and after it csveof answers 1. A loop that
  // reads until csveof therefore sees one empty line more when the file ends in a line break.
  EXPECT_EQ(r.Var("%4"), "0");
  EXPECT_EQ(r.Var("$4"), "");
  EXPECT_EQ(r.Var("%5"), "1");
}

TEST(Csv, LongFieldsAreCutWithoutSplittingACharacter) {
  GameFolder game;
  std::string two = ToSjis("字");
  // Two overlong fields: the first of single bytes alone, the second with a double-byte character
  // that straddles the limit.
  game.WriteFile("long.csv", std::string(600, 'x') + ",next\n" + std::string(514, 'y') + two + "z,end");
  RunResult r = RunStart(game, "csvopen \"long.csv\",\"r\"\ncsvread $1,$2\ncsvread $3,$4\ncsvclose\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("$1"), std::string(kCsvFieldLimit, 'x'));
  // The rest of a cut field is skipped up to its comma, so the next variable gets the next field
  // and not the leftover x's.
  EXPECT_EQ(r.Var("$2"), "next");
  // The z behind the character is dropped as well, although 514+1 bytes would fit: once something
  // has been left out, nothing later in the field is added.
  EXPECT_EQ(r.Var("$3"), std::string(514, 'y'));  // the character would end at byte 516: it and the rest are dropped
  EXPECT_EQ(r.Var("$4"), "end");
}

TEST(Csv, ScrambledFilesRoundTrip) {
  GameFolder game;
  // One csvread takes four fields from two lines: a line break ends a field just as a comma does.
  RunResult r = RunStart(game,
                         "csvopen \"s.csv\",\"wc\"\ncsvwrite 1,\"文字\"\ncsvwrite 2,\"b\"\ncsvclose\n"
                         "csvopen \"s.csv\",\"rc\"\ncsvread %1,$1,%2,$2\ncsvclose\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The scrambling covers the commas and line breaks too, not just the field contents.
  EXPECT_EQ(game.ReadFile("s.csv"), Scramble(ToSjis("1,文字\r\n2,b")));
  EXPECT_EQ(r.Var("%1"), "1");
  EXPECT_EQ(r.Var("$1"), "文字");
  EXPECT_EQ(r.Var("%2"), "2");
  EXPECT_EQ(r.Var("$2"), "b");
}

TEST(Csv, ScrambledCommaTrailIsDescrambledBeforeItIsExamined) {
  GameFolder game;
  // After descrambling, the first 2C belongs to the character begun by 81, and only the one after
  // "q" ends the field.
  game.WriteFile("t.csv", Scramble(std::string("\x81\x2C") + "q,r"));
  RunResult r = RunStart(game, "csvopen \"t.csv\",\"rc\"\ncsvread $1,$2\ncsvclose\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("$1"), ToUtf8(std::string("\x81\x2C") + "q"));
  EXPECT_EQ(r.Var("$2"), "r");
}

TEST(Csv, AnArchiveMemberIsReadInAWholeRun) {
  GameFolder game;
  game.WriteFile("arc.qra", BuildQraArchive({LzssMember("table\\stats.csv", "10,hp\r\n20,mp")}));
  // The qra line in the define section puts the archive into use; there is no loose file of this
  // name, so the values can only come from the member.
  RunResult r = RunStart(game, "csvopen \"table\\stats.csv\",\"r\"\ncsvread %1,$1,%2,$2\ncsvclose\n", "qra\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "10");
  EXPECT_EQ(r.Var("$2"), "mp");
}

TEST(Csv, SafeWithoutAnOpenFile) {
  GameFolder game;
  // With no file open, csveof answers 1, so a reading loop ends at once, and csvclose does
  // nothing, also when repeated. Opening for writing creates the file even if nothing is written.
  RunResult r = RunStart(game, "csvclose\ncsveof %1\ncsvopen \"a.csv\",\"w\"\ncsvclose\ncsvclose\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "1");
  EXPECT_EQ(game.ReadFile("a.csv"), "");
}

TEST(Csv, Errors) {
  // Each row holds a script body, the error title and the error text. The rows with a faulty
  // target or value open a file first, since otherwise they would end in the error for a file that
  // is not open.
  const std::string cases[][3] = {
      {"csvopen \"a.csv\",\"w\"\ncsvopen \"b.csv\",\"w\"", "エラー", "CSVファイルを二つ同時に開こうとしました。"},
      {"csvopen \"missing.csv\",\"r\"", "エラー", "csvファイルが開けません。"},
      {"csvopen \".run\",\"r\"", "エラー", "csvファイルが開けません。"},  // the fixture's folder
      {"csvopen \"no/such/dir/a.csv\",\"w\"", "エラー", "csvファイルが開けません。"},
      {"csvopen \"a.csv\",\"a\"", "エラー", "csvopenのモードaは使えません（r、rc、w、wcのどれかです）"},
      {"csvread $1", "エラー", "csvファイルを開いていません。"},
      {"csvwrite 1", "エラー", "csvファイルを開いていません。"},
      {"csvopen \"a.csv\",\"w\"\ncsvread ?1[0]", "エラー", "csvreadの指定が間違っています。"},
      {"csvopen \"a.csv\",\"w\"\ncsvread %1,\"x\"", "エラー", "csvreadの指定が間違っています。"},
      {"csvopen \"a.csv\",\"w\"\ncsvwrite (1)", "エラー", "csvwriteの指定が間違っています。"},
      {"csvopen \"a.csv\",\"w\"\ncsvwrite 1,nosuchalias", "エラー", "csvwriteの指定が間違っています。"},
      {"csveof $1", "構文エラー", "csveofの第一引数は数字変数です。"},
  };
  for (const auto& c : cases) {
    RunResult r = RunScript("*define\ngame\n*start\n" + c[0] + "\nend\n");
    EXPECT_EQ(r.status, 1) << c[0];
    // The runner prints the title and the text on two lines, so this also checks that they belong
    // to the same error.
    EXPECT_NE(r.err.find(c[1] + "\n" + c[2]), std::string::npos) << c[0] << "\n" << r.err;
  }
}

TEST(Csv, AFaultyValueWritesNoHalfLine) {
  GameFolder game;
  // The second csvwrite has a good first value and a faulty second one. The file must hold neither
  // the 2 nor the line break ahead of it, so nothing may be written until the whole argument list
  // has been read.
  RunResult r = RunStart(game, "csvopen \"h.csv\",\"w\"\ncsvwrite 1\ncsvwrite 2,nosuchalias\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(game.ReadFile("h.csv"), "1");
}

// In-process, so the temporary copy's path can be watched.
class CsvArchiveCopy : public ArchiveTest {
protected:
  void Run(const char* name, const std::string& args) { RunBuiltinCommand(name, args); }
};

TEST_F(CsvArchiveCopy, IsDeletedWhenClosed) {
  BuildCommandTable();
  WriteArchive("arc.qra", {StoredMember("d\\list.csv", "7,seven")});
  // Archives must be in use before csvopen, or the member is not found.
  UseArchives(0, true);
  // The name differs from the member's in letter case and slash, and still finds it.
  Run("csvopen", "\"D/LIST.csv\",\"r\"");
  // Taken as a copy, because closing empties csvFile.name and the path is needed afterwards to
  // check the deletion.
  std::string copy = csvFile.name;
  ASSERT_TRUE(csvFile.temporary);
  // rfind with position 0 matches at the very start and nowhere else, so this tests for a prefix.
  EXPECT_EQ(copy.rfind(EngineTempDir() + "/", 0), 0u) << copy;
  EXPECT_TRUE(FileExists(copy));
  Run("csvread", "%1,$1");
  EXPECT_EQ(variables.numeric[1], 7);
  EXPECT_EQ(variables.text[1].view(), "seven");
  Run("csvclose", "");
  EXPECT_FALSE(FileExists(copy));
  EXPECT_TRUE(csvFile.name.empty());
}

// A loose file wins over an archive member of the same name. It is opened in place, so temporary
// stays false and csvclose must leave the file alone: it is the game's own, not a copy.
TEST_F(CsvArchiveCopy, ALooseFileIsNeverDeleted) {
  BuildCommandTable();
  game.WriteFile("list.csv", "1");
  WriteArchive("arc.qra", {StoredMember("list.csv", "2")});
  UseArchives(0, true);
  Run("csvopen", "\"list.csv\",\"r\"");
  EXPECT_FALSE(csvFile.temporary);
  Run("csvclose", "");
  EXPECT_TRUE(game.Exists("list.csv"));
}

TEST_F(CsvArchiveCopy, ATwoFileErrorKeepsTheOpenFile) {
  BuildCommandTable();
  WriteArchive("arc.qra", {StoredMember("x.csv", "1")});
  UseArchives(0, true);
  Run("csvopen", "\"x.csv\",\"r\"");
  std::string copy = csvFile.name;
  // The second open has to fail before it touches csvFile. If it replaced the name first, the
  // close below could no longer find the first copy, and that would stay on disk.
  EXPECT_THROW(Run("csvopen", "\"x.csv\",\"r\""), ScriptError);
  EXPECT_EQ(csvFile.name, copy);
  CloseCsvFile();
  EXPECT_FALSE(FileExists(copy));
}

}  // namespace
