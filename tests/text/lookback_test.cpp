// The text log of past pages, its query commands, and the lookback viewer, through the headless runner.
#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/dib_image.h"
#include "support/game_fixture.h"
#include "text_pictures.h"

namespace {

// A 5-cell, 4-line window at (21, 16) in a frame over the whole screen, instant text without shadow.
const char* kSmallWindow = "setwindow 21,16,5,4,26,26,0,2,0,0,0,#999999,0,0,639,479\n";

RunResult RunLog(const std::string& defines, const std::string& body, const std::string& events = "") {
  return RunScript("*define\n" + defines + "game\n*start\n" + kSmallWindow + body + "\nend\n", events);
}

TEST(TextLog, PagesAreCommittedAtPageEndsAndReadBackNewestFirst) {
  RunResult r = RunLog("", "あい\\\nうえ\\\nお\ngetlog $1,1\ngetlog $2,2\ngetlog $3,9\ngetlog $4,0\ncheckpage %1,2\n"
                       "checkpage %2,3",
                       "click\nclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("$1"), "うえ");
  EXPECT_EQ(r.Var("$2"), "あい");
  EXPECT_EQ(r.Var("$3"), "あい");  // past the oldest: the oldest
  EXPECT_EQ(r.Var("$4"), "お\\n");  // the current page so far, with its line feed
  EXPECT_EQ(r.Var("%1"), "1");
  EXPECT_EQ(r.Var("%2"), "0");
}

TEST(TextLog, TheCurrentPageWithAndWithoutLineFeeds) {
  RunResult r = RunLog("", "あい\nう/\ngettext $1\ngetlog $2,0\ngetlogtext $3,0", "");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("$1"), "あいう");
  EXPECT_EQ(r.Var("$2"), "あい\\nう");
  EXPECT_EQ(r.Var("$3"), "あいう");
}

TEST(TextLog, RubyAndIndentWrapsAreRecorded) {
  // Ruby markup stays in the text; a wrap with indent records a line feed and the indent's full-width spaces.
  RunResult r = RunLog("", "rubyon\n(漢/かん)字/\ngetlog $1,0\ntextclear\nindent 1\nあいうえおか/\ngetlog $2,0", "");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("$1"), "(漢/かん)字");
  EXPECT_EQ(r.Var("$2"), "あいうえお\\n　か");
}

TEST(TextLog, MaxkaisoupageKeepsTheNewestPages) {
  RunResult r = RunLog("maxkaisoupage 3\n",
                       "一\\\n二\\\n三\\\n四\\\n五\\\ngetlog $1,5\ngetlog $2,1\ncheckpage %1,3\ncheckpage %2,4",
                       "click\nclick\nclick\nclick\nclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("$1"), "三");
  EXPECT_EQ(r.Var("$2"), "五");
  EXPECT_EQ(r.Var("%1"), "1");
  EXPECT_EQ(r.Var("%2"), "0");
}

TEST(TextLog, TagsAreCommittedPerPageEvenForEmptyPages) {
  // The log starts with the empty page committed at the start: a tag entry without a page. So the same n
  // names different pages in the two lists. A textcommit with nothing recorded since adds nothing.
  RunResult r = RunScript(
      "*define\npretextgosub *pre\ngame\n*start\n" + std::string(kSmallWindow) +
          "[太郎]こんにちは\\\n[花子]はい\\\ntextcommit\ngettaglog $1,1\ngettaglog $2,2\ngettaglog $3,3\n"
          "getlog $4,2\ngetlog $5,3\ngettaglog $6,0\nend\n*pre\ngettag $9\nreturn\n",
      "click\nclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("$1"), "花子");
  EXPECT_EQ(r.Var("$2"), "太郎");
  EXPECT_EQ(r.Var("$3"), "");  // the empty page's entry
  EXPECT_EQ(r.Var("$4"), "こんにちは");
  EXPECT_EQ(r.Var("$5"), "こんにちは");  // past the oldest page: the oldest
  EXPECT_EQ(r.Var("$6"), "");
}

TEST(TextLog, LookbackoffRecordsAndCommitsNothing) {
  RunResult r = RunLog("", "あ\\\nlookbackoff\nい\\\nう/\ngetlog $1,0\ntextcommit\ncheckpage %1,2\nlookbackon\n"
                       "え\\\ngetlog $2,1\ncheckpage %2,2",
                       "click\nclick\nclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("$1"), "");
  EXPECT_EQ(r.Var("%1"), "0");
  EXPECT_EQ(r.Var("$2"), "え");
  EXPECT_EQ(r.Var("%2"), "1");
}

TEST(TextLog, FlushAndSetwindowEmptyTheLog) {
  RunResult r = RunLog("", "あ\\\nlookbackflush\ncheckpage %1,1\nい\\\n" + std::string(kSmallWindow) +
                               "checkpage %2,1\ngetlog $1,1",
                       "click\nclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "0");
  EXPECT_EQ(r.Var("%2"), "0");
  EXPECT_EQ(r.Var("$1"), "");
}

TEST(TextLog, ALongPageStopsRecordingAtItsCapacity) {
  // 600 lines of five characters on one page, 10 bytes each (each fills its line, so no line feed is
  // recorded). 499 lines and four more characters fill 4998 of the 4999 bytes; the fifth character does not
  // fit and is not cut in half.
  RunResult r = RunLog("", "mov %5,0\n*more\nあいうえお\nlocate 0,0\nadd %5,1\nif %5<600 goto *more\ngetlog $1,0", "");
  ASSERT_EQ(r.status, 0) << r.err;
  std::string expected;
  for (int i = 0; i < 499; ++i) expected += "あいうえお";
  expected += "あいうえ";
  EXPECT_EQ(r.Var("$1").size(), expected.size());
  EXPECT_TRUE(r.Var("$1") == expected);
}

TEST(TextLog, ErrorMessages) {
  const ScriptErrorCase cases[] = {
      {"lookbackcolor \"ffff00\"", "エラー", "lookbackcolorのパラメータは#rrggbbの色指定です。"},
      {"gettext %1", "構文エラー", "gettextの引数は文字変数です。"},
      {"getlog %1,1", "構文エラー", "getlogの引数は文字変数です。"},
      {"getlogtext 1,1", "構文エラー", "getlogtextの引数は文字変数です。"},
      {"gettaglog %1,1", "構文エラー", "gettaglogの引数は文字変数です。"},
      {"checkpage $1,1", "構文エラー", "checkpageの第一引数は数字変数です。"},
      {"logsp 5,\"あ\",0,0,ff0000", "エラー", "logspの色指定は#rrggbbです。"},
  };
  for (const ScriptErrorCase& c : cases) {
    RunResult r = RunLog("", c.lines);
    ExpectScriptError(r, c.title, c.text, c.lines);
  }
}

// ---- The viewer, seen in screenshots ----

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(const DibImage& image, int x, int y) {
  const uint8_t* p = image.Row(y) + x * 3;
  return {p[2], p[1], p[0]};
}

// Text in the lookback colour #ffff40 (weighted by coverage) and text in white.
bool IsLookbackInk(Rgb c) { return c.r > 128 && c.g > 128 && c.b < c.r / 2; }
bool IsWhiteInk(Rgb c) { return c.r > 128 && c.b > c.r * 3 / 4; }

struct FirstLine {
  int lookbackCells = 0;  // cells of the first text line holding lookback ink
  int whiteCells = 0;
};

// Reads the first text line (y 16 to 43, cells of 26 pixels from x 21) of a screenshot.
FirstLine ReadFirstLine(const std::string& path) {
  DibImage image;
  FirstLine line;
  if (image.LoadFile(path) != 1 || !image.HasPicture()) return {-1, -1};
  for (int y = 16; y < 16 + 28; ++y) {
    for (int x = 21; x < 21 + 5 * 26; ++x) {
      int cell = (x - 21) / 26 + 1;
      Rgb c = PixelAt(image, x, y);
      if (IsLookbackInk(c)) line.lookbackCells = std::max(line.lookbackCells, cell);
      if (IsWhiteInk(c)) line.whiteCells = std::max(line.whiteCells, cell);
    }
  }
  return line;
}

std::string WithShotsIn(const GameFolder& game, std::string events) {
  for (size_t at = events.find("shot "); at != std::string::npos; at = events.find("shot ", at + 1)) {
    events.insert(at + 5, game.dir() + "/");
  }
  return events;
}

// Three pages of one, two and three characters; the fourth page waits for a click with two characters.
const char* kThreePages = "あ\\\nあい\\\nあいう\\\nええ@\nmov %1,1\n";
const char* kToTheFourthPage = "click\nclick\nclick\n";

RunResult RunViewer(GameFolder& game, const std::string& defines, const std::string& events) {
  // The black background is drawn under every recomposed window.
  game.WriteScript("*define\n" + defines + "game\n*start\nbg black,1\n" + kSmallWindow + kThreePages + "end\n");
  return game.Run(WithShotsIn(game, std::string(kToTheFourthPage) + events));
}

struct Navigation {
  const char* events;  // after the wheel has opened the viewer
  int cells;           // the page then shown: its number of characters; 0 = the viewer was left
};

TEST(LookbackViewer, WheelAndKeysTurnThePagesAndLeave) {
  const Navigation cases[] = {
      {"", 3},
      {"wheel up\n", 2},
      {"wheel up\nwheel up\n", 1},
      {"wheel up\nwheel up\nwheel up\n", 1},  // no page older than the oldest
      {"wheel up\nwheel down\n", 3},
      {"key up\n", 2},
      {"key pageup\nkey down\n", 3},
      {"wheel down\n", 0},  // towards the player on the newest page
      {"key down\n", 0},
      {"key pagedown\n", 0},
      {"rclick\n", 0},
      {"key escape\n", 0},
      {"click 300 300\n", 0},  // a click away from the buttons
  };
  for (const Navigation& c : cases) {
    GameFolder game;
    RunResult r = RunViewer(game, "", std::string("wheel up\n") + c.events + "shot s.bmp\n");
    ASSERT_EQ(r.status, 0) << c.events << r.err;
    EXPECT_EQ(r.Var("%1"), "0") << c.events;  // the click wait is still waiting
    FirstLine line = ReadFirstLine(game.Path("s.bmp"));
    EXPECT_EQ(line.lookbackCells, c.cells) << c.events;
    // While an old page shows, the waiting page's own text is not drawn; afterwards it is back.
    EXPECT_EQ(line.whiteCells, c.cells == 0 ? 2 : 0) << c.events;
  }
}

TEST(LookbackViewer, OffersOnlyThePagesTheLogKeeps) {
  // Of the three pages (one, two and three characters) two are kept: the oldest offered has two.
  GameFolder game;
  RunResult r = RunViewer(game, "maxkaisoupage 2\n", "wheel up\nwheel up\nwheel up\nshot s.bmp\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFirstLine(game.Path("s.bmp")).lookbackCells, 2);
}

TEST(LookbackViewer, LeavingReturnsToTheClickWait) {
  GameFolder game;
  RunResult r = RunViewer(game, "", "wheel up\nwheel up\nrclick\nclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "1");
}

TEST(LookbackViewer, WheelTowardsThePlayerDoesNotOpenIt) {
  GameFolder game;
  RunResult r = RunViewer(game, "", "wheel down\nshot s.bmp\n");
  ASSERT_EQ(r.status, 0) << r.err;
  FirstLine line = ReadFirstLine(game.Path("s.bmp"));
  EXPECT_EQ(line.lookbackCells, 0);
  EXPECT_EQ(line.whiteCells, 2);
}

TEST(LookbackViewer, RlookbackOpensItWithTheRightButton) {
  GameFolder game;
  RunResult r = RunViewer(game, "", "rclick\nshot s.bmp\n");
  EXPECT_EQ(ReadFirstLine(game.Path("s.bmp")).lookbackCells, 0);  // the default right click does not open it
  GameFolder game2;
  RunResult r2 = RunViewer(game2, "rlookback\n", "rclick\nshot s.bmp\nrclick\nshot t.bmp\n");
  ASSERT_EQ(r2.status, 0) << r2.err;
  EXPECT_EQ(ReadFirstLine(game2.Path("s.bmp")).lookbackCells, 3);
  EXPECT_EQ(ReadFirstLine(game2.Path("t.bmp")).lookbackCells, 0);
}

TEST(LookbackViewer, LookbackcolorColoursTheOldPage) {
  GameFolder game;
  // Pure blue ink is neither the default lookback colour nor white.
  RunResult r = RunViewer(game, "lookbackcolor #0000ff\n", "wheel up\nshot s.bmp\n");
  ASSERT_EQ(r.status, 0) << r.err;
  DibImage image;
  ASSERT_EQ(image.LoadFile(game.Path("s.bmp")), 1);
  int blue = 0, other = 0;
  for (int y = 16; y < 44; ++y) {
    for (int x = 21; x < 21 + 5 * 26; ++x) {
      Rgb c = PixelAt(image, x, y);
      if (c.b > 128 && c.r < 16 && c.g < 16) ++blue;
      else if (c.r > 64 || c.g > 64) ++other;
    }
  }
  EXPECT_GT(blue, 20);
  EXPECT_EQ(other, 0);
}

TEST(LookbackViewer, ArrowPicturesShowWhereAPageLies) {
  GameFolder game;
  // Inactive up red, active up green, inactive down blue, active down white; 10 x 8 each.
  game.WriteFile("upon.bmp", BandedBmp(10, 8, {0x00ff00}));
  game.WriteFile("upoff.bmp", BandedBmp(10, 8, {0xff0000}));
  game.WriteFile("downon.bmp", BandedBmp(10, 8, {0xffffff}));
  game.WriteFile("downoff.bmp", BandedBmp(10, 8, {0x0000ff}));
  RunResult r = RunViewer(game, "lookbackbutton \":c;upon.bmp\",\":c;upoff.bmp\",\":c;downon.bmp\",\":c;downoff.bmp\"\n",
                          "wheel up\nmove 100 300\nshot newest.bmp\nwheel up\nwheel up\nshot oldest.bmp\nmove 634 475\n"
                          "shot hover.bmp\nclick 634 475\nshot clicked.bmp\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The frame's right edge is x 639: up at (629, 0), down at (629, 471).
  auto at = [&](const char* name, int x, int y) {
    DibImage image;
    EXPECT_EQ(image.LoadFile(game.Path(name)), 1) << name;
    Rgb c = PixelAt(image, x, y);
    return (c.r << 16) | (c.g << 8) | c.b;
  };
  EXPECT_EQ(at("newest.bmp", 632, 3), 0xff0000);  // an older page exists: up, inactive
  EXPECT_EQ(at("newest.bmp", 632, 474), 0);       // no newer page: no down button
  EXPECT_EQ(at("oldest.bmp", 632, 3), 0);
  EXPECT_EQ(at("oldest.bmp", 632, 474), 0x0000ff);
  EXPECT_EQ(at("hover.bmp", 632, 474), 0xffffff);  // under the pointer: active
  EXPECT_EQ(ReadFirstLine(game.Path("clicked.bmp")).lookbackCells, 2);  // the down button: one page newer
}

TEST(LookbackViewer, TheWheelOpensItDuringAChoiceToo) {
  GameFolder game;
  game.WriteScript(std::string("*define\ngame\n*start\nbg black,1\n") + kSmallWindow +
                   "あいう\\\nselect \"はい\",*yes,\"いいえ\",*no\n*yes\nmov %1,1\nend\n*no\nmov %1,2\nend\n");
  RunResult r = game.Run(WithShotsIn(game, "click\nwheel up\nshot s.bmp\nkey down\nshot t.bmp\n"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "0");
  EXPECT_EQ(ReadFirstLine(game.Path("s.bmp")).lookbackCells, 3);
  EXPECT_EQ(ReadFirstLine(game.Path("t.bmp")).lookbackCells, 0);  // left; the choice waits again
}

TEST(LookbackViewer, NothingCommittedMeansNoViewer) {
  GameFolder game;
  game.WriteScript(std::string("*define\ngame\n*start\nbg black,1\n") + kSmallWindow + "ええ@\nmov %1,1\nend\n");
  RunResult r = game.Run(WithShotsIn(game, "wheel up\nshot s.bmp\nclick\n"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "1");  // the click went to the click wait
  EXPECT_EQ(ReadFirstLine(game.Path("s.bmp")).whiteCells, 2);
}

TEST(LookbackViewer, ReprintingAnOldPageWritesNoTextLogLine) {
  GameFolder game;
  RunResult r = RunViewer(game, "", "wheel up\nwheel up\nwheel down\nwheel down\nclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.TextLines(), (std::vector<std::string>{"あ\\", "あい\\", "あいう\\", "ええ@"}));
}

}  // namespace

namespace {

struct InkBox {
  int count = 0;
  int right = -1, bottom = -1;  // the furthest inked pixel
};

// Pixels of one pure colour (each channel above 128 where the colour has it, below 64 where not).
InkBox InkOf(const std::string& path, uint32_t rgb) {
  DibImage image;
  InkBox box;
  if (image.LoadFile(path) != 1) return box;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      Rgb c = PixelAt(image, x, y);
      int want[3] = {static_cast<int>(rgb >> 16 & 0xff), static_cast<int>(rgb >> 8 & 0xff), static_cast<int>(rgb & 0xff)};
      int got[3] = {c.r, c.g, c.b};
      bool match = true;
      for (int k = 0; k < 3; ++k) match = match && (want[k] ? got[k] > 128 : got[k] < 64);
      if (!match) continue;
      ++box.count;
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

struct LogSpriteCase {
  const char* command;
  bool shown;
  int maxRight, maxBottom;  // the ink stays inside the laid-out glyphs
};

TEST(LogSprites, TextOfTheWindowsTextAreaAsASprite) {
  // Two glyphs from the sprite's corner at (100, 200): 26-pixel glyphs in 26-pixel cells, or 13-pixel ones.
  const LogSpriteCase cases[] = {
      {"logsp 5,\"あい\",100,200,#ff0000,#00ff00", true, 100 + 2 * 26, 200 + 26},
      {"logsph 5,\"あい\",100,200,#ff0000", false, 0, 0},
      {"logsp2 5,\"あい\",100,200,13,13,0,0,#ff0000", true, 100 + 2 * 13, 200 + 13},
  };
  for (const LogSpriteCase& c : cases) {
    GameFolder game;
    game.WriteScript(std::string("*define\ngame\n*start\nbg black,1\n") + kSmallWindow + c.command +
                     "\nprint 1\nclick\n");
    RunResult r = game.Run(WithShotsIn(game, "shot s.bmp\n"));
    ASSERT_EQ(r.status, 0) << c.command << r.err;
    InkBox red = InkOf(game.Path("s.bmp"), 0xff0000);
    EXPECT_EQ(InkOf(game.Path("s.bmp"), 0x00ff00).count, 0) << c.command;  // only the first cell shows
    if (!c.shown) {
      EXPECT_EQ(red.count, 0) << c.command;
      continue;
    }
    EXPECT_GT(red.count, 20) << c.command;
    EXPECT_LE(red.right, c.maxRight) << c.command;
    EXPECT_LE(red.bottom, c.maxBottom) << c.command;
    EXPECT_GT(red.right, c.maxRight - 13) << c.command;  // the second glyph is there
  }
}

}  // namespace
