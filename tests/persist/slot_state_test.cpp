// Save and load in-process, where the state a slot brings back can be looked at directly: the sound it starts
// again, a load asked for from inside a wait, the screen copy kept in the screenshot file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <string>

#include "app/command_families.h"
#include "app/engine_reset.h"
#include "audio/mix_channels.h"
#include "audio/sound_system.h"
#include "graphics/composition.h"
#include "graphics/scene.h"
#include "persist/save_slots.h"
#include "persist/snapshot.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "script/interpreter.h"
#include "script/labels.h"
#include "script/loader.h"
#include "script/run_end.h"
#include "script/variables.h"
#include "persist_fixtures.h"

namespace {

std::string Wave(int frames) {
  auto le = [](uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
  };
  std::string data(static_cast<size_t>(frames) * 4, '\x10');
  return "RIFF" + le(36 + static_cast<uint32_t>(data.size()), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) +
         le(44100, 4) + le(44100 * 4, 4) + le(4, 2) + le(16, 2) + "data" + le(static_cast<uint32_t>(data.size()), 4) +
         data;
}

// A game folder as the current directory, its script loaded and its define block run as a start-up pass does.
class InProcessGame {
public:
  explicit InProcessGame(const std::string& utf8Script) {
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd) != nullptr) previous = cwd;
    if (::chdir(folder.dir().c_str()) != 0) std::abort();
    if (!IsVirtualClock()) UseVirtualClock(true);
    folder.WriteScript(utf8Script);
    folder.WriteFile("m.wav", Wave(44100));
    folder.WriteFile("w.wav", Wave(4410));
    BuildCommandTable();
    soundSystem.shuttingDown = false;
    ResetSubsystemsForPass();
    LoadScript();
    CreateScreenSurfaces();
    ClearLocalVariables();
    ClearGlobalVariables();
    BuildLabelIndex();
    RunInterpreter(true);
  }
  ~InProcessGame() {
    soundSystem.fadeOutMs = 0;
    StopAllSound(true);
    StopWave();
    for (int ch = 0; ch < kMixChannelCount; ++ch) StopChannel(ch);
    if (!previous.empty() && ::chdir(previous.c_str()) != 0) std::abort();
  }
  // Plays from *start (or, when a load was asked for, from the slot) until the script ends.
  void Play(bool fromStart = true) {
    if (fromStart) ResetToStart();
    try {
      RunInterpreter(false);
    } catch (const RunEnded&) {
    }
  }
  GameFolder folder;

private:
  std::string previous;
};

// Each script saves once (the global %300 keeps it from saving again after the load), stops the sound, and
// loads the slot: the load starts again what the slot says.
TEST(SlotSound, ALoadStartsAgainWhatWasPlayingAtTheSavedPage) {
  struct Case {
    const char* commands;
    bool music;        // the music slot plays m.wav after the load
    bool wave;         // the wave slot plays w.wav after the load
    bool loopMusic;    // the introduction and loop pair plays again
  };
  const Case cases[] = {
      {"bgm \"m.wav\"", true, false, false},
      {"bgmonce \"m.wav\"", false, false, false},
      {"waveloop \"w.wav\"", false, true, false},
      {"wave \"w.wav\"", false, false, false},
      {"loopbgm \"w.wav\",\"m.wav\"", false, false, true},
  };
  for (const Case& c : cases) {
    InProcessGame game(std::string("*define\ngame\n*start\n") + c.commands +
                       "\nページ\nif %300==0 mov %300,1:savegame 1:stop:wavestop:loopbgmstop:loadgame 1\nend\n");
    game.Play();
    EXPECT_EQ(soundSystem.musicGraphActive.load(), c.music) << c.commands;
    EXPECT_EQ(soundSystem.musicName == "m.wav", c.music) << c.commands;
    EXPECT_EQ(soundSystem.waveName == "w.wav", c.wave) << c.commands;
    EXPECT_EQ(soundSystem.introName == "w.wav" && soundSystem.loopName == "m.wav", c.loopMusic) << c.commands;
    EXPECT_EQ(variables.numeric[300], 1) << c.commands;
  }
}

// The system menu asks for a load from inside a wait: the interpreter carries it out before its next statement.
TEST(SlotLoad, ALoadAskedForFromAWaitIsCarriedOutBeforeTheNextStatement) {
  InProcessGame game("*define\ngame\n*start\nmov %1,5\nページ\ninc %2\n"
                     "if %300==0 mov %300,1:savegame 1:mov %1,6\nend\n");
  game.Play();
  ASSERT_EQ(variables.numeric[1], 6);
  RequestGameLoad(1);
  game.Play(false);
  EXPECT_EQ(variables.numeric[1], 5);
  // Resumed at the page, so the statement after it ran once more with the slot's value.
  EXPECT_EQ(variables.numeric[2], 1);
  EXPECT_FALSE(WaitMustEnd());
}

// A background copied from the screen cannot be loaded from a tag: it is kept in the slot's screenshot file.
TEST(SlotLoad, AScreenCopyBackgroundComesBackFromTheScreenshotFile) {
  InProcessGame game("*define\ngame\n*start\nページ\nend\n");
  game.Play();
  scene.bgTag = "*bgcpy";
  scene.bgSurface.Create(screenWidth, screenHeight);
  scene.bgSurface.FillPixels(0, 0, screenWidth, screenHeight, PlatformColour(0x4080c0));
  TakeSnapshot();
  ASSERT_TRUE(SaveSlot(2));
  ASSERT_TRUE(game.folder.Exists("save2.ss"));
  scene.bgTag = "black";
  scene.bgSurface.FillPixels(0, 0, screenWidth, screenHeight, 0);
  ASSERT_EQ(LoadSlot(2), LoadResult::Loaded);
  EXPECT_EQ(scene.bgTag, "*bgcpy");
  const uint8_t* pixel = scene.bgSurface.image.Row(10) + 30;
  EXPECT_EQ(pixel[0], 0xc0);
  EXPECT_EQ(pixel[1], 0x80);
  EXPECT_EQ(pixel[2], 0x40);
  // Saved again over another background, the slot has no screenshot any more.
  scene.bgTag = "black";
  TakeSnapshot();
  ASSERT_TRUE(SaveSlot(2));
  EXPECT_FALSE(game.folder.Exists("save2.ss"));
}

}  // namespace
