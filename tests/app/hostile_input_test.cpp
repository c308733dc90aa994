// Game folders and scripts written to break the engine: files that are no files, sizes without end, frames of
// hours, polling loops and numbers at the ends of the range. Every run must end, on time, with a clear message.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/game_fixture.h"

namespace {

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

constexpr const char* kPlainGame = "*define\ngame\n*start\nmov %1,1\nend\n";

// Generous beside the tenth of a second these runs take; a run that blocks or mixes for hours is killed and
// reports -1.
constexpr int kKillAfterMs = 20000;

std::string Le(uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
  return s;
}

// 0.5 s of a constant 16-bit stereo 44.1 kHz wave.
std::string ShortWave() {
  auto le = Le;
  std::string samples;
  for (int i = 0; i < 2 * 22050; ++i) samples += le(1000, 2);
  const uint32_t bytes = static_cast<uint32_t>(samples.size());
  return "RIFF" + le(36 + bytes, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) + le(44100, 4) + le(44100 * 4, 4) +
         le(4, 2) + le(16, 2) + "data" + le(bytes, 4) + samples;
}

// A white 4 x 4 picture of 24 bits.
std::string SmallBmp() {
  return "BM" + Le(54 + 48, 4) + Le(0, 4) + Le(54, 4) + Le(40, 4) + Le(4, 4) + Le(4, 4) + Le(1, 2) + Le(24, 2) +
         Le(0, 4) + Le(48, 4) + std::string(16, '\0') + std::string(48, '\xff');
}

struct FolderCase {
  const char* what;
  const char* special;      // made a named pipe, or a link to the device below
  const char* device;       // nullptr: a named pipe
  const char* script;       // written as 0.txt unless the special file is 0.txt
  int status;
  const char* message;      // expected on stderr
};

// A named pipe in place of a file the engine reads would block the run in open() for ever, where no time limit
// reaches; a device would be read without end. Each is refused, by name.
TEST(HostileFolders, PipesAndDevicesInPlaceOfFilesAreRefusedByName) {
  const FolderCase cases[] = {
      {"0.txt a pipe", "0.txt", nullptr, nullptr, 1,
       "スクリプトエラー\n0.txtを読み込めませんでした：名前付きパイプです。"},
      {"00.txt a pipe", "00.txt", nullptr, nullptr, 1, "00.txtを読み込めませんでした：名前付きパイプです。"},
      {"a later slot a pipe", "42.txt", nullptr, kPlainGame, 1,
       "42.txtを読み込めませんでした：名前付きパイプです。"},
      {"qscript.dat a pipe", "qscript.dat", nullptr, nullptr, 1,
       "qscript.datを読み込めませんでした：名前付きパイプです。"},
      {"qscript.zat a pipe", "qscript.zat", nullptr, nullptr, 1,
       "qscript.zatを読み込めませんでした：名前付きパイプです。"},
      {"0.txt on /dev/zero", "0.txt", "/dev/zero", nullptr, 1, "0.txtを読み込めませんでした：デバイスです。"},
      {"a later slot on /dev/urandom", "7.txt", "/dev/urandom", kPlainGame, 1,
       "7.txtを読み込めませんでした：デバイスです。"},
      {"the archive a pipe", "arc.qra", nullptr, "*define\nqra\ngame\n*start\nmov %1,1\nend\n", 0,
       "arc.qra is a named pipe, not a regular file: not read"},
      {"a plug-in a pipe", "fx.so", nullptr, "*define\ngame\n*start\nprint 99,800,\"fx.dll/a\"\nend\n", 1,
       "fx.so is a named pipe, not a regular file: not read"},
  };
  for (const FolderCase& c : cases) {
    GameFolder game;
    if (c.script != nullptr) game.WriteScript(c.script);
    if (c.device != nullptr) {
      ASSERT_EQ(::symlink(c.device, game.Path(c.special).c_str()), 0);
    } else {
      ASSERT_EQ(::mkfifo(game.Path(c.special).c_str(), 0600), 0);
    }
    RunResult r = game.RunRaw({"--headless", "--time-limit", "5000", game.dir()}, kKillAfterMs);
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
    EXPECT_TRUE(Contains(r.err, c.message)) << c.what << "\n" << r.err;
  }
}

// The event file is read before the run starts: a pipe, a device or a folder given as one is a usage error.
// Standard input (-) stays the way to feed events from a pipe.
TEST(HostileFolders, AnEventFileThatIsNoRegularFileIsAUsageError) {
  GameFolder game;
  game.WriteScript(kPlainGame);
  ASSERT_EQ(::mkfifo(game.Path("pipe.txt").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", game.Path("zero.txt").c_str()), 0);
  ASSERT_EQ(::mkdir(game.Path("folder.txt").c_str(), 0755), 0);
  const std::pair<const char*, const char*> cases[] = {
      {"pipe.txt", "is a named pipe, not a regular file"},
      {"zero.txt", "is a device, not a regular file"},
      {"folder.txt", "is a folder, not a regular file"},
  };
  for (const auto& [name, message] : cases) {
    RunResult r = game.RunRaw({"--headless", "--events", game.Path(name), game.dir()}, kKillAfterMs);
    EXPECT_EQ(r.status, 2) << name << "\n" << r.err;
    EXPECT_TRUE(Contains(r.err, std::string(name) + " " + message)) << name << "\n" << r.err;
  }
}

// A script file that is there but cannot be read is named with the reason, not taken for an empty script whose
// *define is missing.
TEST(HostileFolders, AnUnreadableScriptIsNamedWithTheReason) {
  GameFolder folder;
  ASSERT_EQ(::mkdir(folder.Path("0.txt").c_str(), 0755), 0);
  RunResult r = folder.Run();
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, "スクリプトエラー\n0.txtを読み込めませんでした：フォルダです。")) << r.err;
  EXPECT_FALSE(Contains(r.err, "define")) << r.err;

  GameFolder dangling;
  ASSERT_EQ(::symlink(dangling.Path("gone.txt").c_str(), dangling.Path("0.txt").c_str()), 0);
  r = dangling.Run();
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, "0.txtを読み込めませんでした：読み込めません。")) << r.err;

  if (::geteuid() != 0) {  // the superuser reads a file of any mode
    GameFolder locked;
    locked.WriteScript(kPlainGame);
    ASSERT_EQ(::chmod(locked.Path("0.txt").c_str(), 0), 0);
    r = locked.Run();
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Contains(r.err, "0.txtを読み込めませんでした：読み込めません。")) << r.err;
  }
}

// One frame of a flush-out, a shake or an effect can ask for hours or weeks. The virtual clock stops at the limit,
// and time in which nothing plays is not mixed as silence, so the run ends at the limit within moments; a sound
// that loops all the while is mixed only up to the limit. (Mixing those weeks took from seconds to hours.)
TEST(TimeLimit, HoldsThroughFramesOfWeeks) {
  const char* plays[] = {
      "flushout 2147483647\n",
      "yugami 2147483647\n",
      "quakex 10,2147483647\n",
      "quakey 10,2147483647\n",
      "quake 10,2147483647\n",
      "effect 2,10,2147483647\nprint 2\n",
      "wait 2147483647\n",
      "dwaveloop 1,\"loop.wav\"\nflushout 1073741824\n",
      "dwaveloop 1,\"loop.wav\"\nquakex 10,2147483647\n",
  };
  for (const char* play : plays) {
    GameFolder game;
    game.WriteFile("loop.wav", ShortWave());
    game.WriteScript(std::string("*define\ngame\n*start\n") + play + "mov %1,1\nend\n");
    RunResult r = game.RunRaw({"--headless", "--time-limit", "3000", game.dir()}, 10000);
    EXPECT_EQ(r.status, 4) << play << r.err;
    EXPECT_TRUE(Contains(r.err, "time limit of 3000 ms reached")) << play << r.err;
  }
}

// A loop that polls the timer sees time pass headless as in a window: each read that finds no time passed lets
// 1 ms pass, so the loop ends at its deadline after the same number of rounds every run.
TEST(PollingLoops, SeeVirtualTimePass) {
  GameFolder game;
  game.WriteScript(
      "*define\ngame\n*start\nresettimer\n*l\ngettimer %0\ninc %1\nprint 1\nif %0<100 goto *l\n"
      "wait 50\ngettimer %2\ngettimer %3\nend\n");
  RunResult r = game.Run({}, {"--time-limit", "5000"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%0"), "100");
  EXPECT_EQ(r.Var("%1"), "101");  // the first read finds time unread yet: it moves nothing
  EXPECT_EQ(r.Var("%2"), "150");  // a wait between reads is the time that passes, nothing added
  EXPECT_EQ(r.Var("%3"), "151");
}

// A loop that polls for ever ends by virtual time at the limit: the timer (counting from the start of the run)
// reads the limit itself, never more.
TEST(PollingLoops, EndAtTheTimeLimitByVirtualTime) {
  GameFolder game;
  game.WriteScript("*define\ngame\n*start\n*l\ngettimer %0\ngoto *l\n");
  RunResult r = game.Run({}, {"--time-limit", "500"});
  EXPECT_EQ(r.status, 4) << r.err;
  EXPECT_EQ(r.Var("%0"), "500");
}

// Arguments at the ends of the int32 range: the sums they take part in are taken wide, so nothing overflows (the
// sanitizer build stops on a signed overflow).
TEST(ExtremeArguments, RunWithoutOverflow) {
  const char* plays[] = {
      "lsp 1,\":c;btn.bmp\",0,0\nexbtn 2147483647,1,\"P1\"\nexbtn 1,2147483647,\"P1\"\nexbtn -2147483647,1,\"P1\"\n",
      "lsp 1,\":c;btn.bmp\",0,0\nspbtn 2147483647,1\ncellcheckspbtn 2147483647,1\ncellcheckexbtn 2147483647,1,\"P\"\n",
      "linepage2 -2147483647\nあいう\nlinepage2 2147483647\nかきく\n",
  };
  for (const char* play : plays) {
    GameFolder game;
    game.WriteFile("btn.bmp", SmallBmp());
    game.WriteScript(std::string("*define\ngame\n*start\n") + play + "mov %1,1\nend\n");
    RunResult r = game.Run("click\nclick\nclick\nclick\n");
    EXPECT_EQ(r.status, 0) << play << r.err;
    EXPECT_EQ(r.Var("%1"), "1") << play << r.err;
  }
}

}  // namespace
