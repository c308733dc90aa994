// Buttons: the button table, the button wait's results, key reports, timeouts, sprite, command, csel and text
// buttons, and the messages of the button commands, through the headless runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/dib_image.h"
#include "interaction_helpers.h"
#include "support/game_fixture.h"

namespace {

// Plays short scripts with a written list of input events and checks the number each button wait
// leaves in %1, the state the script can read back, or a screenshot. Most tests are tables whose
// rows join a script body, events and the expected result; ExpectWaitResults or a loop in the test
// runs each row as a game of its own, so no row sees the buttons of another. The event strings
// made here end in a newline and can be joined with +. Drawing tests keep their own GameFolder,
// because they need its paths for the shots.
std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
std::string Click(int x, int y) { return "click " + At(x, y) + "\n"; }
std::string Move(int x, int y) { return "move " + At(x, y) + "\n"; }

struct WaitCase {
  const char* name;
  std::string body;    // lines before `btnwait %1`
  std::string events;
  int expected;        // %1
};

// Adds the wait itself, so a body holds just the set-up and must end with a newline. A run that
// fails ends this function at once and skips the rows after it, while a wrong number is noted and
// the loop goes on.
void ExpectWaitResults(const std::vector<WaitCase>& cases, const std::string& defineLines = "") {
  for (const WaitCase& c : cases) {
    RunResult r = RunPlay(c.body + "btnwait %1\nend\n", c.events, defineLines);
    ASSERT_EQ(r.status, 0) << c.name << "\n" << r.err;
    EXPECT_EQ(Num(r, "%1"), c.expected) << c.name;
  }
}

// Buttons 1 at (10,10)-(59,59) and 2 at (40,40)-(89,89): they overlap in (40,40)-(59,59).
const std::string kTwo = "btndef clear\nbtn 1,10,10,50,50,0,0\nbtn 2,40,40,50,50,0,0\n";

// A button covers its left and top edge and ends before x plus width: button 2 starts at 40 and is
// 50 wide, so 89 hits and 90 misses. A click on no button gives 0, and a right click gives -1 even
// over a button.
TEST(ButtonWait, ClickReturnsTheNumberOfTheButtonUnderThePointer) {
  // The largest width added to x = 10 no longer fits 32 bits, so the hit test must not let that
  // sum wrap to a negative edge. A cselbtn for a choice that does not exist must not leave an area
  // that reacts.
  ExpectWaitResults({
      {"inside the first only", kTwo, Click(20, 20), 1},
      {"top-left pixel", kTwo, Click(10, 10), 1},
      {"bottom-right pixel of the second", kTwo, Click(89, 89), 2},
      {"just past the second", kTwo, Click(90, 89), 0},
      {"overlap: the later definition wins", kTwo, Click(50, 50), 2},
      {"nowhere", kTwo, Click(200, 200), 0},
      {"right click", kTwo, "rclick 20 20\n", -1},
      {"escape is a right click", kTwo, "key escape\n", -1},
      {"moved there first, clicked in place", kTwo, Move(20, 20) + "click\n", 1},
      {"an area as large as a number goes", "btndef clear\nbtn 3,10,10,2147483647,2147483647,0,0\n",
       Move(20, 20) + Move(600, 400) + Click(5000, 5000), 3},
      {"cselbtn of no choice never hits", "btndef clear\ncselbtn -2147483647,4,10,10\ncselbtn 7,5,10,10\n",
       Move(10, 10) + Click(10, 10), 0},
  });
}

TEST(ButtonWait, MaskDeleteAndCancelChangeWhichButtonsReact) {
  std::string five = "btndef clear\n";
  // The buttons stand side by side without gaps: button i covers x from 20 * i to 20 * i + 19, and
  // centre(3) clicks at x = 70. A button reacting in place of its neighbour would give the wrong
  // number and not 0.
  for (int i = 1; i <= 5; ++i) five += "btn " + std::to_string(i) + "," + std::to_string(i * 20) + ",0,20,20,0,0\n";
  auto centre = [](int i) { return Click(i * 20 + 10, 10); };
  // maskbtn silences the one number given, so 4 and 5 still react after `maskbtn 3`. btncancel
  // takes entries from the end of the table, and a count above five empties it without going below
  // zero.
  ExpectWaitResults({
      {"maskbtn 3: button 3 is ignored", five + "maskbtn 3\n", centre(3), 0},
      {"maskbtn 3: button 4 reacts", five + "maskbtn 3\n", centre(4), 4},
      {"maskbtn 3: button 5 reacts", five + "maskbtn 3\n", centre(5), 5},
      {"delbtn moves the button away", five + "delbtn 2\n", centre(2), 0},
      {"delbtn leaves the others", five + "delbtn 2\n", centre(1), 1},
      {"btncancel 2 removes the last two", five + "btncancel 2\n", centre(4), 0},
      {"btncancel 2 keeps the first three", five + "btncancel 2\n", centre(3), 3},
      {"btncancel beyond the count empties", five + "btncancel 9\n", centre(1), 0},
      {"btndef empties the table", five + "btndef clear\n", centre(1), 0},
  });
}

TEST(ButtonWait, ZeroKeepsTheTableAPositiveResultClearsIt) {
  // The first wait misses and keeps the table, the second hits button 1 and clears it, so the
  // third finds nothing at the same place. After the new definitions btnwait2 returns 1 and keeps
  // the table, which lets the last wait still find button 2.
  RunResult r = RunPlay(kTwo + "btnwait %1\nbtnwait %2\nbtnwait %3\n" + kTwo + "btnwait2 %4\nbtnwait2 %5\nend\n",
                        Click(200, 200) + Click(20, 20) + Click(20, 20) + Click(20, 20) + Click(70, 70));
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%1", 0}, {"%2", 1}, {"%3", 0}, {"%4", 1}, {"%5", 2}});
  // Negative results (a right click, a timeout) keep the table too.
  RunResult negative = RunPlay(kTwo + "btnwait %1\nbtntime 100\nbtnwait %2\nbtntime -1\nbtnwait %3\nend\n",
                               "rclick 20 20\nwait 200\n" + Click(20, 20));
  ASSERT_EQ(negative.status, 0) << negative.err;
  ExpectNums(negative, {{"%1", -1}, {"%2", -2}, {"%3", 1}});
}

TEST(ButtonWait, BtndownTakesEachPressOnce) {
  // The first wait ends at the press; its release, dropped by the next wait, must not leave the button held.
  RunResult r = RunPlay(kTwo + "btndown 1\nbtnwait2 %1\nbtnwait2 %2\nend\n", Click(20, 20) + Click(70, 70));
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%1", 1}, {"%2", 2}});
}

TEST(ButtonWait, TimeoutOnTheVirtualClock) {
  // getbtntimer after the wait tells how long that wait lasted on the game's own clock.
  const std::string timed = kTwo + "btntime 3000\nbtnwait %1\ngetbtntimer %2\n";
  RunResult idle = RunPlay(timed + "end\n");
  ASSERT_EQ(idle.status, 0) << idle.err;
  // With no events the virtual clock runs straight to the limit, so the length can be compared
  // exactly.
  ExpectNums(idle, {{"%1", -2}, {"%2", 3000}});

  RunResult clicked = RunPlay(timed + "end\n", "wait 1000\n" + Click(20, 20));
  ASSERT_EQ(clicked.status, 0) << clicked.err;
  EXPECT_EQ(Num(clicked, "%1"), 1);
  // The click comes at 1000, but a few passes of the loop may go by before the wait ends, so this
  // test sets a range instead of one value.
  EXPECT_GE(Num(clicked, "%2"), 1000);
  EXPECT_LT(Num(clicked, "%2"), 3000);

  RunResult wheel = RunPlay(timed + "end\n", "", "usewheel\n");
  ASSERT_EQ(wheel.status, 0) << wheel.err;
  // With usewheel a timeout is reported as -5, and -2 then means that the wheel was turned up.
  EXPECT_EQ(Num(wheel, "%1"), -5);

  // btntimer sets a limit just as btntime does: the same -2, after 500.
  RunResult timer = RunPlay(kTwo + "btntimer 500\nbtnwait %1\ngetbtntimer %2\nend\n");
  ASSERT_EQ(timer.status, 0) << timer.err;
  ExpectNums(timer, {{"%1", -2}, {"%2", 500}});
}

// Each key is tried with its command and without it. With the command the key ends the wait with
// its own negative number, even over a button; without it the key is no result of its own.
TEST(ButtonWait, EnabledKeysAreReported) {
  struct KeyCase {
    const char* enable;
    const char* key;
    int expected;
  };
  // Function keys follow -20 - n: f1 is -21, f10 is -30 and f12 is -32. getpage turns on both page
  // keys, getpageup just the one.
  const KeyCase cases[] = {
      {"getpageup", "pageup", -12}, {"getpage", "pageup", -12},  {"getpage", "pagedown", -13},
      {"getenter", "return", -19},  {"gettab", "tab", -20},       {"getfunction", "f1", -21},
      {"getfunction", "f10", -30},  {"getfunction", "f12", -32},  {"getcursor", "up", -40},
      {"getcursor", "right", -41},  {"getcursor", "down", -42},   {"getcursor", "left", -43},
      {"getinsert", "insert", -50}, {"getzxc", "z", -51},         {"getzxc", "x", -52},
      {"getzxc", "c", -53},
  };
  for (const KeyCase& c : cases) {
    // Pointer on button 1: a key that is not reported does not end the wait, the click after it does.
    RunResult r = RunPlay(kTwo + c.enable + "\nbtnwait %1\nend\n",
                          Move(20, 20) + "key " + c.key + "\n" + Click(70, 70));
    ASSERT_EQ(r.status, 0) << c.enable << " " << c.key << "\n" << r.err;
    EXPECT_EQ(Num(r, "%1"), c.expected) << c.enable << " " << c.key;
    // The pointer is not moved here, so Enter, acting as a click, hits no button and ends the wait
    // with 0 before the click at (70, 70). With the other keys that click is reached and gives 2.
    RunResult off = RunPlay(kTwo + "btnwait %1\nend\n", "key " + std::string(c.key) + "\n" + Click(70, 70));
    ASSERT_EQ(off.status, 0) << off.err;
    // Enter without getenter is a click where the pointer is (nowhere); the other keys leave the wait running.
    EXPECT_EQ(Num(off, "%1"), std::string(c.key) == "return" ? 0 : 2) << "not enabled: " << c.key;
  }
  // Checks the other direction of getpageup: page down is still ignored, and the click after it
  // decides.
  RunResult pageupOnly = RunPlay(kTwo + "getpageup\nbtnwait %1\nend\n", "key pagedown\n" + Click(20, 20));
  EXPECT_EQ(Num(pageupOnly, "%1"), 1);
}

// With useescspc in the define section, space and escape have results of their own, even over a
// button. spclclk comes before that and makes space a click. With escoutcursor, escape over a
// button moves the pointer to (300, 300) and the wait goes on, so the next click in place gives 0;
// off the buttons it still ends with -10.
TEST(ButtonWait, SpaceAndEscapeWithUseescspc) {
  ExpectWaitResults(
      {
          {"space", kTwo, Move(20, 20) + "key space\n", -11},
          {"escape", kTwo, Move(20, 20) + "key escape\n", -10},
          {"spclclk: space is a click", kTwo + "spclclk\n", Move(20, 20) + "key space\n", 1},
          {"escoutcursor over a button moves the pointer away", kTwo + "escoutcursor 300,300\n",
           Move(20, 20) + "key escape\nclick\n", 0},
          {"escoutcursor off every button", kTwo + "escoutcursor 300,300\n", Move(200, 200) + "key escape\n", -10},
      },
      "useescspc\n");
}

TEST(ButtonWait, WheelAreaLimitAndHoverRange) {
  // The wheel gives results when usewheel stands in the define section; the first row of the next
  // table shows the same turn being ignored without it.
  ExpectWaitResults({{"wheel up", kTwo, "wheel up\n", -2}, {"wheel down", kTwo, "wheel down\n", -3}},
                    "usewheel\n");
  // A positive btnarea ends the wait with -4 once y is less than the number, a negative one once y
  // is greater than its size; y = 100 itself is still allowed in both. The lowest 32-bit number
  // has no positive counterpart, so its limit must not wrap. For getmouseover 10,20, passing over
  // button 5 does nothing and button 12 ends the wait without a click.
  ExpectWaitResults({
      {"wheel without usewheel does nothing", kTwo, "wheel up\n" + Click(20, 20), 1},
      // The wait looks at the pointer where it is when it starts: it is put inside the allowed part first.
      {"btnarea 100: above y 100", kTwo + "btnarea 100\nmovemousecursor 300,300\n", Move(200, 99), -4},
      {"btnarea 100: at y 100 the wait goes on", kTwo + "btnarea 100\nmovemousecursor 300,300\n",
       Move(200, 100) + Click(20, 120), 0},
      {"btnarea 100: the pointer starts above", kTwo + "btnarea 100\nmovemousecursor 300,50\n", "", -4},
      {"btnarea -100: below y 100", kTwo + "btnarea -100\nmovemousecursor 300,50\n", Move(200, 101), -4},
      {"btnarea -100: at y 100 the wait goes on", kTwo + "btnarea -100\nmovemousecursor 300,50\n",
       Move(200, 100) + Click(70, 70), 2},
      {"btnarea of the lowest number never ends the wait", kTwo + "btnarea -2147483647-1\n", Click(70, 70), 2},
      {"getmouseover: hovering ends the wait", "btndef clear\nbtn 12,0,0,20,20,0,0\nbtn 5,50,0,20,20,0,0\n"
                                               "getmouseover 10,20\n",
       Move(60, 10) + Move(10, 10), 12},
      {"getmouseover from 0 reports nothing", "btndef clear\nbtn 5,50,0,20,20,0,0\ngetmouseover 0,20\n",
       Move(60, 10) + Click(200, 200), 0},
      {"getmouseover: outside the range needs a click",
       "btndef clear\nbtn 5,50,0,20,20,0,0\ngetmouseover 10,20\n", Move(60, 10) + "click\n", 5},
      {"btndef resets the settings", kTwo + "maskbtn 9\nbtnarea 300\nbtndef clear\nbtn 1,10,10,50,50,0,0\n",
       Move(20, 20) + Click(20, 20), 1},
  });
}

// Under getskipoff a change of mode ends the wait with a number of its own, -60 for skip and -61
// for automatic. automode in the define section goes with the automatic case.
TEST(ButtonWait, ModeChangesWithGetskipoff) {
  ExpectWaitResults({
      {"skip mode switched on", kTwo + "getskipoff\n", "menu SKIP\n", -60},
      {"automatic mode switched on", kTwo + "getskipoff\n", "menu AUTO\n", -61},
      // The first click only ends skip mode, as in every wait; the second one counts.
      {"without getskipoff the wait goes on", kTwo, "menu SKIP\n" + Click(20, 20) + Click(70, 70), 2},
  }, "automode\n");
  // Skip mode switched on during a click wait: the text-button wait ends at once with 0, the plain wait switches
  // skip mode off and takes the click.
  RunResult r = RunPlay(kTwo + "click\ntextbtnwait %1\nbtnwait %2\nend\n", "menu SKIP\n" + Click(20, 20));
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectNums(r, {{"%1", 0}, {"%2", 1}});
}

// A picture of cells 10 x 10: cell c is filled with colour (40 c + 40, 0, 0), and its pixel (0, 0) and the
// column x = 9 are pure blue: with the left-up rule they are transparent.
std::string CellsBmp(int cells) {
  DibImage im;
  im.Create(10 * cells, 10, 24);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10 * cells; ++x) {
      uint8_t* p = im.Row(y) + x * 3;
      // Column 9 is a key in every row of the cell, but column 0 just in the top row. A test can
      // so tell the pixel (0, 0), from which the left-up rule takes its key, from an opaque one
      // right below it.
      bool key = (x % 10 == 9) || (x % 10 == 0 && y == 0);
      // Bytes go blue, green, red: a key pixel is 255, 0, 0, pure blue.
      p[0] = key ? 255 : 0;
      p[1] = 0;
      // Cell 0 gets red 40 (0x28) and cell 1 red 80 (0x50). The value fits a byte for up to six
      // cells, as cell 5 has 240.
      p[2] = key ? 0 : static_cast<uint8_t>(40 * (x / 10) + 40);
    }
  }
  return im.EncodeBmp();
}

// Runs a script beside two pictures, two.bmp with two cells and one.bmp with one. The folder
// object is local to this function, so it suits tests that look at variables and not at files.
RunResult RunWithPictures(const std::string& play, const std::string& events) {
  GameFolder game;
  game.WriteFile("two.bmp", CellsBmp(2));
  game.WriteFile("one.bmp", CellsBmp(1));
  game.WriteScript("*define\ngame\n*start\n" + play);
  return game.Run(events);
}

TEST(SpriteButtons, AreasFollowTheSpriteAndItsCells) {
  // Sprites 1 and 3 have two cells and sprite 2 has one. They stand 100 pixels apart, so a click
  // can reach one of them at most.
  const std::string sprites = "lsp 1,\":l/2,16777215,0;two.bmp\",100,100\nlsp 2,\":l;one.bmp\",200,100\n"
                              "lsp 3,\":l/2,16777215,0;two.bmp\",300,100\nbtndef clear\n";
  struct Case {
    const char* name;
    std::string body;
    std::string events;
    int expected;
  };
  // A sprite's button is as large as one cell, so sprite 1 ends at x = 109 and 110 misses,
  // although the picture is 20 wide. With transbtn the pixel under the pointer counts too: column
  // 9 is a key and misses, column 8 hits. When the sprite has moved far off since, the old area no
  // longer hits, and the distance to it must not wrap.
  const Case cases[] = {
      {"spbtn covers one cell", "spbtn 1,7\n", Click(105, 105), 7},
      {"last pixel of the cell", "spbtn 1,7\n", Click(109, 109), 7},
      {"beside the cell", "spbtn 1,7\n", Click(110, 105), 0},
      {"a sprite without a picture adds nothing", "spbtn 9,7\n", Click(5, 5), 0},
      {"existspbtn", "existspbtn 2,8\n", Click(205, 105), 8},
      {"cellcheckspbtn: one cell adds nothing", "cellcheckspbtn 2,8\n", Click(205, 105), 0},
      {"cellcheckspbtn: two cells", "cellcheckspbtn 1,8\n", Click(105, 105), 8},
      {"spbtn2 replaces the same number", "spbtn 1,7\nspbtn2 3,7\n", Click(105, 105), 0},
      {"spbtn2 moved the button", "spbtn 1,7\nspbtn2 3,7\n", Click(305, 105), 7},
      {"spbtn2 adds a new number", "spbtn 1,7\nspbtn2 3,9\n", Click(105, 105), 7},
      {"transbtn: transparent pixel misses", "transbtn\nspbtn 1,7\n", Click(109, 105), 0},
      {"transbtn: opaque pixel hits", "transbtn\nspbtn 1,7\n", Click(108, 105), 7},
      {"transbtn: the left-up pixel is the key", "transbtn\nspbtn 2,7\n", Click(200, 100), 0},
      {"transbtn: the sprite moved far away since", "transbtn\nspbtn 1,7\namsp 1,-2147483647,0\n", Click(105, 105), 0},
      {"without transbtn the whole cell", "spbtn 1,7\n", Click(109, 105), 7},
      {"exbtn", "exbtn 1,6,\"C3\"\n", Click(105, 105), 6},
      {"cellcheckexbtn: one cell adds nothing", "cellcheckexbtn 2,6,\"C3\"\n", Click(205, 105), 0},
  };
  for (const Case& c : cases) {
    RunResult r = RunWithPictures(sprites + c.body + "btnwait %1\nend\n", c.events);
    ASSERT_EQ(r.status, 0) << c.name << "\n" << r.err;
    EXPECT_EQ(Num(r, "%1"), c.expected) << c.name;
  }
}

TEST(SpriteButtons, CommandStringsRunOnHoverAndDefaultOnLeaving) {
  // C hides a sprite, P shows it and M moves it; button 6 hides sprite 2 and moves sprite 3. The
  // default string from exbtn_d shows sprite 2 again. The time limit ends the wait without a
  // click, so the state seen afterwards comes from hovering alone.
  const std::string setup = "lsp 1,\":l/2,16777215,0;two.bmp\",100,100\nlsp 2,\":l;one.bmp\",200,100\n"
                            "lsp 3,\":l;one.bmp\",300,100\nbtndef clear\n"
                            "exbtn 1,6,\"C2 m3,20,30\"\nexbtn_d \"P2\"\nbtntime 1000\n";
  // Hovering hides sprite 2 and moves sprite 3; the timeout ends the wait while the pointer stays.
  RunResult on = RunWithPictures(setup + "btnwait %1\ngetspmode %2,2\ngetspmode %3,3\nend\n", Move(105, 105));
  ASSERT_EQ(on.status, 0) << on.err;
  ExpectNums(on, {{"%1", -2}, {"%2", 0}, {"%3", 1}});
  // Leaving runs the default string: sprite 2 is shown again.
  RunResult off = RunWithPictures(setup + "btnwait %1\ngetspmode %2,2\nend\n", Move(105, 105) + Move(5, 5));
  ASSERT_EQ(off.status, 0) << off.err;
  ExpectNums(off, {{"%1", -2}, {"%2", 1}});
  // spstr runs a string at once; its C n-m form hides a range; S with an empty name stops a channel.
  RunResult now = RunWithPictures("lsp 1,\"one.bmp\",0,0\nlsp 2,\"one.bmp\",0,0\nlsp 3,\"one.bmp\",0,0\n"
                                  "spstr \"c1-2 S 3 , ()\"\ngetspmode %1,1\ngetspmode %2,2\ngetspmode %3,3\nend\n",
                                  "");
  ASSERT_EQ(now.status, 0) << now.err;
  ExpectNums(now, {{"%1", 0}, {"%2", 0}, {"%3", 1}});
}

// The displayed picture's pixel as 0xRRGGBB, from a screenshot the event file took.
uint32_t ShotPixel(const std::string& path, int x, int y) {
  DibImage im;
  // The value returned on failure has a top byte that no 0xRRGGBB colour has, so a shot that is
  // missing or unreadable fails every comparison, black included.
  if (im.LoadFile(path) != 1 || !im.HasPicture() || im.BitCount() != 24) return 0xdeadbeef;
  const uint8_t* p = im.Row(y) + x * 3;
  return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

TEST(ButtonDrawing, HoveredButtonsShowTheirPictureOrCellAndLeavingRestoresIt) {
  GameFolder game;
  game.WriteFile("two.bmp", CellsBmp(2));  // cell 0 red 40, cell 1 red 80 (blue keys at its edges)
  // The button's last two numbers are the place in the button picture: (12, 2) is column 2 of cell
  // 1, so a 5 x 5 patch of red 80 appears while the pointer is over it. The sprite button changes
  // the sprite from cell 0 to cell 1 instead.
  game.WriteScript("*define\ngame\n*start\nbg black,1\nlsp 1,\":l/2,16777215,0;two.bmp\",200,100\n"
                   "btndef \"two.bmp\"\nbtn 1,100,100,5,5,12,2\nspbtn 1,2\nbtnwait %1\nend\n");
  auto shot = [&](const char* name) { return "shot " + game.Path(name) + "\n"; };
  // Each shot is taken right after a move, while the wait is still running. The last click hits
  // nothing and just ends the script.
  RunResult r = game.Run(Move(101, 101) + shot("on.bmp") + Move(205, 105) + shot("sprite.bmp") + Move(5, 5) +
                         shot("off.bmp") + Click(5, 5));
  ASSERT_EQ(r.status, 0) << r.err;
  // The picture's area from (12, 2) drawn at (100, 100): cell 1's red.
  EXPECT_EQ(ShotPixel(game.Path("on.bmp"), 101, 101), 0x500000u);
  // The patch covers 100 to 104, so (105, 105) is the first pixel outside it.
  EXPECT_EQ(ShotPixel(game.Path("on.bmp"), 105, 105), 0x000000u);
  EXPECT_EQ(ShotPixel(game.Path("on.bmp"), 205, 105), 0x280000u);  // the sprite shows cell 0
  EXPECT_EQ(ShotPixel(game.Path("sprite.bmp"), 101, 101), 0x000000u);
  // Moving straight from one button to the other must restore the first and light the second in
  // the same step.
  EXPECT_EQ(ShotPixel(game.Path("sprite.bmp"), 205, 105), 0x500000u);
  EXPECT_EQ(ShotPixel(game.Path("off.bmp"), 205, 105), 0x280000u);
  EXPECT_EQ(ShotPixel(game.Path("off.bmp"), 101, 101), 0x000000u);
}

TEST(ButtonDrawing, APositiveResultOfBtnwaitAlsoEmptiesTheButtonPicture) {
  GameFolder game;
  game.WriteFile("two.bmp", CellsBmp(2));
  // The same picture button before and after a positive btnwait: the second one has no picture to show.
  game.WriteScript("*define\ngame\n*start\nbg black,1\nbtndef \"two.bmp\"\nbtn 1,100,100,5,5,12,2\nbtnwait2 %1\n"
                   "btnwait %2\nbtn 1,100,100,5,5,12,2\nbtnwait %3\nend\n");
  auto shot = [&](const char* name) { return "shot " + game.Path(name) + "\n"; };
  // The first click ends btnwait2, which keeps the table and the picture. The second ends btnwait,
  // which empties both. The third wait has the button defined again but no picture for it. Going
  // to (5, 5) and back makes the pointer enter the button anew in the later waits.
  RunResult r = game.Run(Move(101, 101) + shot("before.bmp") + "click\n" + Move(5, 5) + Move(101, 101) + "click\n" +
                         Move(5, 5) + Move(101, 101) + shot("after.bmp") + "click\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The third result is still 1: without its picture the button draws nothing, but its area reacts
  // as before.
  ExpectNums(r, {{"%1", 1}, {"%2", 1}, {"%3", 1}});
  EXPECT_EQ(ShotPixel(game.Path("before.bmp"), 101, 101), 0x500000u);
  EXPECT_EQ(ShotPixel(game.Path("after.bmp"), 101, 101), 0x000000u);
}

TEST(ButtonDrawing, LeavingByTheAreaLimitRepaintsTheScreen) {
  GameFolder game;
  game.WriteFile("two.bmp", CellsBmp(2));
  // The pointer is put at (300, 300) first, because a start above y = 50 would end the wait at
  // once. The `click` after the wait keeps the game running, so the shot shows the screen after
  // btnwait has returned.
  game.WriteScript("*define\ngame\n*start\nbg black,1\nbtndef \"two.bmp\"\nbtn 1,100,100,5,5,12,2\nbtnarea 50\n"
                   "movemousecursor 300,300\nbtnwait %1\nclick\nend\n");
  RunResult r = game.Run(Move(101, 101) + Move(300, 10) + "shot " + game.Path("left.bmp") + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Num(r, "%1"), -4);
  // The hovered picture drawn at (100, 100) is gone: the screen was composed again from the scene.
  EXPECT_EQ(ShotPixel(game.Path("left.bmp"), 101, 101), 0x000000u);
}

// The message window of the choices tests: 10 cells by 8 lines at (20, 20), cells 22 x 24, instant text.
const char* kWindow = "setwindow 20,20,10,8,20,20,2,4,0,0,0,#000000,0,0,639,479\n";
// A cell is the 20-pixel font plus the window's pitch: 20 + 2 = 22 wide and 20 + 4 = 24 high.
constexpr int kLeft = 20, kTop = 20, kCellW = 22, kCellH = 24;

TEST(CselButtons, ButtonsOverTheChoiceTexts) {
  // Choice 0 "はい" is four bytes: 2 cells wide at (100, 200); choice 1 at (100, 300).
  const std::string script = std::string(kWindow) +
                             "csel \"はい\",*a,\"いいえ\",*b\nend\n*customsel\nbtndef clear\n"
                             "cselbtn 0,10,100,200\ncselbtn 1,11,100,300\nbtnwait %1\nend\n*a\n*b\nend\n";
  // Two cells of 22 reach from x = 100 to 143 and one line from y = 200 to 223, so 144 misses. The
  // second text has three characters and ends at 100 + 66 - 1 = 165. The area thus follows the
  // length of the choice's own text.
  struct Case {
    std::string events;
    int expected;
  } cases[] = {
      {Click(100, 200), 10},
      {Click(100 + 2 * kCellW - 1, 200 + kCellH - 1), 10},
      {Click(100 + 2 * kCellW, 200), 0},
      {Click(100 + 3 * kCellW - 1, 300), 11},
  };
  for (const Case& c : cases) {
    RunResult r = RunPlay(script, c.events);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Num(r, "%1"), c.expected) << c.events;
  }
}

TEST(CselButtons, TheirPageEndsWithTheWaitButNotWithAKeyOrInSelectMode) {
  struct Case {
    const char* wait;
    const char* setting;  // lines before the wait
    const char* events;
    const char* define;
    bool cleared;  // the next text starts at the top of the window again
  } cases[] = {
      {"btnwait", "", "click 5 5\n", "", true},
      {"btnwait", "", "rclick 5 5\n", "", true},
      {"btnwait", "", "wheel down\n", "usewheel\n", true},
      {"btnwait", "btnarea 100\nmovemousecursor 300,300\n", "move 300 50\n", "", true},
      {"btnwait", "", "key pageup\n", "", false},
      {"selectbtnwait", "", "click 5 5\n", "", false},
      {"selectbtnwait", "", "rclick 5 5\n", "", false},
  };
  for (const Case& c : cases) {
    // A line of text is printed before the wait, so the page has something to lose. getpageup is
    // on in every case, which lets the page-up key end a wait; the other events are not affected
    // by it.
    RunResult r = RunPlay(std::string(kWindow) + "csel \"はい\",*a\nend\n*customsel\nあいう\nbtndef clear\n"
                              "cselbtn 0,10,100,200\ngetpageup\n" + c.setting + c.wait +
                              " %1\ngetcursorpos %2,%3\nend\n*a\nend\n",
                          c.events, c.define);
    const std::string context = std::string(c.wait) + " " + c.events;
    ASSERT_EQ(r.status, 0) << context << r.err;
    // The clicks are at (5, 5), away from the choice at (100, 200), so results are 0 or negative.
    EXPECT_LE(Num(r, "%1"), 0) << context;  // no button was chosen
    EXPECT_EQ(Num(r, "%2"), kLeft) << context;
    // The cursor tells whether the page was cleared: a new page starts at the top line, a kept one
    // goes on with the line below the printed text. The column is the left edge in both cases.
    EXPECT_EQ(Num(r, "%3"), c.cleared ? kTop : kTop + kCellH) << context;
  }
}

TEST(CselButtons, ButtonsStartingOffTheScreenDrawNothing) {
  const std::string script = std::string(kWindow) +
                             "csel \"はい\",*a\nend\n*customsel\nbtndef clear\ncselbtn 0,1,-2147483647-1,0\n"
                             "cselbtn 0,2,2147483000,5\ncselbtn 0,3,-30,5\nbtnwait %1\nend\n*a\nend\n";
  // Button 3 starts at x = -30 and is two cells, 44 pixels, wide, so it reaches x = 13 and the
  // click at 5 is on it. The other two lie near the ends of the number range, where drawing must
  // not compute a place inside the screen by wrapping.
  RunResult r = RunPlay(script, Click(5, 10));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Num(r, "%1"), 3);  // the button's area still counts
}

// The middle of a cell, well away from its edges: column 1 is 20 + 22 + 11 = 53.
int CellX(int column) { return kLeft + column * kCellW + kCellW / 2; }
int CellY(int line) { return kTop + line * kCellH + kCellH / 2; }

TEST(TextButtons, PrintedButtonsTakePartInTheWait) {
  const std::string page = std::string(kWindow) + "btndef clear\nあ<5いう>え<おか>\n";
  // The table button in one of these cases covers the whole 640 x 480 screen, and the text button
  // still wins, so the order of definition does not decide between the two kinds. textbtnoff makes
  // the same click miss.
  struct Case {
    const char* name;
    std::string tail;
    std::string events;
    int expected;
  } cases[] = {
      {"numbered button", "textbtnwait %1\n", Click(CellX(1), CellY(0)), 5},
      {"its last cell", "textbtnwait %1\n", Click(CellX(2), CellY(0)), 5},
      {"between the buttons", "textbtnwait %1\n", Click(CellX(3), CellY(0)), 0},
      {"automatic number", "textbtnwait %1\n", Click(CellX(4), CellY(0)), 1},
      {"btnwait too", "btnwait2 %1\n", Click(CellX(4), CellY(0)), 1},
      {"textbtnoff", "textbtnoff\ntextbtnwait %1\n", Click(CellX(1), CellY(0)), 0},
      {"a table button under a text button loses", "btn 7,0,0,640,480,0,0\ntextbtnwait %1\n",
       Click(CellX(1), CellY(0)), 5},
      {"tbtnwait forgets them", "tbtnwait %2\ntextbtnwait %1\n", Click(CellX(1), CellY(0)), 0},
  };
  for (const Case& c : cases) {
    RunResult r = RunPlay(page + c.tail + "end\n", c.events);
    ASSERT_EQ(r.status, 0) << c.name << "\n" << r.err;
    EXPECT_EQ(Num(r, "%1"), c.expected) << c.name;
  }
}

TEST(TextButtons, WrappedButtonIsHitOnBothLinesAndItsTextIsKept) {
  // Eight cells of text, then a button of four: two cells on line 0, two on line 1.
  const std::string page = std::string(kWindow) +
                           "btndef clear\nああああああああ<3いうえお>\ntextbtnwait %1\n"
                           "gettextbtnstr $1,3\ngettextbtnstr $2,4\nend\n";
  for (const std::string& at : {At(CellX(9), CellY(0)), At(CellX(1), CellY(1))}) {
    RunResult r = RunPlay(page, "click " + at + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Num(r, "%1"), 3) << at;
    // The text comes back whole, without its number and without a break where the line wrapped. A
    // number that no button has gives an empty string.
    EXPECT_EQ(r.Var("$1"), "いうえお");
    EXPECT_EQ(r.Var("$2"), "");
  }
  RunResult after = RunPlay(page, Click(CellX(2), CellY(1)));
  EXPECT_EQ(Num(after, "%1"), 0);
}

TEST(TextButtons, AButtonLongerThanTheRestOfItsLineIsHitOnEveryLine) {
  // From column 0 of a ten-cell window: twelve units end on line 1 right of where they began, twenty-five on
  // line 2 after a whole line 1.
  struct Case {
    const char* text;
    int column, line, expected;
  } cases[] = {
      {"あいうえおかきくけこさし", 0, 0, 3},
      {"あいうえおかきくけこさし", 5, 0, 3},
      {"あいうえおかきくけこさし", 9, 0, 3},
      {"あいうえおかきくけこさし", 0, 1, 3},
      {"あいうえおかきくけこさし", 1, 1, 3},
      {"あいうえおかきくけこさし", 2, 1, 0},
      {"あいうえおかきくけこさしすせそたちつてとなにぬねの", 9, 0, 3},
      {"あいうえおかきくけこさしすせそたちつてとなにぬねの", 9, 1, 3},
      {"あいうえおかきくけこさしすせそたちつてとなにぬねの", 4, 2, 3},
      {"あいうえおかきくけこさしすせそたちつてとなにぬねの", 5, 2, 0},
      {"あいうえおかきくけこさしすせそたちつてとなにぬねの", 0, 3, 0},
  };
  for (const Case& c : cases) {
    RunResult r = RunPlay(std::string(kWindow) + "btndef clear\n<3" + c.text + ">\ntextbtnwait %1\nend\n",
                          Click(CellX(c.column), CellY(c.line)));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Num(r, "%1"), c.expected) << c.text << " " << c.column << "," << c.line;
  }
}

TEST(TextButtons, AWrappedButtonIsDrawnInsideTheWindowDuringTheWait) {
  GameFolder game;
  // The `click` after erasetextbtn holds the script, so the second shot shows the screen with the
  // button redrawn.
  game.WriteScript("*define\ngame\n*start\nbg black,1\n" + std::string(kWindow) +
                   "btndef clear\nああああああああ<3いうえお>\ntextbtnwait %1\nerasetextbtn\nclick\nend\n");
  const std::string shot = game.Path("lit.bmp"), erased = game.Path("erased.bmp");
  RunResult r = game.Run(Move(CellX(1), CellY(1)) + "shot " + shot + "\n" + Click(CellX(1), CellY(1)) + "shot " +
                         erased + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Num(r, "%1"), 3);
  // Ink in a box of the screen: the cells right of the window on line 0, and the first two cells of line 1.
  auto ink = [](const std::string& path, int x0, int y0) {
    DibImage im;
    // -1 fails both checks below, the one for no ink and the one for more than 20 pixels, so a
    // missing shot cannot pass as an empty box.
    if (im.LoadFile(path) != 1 || !im.HasPicture()) return -1;
    int count = 0;
    for (int y = y0; y < y0 + kCellH; ++y) {
      for (int x = x0; x < x0 + 2 * kCellW; ++x) {
        const uint8_t* p = im.Row(y) + x * 3;
        // Judges by the brightest channel, because the background is black and the colour of a lit
        // button need not be known here. The limit of 100 leaves out the faint edges of smoothed
        // glyphs.
        count += std::max({p[0], p[1], p[2]}) > 100;
      }
    }
    return count;
  };
  // Both shots are checked because the lit and the restored button are drawn separately, and each
  // drawing has to break the text at the window's edge.
  for (const std::string& path : {shot, erased}) {
    EXPECT_EQ(ink(path, kLeft + 10 * kCellW, kTop), 0) << path << ": nothing beyond the window's line";
    EXPECT_GT(ink(path, kLeft, kTop + kCellH), 20) << path << ": the rest is on the next line";
  }
}

TEST(TextButtons, CommandStringsHoverRangeAndErase) {
  GameFolder game;
  game.WriteFile("one.bmp", CellsBmp(1));
  const std::string page = "*define\ngame\n*start\n" + std::string(kWindow) +
                           "lsp 2,\":l;one.bmp\",300,300\nbtndef clear\nあ<5いう>え<6おか>\n";
  // Hovering button 5 runs its string (sprite 2 hidden); the timeout ends the wait.
  game.WriteScript(page + "textexbtn 5,\"C2\"\nbtntime 500\ntextbtnwait %1\ngetspmode %2,2\nend\n");
  // The pointer rests on button 5 until the limit of 500, so -2 comes from the timeout, and sprite
  // 2 being hidden comes from the hover string.
  RunResult hovered = game.Run(Move(CellX(1), CellY(0)));
  ASSERT_EQ(hovered.status, 0) << hovered.err;
  ExpectNums(hovered, {{"%1", -2}, {"%2", 0}});
  // getmouseover covers text buttons too; the button returned is the one erasetextbtn redraws.
  game.WriteScript(page + "getmouseover 6,6\ntextbtnwait %1\nerasetextbtn\ngettextbtnstr $1,6\nend\n");
  // The pointer passes button 5 first, which lies outside the range 6 to 6 and must not end the
  // wait. Reaching button 6 ends it without a click.
  RunResult over = game.Run(Move(CellX(1), CellY(0)) + Move(CellX(4), CellY(0)));
  ASSERT_EQ(over.status, 0) << over.err;
  EXPECT_EQ(Num(over, "%1"), 6);
  EXPECT_EQ(over.Var("$1"), "おか");
  // btntime2 waits for the voice to end, and still reports its own time as the time the wait lasted.
  game.WriteFile("v.wav", QuietWave(1500));
  game.WriteScript(page + "btntime2 300\nresettimer\ndwave 0,\"v.wav\"\ntextbtnwait %1\ngettimer %3\n"
                          "getbtntimer %2\nend\n");
  RunResult voiced = game.Run();
  ASSERT_EQ(voiced.status, 0) << voiced.err;
  // The voice lasts 1500, longer than the limit of 300, so the two clocks differ: getbtntimer
  // reports the 300 that were set, while gettimer, started before the voice, shows about 1500.
  ExpectNums(voiced, {{"%1", -2}, {"%2", 300}});
  EXPECT_GE(Num(voiced, "%3"), 1495);  // the mixer may report the end one pass early
  EXPECT_LE(Num(voiced, "%3"), 1510);
  // btntime2 waits for the voice, and there is none.
  game.WriteScript(page + "btntime2 700\ntextbtnwait %1\ngetbtntimer %2\nend\n");
  RunResult timed = game.Run();
  ASSERT_EQ(timed.status, 0) << timed.err;
  // Without a voice the wait ends at its own limit, just as with btntime.
  ExpectNums(timed, {{"%1", -2}, {"%2", 700}});
}

TEST(ButtonErrors, MessagesOfTheButtonCommands) {
  struct ErrorCase {
    std::string body;
    const char* title;
    const char* message;
  };
  // The loop defines one entry more than the 512 allowed. btndef empties the table first, so the
  // count starts from zero and the last btn is the one refused.
  std::string overflow = "btndef clear\nfor %1=1 to 513\nbtn %1,0,0,1,1,0,0\nnext\n";
  // cselbtn fills the same kind of entry and is held to the same limit. Choice 0 does not exist in
  // this script, and the entries are counted all the same.
  std::string cselOverflow = "btndef clear\nfor %1=1 to 513\ncselbtn 0,%1,0,0\nnext\n";
  // Messages do not always name the command that was written: btnwait2 reports as btnwait, and
  // selectbtnwait as textbtnwait. A plain number is refused just like a string variable, since the
  // result needs a number variable to go to. The spstr cases are an unknown letter, an S without
  // its comma or brackets, an M that lacks a number, and a P without one.
  const ErrorCase cases[] = {
      {overflow, "エラー", "ボタン定義がオーバーフローしました。btndef命令は適切に使われていますか？"},
      {cselOverflow, "エラー", "ボタン定義がオーバーフローしました。btndef命令は適切に使われていますか？"},
      {"spstr \"Q1\"\n", "エラー", "拡張ボタン指定が間違っています：Q1"},
      {"spstr \"S1(a.wav)\"\n", "エラー", "拡張ボタン指定が間違っています：S1(a.wav)"},
      {"spstr \"S1,a.wav\"\n", "エラー", "拡張ボタン指定が間違っています：S1,a.wav"},
      {"spstr \"M1,2\"\n", "エラー", "拡張ボタン指定が間違っています：M1,2"},
      {"spstr \"P\"\n", "エラー", "拡張ボタン指定が間違っています：P"},
      {"btnwait $1\n", "構文エラー", "btnwaitの第一引数は数字変数です。"},
      {"btnwait2 1\n", "構文エラー", "btnwaitの第一引数は数字変数です。"},
      {"textbtnwait $1\n", "構文エラー", "textbtnwaitの第一引数は数字変数です。"},
      {"selectbtnwait $1\n", "構文エラー", "textbtnwaitの第一引数は数字変数です。"},
      {"tbtnwait $1\n", "構文エラー", "tbtnwaitの第一引数は数字変数です。"},
      {"getbtntimer $1\n", "構文エラー", "getbtntimerの第一引数は数字変数です。"},
      {"gettextbtnstr %1,1\n", "構文エラー", "gettextbtnstrの第１引数は文字変数です。"},
  };
  for (const ErrorCase& c : cases) {
    RunResult r = RunPlay(c.body + "end\n");
    // The script body is passed along as context, because many cases share the same title and
    // message, and a failure would otherwise not show which one it was.
    ExpectErrorReport(r, c.title, c.message, c.body);
  }
  // 512 entries are allowed.
  RunResult full = RunPlay("btndef clear\nfor %1=1 to 512\nbtn %1,0,0,1,1,0,0\nnext\nend\n");
  EXPECT_EQ(full.status, 0) << full.err;
}

}  // namespace
