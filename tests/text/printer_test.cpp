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
  };
  for (const auto& c : cases) {
    RunResult r = RunPage(c[0]);
    EXPECT_EQ(r.status, 1) << c[0];
    EXPECT_NE(r.err.find(c[1] + "\n" + c[2]), std::string::npos) << c[0] << "\n" << r.err.substr(0, 200);
  }
}

}  // namespace
