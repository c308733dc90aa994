// quorin --check: what it finds in seeded faults, what it must never report, its output and exit status, and
// that checking a game runs nothing of it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "archive/qra_writer.h"
#include "build_settings.h"
#include "support/game_fixture.h"

namespace {

// Runs the program with --check on small game folders and compares what it prints and its exit
// status. Check() does the run, has Lines() split the output and takes the last line off as the
// summary; the tests then compare the findings one by one or as one text from Joined(). A table of
// seeded faults drives one test, while the others write scripts of their own. Status 0 means no
// error, even when there are warnings, 1 means at least one error, and 2 a folder that could not
// be used.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A small picture and sound for the resources the scripts name.
const std::string kBmp = [] {
  // Only the two signature bytes are set, so no image could be decoded from it; it serves because
  // the checks here need a picture to exist, not to load.
  std::string bmp(58, '\0');
  bmp[0] = 'B', bmp[1] = 'M';
  return bmp;
}();

// One parsed run. If the run printed nothing, findings and summary are both empty, so a test that
// compares the summary fails instead of passing by chance.
struct Checked {
  int status;
  std::vector<std::string> findings;  // every line but the summary
  std::string summary;
};

Checked Check(const GameFolder& game) {
  RunResult r = game.RunRaw({"--check", game.dir()});
  Checked c{r.status, Lines(r.out), ""};
  // The summary is still the last element of findings here and is moved out. The guard matters
  // because back() and pop_back() on an empty vector are undefined.
  if (!c.findings.empty()) {
    c.summary = c.findings.back();
    c.findings.pop_back();
  }
  // Findings belong on stdout, so stderr must stay empty even for a faulty game. This has to be an
  // EXPECT: an ASSERT returns without a value and does not compile in a function that returns one.
  EXPECT_TRUE(r.err.empty()) << r.err;
  return c;
}

// Each line gets its own line end, so no findings give "" and an expected text must close with a
// newline after its last finding.
std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

TEST(CheckMode, TheBundledDemoHasNoFinding) {
  GameFolder cwd;
  // Called directly rather than through Check(), since the demo folder is no GameFolder and the
  // whole output, summary line end included, is compared.
  RunResult r = cwd.RunRaw({"--check", build_settings::demoDir});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "0 errors, 0 warnings\n");
  EXPECT_EQ(r.err, "");
}

// The name appears only in failure messages. The expected text has no line end, because it is
// compared with a line already split by Lines().
struct SeededFault {
  const char* name;
  const char* script;    // the lines after "*define" (UTF-8)
  const char* expected;  // the one finding, as printed
};

// Each script holds one fault; the line numbers count "*define" as line 1.
const SeededFault kFaults[] = {
    {"unknown command", "game\n*start\nlsq 1\nend\n", "0.txt:4: error: unknown command \"lsq\""},
    {"goto to a missing label", "game\n*start\ngoto *nowhere\n",
     "0.txt:4: error: goto: label *nowhere does not exist"},
    {"gosub to a missing label as a quoted string", "game\n*start\ngosub \"*Gone\"\nend\n",
     "0.txt:4: error: gosub: label *Gone does not exist"},
    {"a choice's target", "game\n*start\nselect \"a\",*start,\n  \"b\",*elsewhere\n",
     "0.txt:5: error: select: label *elsewhere does not exist"},
    {"a table's target", "game\n*start\ntablegoto 1,*start,*lost\n",
     "0.txt:4: error: tablegoto: label *lost does not exist"},
    {"the text hook's label", "textgosub *hook\ngame\n*start\nend\n",
     "0.txt:2: error: textgosub: label *hook does not exist"},
    {"a trap's label behind its condition", "game\n*start\nif %0==0 trap *away\nend\n",
     "0.txt:4: error: trap: label *away does not exist"},
    {"csel without *customsel", "game\n*start\ncsel \"a\",*start\n",
     "0.txt:4: error: csel: it jumps to *customsel, which does not exist"},
    {"a label defined twice", "game\n*start\n*Twice\n*twice\nend\n",
     "0.txt:5: error: label *twice is defined twice (first at 0.txt:4); the engine refuses the script"},
    {"a missing picture", "game\n*start\nlsp 1,\":a;sp/none.bmp\",0,0\nend\n",
     "0.txt:4: error: lsp: picture \"sp/none.bmp\" is neither a file nor in the game's archives"},
    {"a missing picture named by an alias", "stralias face,\"chara/none.bmp\"\ngame\n*start\nld c,face,1\nend\n",
     "0.txt:5: error: ld: picture \"chara/none.bmp\" is neither a file nor in the game's archives"},
    {"a missing rule picture", "effect 5,15,500,\"rule/none.bmp\"\ngame\n*start\nend\n",
     "0.txt:2: error: effect: picture \"rule/none.bmp\" is neither a file nor in the game's archives"},
    {"a missing sound", "game\n*start\ndwave 1,\"se/none.wav\"\nend\n",
     "0.txt:4: error: dwave: sound \"se/none.wav\" is neither a file nor in the game's archives"},
    {"a missing movie", "game\n*start\nmpegplay \"op.mpg\",1\nend\n",
     "0.txt:4: error: mpegplay: movie \"op.mpg\" is neither a file nor in the game's archives"},
    {"a voice shortcut without its file", "game\n*start\nvfoo\nend\n",
     "0.txt:4: error: \"vfoo\" is no command; as a voice it plays \"voice\\foo.wav\", which is neither a file nor "
     "in the game's archives"},
    {"a display line in the define block", "caption \"x\"\nこんにちは\ngame\n*start\nend\n",
     "0.txt:3: error: display line inside the *define block"},
    {"a display line where a jump in the define block leads", "goto *more\n*start\nend\n*more\n100円\ngame\n",
     "0.txt:6: error: display line inside the *define block"},
    {"a missing comma", "game\n*start\nlsp 1,\":a;sp/a.bmp\",10 20\nend\n",
     "0.txt:4: error: lsp: コンマが必要なところにコンマが有りません。 (構文エラー)"},
    {"no number where one belongs", "game\n*start\nwait soon\nend\n",
     "0.txt:4: error: wait: 数字がくるべきところに数字がありません。 (構文エラー)"},
    {"a variable that is not one", "game\n*start\ninc 5\nend\n",
     "0.txt:4: error: inc: a numeric variable (%n) is needed here"},
    {"an unclosed string", "game\n*start\ncaption \"open\nend\n",
     "0.txt:4: error: caption: 文字列中に改行が有ります。 (構文エラー)"},
    {"a broken condition", "game\n*start\nif %0 = = 1 end\nend\n",
     "0.txt:4: error: if: 数字がくるべきところに数字がありません。 (構文エラー)"},
    {"a broken picture tag", "game\n*start\nlsp 1,\":a/2;sp/a.bmp\",0,0\nend\n",
     "0.txt:4: error: lsp: タグの指定がおかしいです。 (タグエラー)"},
    {"text the printer cannot expand", "game\n*start\n100%の力\nend\n",
     "0.txt:4: error: text: 数字がくるべきところに数字がありません。 (構文エラー)"},
    {"for whose path ends before a next", "game\n*start\nfor %1=1 to 3\nmov %2,%1\nend\n",
     "0.txt:4: error: for: no next on the path after it, which ends at 0.txt:6"},
    {"for running to the end of the script", "game\n*start\nfor %1=1 to 3\nmov %2,%1\n",
     "0.txt:4: error: for: no next on the path after it, which runs to the end of the script"},
    {"an effect never defined", "game\n*start\nprint 7\nend\n",
     "0.txt:4: error: print: effect 7 is not defined by an effect command"},
    {"a user command without its label", "defsub greet\ngame\n*start\nend\n",
     "0.txt:2: error: defsub: the command greet has no label *greet to run"},
    {"an alias defined twice", "numalias a,1\nnumalias a,2\ngame\n*start\nend\n",
     "0.txt:3: error: numalias: the alias a is already defined at 0.txt:2"},
    {"jumpf without a ~", "game\n*start\njumpf\nend\n", "0.txt:4: error: jumpf: there is no ~ after it"},
    {"arguments a command does not read", "game\n*start\nwait 100,200\nend\n",
     "0.txt:4: warning: wait reads no more arguments: what follows it is shown as text"},
    {"a missing cursor picture only warns", "game\n*start\nsetcursor 0,\":a;cur/none.bmp\",0,0\nend\n",
     "0.txt:4: warning: setcursor: picture \"cur/none.bmp\" is neither a file nor in the game's archives"},
};

TEST(CheckMode, FindsEachSeededFaultAtItsLine) {
  for (const SeededFault& fault : kFaults) {
    // A new folder for each fault, so no file or script of an earlier case can hide or add a
    // finding.
    GameFolder game;
    // The added first line shifts the numbers by one: in "game\n*start\nlsq 1\n" the command is
    // the third line, and the finding says 0.txt:4.
    game.WriteScript(std::string("*define\n") + fault.script);
    // Present for every case, though only some name it. The scripts with a missing comma or a
    // broken tag use sp/a.bmp, and without the file they could give a second finding about the
    // picture.
    game.WriteFile("sp/a.bmp", kBmp);
    Checked c = Check(game);
    // Must stop the test when the count is wrong, because findings[0] is read next. It also ends
    // the loop, so later faults are not tried after such a failure.
    ASSERT_EQ(c.findings.size(), 1u) << fault.name << "\n" << Joined(c.findings);
    EXPECT_EQ(c.findings[0], fault.expected) << fault.name;
    // The severity is taken from the printed line, and status and summary must agree with it: a
    // lone warning leaves the status at 0, and the summary uses the singular for a count of one.
    const bool error = c.findings[0].find(": error: ") != std::string::npos;
    EXPECT_EQ(c.status, error ? 1 : 0) << fault.name;
    EXPECT_EQ(c.summary, error ? "1 error, 0 warnings" : "0 errors, 1 warning") << fault.name;
  }
}

TEST(CheckMode, AGameWithManyFaultsReportsThemAllInScriptOrder) {
  GameFolder game;
  game.WriteScript("*define\nlsq\ngame\n*start\ngoto *a\n*b\n*b\nlsp 1,\"none.bmp\",0,0\n");
  game.WriteScript("*a\nmov %0,\nbgm \"none.ogg\"\nend\n", "1.txt");
  Checked c = Check(game);
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(Joined(c.findings),
            "0.txt:2: error: unknown command \"lsq\"\n"
            "0.txt:7: error: label *b is defined twice (first at 0.txt:6); the engine refuses the script\n"
            "0.txt:8: error: lsp: picture \"none.bmp\" is neither a file nor in the game's archives\n"
            "1.txt:2: error: mov: 数字がくるべきところに数字がありません。 (構文エラー)\n"
            "1.txt:3: error: bgm: sound \"none.ogg\" is neither a file nor in the game's archives\n");
  EXPECT_EQ(c.summary, "5 errors, 0 warnings");
}

// Everything here plays without an error: values that only a running game knows, declarations that come later in
// the text, the forms each command reads, and resources found the ways the engine finds them.
TEST(CheckMode, WhatPlaysWellIsNeverReported) {
  GameFolder game;
  // The define block leaves this file by "goto *define2", so the alias "later" and the closing
  // "game" are found only by following that jump into 1.txt. Both defsub names have their labels
  // at the end of the script, without which each would be an error. "goto $1" has a target known
  // only at run time and must therefore stay unreported.
  game.WriteScript(
      ";mode800\n"
      "*define\n"
      "numalias hero,5\n"
      "stralias pic,\"bg/a.bmp\"\n"
      "defsub greet\n"
      "defsub lsp\n"
      "effect 3,15,800,\"rule.bmp\"\n"
      "effect 4,10,300\n"
      "windoweffect 1\n"
      "rubyon\n"
      "setwindow 8,16,20,4,24,24,0,6,20,1,1,#000000,0,0,639,479\n"
      "menu_full:usewheel\n"
      "goto *define2\n"
      "*start\n"
      "mov %hero,1:mov $1,\"*target\"\n"
      "goto $1\n"
      "*target\n"
      "mov ?1[%2],%3/%4\n"
      "if %later==2 goto \"*target\"\n"
      "greet 1,\"a:b\",*target\n"
      "_lsp 1,pic,0,0\n"
      "_lsp 2,\":s/20,20,0;#ffffff文字\",10,10\n"
      "_lsp 3,\"*plugin\"\n"
      "_lsp 4,$5,10,10,128\n"
      "bg white,1:bg #102030,4:bg \"BG\\A.BMP\",3\n"
      "print 3:print 4:print 0:print 10,500\n"
      "if %hero==1 ようこそ、$1さん！%hero@\n"
      "for %1=1 to 2\n"
      "goto *body\n"
      "*body\n"
      "for %2=1 to 2:next\n"
      "if %1==9 break\n"
      "next\n"
      "selnum %3,\"a\",\n"
      "        \"b\"\n"
      "dvhello\n"
      "play \"*2\":bgm \"\":wave \"\"\n"
      "100{%}の力\n"
      "btndef clear:btndef \"\"\n"
      "movie stop\n"
      "trap off:timertrap *target,100\n"
      "monocro off:monocro #c0c0ff\n"
      "select \"a\",*start,\"b\",*greet\n"
      "*greet\n"
      "getparam %5,$5,$6\n"
      "return\n"
      "*lsp\n"
      "return\n");
  game.WriteScript("*define2\nnumalias later,7\ngame\n", "1.txt");
  // Serves both the alias pic and the name "BG\A.BMP", which differs in case and separator and
  // must still be found.
  game.WriteFile("bg/a.bmp", kBmp);
  game.WriteFile("rule.bmp", kBmp);
  // dvhello holds only the bare name; folder and extension are supplied by the check, as with vfoo
  // in the fault table.
  game.WriteFile("voice/hello.wav", "RIFF");
  Checked c = Check(game);
  // Comparing the joined text with "" makes a failure print the unwanted findings themselves.
  EXPECT_EQ(Joined(c.findings), "");
  EXPECT_EQ(c.summary, "0 errors, 0 warnings");
  EXPECT_EQ(c.status, 0);
}

// Statements in the forms their commands take, each read whole: a shape that reads too little leaves text behind
// (a warning), one that reads too much meets the next line (an error).
TEST(CheckMode, EachFormACommandTakesIsReadWhole) {
  const char* const kStatements[] = {
      "setwindow 8,16,20,4,24,24,0,6,20,1,1,\"win.bmp\",0,300",
      "setwindow3 8,16,20,4,24,24,0,6,20,1,1,#223344,0,300,639,479",
      "setwindow2 \"win.bmp\"",
      "setwindow2 #112233",
      "setcolor 3,#ff0000",
      "spfont \"IPAGothic\",20,20,2,2,1,0",
      "spfont clear",
      "kinsoku on",
      "rubyon 10,10,\"IPAMincho\"",
      "lsp2 1,\"win.bmp\",100,100,50,50,90",
      "lsph2add 2,\"win.bmp\",100,100,50,50,90,128",
      "msp2 1,1,1,1,1,1,200",
      "amsp 1,10,10,255",
      "getspsize 1,%1,%2,%3",
      "bar 0,5,10,10,100,8,10,#ffffff",
      "prnum 0,5,10,10,16,16,#ffffff",
      "logsp2 3,\"ab\",0,0,20,20,2,2,#ffffff,#000000",
      "movie \"op.mpg\",pos,0,0,320,240,click,loop",
      "avi \"op.mpg\",1",
      "insertmenu \"全画面\",full,1",
      "csvwrite \"a\",1,%0,hero",
      "split \"a,b\",\",\",$1,%2",
      "getret ?1[2]",
      "date %1,%2,%3",
      "mov10 %10,1,2,3,4,5,6,7,8,9,10",
      "movl ?2,1,2,3",
      "dim ?3[10][10]",
      "intlimit 10,0,100",
      "getparam i%1,s%2",
      "lr_trap_value off",
      "timertrap stop",
      "ld r,\":c;win.bmp\",2,300",
      "cl a,0",
      "tal l,128,1",
      "humanorder \"lcr\",1",
      "bg \"win.bmp\",18,500,\"win.bmp\"",
      "print 99,500,\"fx.so/1\"",
      "btndef \"win.bmp\"",
      "lookbackbutton \":a;win.bmp\",\":a;win.bmp\",\":a;win.bmp\",\":a;win.bmp\"",
      "selectvoice \"\",\"\",\"se.wav\"",
      "loopbgm \"se.wav\",\"se.wav\"",
      "mpegplay2 %1,\"op.mpg\",0",
      "selgosub \"a\",*sub,\"b\",*sub",
      "tablegoto %1,*sub,*sub",
  };
  std::string script = "*define\nnumalias hero,1\neffect 2,1\ngame\n*start\n";
  for (const char* statement : kStatements) script += std::string(statement) + "\n";
  // The label *sub is the target of the selgosub and tablegoto statements; "end" keeps the path
  // from running on into it.
  script += "end\n*sub\nreturn\n";
  GameFolder game;
  game.WriteScript(script);
  game.WriteFile("win.bmp", kBmp);
  game.WriteFile("op.mpg", "movie");
  game.WriteFile("se.wav", "RIFF");
  // Warnings are listed among the findings too, so this one comparison catches a form read too
  // short as well as one read too far.
  EXPECT_EQ(Joined(Check(game).findings), "");
}

TEST(CheckMode, TextHooksChangeWhereTextEnds) {
  // With textgosub, a wait ends the display line and what follows is a statement of its own.
  GameFolder game;
  game.WriteScript("*define\ntextgosub *tg\npretextgosub *pre\ngame\n*start\nこんにちは@lsq\n[name]text\nend\n"
                   "*tg\ntexec:return\n*pre\ngettag $1:return\n");
  Checked c = Check(game);
  EXPECT_EQ(Joined(c.findings), "0.txt:6: error: unknown command \"lsq\"\n");
}

TEST(CheckMode, ResourcesInTheGamesArchivesAreFoundOnlyWhenTheScriptMountsThem) {
  for (bool mounted : {true, false}) {
    GameFolder game;
    game.WriteScript(std::string("*define\n") + (mounted ? "qra\n" : "") +
                     "game\n*start\nbg \"cg\\back.bmp\",1\ndwave 0,\"se/chime.wav\"\nend\n");
    // Written in both rounds, so the qra line is the only difference between them. The member is
    // stored as se\chime.wav while the script asks for se/chime.wav: the separator must not
    // matter. Unmounted, the bg and the dwave give one finding each.
    game.WriteFile("arc.qra", BuildQraArchive({StoredMember("cg\\back.bmp", kBmp), StoredMember("se\\chime.wav", "RIFF")}));
    Checked c = Check(game);
    EXPECT_EQ(c.findings.size(), mounted ? 0u : 2u) << Joined(c.findings);
  }
}

TEST(CheckMode, JpegmodeFindsTheJpegOfABitmapName) {
  GameFolder game;
  game.WriteScript("*define\njpegmode\ngame\n*start\nbg \"bg/a.bmp\",1\nend\n");
  // Only the .jpg exists while the script names bg/a.bmp, so an empty result proves that the other
  // extension was tried.
  game.WriteFile("bg/a.jpg", "\xff\xd8");
  EXPECT_TRUE(Check(game).findings.empty());
}

TEST(CheckMode, PlacesNameTheFilesTheScriptCameFrom) {
  GameFolder game;
  // The jump crosses from one file to the next, and the numbering starts again there: lsq is the
  // third line of 01.txt, its blank line counted, not the seventh of the joined script.
  game.WriteScript("*define\ngame\n*start\ngoto *next\n", "00.txt");
  game.WriteScript("*next\n\nlsq\n", "01.txt");
  Checked c = Check(game);
  EXPECT_EQ(Joined(c.findings), "01.txt:3: error: unknown command \"lsq\"\n");

  // A packed script has one file: lines count from its start.
  GameFolder packed;
  std::string text = ToSjis("*define\ngame\n*start\n\nlsq\n");
  for (char& ch : text) ch = static_cast<char>(ch ^ build_settings::keyDat);
  packed.WriteFile("qscript.dat", text);
  EXPECT_EQ(Joined(Check(packed).findings), "qscript.dat:5: error: unknown command \"lsq\"\n");
}

TEST(CheckMode, NamesInTheScriptArePrintedInUtf8) {
  GameFolder game;
  game.WriteScript("*define\ngame\n*start\nbg \"背景/夕焼け.bmp\",1\ngoto \"*残り\"\n");
  Checked c = Check(game);
  // Exact UTF-8 text is expected for a picture name and for a label given as a quoted string, so a
  // wrong conversion in either message fails.
  EXPECT_EQ(Joined(c.findings),
            "0.txt:4: error: bg: picture \"背景/夕焼け.bmp\" is neither a file nor in the game's archives\n"
            "0.txt:5: error: goto: label *残り does not exist\n");
}

TEST(CheckMode, AScriptWithoutItsTwoLabelsCannotStart) {
  GameFolder game;
  game.WriteScript("mov %0,1\n");
  Checked c = Check(game);
  EXPECT_EQ(Joined(c.findings),
            "0.txt:1: error: the script has no *define label: the engine cannot start it\n"
            "0.txt:1: error: the script has no *start label: play cannot begin\n");
  EXPECT_EQ(c.status, 1);
}

TEST(CheckMode, ANulByteEndsTheScriptThere) {
  GameFolder game;
  // The length must be given, since building the string from the literal alone would stop at the
  // NUL. It counts 28 bytes before the NUL, the NUL itself and 8 after it, 37 in all.
  game.WriteFile("0.txt", std::string("*define\ngame\n*start\nmov %0,1\0lsq\nend\n", 37));
  // The unknown command lsq behind the NUL is not reported, which shows that the check stops where
  // the engine does.
  EXPECT_EQ(Joined(Check(game).findings), "0.txt:4: error: a NUL byte in the script: the engine reads no further\n");
}

TEST(CheckMode, AFolderThatIsNotThereIsACommandLineError) {
  GameFolder cwd;
  // Check() would not do here: it demands an empty stderr, which a command-line error need not
  // leave. Stdout must hold nothing, not even a summary.
  RunResult r = cwd.RunRaw({"--check", cwd.Path("missing")});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
}

TEST(CheckMode, CheckingRunsNothingOfTheGame) {
  GameFolder game;
  // One filecreate stands in the define block and one after *start, so running either part would
  // leave its file behind.
  game.WriteScript("*define\nfilecreate \"made.txt\"\ngame\n*start\nfilecreate \"played.txt\"\nend\n");
  Checked c = Check(game);
  EXPECT_EQ(c.status, 0);
  EXPECT_FALSE(game.Exists("made.txt"));
  EXPECT_FALSE(game.Exists("played.txt"));
}

}  // namespace
