// The exported functions as a plug-in calls them: the probe runs each one from exec_dll and answers through
// getret; what they draw is checked in the screenshot and through the buffers' drawing contexts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "plugin_fixture.h"

namespace {

// Background pixels: neighbours differ in every channel.
uint32_t Bg(int x, int y) {
  return static_cast<uint32_t>(((7 * x) & 255) << 16 | ((5 * y + 3) & 255) << 8 | ((x + 2 * y + 1) & 255));
}

std::string Hex(uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "%06x", rgb);
  return text;
}

std::string Bmp(int width, int height, uint32_t (*colour)(int x, int y)) {
  DibImage image;
  image.Create(width, height, 24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t c = colour(x, y);
      uint8_t* p = image.Row(y) + 3 * x;
      p[0] = c & 0xff, p[1] = (c >> 8) & 0xff, p[2] = (c >> 16) & 0xff;
    }
  }
  return image.EncodeBmp();
}

// Two 4 x 4 cells side by side: red, then green.
uint32_t Cells(int x, int y) { return x < 4 ? 0xff0000u : 0x00ff00u; }

// A background of the screen's size, sprite 5 hidden at (200, 100) with the two cells, sprite 6 an alpha picture of two cells.
class ExportGame : public PluginGame {
public:
  ExportGame() {
    WriteFile("bg.bmp", Bmp(320, 240, Bg));
    WriteFile("cells.bmp", Bmp(8, 4, Cells));
    WriteFile("alpha.bmp", Bmp(16, 4, Cells));
  }
  // The steps run by one exec_dll after the scene is set up, then `after` (script lines).
  RunResult Probe(const std::string& steps, Shot& shot, const std::string& after = "") {
    WriteScript(";mode320\n*define\ngame\n*start\nbg \"bg.bmp\",1\nlsph 5,\":c/2,1000,3;cells.bmp\",200,100\n"
                "lsph 6,\":a/2,1000,3;alpha.bmp\",0,0\nprint 1\n"
                "exec_dll \"probe.dll/" + steps + "\"\ngetret $1\ngetret %1\n" + after + "end\n");
    return RunWithShot(*this, shot);
  }
};

struct ProbeCase {
  const char* steps;
  std::string answer;  // what getret $1 reads
};

void ExpectAnswers(const std::vector<ProbeCase>& cases) {
  for (const ProbeCase& c : cases) {
    ExportGame game;
    Shot shot;
    RunResult r = game.Probe(c.steps, shot);
    ASSERT_EQ(r.status, 0) << c.steps << "\n" << r.err;
    EXPECT_EQ(r.Var("$1"), c.answer) << c.steps;
  }
}

TEST(Exports, TheWindowTheScreenSizeAndTheTwoBuffers) {
  ExpectAnswers({
      {"window", "1"},
      {"size", "320,240"},
      {"dc dest;dc src", "320,240,960,1|320,240,960,1"},
      // The scene buffer holds the composed background; its rows are read top-down through the context.
      {"pixel src 0 0;pixel src 7 5;pixel src 319 239", Hex(Bg(0, 0)) + "|" + Hex(Bg(7, 5)) + "|" + Hex(Bg(319, 239))},
  });
}

TEST(Exports, TheDisplayBufferIsWhatTheWindowShows) {
  ExportGame game;
  Shot shot;
  RunResult r = game.Probe("fill 1 2 3;poke dest 10 20 a0b0c0;pixel dest 11 20;refresh", shot);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("$1"), "|a0b0c0|010203|");
  ASSERT_TRUE(shot.ok);
  EXPECT_EQ(shot.At(10, 20), 0xa0b0c0u);
  EXPECT_EQ(shot.At(11, 20), 0x010203u);
  EXPECT_EQ(shot.At(319, 239), 0x010203u);
}

TEST(Exports, FillsAndCopiesIntoTheDisplayBuffer) {
  const struct {
    const char* steps;
    std::vector<std::pair<std::pair<int, int>, uint32_t>> pixels;
  } cases[] = {
      {"fill -5 300 128", {{{0, 0}, 0x00ff80}, {{319, 239}, 0x00ff80}}},
      {"fill 9 9 9;clear", {{{0, 0}, 0}, {{319, 239}, 0}}},
      {"clear;drawbg", {{{0, 0}, Bg(0, 0)}, {{7, 5}, Bg(7, 5)}, {{319, 239}, Bg(319, 239)}}},
      // Cell 7 of two is the last, an opacity of 300 is 255; a cell below 0 is the first.
      {"clear;drawsp 5 7 300 50 60", {{{50, 60}, 0x00ff00}, {{53, 63}, 0x00ff00}, {{54, 60}, 0}, {{49, 60}, 0}}},
      {"clear;drawsp 5 -2 255 50 60", {{{50, 60}, 0xff0000}}},
      {"clear;drawsp 5 0 128 50 60", {{{50, 60}, 0x800000}}},
      // Twice the size about the centre.
      {"clear;drawsp2 5 9 255 100 100 200 200 0", {{{97, 97}, 0x00ff00}, {{102, 102}, 0x00ff00}, {{94, 100}, 0}}},
      {"clear;drawsp2 5 -3 51 100 100 100 100 0", {{{100, 100}, 0x330000}}},
      // The whole background about (100, 100): it reaches from (-60, -20) to (259, 219).
      {"clear;drawbg2 100 100 100 100 0", {{{100, 100}, Bg(160, 120)}, {{0, 0}, Bg(60, 20)}, {{259, 219}, Bg(319, 239)},
                                           {{260, 100}, 0}, {{100, 220}, 0}}},
      {"clear;bgto dest", {{{3, 2}, Bg(3, 2)}, {{319, 239}, Bg(319, 239)}}},
      {"clear;spto 5 dest", {{{0, 0}, 0xff0000}, {{7, 3}, 0x00ff00}, {{8, 0}, 0}}},
  };
  for (const auto& c : cases) {
    ExportGame game;
    Shot shot;
    RunResult r = game.Probe(c.steps, shot);
    ASSERT_EQ(r.status, 0) << c.steps << r.err;
    ASSERT_TRUE(shot.ok);
    for (const auto& [at, rgb] : c.pixels) {
      EXPECT_EQ(Hex(shot.At(at.first, at.second)), Hex(rgb)) << c.steps << " at " << at.first << "," << at.second;
    }
  }
}

TEST(Exports, DrawSpKeepsItsLimitedCellAndDrawSp2RestoresTheOpacity) {
  ExportGame game;
  Shot shot;
  // Sprite 5 is shown afterwards by the composition, with what the calls left in it.
  RunResult r = game.Probe("drawsp 5 7 300 0 0;drawsp2 5 9 20 100 100 100 100 0", shot, "vsp 5,1\nprint 1\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(shot.ok);
  EXPECT_EQ(Hex(shot.At(200, 100)), Hex(0x00ff00)) << "cell 1, at the opacity 255 that drawsp stored";
}

TEST(Exports, RenderSpriteDrawsIntoTheSceneBufferOnly) {
  ExportGame game;
  Shot shot;
  RunResult r = game.Probe("render 5 1 10 10 255;pixel src 10 10;pixel src 13 13;render 5 0 20 10 0;pixel src 20 10;"
                           "pixel dest 10 10",
                           shot);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("$1"), "|00ff00|00ff00||" + Hex(Bg(20, 10)) + "|" + Hex(Bg(10, 10)));
}

TEST(Exports, CopiesIntoAPictureThePluginHolds) {
  ExpectAnswers({
      {"bgto own 2 2", Hex(Bg(0, 0)) + "," + Hex(Bg(1, 1)) + ",guarded"},
      // A picture larger than the background keeps its own pixels beyond it.
      {"bgto own 330 250", Hex(Bg(0, 0)) + ",111111,guarded"},
      {"bgto own 10 8", Hex(Bg(0, 0)) + "," + Hex(Bg(9, 7)) + ",guarded"},
      {"spto 5 own 8 4", "ff0000,00ff00,guarded"},
      {"spto 5 own 3 1", "ff0000,ff0000,guarded"},
      {"spto 0 own 3 1", "111111,111111,guarded"},
  });
}

TEST(Exports, SpriteDataTellsCellWidthHeightAndCellCount) {
  ExpectAnswers({
      {"spdata 5", "4,4,2"},
      {"spdata 6", "4,4,2"},  // 16 columns, two cells, each half colour and half mask
      {"spdata 999", "0,0,1"},
      {"spdata 1000", "0,0,0"},
      {"spdata -1", "0,0,0"},
  });
}

TEST(Exports, AllocDibCopiesAPictureOutAndFourZerosWhenThereIsNone) {
  ExpectAnswers({
      {"alloc bg.bmp", "320,240,0," + Hex(Bg(0, 0))},
      {"alloc :c/2,1000,3,cells.bmp", "0,0,0,none"},  // not a tag that loads
      {"alloc cells.bmp", "8,4,0,ff0000"},
      {"alloc missing.bmp", "0,0,0,none"},
      {"alloc *3", "1,1,0,000000"},
  });
}

TEST(Exports, QraGetFileFindsAnArchiveMember) {
  ExportGame game;
  game.WriteFile("pack/data/note.txt", "hello member");
  std::string command = std::string(QUORIN_TOOLS_DIR) + "/quorin-arc create '" + game.Path("arc.qra") + "' '" +
                        game.Path("pack") + "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  game.WriteScript(";mode320\n*define\nqra\ngame\n*start\n"
                   "exec_dll \"probe.dll/qra DATA/Note.txt;qra data/none.txt\"\ngetret $1\nend\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  std::string answer = r.Var("$1");
  ASSERT_EQ(answer.substr(0, 10), "1,arc.qra,") << answer;
  int offset = std::stoi(answer.substr(10));
  EXPECT_EQ(answer.substr(answer.find(',', 10)), ",12|0,,-1,-1");
  EXPECT_EQ(game.ReadFile("arc.qra").substr(offset, 12), "hello member");
}

TEST(Exports, FontTypeGivesTheCurrentFaceWithinItsBuffer) {
  ExportGame game;
  game.WriteScript(";mode320\n*define\ngame\n*start\nexec_dll \"probe.dll/font\"\ngetret $1\n"
                   "font \"ＩＰＡゴシックの長い長い長い長い書体名\"\nexec_dll \"probe.dll/font\"\ngetret $2\nend\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  // Without a window there is no font list, so the index stays as it was.
  EXPECT_EQ(r.Var("$1"), "ＭＳ ゴシック,-7,1");
  EXPECT_EQ(r.Var("$2"), "ＩＰＡゴシックの長い長い長い長,-7,1") << "15 whole characters of 31 bytes at most";
}

TEST(Exports, DoEventsLetsTimePassAMessageAtATime) {
  ExportGame game;
  game.WriteScript(";mode320\n*define\ngame\n*start\nresettimer\nexec_dll \"probe.dll/events 10\"\ngetret $1\n"
                   "gettimer %2\nend\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("$1"), "10,0");
  EXPECT_GE(std::stoi(r.Var("%2")), 20);
}

TEST(Exports, AClosedWindowStopsAPluginThatHandlesEventsAndEndsTheRunWhenItReturns) {
  ExportGame game;
  game.WriteScript(";mode320\n*define\ngame\n*start\nexec_dll \"probe.dll/events 1000000\"\nmov %1,1\nend\n");
  RunResult r = game.Run("after 50 quit\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "0") << "the script does not go on";
  std::vector<std::string> log = game.ProbeLog();
  ASSERT_EQ(log.size(), 1u);
  int calls = 0, answer = 0;
  ASSERT_EQ(std::sscanf(log[0].c_str(), "events:%d,%d", &calls, &answer), 2) << log[0];
  EXPECT_EQ(answer, 1);
  EXPECT_GE(calls, 20);   // about 50 ms in steps of 2
  EXPECT_LE(calls, 100);
}

TEST(Exports, CallsFromAnotherThreadAreRefused) {
  ExportGame game;
  Shot shot;
  RunResult r = game.Probe("clear;thread", shot);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("$1"), "|refused,-1");
  EXPECT_EQ(shot.At(0, 0), 0u) << "the other thread's fill did not happen";
}

TEST(Exports, ImpossibleArgumentsDoNothing) {
  ExpectAnswers({{"nonsense", "0,0,0|0,0,0,1|0"}});
}

}  // namespace
