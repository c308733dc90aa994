// Choices: select, selgosub, selnum and csel, taken with the mouse and the keys through the headless runner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/dib_image.h"
#include "interaction_helpers.h"
#include "script/loader.h"
#include "support/game_fixture.h"
#include "text/draw_text_item.h"
#include "text/message_window.h"
#include "text/printer.h"

namespace {

// A window of 10 cells by 8 lines of 20-pixel glyphs at (20, 20), pitches 2 and 4, instant text.
constexpr int kLeft = 20, kTop = 20, kCellW = 22, kCellH = 24, kCells = 10;
const char* kWindow = "setwindow 20,20,10,8,20,20,2,4,0,0,0,#000000,0,0,639,479\n";

int CellCentreX(int column) { return kLeft + column * kCellW + kCellW / 2; }
int CellCentreY(int line) { return kTop + line * kCellH + kCellH / 2; }
std::string At(int column, int line) {
  return std::to_string(CellCentreX(column)) + " " + std::to_string(CellCentreY(line));
}
std::string ClickLine(int line, int column = 0) { return "click " + At(column, line) + "\n"; }

// Labels *a, *b, *c store 1, 2, 3 in %1 and end.
const char* kLabels = "end\n*a\nmov %1,1\nend\n*b\nmov %1,2\nend\n*c\nmov %1,3\nend\n";

RunResult RunChoice(const std::string& body, const std::string& events) {
  return RunPlay(std::string(kWindow) + body + "\n" + kLabels, events);
}

struct ChoiceCase {
  const char* name;
  const char* body;
  std::string events;
  int label;  // the label reached (0: none, the run ended waiting)
};

void ExpectLabels(const std::vector<ChoiceCase>& cases) {
  for (const ChoiceCase& c : cases) {
    RunResult r = RunChoice(c.body, c.events);
    ASSERT_EQ(r.status, 0) << c.name << "\n" << r.err;
    EXPECT_EQ(Num(r, "%1"), c.label) << c.name;
  }
}

const char* kThree = "select \"はい\",*a,\"\",*b,\"いいえ\",*c";

TEST(Select, EmptyTextIsLeftOutAndIndexesCountTheLinesShown) {
  ExpectLabels({
      {"first line", kThree, ClickLine(0), 1},
      {"second line shown is the third pair", kThree, ClickLine(1), 3},
      {"nothing on a third line", kThree, ClickLine(2), 0},
      {"list over lines, comma at the end",
       "select \"はい\",*a,\n    \"いいえ\",*b\nmov %1,9", ClickLine(1), 2},
      {"list over lines, comma at the start",
       "select \"はい\",*a\n  , \"いいえ\",*b\t\n  ,\"まだ\",*c", ClickLine(2), 3},
  });
}

TEST(Select, ClickingOutsideEveryLineDoesNothing) {
  // The widest line is three cells: the block is columns 0-2 of lines 0-1.
  const char* body = "select \"はい\",*a,\"いいえ\",*b";
  const std::string outside = "click 5 5\nclick " + At(3, 0) + "\nclick " + At(0, 2) + "\nclick " +
                              std::to_string(kLeft - 1) + " " + std::to_string(CellCentreY(0)) + "\n";
  ExpectLabels({
      {"outside only", body, outside, 0},
      {"outside, then on the second line", body, outside + ClickLine(1, 1), 2},
      {"beside the shorter line, within the widest", body, ClickLine(0, 2), 1},
      {"last pixel of the block", body,
       "click " + std::to_string(kLeft + 3 * kCellW - 1) + " " + std::to_string(kTop + 2 * kCellH - 1) + "\n", 2},
      {"first pixel after the block", body,
       "click " + std::to_string(kLeft + 3 * kCellW) + " " + std::to_string(kTop) + "\n", 0},
      // Pixel positions of a column far beyond any screen do not overflow; nothing there can be hit.
      {"a print position far off", "locate 200000000,0\nselect \"a\",*a", "click 5 5\nkey down\nkey return\n", 0},
      {"the last line there is", "locate 2147483647,2147483647\nselect \"a\",*a,\"b\",*b", "click 5 5\n", 0},
  });
}

TEST(Select, LongChoiceWrapsAndTheWholeBlockIsOneTarget) {
  // Twelve units in a ten-cell window: lines 0 and 1; the next choice starts on line 2.
  const char* body = "select \"あいうえおかきくけこさし\",*a,\"いいえ\",*b";
  ExpectLabels({
      {"first line of the long one", body, ClickLine(0, 9), 1},
      {"its second line, also past its last unit", body, ClickLine(1, 8), 1},
      {"the next choice", body, ClickLine(2), 2},
      {"right of the widest line", body, ClickLine(0, kCells), 0},
  });
}

TEST(Select, ChoicesStartAtThePrintPositionAndThePageIsClearedAfterwards) {
  RunResult r = RunPlay(std::string(kWindow) +
                            "あいう\nselect \"はい\",*a,\"いいえ\",*b\n*a\n*b\ngetcursorpos %2,%3\nえ\n"
                            "getcursorpos %4,%5\nend\n",
                        ClickLine(0) + ClickLine(2));
  ASSERT_EQ(r.status, 0) << r.err;
  // The click on line 0 hit the printed text, not a choice; line 2 is the second choice.
  ExpectNums(r, {{"%2", kLeft}, {"%3", kTop}, {"%4", kLeft}, {"%5", kTop + kCellH}});
}

TEST(Select, TextsThatDrawNothingStillHoldALineAndCanBeChosen) {
  // "A" is one unpaired byte and " " only a blank: neither draws a glyph.
  const char* mixed = "select \"A\",*a,\"はい\",*b";
  ExpectLabels({
      {"click on the first line", mixed, ClickLine(0), 1},
      {"the next choice is on the second line", mixed, ClickLine(1), 2},
      {"down goes to the first", mixed, "key down\nkey return\n", 1},
      {"only such texts: up goes to the last", "select \"A\",*a,\" \",*b", "key up\nkey return\n", 2},
      {"only such texts: a click", "select \"A\",*a,\" \",*b", ClickLine(0), 1},
  });
}

TEST(Select, KeysMoveThePointerAndEnterChooses) {
  const char* body = "select \"はい\",*a,\"いいえ\",*b,\"まだ\",*c";
  ExpectLabels({
      {"down with nothing lit goes to the first", body, "key down\nkey return\n", 1},
      {"up with nothing lit goes to the last", body, "key up\nkey return\n", 3},
      {"down on the last wraps to the first", body, "move " + At(0, 2) + "\nkey down\nkey return\n", 1},
      {"up on the first wraps to the last", body, "move " + At(0, 0) + "\nkey up\nkey space\n", 3},
      {"a second press within 125 ms is not taken", body, "key down\nkey down\nkey return\n", 1},
      {"a press after 125 ms is", body, "key down\nwait 130\nkey down\nkey return\n", 2},
      {"enter with nothing lit does nothing", body, "key return\n", 0},
  });
}

TEST(Select, TheKeysPutThePointerOnTheTargetLine) {
  RunResult r = RunChoice("select \"はい\",*a,\"いいえ\",*d\n*d\ngetmousepos %2,%3\nend",
                          "key up\nkey return\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%2", kLeft + 1}, {"%3", kTop + kCellH}});
}

TEST(Select, ThePointerAlreadyOverALineLightsItAtOnce) {
  // The pointer moves during the click wait before the choice; no move follows before Enter.
  RunResult r = RunChoice("click\nselect \"はい\",*a,\"いいえ\",*b", "move " + At(1, 1) + "\nclick\nkey return\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Num(r, "%1"), 2);
}

TEST(Select, RightClickAndEscapeLeaveTheChoiceOpen) {
  // By default they hide the window until the next click or key; the choice is still there afterwards.
  const char* body = "select \"はい\",*a,\"いいえ\",*b";
  ExpectLabels({
      {"right click on a line", body, "rclick " + At(0, 1) + "\nclick\n" + ClickLine(1), 2},
      {"right click, and the click that shows the window chooses nothing", body, "rclick " + At(0, 1) + "\nclick\n", 0},
      {"escape", body, "move " + At(0, 0) + "\nkey escape\nkey return\nkey return\n", 1},
  });
}

TEST(Select, SkipModeStopsAtTheChoice) {
  RunResult r = RunChoice("あ@い@う@\nselect \"はい\",*a,\"いいえ\",*d\n*d\nisskip %2\nend",
                          "menu SKIP\n" + ClickLine(2));
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%1", 0}, {"%2", 0}});  // the second choice, below the line of text
}

TEST(Selgosub, ReturnsToTheStatementAfterTheCommand) {
  RunResult r = RunPlay(std::string(kWindow) +
                            "selgosub \"はい\",*s1,\n  \"いいえ\",*s2\nmov %2,%1+10\nend\n"
                            "*s1\nmov %1,1\nreturn\n*s2\nmov %1,2\nreturn\n",
                        ClickLine(1));
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%1", 2}, {"%2", 12}});
}

TEST(Selgosub, PushesThePositionAfterTheWholeList) {
  // nextcsel reads the statement at the top of the call stack: the csel after the list, not its second line.
  RunResult r = RunPlay(std::string(kWindow) +
                            "selgosub \"はい\",*s1,\n  \"いいえ\",*s1\n\ncsel \"x\",*s1\n*s1\nnextcsel %2\nend\n",
                        ClickLine(1));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Num(r, "%2"), 1);
}

TEST(Selgosub, MoreThan999EntriesOnTheStackOverflow) {
  // Every choice pushes one entry and calls itself again: the 1001st push overflows.
  std::string events;
  for (int i = 0; i < 1001; ++i) events += ClickLine(0);
  RunResult r = RunPlay(std::string(kWindow) + "*again\nmov %1,%1+1\nselgosub \"はい\",*again\n", events);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("スタックエラー"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("gosub文のせいでスタックが溢れました。"), std::string::npos) << r.err;
  EXPECT_EQ(Num(r, "%1"), 1001);
}

TEST(Selnum, StoresTheIndexOfTheLineShownWithoutLimits) {
  RunResult r = RunPlay(std::string(kWindow) +
                            "intlimit %5,5,9\nselnum %5,\"あ\",\"\",\n \"い\"\nmov %6,%5+1\nselnum %7,\"う\"\nend\n",
                        ClickLine(1) + ClickLine(0));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Num(r, "%6"), 2);  // index 1 was stored although %5 is limited to 5..9
  EXPECT_EQ(Num(r, "%7"), 0);
}

TEST(Selnum, ASelectWithNothingToShowIsPassedOver) {
  RunResult r = RunChoice("select \"\",*a\nmov %2,1\nselnum %3,\"\"\nmov %4,1", "");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%1", 0}, {"%2", 1}, {"%4", 1}});
}

// csel hands the choices to *customsel; a user command calls the routine that holds the csel.
std::string CselScript(const std::string& afterCall, const std::string& customsel) {
  return "*define\ndefsub ask\ngame\n*start\n" + std::string(kWindow) + "ask\n" + afterCall +
         "\nend\n*ask\ncsel \"はい\",*a,\"\",*x,\"いいえ\",*b\n*customsel\n" + customsel + "\n" + kLabels;
}

TEST(Csel, CustomselReadsTheChoicesAndCselgotoJumps) {
  RunResult r = RunScript(CselScript("mov %9,1",
                                     "getcselnum %2\ngetcselstr $1,1\ngetcselstr $2,2\ngetcselstr $3,-1\n"
                                     "あ\ncselgoto 1"),
                          "");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%1", 2}, {"%2", 2}, {"%9", 0}});
  EXPECT_EQ(r.Var("$1"), "いいえ");
  EXPECT_EQ(r.Var("$2"), "");
  EXPECT_EQ(r.Var("$3"), "");
}

TEST(Csel, ShowsTheHiddenMessageWindowAtOnce) {
  // A white background and a window frame colour that turns the whole screen black once the window is composed.
  GameFolder game;
  game.WriteScript("*define\ngame\n*start\nbg #ffffff,1\nsetwindow 20,20,10,8,20,20,2,4,0,0,0,#000000,0,0,639,479\n"
                   "csel \"はい\",*a\n*customsel\nclick\ncselgoto 0\n*a\nend\n");
  RunResult r = game.Run("shot " + game.Path("csel.bmp") + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  DibImage shot;
  ASSERT_EQ(shot.LoadFile(game.Path("csel.bmp")), 1);
  const uint8_t* p = shot.Row(400) + 300 * 3;
  EXPECT_EQ(p[0] | p[1] | p[2], 0) << "the window is on the screen";
}

TEST(Csel, NextcselLooksWhereTheCurrentSubroutineReturns) {
  struct Case {
    const char* afterCall;
    int expected;
  } cases[] = {
      {"csel \"う\",*a", 1},
      {"\n; a comment line\n\t  ; and another\n  CSEL \"う\",*a", 1},
      {"cselgoto 0", 0},
      {"mov %5,1", 0},
  };
  for (const Case& c : cases) {
    RunResult r = RunScript(CselScript(c.afterCall, "nextcsel %2\ncselgoto 0"), "");
    ASSERT_EQ(r.status, 0) << c.afterCall << "\n" << r.err;
    EXPECT_EQ(Num(r, "%2"), c.expected) << c.afterCall;
    EXPECT_EQ(Num(r, "%1"), 1) << c.afterCall;
  }
  // With nothing on the call stack there is no next statement to look at.
  RunResult top = RunPlay("csel \"う\",*a\ncsel \"え\",*a\n*customsel\nnextcsel %2\nmov %3,1\nend\n*a\nend\n");
  ASSERT_EQ(top.status, 0) << top.err;
  ExpectNums(top, {{"%2", 0}, {"%3", 1}});
  // Inside a for loop the top of the stack is the loop's frame, not a position in the script.
  RunResult loop = RunScript(CselScript("csel \"う\",*a", "for %3=1 to 1\nnextcsel %2\nnext\ncselgoto 0"), "");
  ASSERT_EQ(loop.status, 0) << loop.err;
  ExpectNums(loop, {{"%1", 1}, {"%2", 0}});
}

// The sounds are named files that do not exist: playing one reports it, which shows when each is played.
TEST(ChoiceSettings, EachSoundIsPlayedAtItsMoment) {
  struct Case {
    const char* voices;
    std::string events;
    const char* missing;  // the sound reported, or nullptr when none was played
  } cases[] = {
      {"\"open.wav\",\"\",\"\"", "", "open.wav"},
      {"\"\",\"over.wav\",\"\"", "move 5 5\n", nullptr},  // moves off every line are silent
      {"\"\",\"over.wav\",\"\"", "move " + At(0, 1) + "\n", "over.wav"},
      {"\"\",\"over.wav\",\"\"", "key down\n", "over.wav"},
      {"\"\",\"\",\"decide.wav\"", "move " + At(0, 1) + "\nclick 5 5\n", nullptr},
      {"\"\",\"\",\"decide.wav\"", ClickLine(1), "decide.wav"},
  };
  for (const Case& c : cases) {
    RunResult r = RunChoice(std::string("selectcolor #ff0000,#00ff00\nselectvoice ") + c.voices +
                                "\nselect \"はい\",*a,\"いいえ\",*b",
                            c.events);
    if (c.missing) {
      EXPECT_EQ(r.status, 1) << c.voices << " / " << c.events;
      EXPECT_NE(r.err.find(std::string("ファイル") + c.missing + "を開けません。"), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.status, 0) << c.voices << " / " << c.events << "\n" << r.err;
    }
  }
}

TEST(ChoiceErrors, EachCommandReportsItsOwnMessage) {
  const ScriptErrorCase cases[] = {
      {"selnum $1,\"あ\"", "構文エラー", "selnumの第一引数は数値変数です。"},
      {"selectcolor ff0000,#00ff00", "エラー", "selectcolorのパラメータが違います。"},
      {"selectcolor #ff0000,00ff00", "エラー", "selectcolorのパラメータが違います。"},
      {"getcselnum $1", "構文エラー", "getcselnumの第一引数は数字変数です。"},
      {"getcselstr %1,0", "構文エラー", "getcselstrの第一引数は文字変数です。"},
      {"nextcsel $1", "エラー", "nextcsel命令の第一パラメータは数字変数です。"},
      {"cselgoto 0", "エラー", "cselgotoの番号に当たる選択肢がありません。"},
  };
  for (const ScriptErrorCase& c : cases) {
    RunResult r = RunPlay(std::string(c.lines) + "\nend\n");
    ExpectScriptError(r, c.title, c.text, c.lines);
  }
}

// Layout and drawing of one item, in process, on the start-up window (640 x 480 screen).
class TextItem : public ::testing::Test {
protected:
  void SetUp() override {
    screenWidth = 640, screenHeight = 480;
    ResetMessageWindowForPass();
    ResetPrinterForPass();
    messageWindow.charsPerLine = 5;
  }
  static std::vector<std::pair<int, int>> CellsOf(const TextItemLayout& layout) {
    std::vector<std::pair<int, int>> cells;
    const MessageWindow& w = messageWindow;
    for (const auto& u : layout.units) {
      cells.push_back({(u.x - w.textLeft) / w.cellWidth, (u.y - w.textTop) / w.cellHeight});
    }
    return cells;
  }
};

TEST_F(TextItem, WrapsWithTheLineBreakingRules) {
  using Cells = std::vector<std::pair<int, int>>;
  struct Case {
    const char* text;
    int column;
    Cells cells;
    int width, lines;
  } cases[] = {
      {"あいう", 0, {{0, 0}, {1, 0}, {2, 0}}, 3, 1},
      {"あ い\tう", 0, {{0, 0}, {1, 0}, {2, 0}}, 3, 1},
      {"あいうえお", 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 5, 1},
      {"あいうえおか", 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}}, 5, 2},
      {"あいうえ。", 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, 5, 1},
      {"あいうえお。", 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}}, 4, 2},
      {"あいうえ「お", 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}}, 4, 2},
      {"あいう", 3, {{3, 0}, {4, 0}, {0, 1}}, 2, 2},
  };
  for (const Case& c : cases) {
    std::string text = ToSjis(c.text);
    TextItemLayout layout = LayOutTextItem(text, c.column, 2);
    Cells expected = c.cells;
    for (auto& cell : expected) cell.second += 2;
    EXPECT_EQ(CellsOf(layout), expected) << c.text;
    EXPECT_EQ(layout.width, c.width) << c.text;
    EXPECT_EQ(layout.lines, c.lines) << c.text;
  }
}

TEST_F(TextItem, NegativePositionsArePixels) {
  std::string text = ToSjis("あいうえおか");
  TextItemLayout layout = LayOutTextItem(text, -100, -50);
  ASSERT_EQ(layout.units.size(), 6u);
  EXPECT_EQ(layout.units[0].x, 100);
  EXPECT_EQ(layout.units[0].y, 50);
  EXPECT_EQ(layout.units[4].x, 100 + 4 * messageWindow.cellWidth);
  EXPECT_EQ(layout.units[5].x, 100);
  EXPECT_EQ(layout.units[5].y, 50 + messageWindow.cellHeight);
}

// Largest value of one channel (0 blue, 1 green, 2 red) in the text layer.
int MaxChannel(int channel) {
  int most = 0;
  const std::vector<uint8_t>& layer = messageWindow.textLayer;
  for (size_t i = channel; i < layer.size(); i += 3) most = std::max<int>(most, layer[i]);
  return most;
}

TEST_F(TextItem, ARedrawReplacesTheColourAndKeepsTheTextColour) {
  std::string text = ToSjis("あ");
  for (int style : {0, 1, 2}) {
    messageWindow.mojiType = style;
    DrawTextItem(text, 0, 0, 0xff0000);
    EXPECT_GT(MaxChannel(2), 128) << style;
    EXPECT_EQ(MaxChannel(0), 0) << style;
    DrawTextItem(text, 0, 0, 0x0000ff);
    EXPECT_EQ(MaxChannel(2), 0) << "the old colour is gone, style " << style;
    EXPECT_GT(MaxChannel(0), 128) << style;
    // The window's own text colour is untouched.
    EXPECT_EQ(messageWindow.textColour[0], 255);
    EXPECT_EQ(messageWindow.textColour[1], 255);
    EXPECT_EQ(messageWindow.textColour[2], 255);
  }
}

TEST_F(TextItem, UnsmoothedStylesHaveOnlyFullCoverageAndStyleTwoAnOutline) {
  std::string text = ToSjis("あ");
  auto coverage = [](int style, const std::string& t) {
    messageWindow.mojiType = style;
    std::fill(messageWindow.coverageMap.begin(), messageWindow.coverageMap.end(), 0);
    DrawTextItem(t, 0, 0, 0xffffff);
    return messageWindow.coverageMap;
  };
  std::vector<uint8_t> plain = coverage(1, text);
  for (uint8_t a : plain) EXPECT_TRUE(a == 0 || a == 255);
  std::vector<uint8_t> outlined = coverage(2, text);
  int plainInk = 0, outlinedInk = 0, blackInk = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    plainInk += plain[i] > 0;
    outlinedInk += outlined[i] > 0;
    blackInk += outlined[i] > 0 && messageWindow.textLayer[i * 3] == 0;
  }
  EXPECT_GT(plainInk, 20);
  EXPECT_GT(outlinedInk, plainInk);
  EXPECT_GT(blackInk, 0);
}

TEST_F(TextItem, AFontLargerThanTheGlyphCacheIsDrawnWithinItsCoverage) {
  // The cache renders at most 512 pixels a side; the item must not read the coverage beyond that.
  messageWindow.fontWidth = 600, messageWindow.fontHeight = 30;
  messageWindow.textLeft = messageWindow.textTop = 0;
  std::string text = ToSjis("あ");
  for (int style : {0, 2}) {
    messageWindow.mojiType = style;
    TextItemLayout layout = DrawTextItem(text, 0, 0, 0xffffff);
    EXPECT_EQ(layout.units.size(), 1u);
    EXPECT_GT(MaxChannel(0), 0) << style;
  }
}

}  // namespace
