// The menu bar's settings dialogs through the headless runner: each opened by its menu event and worked by the
// event file's keys, and what it leaves in the settings the script and the printer see and the next run finds.
#include <gtest/gtest.h>

#include <string>

#include "support/game_fixture.h"

namespace {

std::string Script(const std::string& define, const std::string& start) {
  return "*define\n" + define + "game\n*start\n" + start + "end\n";
}

// The environment file's CD drive field: behind four numbers, the font and the CD switch.
size_t CdDriveField(const std::string& environment) {
  size_t fontEnd = environment.find('\0', 16);
  return fontEnd == std::string::npos ? std::string::npos : fontEnd + 1 + 4;
}

TEST(VolumeDialog, TheSlidersSetTheThreeVolumes) {
  struct Case {
    const char* define;
    const char* keys;
    const char* voice;
    const char* effect;
    const char* music;
  } cases[] = {
      // Voice one down; effect a page (20) down; music to the bottom. Slider positions are attenuations.
      {"", "key down\nkey tab\nkey pagedown\nkey tab\nkey end\n", "79", "40", "0"},
      // The focus goes round: the fourth Tab is on the voice slider again.
      {"", "key tab\nkey tab\nkey tab\nkey home\n", "100", "60", "50"},
      // After delbgmvol the music slider is cut off: the second Tab comes back to the voice slider.
      {"delbgmvol\n", "key tab\nkey tab\nkey end\n", "0", "60", "50"},
      // Nothing moved: the volumes stay as the script set them.
      {"", "", "80", "60", "50"},
  };
  for (const Case& c : cases) {
    GameFolder game;
    game.WriteScript(Script(std::string("voicevol 80\nsevol 60\nbgmvol 50\n") + c.define,
                            "click\ngetvoicevol %1\ngetsevol %2\ngetbgmvol %3\n"));
    RunResult r = game.Run(std::string("menu DWAVEVOLUME\n") + c.keys + "key escape\nclick\n");
    ASSERT_EQ(r.status, 0) << c.keys << r.err;
    EXPECT_EQ(r.Var("%1"), c.voice) << c.define << c.keys;
    EXPECT_EQ(r.Var("%2"), c.effect) << c.define << c.keys;
    EXPECT_EQ(r.Var("%3"), c.music) << c.define << c.keys;
  }
}

// The time a ten-character line takes to print is ten times the text speed.
TEST(TextSpeedDialog, SetsTheSpeedAndTheSlowEntryOfTheMenusTable) {
  GameFolder game;
  const std::string line = "resettimer\nあいうえおかきくけこ\n";
  game.WriteScript(Script("settextspeed 10,100\n",
                          line + "gettimer %1\nclick\n" +                       // the default 20 ms
                          line + "gettimer %2\ntextspeeddefault\n" +            // the dialog's 100 ms
                          line + "gettimer %3\nclick\n" +                       // the menu's normal speed, 10 ms
                          line + "gettimer %4\n"));                             // 低速: the dialog's 100 ms
  RunResult r = game.Run("menu TEXTSPEED\nkey end\nkey escape\nclick\nmenu TEXTSLOW\nclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "200");
  EXPECT_EQ(r.Var("%2"), "1000");
  EXPECT_EQ(r.Var("%3"), "100");
  EXPECT_EQ(r.Var("%4"), "1000");
}

TEST(TextSpeedDialog, ASpeedOutsideTheRangeBecomesItsNearerEnd) {
  // The speed is taken from the menu (-1), below the range of 10 to 100: the dialog shows 10 and leaves it, and
  // the menu's slow entry becomes 10 as well.
  GameFolder game;
  game.WriteScript(Script("settextspeed 10,100\n",
                          "textspeeddefault\nclick\nresettimer\nあいうえおかきくけこ\ngettimer %1\nclick\n"
                          "resettimer\nあいうえおかきくけこ\ngettimer %2\n"));
  RunResult r = game.Run("menu TEXTSPEED\nkey escape\nclick\nmenu TEXTSLOW\nclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "100");
  EXPECT_EQ(r.Var("%2"), "100");
}

TEST(AutoSpeedDialog, OffersTheScriptsRangeFromTheCurrentDelay) {
  // automode_time2 1000, 3000, 5000: the slider starts at 3000; Page Up takes a fifth of the range off. The line
  // takes its character (20 ms) and the automatic mode's delay.
  struct Case {
    const char* keys;
    const char* time;
  } cases[] = {
      {"", "3020"},
      {"menu AUTOSPEED\nkey pageup\nkey escape\n", "2220"},
      {"menu AUTOSPEED\nkey home\nkey up\nkey escape\n", "1020"},
      {"menu AUTOSPEED\nkey end\nkey pagedown\nkey escape\n", "5020"},
  };
  for (const Case& c : cases) {
    GameFolder game;
    game.WriteScript(Script("automode\nautomode_time2 1000,3000,5000\n",
                            "click\nmenu_automode\nresettimer\nあ@\ngettimer %1\n"));
    RunResult r = game.Run(std::string(c.keys) + "click\n");
    ASSERT_EQ(r.status, 0) << c.keys << r.err;
    EXPECT_EQ(r.Var("%1"), c.time) << c.keys;
  }
}

TEST(SettingsDialogs, AnswerLinesCloseThemAndAQuitEndsTheRunFromOne) {
  {
    // `answer ok` and `answer cancel` close a dialog as its buttons do; a slider dialog's closing keeps its sliders.
    GameFolder game;
    game.WriteScript(Script("voicevol 80\n", "click\ngetvoicevol %1\n"));
    RunResult r = game.Run("menu DWAVEVOLUME\nkey end\nanswer cancel\nclick\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Var("%1"), "0");
    EXPECT_EQ(r.err.find("line skipped"), std::string::npos) << r.err;
  }
  {
    GameFolder game;
    game.WriteScript(Script("", "click\nmov %1,1\n"));
    RunResult r = game.Run("menu CDDRIVE\nanswer ok\nclick\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Var("%1"), "1");
  }
  {
    // The close request ends the dialog and then the run, as the close box does; the click never comes.
    GameFolder game;
    game.WriteScript(Script("", "click\nmov %1,1\n"));
    RunResult r = game.Run("menu TEXTSPEED\nquit\nclick\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Var("%1"), "0");
  }
  {
    // Events run out while a dialog waits for the player: the run ends as at any other such wait.
    GameFolder game;
    game.WriteScript(Script("", "click\nmov %1,1\n"));
    RunResult r = game.Run("menu AUTOSPEED\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Var("%1"), "0");
  }
}


TEST(SettingsDialogs, TheirSettingsAreKeptForTheNextRunAsTheEnvironmentFileHoldsThem) {
  GameFolder game;
  game.WriteScript(Script("automode\nautomode_time2 1000,3000,5000\nvoicevol 100\nsevol 100\nbgmvol 100\n",
                          "getvoicevol %1\ngetsevol %2\ngetbgmvol %3\n"
                          "click\nmenu_automode\nresettimer\nあ@\ngettimer %4\n"));
  RunResult first = game.Run("menu DWAVEVOLUME\nkey end\nkey tab\nkey pagedown\nkey tab\nkey pagedown\nkey pagedown\n"
                             "key escape\nmenu AUTOSPEED\nkey home\nkey escape\nclick\n");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.Var("%4"), "1020");
  // The next run's define block sets the volumes and the delay again; the kept settings replace them.
  RunResult second = game.Run("click\n");
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.Var("%1"), "0");
  EXPECT_EQ(second.Var("%2"), "80");
  EXPECT_EQ(second.Var("%3"), "60");
  EXPECT_EQ(second.Var("%4"), "1020");
}

TEST(SettingsDialogs, TheCdDriveIsKeptUntilTheDialogChoosesTheDefault) {
  GameFolder game;
  game.WriteScript(Script("", "click\n"));
  ASSERT_EQ(game.Run("click\n").status, 0);
  std::string environment = game.ReadFile("envdata");
  size_t drive = CdDriveField(environment);
  ASSERT_LT(drive, environment.size());
  ASSERT_EQ(environment[drive], '\0');  // no drive chosen yet
  game.WriteFile("envdata", environment.insert(drive, "E:\\"));
  // Cancel leaves the drive; OK on the only entry, the default device, clears it.
  ASSERT_EQ(game.Run("menu CDDRIVE\nanswer cancel\nclick\n").status, 0);
  EXPECT_EQ(game.ReadFile("envdata").substr(drive, 4), std::string("E:\\\0", 4));
  ASSERT_EQ(game.Run("menu CDDRIVE\nkey return\nclick\n").status, 0);
  EXPECT_EQ(game.ReadFile("envdata")[drive], '\0');
}

}  // namespace
