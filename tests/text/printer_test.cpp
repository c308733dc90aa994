// Where the printer puts each character, its inline controls, waits and hooks, seen through the headless runner.
#include <gtest/gtest.h>

#include "graphics/dib_image.h"
#include "support/game_fixture.h"
#include "text_pictures.h"

namespace {

// A 5-cell, 4-line window of 26-pixel glyphs at (21, 16), line advance 28, instant text.
const char* kSmallWindow = "setwindow 21,16,5,4,26,26,0,2,0,0,0,#999999,0,0,639,479\n";

RunResult RunPage(const std::string& body, const std::string& events = "") {
  return RunScript(std::string("*define\ngame\n*start\n") + kSmallWindow + body + "\nend\n", events);
}

struct Where {
  const char* body;  // printed, then the position is read
  int x, y;
};

TEST(Printer, PositionsAfterPrinting) {
  const Where cases[] = {
      {"あいう/", 21 + 3 * 26, 16},              // a final / keeps the line open
      {"あいう", 21, 16 + 28},                    // a line end moves to the next line
      {"あab/", 21 + 2 * 26, 16},                 // two single bytes share a cell
      {"あいうえおか/", 21 + 26, 16 + 28},        // wrap after five cells
      {"あいうえお。/", 21 + 2 * 26, 16 + 28},    // 。 may not start a line: お moves down with it
      {"あいうえ「お/", 21 + 2 * 26, 16 + 28},    // 「 may not end a line
      {"kinsoku off\nあいうえお。/", 21 + 26, 16 + 28},
      {"あい/\nう/", 21 + 3 * 26, 16},             // the next display line continues the open line
      {"locate 2,1\nあ/", 21 + 3 * 26, 16 + 28},
      {"indent 1\nあいうえおか/", 21 + 2 * 26, 16 + 28},
      {"indent 1\nあいうえお\nか/", 21 + 26, 16 + 28},   // a line that ends full: the next one is not indented
      {"indent 1\nあいうえお/\nか/", 21 + 2 * 26, 16 + 28},  // but a line continued after "/" is
      {"あ　 \tい/", 21 + 3 * 26, 16},            // blanks are skipped, the full-width space is a character
  };
  for (const Where& c : cases) {
    RunResult r = RunPage(std::string(c.body) + "\ngetcursorpos %1,%2");
    ASSERT_EQ(r.status, 0) << c.body << "\n" << r.err;
    EXPECT_EQ(r.Var("%1"), std::to_string(c.x)) << c.body;
    EXPECT_EQ(r.Var("%2"), std::to_string(c.y)) << c.body;
  }
}

TEST(Printer, RubyGroupThatDoesNotFitMovesWhole) {
  // Four ruby characters of 13 pixels fit over two 26-pixel cells; at cell 4 the group needs two more cells.
  RunResult r = RunPage("rubyon\nあいうえ(漢字/かんじ)/\ngetcursorpos %1,%2");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), std::to_string(21 + 2 * 26));
  EXPECT_EQ(r.Var("%2"), std::to_string(16 + 28));
}

// Whether a screenshot holds bright ink in the rectangle from (left, top) to (right, bottom), edges excluded.
bool InkIn(const DibImage& image, int left, int top, int right, int bottom) {
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (image.Row(y)[x * 3 + 2] > 128) return true;
    }
  }
  return false;
}

// The cells of the first line (y 16 to 43, 26-pixel cells from x 21) that hold bright ink in a screenshot.
std::vector<bool> InkedCells(const std::string& path, int cells) {
  DibImage image;
  if (image.LoadFile(path) != 1 || !image.HasPicture()) return {};
  std::vector<bool> inked;
  for (int c = 0; c < cells; ++c) inked.push_back(InkIn(image, 21 + c * 26, 16, 21 + (c + 1) * 26, 44));
  return inked;
}

TEST(Printer, TextPrintedInEitherDisplayModeReachesTheWindow) {
  // Five characters; the picture is taken during the wait after the line.
  struct ShownCase {
    int speed;
    const char* text;
    const char* events;  // before the picture
  };
  const ShownCase cases[] = {
      // At 20 ms each, skipping starts after the second character.
      {20, "あいうえお", "after 30 hold ctrl\nafter 100 release ctrl\n"},
      {20, "あいうえお", "after 30 menu SKIP\n"},
      // An instant line turned timed: what was drawn at once is shown too.
      {0, "あい!s20うえお", ""},
  };
  for (const ShownCase& c : cases) {
    GameFolder game;
    game.WriteScript("*define\ngame\n*start\nbg black,1\nsetwindow 21,16,10,4,26,26,0,2," + std::to_string(c.speed) +
                     ",0,0,#999999,0,0,639,479\n" + c.text + "\nwait 1000\nend\n");
    RunResult r = game.Run(std::string(c.events) + "after 150 shot " + game.Path("s.bmp") + "\n");
    ASSERT_EQ(r.status, 0) << c.text << c.events << r.err;
    EXPECT_EQ(InkedCells(game.Path("s.bmp"), 6), (std::vector<bool>{true, true, true, true, true, false}))
        << c.text << c.events;
  }
}

TEST(Printer, TimedDisplayShowsEachGlyphWithItsShadow) {
  // White text on white: only the shadow, 10 pixels down and right, shows. The first ■ fills most of its box at
  // (21, 16)-(46, 41), so its shadow covers (40, 46), below the box; the picture is taken while the third prints.
  GameFolder game;
  game.WriteScript(
      "*define\nshadedistance 10,10\ngame\n*start\nbg white,1\n"
      "setwindow 21,16,10,4,26,26,0,2,40,0,1,#ffffff,0,0,639,479\n■■■■■\nwait 1000\nend\n");
  RunResult r = game.Run("after 100 shot " + game.Path("s.bmp") + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  DibImage image;
  ASSERT_EQ(image.LoadFile(game.Path("s.bmp")), 1);
  EXPECT_LT(image.Row(46)[40 * 3], 64);
}

TEST(Printer, AnimatedSpritesGoOnWhileTextIsPrinted) {
  // Two cells, red then green, each shown 50 ms, played once; ten characters take 400 ms. Half way through
  // the line the sprite shows its green cell.
  GameFolder game;
  game.WriteFile("two.bmp", BandedBmp(8, 4, {0xff0000, 0x00ff00}));
  game.WriteScript(std::string("*define\ngame\n*start\nlsp 1,\":c/2,50,1;two.bmp\",300,400\nprint 1\n") +
                   "setwindow 21,16,10,4,26,26,0,2,40,0,0,#ffffff,0,0,639,479\nあいうえおかきくけこ\nend\n");
  RunResult r = game.Run("after 200 shot " + game.Path("s.bmp") + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  DibImage image;
  ASSERT_EQ(image.LoadFile(game.Path("s.bmp")), 1);
  const uint8_t* p = image.Row(401) + 301 * 3;
  EXPECT_EQ((p[2] << 16) | (p[1] << 8) | p[0], 0x00ff00);
}

TEST(Printer, TextAfterAPageWaitStartsOnTheFirstCellOfTheNewPage) {
  struct PageCase {
    const char* body;  // waits at the page wait, then at @ with the next page's text shown
    int inkLeft, inkTop, inkRight, inkBottom;      // where that text lies
    int blankLeft, blankTop, blankRight, blankBottom;  // where it must not
  };
  const PageCase cases[] = {
      // Vertical writing: the first column of the 5-column window is the rightmost, x 21 + 4 x 26.
      {"tateyoko 1\nあ\\い@", 125, 16, 151, 42, 21, 16, 47, 42},
      // Ruby on lines with a group: the base line lies 2 + 13 pixels lower, under the ruby band.
      {"rubyon2\n(漢/かん)\\い@", 21, 31, 47, 57, 21, 16, 47, 31},
  };
  for (const PageCase& c : cases) {
    GameFolder game;
    game.WriteScript(std::string("*define\ngame\n*start\nbg black,1\n") + kSmallWindow + c.body + "\nend\n");
    RunResult r = game.Run("click\nshot " + game.Path("s.bmp") + "\n");
    ASSERT_EQ(r.status, 0) << c.body << r.err;
    DibImage image;
    ASSERT_EQ(image.LoadFile(game.Path("s.bmp")), 1) << c.body;
    EXPECT_TRUE(InkIn(image, c.inkLeft, c.inkTop, c.inkRight, c.inkBottom)) << c.body;
    EXPECT_FALSE(InkIn(image, c.blankLeft, c.blankTop, c.blankRight, c.blankBottom)) << c.body;
  }
}

TEST(Printer, RubyIsSpreadOverItsAreaFromTheGroupsStart) {
  // Ruby of 13 x 13 on the band y 5 to 17 above a base line at y 18. The area is (bytes from "(" to "/") x 26 / 2;
  // R ruby characters lie p = 2 x area / (2R + 1) apart from x 21, each centred in its space of p.
  struct RubyCase {
    const char* group;
    int firstLeft, lastRight;  // the first ruby box starts at firstLeft, the last ends before lastRight
  };
  const RubyCase cases[] = {
      {"(漢字/かんじ)", 21 + 2, 21 + 2 * 18 + 2 + 13},  // area 65, p 18
      {"(漢/かん)", 21 + 1, 21 + 15 + 1 + 13},          // area 39, p 15
  };
  for (const RubyCase& c : cases) {
    GameFolder game;
    game.WriteScript(std::string("*define\nrubyon\ngame\n*start\nbg black,1\n") +
                     "setwindow 21,16,10,4,26,26,0,2,0,0,0,#999999,0,0,639,479\n" + c.group + "@\nend\n");
    RunResult r = game.Run("shot " + game.Path("s.bmp") + "\n");
    ASSERT_EQ(r.status, 0) << c.group << r.err;
    DibImage image;
    ASSERT_EQ(image.LoadFile(game.Path("s.bmp")), 1) << c.group;
    EXPECT_TRUE(InkIn(image, c.firstLeft, 5, c.firstLeft + 13, 18)) << c.group;
    EXPECT_TRUE(InkIn(image, c.lastRight - 13, 5, c.lastRight, 18)) << c.group;
    EXPECT_FALSE(InkIn(image, 0, 5, c.firstLeft, 18)) << c.group;
    EXPECT_FALSE(InkIn(image, c.lastRight, 5, 200, 18)) << c.group;
  }
}

TEST(MessageWindowCommands, APictureBackgroundMakesTheWindowOneCellOfThePicture) {
  // A 640 x 180 picture at (0, 300): the window is (0, 300)-(639, 479). A 24-pixel glyph fits while its box
  // ends left of x 639 and above y 479: from (15, 325), with advances 24 and 26, column 25 ends at 639 and
  // line 5 at 479.
  struct Place {
    const char* locate;
    bool fits;
  };
  const Place places[] = {{"24,0", true}, {"25,0", false}, {"0,4", true}, {"0,5", false}};
  for (const Place& p : places) {
    GameFolder game;
    game.WriteFile("win.bmp", BandedBmp(640, 180, {0x808080}));
    game.WriteScript(std::string("*define\ngame\n*start\nsetwindow 15,325,20,4,24,24,0,2,10,1,1,\"win.bmp\",0,300\n") +
                     "locate " + p.locate + "\nあ/\nend\n");
    RunResult r = game.Run();
    if (p.fits) {
      EXPECT_EQ(r.status, 0) << p.locate << "\n" << r.err;
    } else {
      ExpectScriptError(r, "エラー！", "文字がウィンドウからはみ出ました", p.locate);
    }
  }
}

TEST(Printer, InlineAssignmentsAndColours) {
  RunResult r = RunPage("setcolor 3,#102030\n{%5,12,$6,かな}#ff0000あ&3い/");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%5"), "12");
  EXPECT_EQ(r.Var("$6"), "かな");
}

TEST(Printer, ClickWaitsStopUntilTheEventFileClicks) {
  RunResult none = RunPage("あ@い\nmov %1,1");
  EXPECT_EQ(none.status, 0) << none.err;  // the events ran out at the wait
  EXPECT_EQ(none.Var("%1"), "0");
  RunResult clicked = RunPage("あ@い\nmov %1,1", "click\n");
  EXPECT_EQ(clicked.status, 0) << clicked.err;
  EXPECT_EQ(clicked.Var("%1"), "1");
}

TEST(Printer, AClickDuringTimedDisplayFinishesTheLineButNotTheNextWait) {
  // 50 ms a character; the first click comes while あいうえお is still being printed.
  struct ClickCase {
    const char* defines;
    const char* events;
    const char* reachedEnd;
  };
  const ClickCase cases[] = {
      {"", "after 60 click\nclick\nclick\n", "0"},  // the click does not count for the first @
      {"", "after 60 click\nclick\nclick\nclick\n", "1"},
      {"clickskippage\n", "after 60 click\nclick\n", "1"},  // it finishes everything up to the page wait
  };
  for (const ClickCase& c : cases) {
    RunResult r = RunScript(std::string("*define\n") + c.defines + "game\n*start\n" +
                                "setwindow 21,16,10,4,26,26,0,2,50,0,0,#999999,0,0,639,479\n" +
                                "あいうえお@かきく@けこ\\\nmov %1,1\nend\n",
                            c.events);
    ASSERT_EQ(r.status, 0) << c.defines << c.events << r.err;
    EXPECT_EQ(r.Var("%1"), c.reachedEnd) << c.defines << c.events;
  }
}

TEST(Printer, ClickstrInsertsWaitsButNotAfterAnUnderscore) {
  RunResult r = RunPage("clickstr \"。\",1\nあ_。い。\nmov %1,1", "");
  EXPECT_EQ(r.Var("%1"), "0");  // the second 。 waits
  r = RunPage("clickstr \"。\",1\nあ_。い\nmov %1,1", "");
  EXPECT_EQ(r.Var("%1"), "1");
}

TEST(Printer, PageWaitClearsThePage) {
  const char* pages[] = {
      "あいう\\",
      "あいうえおかきくけこさしすせそたちつてと\\",  // filled to its last cell, the page still ends well
      "clickstr \"。\",1\nあいうえおかきくけこさしすせそたちつて。",  // the same with an automatic page wait
  };
  for (const char* page : pages) {
    RunResult r = RunPage(std::string(page) + "\ngetcursorpos %1,%2", "click\n");
    ASSERT_EQ(r.status, 0) << page << "\n" << r.err;
    EXPECT_EQ(r.Var("%1"), "21") << page;
    EXPECT_EQ(r.Var("%2"), "16") << page;
  }
}

TEST(Printer, TextgosubRunsAtTheWaitAndTheLineContinues) {
  RunResult r = RunScript(std::string("*define\ntextgosub *tg\ngame\n*start\n") + kSmallWindow +
                          "あ@い/\ngetcursorpos %1,%2\nend\n*tg\nmov %3,%3+1\nispage %4\ntexec\nreturn\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%3"), "1");
  EXPECT_EQ(r.Var("%4"), "0");
  EXPECT_EQ(r.Var("%1"), std::to_string(21 + 2 * 26));
  EXPECT_EQ(r.TextLines(), (std::vector<std::string>{"あ@", "い/"}));
}

TEST(Printer, TextgosubResumesTheScriptLineWhereThePrintedTextStopped) {
  struct HookCase {
    const char* defines;
    const char* body;  // printed on one line of a 10-cell window, then the position is read
    const char* hooks;
    int cells;
    std::vector<std::string> lines;
  };
  const HookCase cases[] = {
      // The automatic wait after 。 resumes after it in the script, not as far back as the expanded name is long.
      {"clickstr \"。\",0\n", "mov $1,\"太郎\"\nあ。$1さん/", "1", 6, {"あ。太郎さん/", "太郎さん/"}},
      {"clickstr \"。\",0\n", "mov %1,1234\nあ。%1/", "1", 6, {"あ。１２３４/", "１２３４/"}},
      // A 。 inside an expanded variable has no place in the script to resume from: no automatic wait.
      {"clickstr \"。\",0\n", "mov $1,\"はい。そう\"\n$1/", "0", 5, {"はい。そう/"}},
      // A skipped wait ends the display line but not the printed line.
      {"", "あ_@い/", "0", 2, {"あ_@", "い/"}},
  };
  for (const HookCase& c : cases) {
    RunResult r = RunScript(std::string("*define\ntextgosub *tg\n") + c.defines + "game\n*start\n" +
                            "setwindow 21,16,10,4,26,26,0,2,0,0,0,#999999,0,0,639,479\n" + c.body +
                            "\ngetcursorpos %8,%9\nend\n*tg\nadd %7,1\ntexec\nreturn\n");
    ASSERT_EQ(r.status, 0) << c.body << "\n" << r.err;
    EXPECT_EQ(r.Var("%7"), c.hooks) << c.body;
    EXPECT_EQ(r.Var("%8"), std::to_string(21 + c.cells * 26)) << c.body;
    EXPECT_EQ(r.Var("%9"), "16") << c.body;
    EXPECT_EQ(r.TextLines(), c.lines) << c.body;
  }
}

TEST(Printer, PretextgosubReadsTheTag) {
  RunResult r = RunScript(
      "*define\npretextgosub *pre\ngame\n*start\n[太郎/12]こんにちは\nend\n*pre\ngettag $1,%1,$2\nreturn\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("$1"), "太郎");
  EXPECT_EQ(r.Var("%1"), "12");
  EXPECT_EQ(r.Var("$2"), "");
  EXPECT_EQ(r.TextLines(), (std::vector<std::string>{"こんにちは"}));
}

TEST(MessageWindowCommands, SpriteFontDecidesTheSizeOfTextPictures) {
  // Two 26-pixel cells plus the one-pixel shadow with the window's font; two 24-pixel advances without shadow.
  RunResult r = RunScript(
      "*define\ngame\n*start\nlsp 1,\":s#ffffffあい\",0,0:getspsize 1,%1,%2\n"
      "spfont \"x\",20,30,4,0,0,0:lsp 2,\":s#ffffffあい\",0,0:getspsize 2,%3,%4\n"
      "spfont clear:lsp 3,\":s#ffffffあい\",0,0:getspsize 3,%5,%6\nend\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "53");
  EXPECT_EQ(r.Var("%2"), "26");
  EXPECT_EQ(r.Var("%3"), "48");
  EXPECT_EQ(r.Var("%4"), "30");
  EXPECT_EQ(r.Var("%5"), "53");
  RunResult bad = RunPage("spfont big");
  EXPECT_NE(bad.err.find("spfontの引数は、文字列もしくはclearです。"), std::string::npos) << bad.err;
}

TEST(Printer, PretextgosubThatSkipsGettagDoesNotLoop) {
  RunResult r = RunScript("*define\npretextgosub *pre\ngame\n*start\n[名前]こんにちは\nend\n*pre\nreturn\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.TextLines(), (std::vector<std::string>{"こんにちは"}));
}

TEST(Printer, ErrorMessages) {
  const std::string cases[][3] = {
      {"textmode 0\nあ", "エラー！", "textmodeが非表示設定なのに文字を書こうとしました。"},
      {"locate 30,0\nあ", "エラー！", "文字がウィンドウからはみ出ました"},
      {"br\nbr\nbr\nbr", "エラー", "文字が枠をはみ出してしまいました。"},
      {"あ/い", "エラー", "表示文中の、/の次は改行文字でなければなりません。"},
      {"{%1}あ", "エラー", "表示文中の{}の指定が間違っています。"},
      {"kinsoku maybe", "エラー", "kinsoku命令にはonかoffを指定してください。"},
      {"linkcolor 1,#000000", "エラー", "linkcolor命令の第一引数はリンク部分の#カラー指定です。"},
      {"linkcolor #000000,1", "エラー", "linkcolor命令の第ニ引数はアクティブ時の#カラー指定です。"},
      {"setwindow 0,0,-1,4,26,26,0,2,0,0,0,#999999,0,0,639,479", "エラー",
       "setwindowの縦横文字数指定が間違っています。"},
      {"setcolor 256,#000000", "エラー", "setcolorの番号は0-255です"},
      {"getcursorpos $1,%2", "構文エラー", "getcurposの第１，２引数は数字変数です。"},
      {"getnextline %1,2", "構文エラー", "getnextlineの第１，２引数は数字変数です。"},
      {"ispage $1", "構文エラー", "ispageの引数は数字変数です。"},
      {"gettag ?1", "エラー", "gettag指定が間違っています。"},
      {"setwindow3 0,0,5,-1,26,26,0,2,0,0,0,#999999,0,0,639,479", "エラー",
       "setwindowの縦横文字数指定が間違っています。"},
      {"spfont big", "エラー", "spfontの引数は、文字列もしくはclearです。"},
      // The twenty-first character of a 5 x 4 window wraps past the last line.
      {"あいうえおかきくけこさしすせそたちつてとな", "エラー", "文字が枠をはみ出してしまいました。"},
      // A thousand nested gosubs fill the call stack; the hook at the wait finds no room.
      {"textgosub *tg\n*down\nadd %1,1\nif %1<=1000 gosub *down\nあ@\n*tg\nreturn", "スタックエラー",
       "textgosub処理のせいでスタックが溢れました。"},
  };
  for (const auto& c : cases) {
    RunResult r = RunPage(c[0]);
    EXPECT_EQ(r.status, 1) << c[0];
    EXPECT_NE(r.err.find(c[1] + "\n" + c[2]), std::string::npos) << c[0] << "\n" << r.err.substr(0, 200);
  }
}

TEST(Printer, SingleBytesPairUpAndALoneLastByteIsDropped) {
  // Control bytes count only where a unit starts: in "あabc/" the slash is the second half of "c/".
  struct PairCase {
    const char* body;
    const char* log;  // the page text so far
    int x, y;
  };
  const PairCase cases[] = {
      {"あabc", "あab\\n", 21, 16 + 28},
      {"あabc/", "あabc/\\n", 21, 16 + 28},
      {"あab/", "あab", 21 + 2 * 26, 16},
      {"あabcd/", "あabcd", 21 + 3 * 26, 16},
  };
  for (const PairCase& c : cases) {
    RunResult r = RunPage(std::string(c.body) + "\ngetlog $1,0\ngetcursorpos %1,%2");
    ASSERT_EQ(r.status, 0) << c.body << "\n" << r.err;
    EXPECT_EQ(r.Var("$1"), c.log) << c.body;
    EXPECT_EQ(r.Var("%1"), std::to_string(c.x)) << c.body;
    EXPECT_EQ(r.Var("%2"), std::to_string(c.y)) << c.body;
  }
}

TEST(Printer, TateyokoTakesEffectAtThePagesFirstCell) {
  // Vertical: columns of four characters from the right, x = 21 + (5 - line - 1) x 26, y = 16 + column x 28.
  const Where cases[] = {
      {"tateyoko 1\nあ/", 21 + 4 * 26, 16 + 28},
      {"tateyoko 1\nあいうえお/", 21 + 3 * 26, 16 + 28},  // the fifth character starts the next column
      {"あ/\ntateyoko 1\nい/", 21 + 2 * 26, 16},         // in the middle of a page nothing changes
      {"あ\\\ntateyoko 1\nい/", 21 + 4 * 26, 16 + 28},   // after a page wait at the first cell: vertical
      {"あ/\ntateyoko 1\nい\\\nう/", 21 + 4 * 26, 16 + 28},  // asked in the middle: the next page is vertical
      {"tateyoko 1\nあ/\ntateyoko 0\nい/", 21 + 4 * 26, 16 + 2 * 28},  // and stays so to the page's end
      {"あ\ntateyoko 1\ntextclear\nい/", 21 + 4 * 26, 16 + 28},
  };
  for (const Where& c : cases) {
    RunResult r = RunPage(std::string(c.body) + "\ngetcursorpos %1,%2", "click\n");
    ASSERT_EQ(r.status, 0) << c.body << "\n" << r.err;
    EXPECT_EQ(r.Var("%1"), std::to_string(c.x)) << c.body;
    EXPECT_EQ(r.Var("%2"), std::to_string(c.y)) << c.body;
  }
}

TEST(Printer, ClickstrWaitsTurnIntoPageWaitsInTheLastLines) {
  // The window after start-up has 16 lines; with a margin of 2, 。 on lines 0 to 13 waits for a click and the
  // line goes on to the next line; on lines 14 and 15 it ends the page.
  struct MarginCase {
    int line;
    int y;  // of the print position after the click
  };
  const MarginCase cases[] = {{0, 16 + 28}, {13, 16 + 14 * 28}, {14, 16}, {15, 16}};
  for (const MarginCase& c : cases) {
    RunResult r = RunScript("*define\nclickstr \"。\",2\ngame\n*start\ntextspeed 0\nlocate 0," +
                                std::to_string(c.line) + "\nあ。\ngetcursorpos %1,%2\nend\n",
                            "click\n");
    ASSERT_EQ(r.status, 0) << c.line << "\n" << r.err;
    EXPECT_EQ(r.Var("%1"), "21") << c.line;
    EXPECT_EQ(r.Var("%2"), std::to_string(c.y)) << c.line;
  }
}

TEST(Printer, ClickstrWaitsOnceAfterARunOfItsCharacters) {
  struct RunCase {
    const char* chars;
    const char* text;
    int clicks;
    const char* reachedEnd;
  };
  const RunCase cases[] = {
      {"。」", "あ。」い。」う", 2, "1"},  // only after each 」
      {"。」", "あ。」い。」う", 1, "0"},
      {"。", "あ。」い", 1, "1"},        // 」 is not in the list: the wait comes after 。
      {"。", "あ。@い", 1, "1"},          // a wait written right after it is the only one
      {"。", "あ。\\い", 1, "1"},
  };
  for (const RunCase& c : cases) {
    std::string clicks;
    for (int i = 0; i < c.clicks; ++i) clicks += "click\n";
    RunResult r = RunPage(std::string("clickstr \"") + c.chars + "\",0\n" + c.text + "\nmov %1,1", clicks);
    ASSERT_EQ(r.status, 0) << c.chars << c.text << "\n" << r.err;
    EXPECT_EQ(r.Var("%1"), c.reachedEnd) << c.chars << " " << c.text << " " << c.clicks;
  }
}

TEST(Printer, SpeedTagsAndTimedWaits) {
  // 40 ms a character; the default speed table is 40, 10, 0 with the menu on its middle entry. Time is the
  // engine's virtual clock.
  struct TimeCase {
    const char* text;
    const char* events;
    int least, most;  // milliseconds the line takes
  };
  const TimeCase cases[] = {
      {"あいうえお", "", 200, 210},
      {"!s0あいうえお", "", 0, 5},
      {"あい!s0うえお", "", 80, 90},
      {"!s0あい!sdうえお", "", 30, 40},
      {"!s0!w500あ", "after 100 click\n", 500, 510},  // a click does not shorten !w
      {"!s0!d500あ", "", 500, 510},
      {"!s0!d500あ", "after 100 click\n", 50, 150},  // but it ends !d
  };
  for (const TimeCase& c : cases) {
    RunResult r = RunScript(std::string("*define\ngame\n*start\n") +
                                "setwindow 21,16,10,4,26,26,0,2,40,0,0,#999999,0,0,639,479\nresettimer\n" + c.text +
                                "\ngettimer %1\nend\n",
                            c.events);
    ASSERT_EQ(r.status, 0) << c.text << "\n" << r.err;
    int ms = std::stoi(r.Var("%1"));
    EXPECT_GE(ms, c.least) << c.text << c.events;
    EXPECT_LE(ms, c.most) << c.text << c.events;
  }
}

TEST(MessageWindowCommands, AResetRestoresTheWindowOfStartUp) {
  // The first pass sets another window, an indent and a colour, then resets; %200 is global and survives.
  GameFolder game;
  game.WriteScript(
      "*define\ngame\n*start\nif %200==1 goto *again\nmov %200,1\n"
      "setwindow 5,5,8,3,16,16,4,4,0,0,0,#ff0000,0,0,300,200\nindent 2\n#0000ffあ/\nreset\n"
      "*again\nbg white,1\nresettimer\nあいうえおかきくけこさしすせそたちつてとなにぬね/\ngettimer %1\n"
      "getcursorpos %2,%3\ngetnextline %4,%5\nclick\nend\n");
  RunResult r = game.Run("shot " + game.Path("s.bmp") + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), std::to_string(24 * 20));  // 20 ms a character
  // 23 cells of 26 pixels from (21, 16): the 24th character wraps to the next line, 28 pixels down, unindented.
  EXPECT_EQ(r.Var("%2"), std::to_string(21 + 26));
  EXPECT_EQ(r.Var("%3"), std::to_string(16 + 28));
  EXPECT_EQ(r.Var("%4"), "21");
  EXPECT_EQ(r.Var("%5"), std::to_string(16 + 2 * 28));
  // #999999 tints the white screen to 153 from corner to corner.
  DibImage image;
  ASSERT_EQ(image.LoadFile(game.Path("s.bmp")), 1);
  const int corners[2][2] = {{0, 0}, {639, 479}};
  for (const auto& p : corners) {
    const uint8_t* px = image.Row(p[1]) + p[0] * 3;
    EXPECT_EQ((px[2] << 16) | (px[1] << 8) | px[0], 0x999999) << p[0] << "," << p[1];
  }
  // White text (not the blue of the first pass) in the first cell.
  EXPECT_TRUE(InkIn(image, 21, 16, 47, 44));
}

TEST(MessageWindowCommands, SceneChangesTakeTheWindowAwayAsErasetextwindowSays) {
  // The window tints the white screen at (500, 300) to #999999 while it is shown, and its text is in the first
  // cell.
  struct EraseCase {
    const char* commands;  // after the window came up with its text
    bool shown;
    bool text = shown;
  };
  const EraseCase cases[] = {
      {"setwindow2 #ffffff", false, true},  // no tint, but the page stays
      {"erasetextwindow 0\nsetwindow 21,16,5,4,26,26,0,2,0,0,0,#999999,0,0,639,479", false},  // whatever the mode
      {"texthide", true, false},
      {"texthide\ntextshow", true},
      {"textclear", true, false},
      {"textmode 0", false},
      {"vsp 1,0", false},
      {"erasetextwindow 0\nvsp 1,0", true},
      {"erasetextwindow 0\ncsp -1", true},
      {"erasetextwindow 0\nbg white,1", true},
      {"erasetextwindow 0\ntextoff", false},  // textoff removes it whatever the mode
      {"ld c,\":c;p.bmp\",1", false},
      {"erasetextwindow 2\nld c,\":c;p.bmp\",1", true},  // 2 keeps it for the standing pictures
      {"erasetextwindow 2\nbg white,1", false},
      {"erasetextwindow 2\nerasetextwindow 1\nld c,\":c;p.bmp\",1", false},
  };
  for (const EraseCase& c : cases) {
    GameFolder game;
    game.WriteFile("p.bmp", BandedBmp(4, 4, {0xff0000}));
    game.WriteScript(std::string("*define\ngame\n*start\nbg white,1\nlsp 1,\":c;p.bmp\",0,0\n") + kSmallWindow +
                     "#ff0000あ\n" + c.commands + "\nclick\nend\n");
    RunResult r = game.Run("shot " + game.Path("s.bmp") + "\n");
    ASSERT_EQ(r.status, 0) << c.commands << "\n" << r.err;
    DibImage image;
    ASSERT_EQ(image.LoadFile(game.Path("s.bmp")), 1) << c.commands;
    const uint8_t* px = image.Row(300) + 500 * 3;
    EXPECT_EQ((px[2] << 16) | (px[1] << 8) | px[0], c.shown ? 0x999999 : 0xffffff) << c.commands;
    // The text is red: pixels with much red and little green, on the grey tint or on white.
    bool inked = false;
    for (int y = 16; y < 44 && !inked; ++y) {
      for (int x = 21; x < 47 && !inked; ++x) {
        const uint8_t* q = image.Row(y) + x * 3;
        inked = q[2] > 200 && q[1] < 100;
      }
    }
    EXPECT_EQ(inked, c.text) << c.commands;
  }
}

TEST(MessageWindowCommands, SpfontWithAFaceAloneKeepsTheSizeOfThatMoment) {
  // After start-up: two 26-pixel cells and the one-pixel shadow. The later window has 20-pixel glyphs, advance
  // 24 and no shadow: 48 x 20.
  RunResult r = RunScript(
      "*define\ngame\n*start\nspfont \"x\"\nsetwindow 21,16,5,4,20,20,4,2,0,0,0,#999999,0,0,639,479\n"
      "lsp 1,\":s#ffffffあい\",0,0:getspsize 1,%1,%2\n"
      "spfont clear:lsp 2,\":s#ffffffあい\",0,0:getspsize 2,%3,%4\nend\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "53");
  EXPECT_EQ(r.Var("%2"), "26");
  EXPECT_EQ(r.Var("%3"), "48");
  EXPECT_EQ(r.Var("%4"), "20");
}

TEST(Printer, GeometryFarOffIsTheWindowErrorNeverAnOverflow) {
  // Any number is accepted for positions and sizes; pixel positions beyond the number range are held at its
  // ends, and a glyph that lands outside the window is the usual error.
  const std::string huge = "2000000000", top = "2147483647";
  struct FarCase {
    std::string body;
    std::string events;
    bool outside;   // the run ends with the error of a glyph outside the window
    std::string x, y;  // getcursorpos %1,%2 when given
  };
  const FarCase cases[] = {
      {"setwindow " + huge + "," + huge + "," + huge + "," + huge + "," + huge + "," + huge + "," + huge + "," + huge +
           ",0,0,0,#999999,0,0,639,479\nあ",
       "", true, "", ""},
      {"locate " + huge + "," + huge + "\ngetcursorpos %1,%2", "", false, top, top},
      {"tateyoko 1\nlocate -" + top + ",-" + top + "\ngetcursorpos %1,%2", "", false, top, "-2147483648"},
      {"indent " + huge + "\nあいうえおか", "", true, "", ""},
      {"rubyon " + huge + "," + huge + "\n(漢/かん)", "", true, "", ""},
      {"setwindow 21,16,5,4,26,26,-" + top + ",-" + top + ",0,0,0,#999999,0,0,639,479\nあい", "", true, "", ""},
      {"setwindow 21,16,5,4,26,26,0,2,20,0,1,#999999,0,0,639,479\nshadedistance " + top + ",-" + top + "\nあい", "",
       false, "", ""},
      {"textbtnstart " + top + "\n<あ><い>", "", false, "", ""},
      // The lookback lays old pages out in a window moved to the end of the range.
      {"あいう\\\nえお\\\nsetwindow3 " + top + "," + top + "," + top + "," + top + "," + top + "," + top + "," + top +
           "," + top + ",0,0,0,#999999,-" + top + ",-" + top + "," + top + "," + top + "\nselect \"あ\",*a\n*a",
       "click\nclick\nwheel up\nwheel up\nkey down\nkey down\nclick 3 3\n", false, "", ""},
  };
  for (const FarCase& c : cases) {
    RunResult r = RunPage(c.body, c.events);
    if (c.outside) {
      ExpectScriptError(r, "エラー！", "文字がウィンドウからはみ出ました", c.body);
      continue;
    }
    ASSERT_EQ(r.status, 0) << c.body << "\n" << r.err;
    if (!c.x.empty()) {
      EXPECT_EQ(r.Var("%1"), c.x) << c.body;
      EXPECT_EQ(r.Var("%2"), c.y) << c.body;
    }
  }
}

TEST(Printer, TextButtonRecordsStayWithinTheirStorage) {
  // A button keeps at most 254 bytes of its text (whole characters within 255), and a page keeps 256 buttons;
  // the buttons beyond are printed but not recorded. (A display line holds 499 bytes: 100 buttons a line.)
  std::string longText, manyButtons, kept;
  for (int i = 0; i < 140; ++i) longText += "あ";
  for (int i = 0; i < 127; ++i) kept += "あ";
  for (int i = 0; i < 300; ++i) manyButtons += i % 100 == 99 ? "<い>/\n" : "<い>";
  RunResult r = RunScript("*define\ngame\n*start\ntextspeed 0\n<1" + longText + ">\ngettextbtnstr $1,1\ntextclear\n" +
                          manyButtons + "\ngettextbtnstr $2,256\ngettextbtnstr $3,257\nend\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.Var("$1") == kept) << r.Var("$1").size();
  EXPECT_EQ(r.Var("$2"), "い");
  EXPECT_EQ(r.Var("$3"), "");
}

}  // namespace
