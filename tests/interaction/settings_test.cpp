// In-process checks of the settings the interaction commands store for later waits, and of the read step.
#include <gtest/gtest.h>

#include "app/run_options.h"
#include "text/click_cursor.h"
#include "script/input.h"
#include "audio/sound_system.h"
#include "interaction//key_reports.h"
#include "interaction/wait_settings.h"
#include "script/read_flags.h"
#include "script/commands.h"
#include "support/script_errors.h"

// The engine library leaves the run's options to the executable; these tests run the engine's code in-process.

namespace {

// Runs one command whose arguments are the given text.
void RunCommand(const char* name, const std::string& arguments) { RunBuiltinCommand(name, arguments + "\n"); }

// The settings are globals shared by the tests of this process, so the test resets them before it
// reads the defaults and again at the end.
TEST(ClickCursorSettings, SetcursorAndAbssetcursorStoreTagModeAndOffset) {
  ResetClickCursors();
  EXPECT_EQ(clickCursors.cursor[0].imageTag.view(), ":l/3,160,2;cursor0.bmp");
  EXPECT_EQ(clickCursors.cursor[1].imageTag.view(), ":l/3,160,2;cursor1.bmp");
  // The argument text starts with a space, as it would stand behind the command's name in a
  // script; the helper adds the newline.
  RunCommand("abssetcursor", " 1,\":a;page.bmp\",600,440");
  RunCommand("setcursor", " 0,\"click.bmp\",4,-2");
  EXPECT_EQ(clickCursors.cursor[1].imageTag.view(), ":a;page.bmp");
  EXPECT_FALSE(clickCursors.cursor[1].relative);
  EXPECT_TRUE(clickCursors.cursor[0].relative);

  // Kind 1 uses cursor[0], which is relative, so its offset is added to the given position: 100 +
  // 4 = 104 and 50 - 2 = 48.
  PlaceWaitCursor(1, 100, 50);
  EXPECT_EQ(clickCursors.waitCursorKind, 1);
  EXPECT_EQ(clickCursors.x, 104);
  EXPECT_EQ(clickCursors.y, 48);
  // Kind 2 uses cursor[1], set by abssetcursor, so the position passed here is ignored and the
  // stored 600,440 is taken as it is.
  PlaceWaitCursor(2, 100, 50);
  EXPECT_EQ(clickCursors.x, 600);
  EXPECT_EQ(clickCursors.y, 440);
  ResetClickCursors();
  EXPECT_TRUE(clickCursors.cursor[1].relative);
  EXPECT_EQ(clickCursors.waitCursorKind, 0);
}

// Pointers to members let one loop check a different flag for each command.
TEST(KeyReportSettings, EachEnablerSetsItsReport) {
  struct Case {
    const char* command;
    bool KeyReports::*flag;
  } cases[] = {
      {"getpageup", &KeyReports::pageUp}, {"getenter", &KeyReports::enter},  {"gettab", &KeyReports::tab},
      {"getfunction", &KeyReports::function}, {"getcursor", &KeyReports::cursor},
      {"getinsert", &KeyReports::insert}, {"getzxc", &KeyReports::zxc},      {"spclclk", &KeyReports::spclclk},
      {"getskipoff", &KeyReports::skipOff},
  };
  for (const Case& c : cases) {
    // Reset for each row, so that a flag left on by an earlier command cannot pass for this one's.
    ResetKeyReports();
    RunCommand(c.command, "");
    EXPECT_TRUE(keyReports.*c.flag) << c.command;
    // None of these commands may turn on pageDown, getpageup included; it takes getpage to set
    // both directions.
    EXPECT_FALSE(keyReports.pageDown) << c.command;
  }
  ResetKeyReports();
  RunCommand("getpage", "");
  EXPECT_TRUE(keyReports.pageUp && keyReports.pageDown);
  RunCommand("escoutcursor", " 320,200");
  EXPECT_TRUE(keyReports.escOutCursor);
  EXPECT_EQ(keyReports.escOutX, 320);
  EXPECT_EQ(keyReports.escOutY, 200);
  // -1 is the lower bound while no hover range is set, and escoutcursor must leave it so.
  EXPECT_EQ(keyReports.hoverMin, -1);
  RunCommand("getmouseover", " 10,20");
  EXPECT_EQ(keyReports.hoverMin, 10);
  EXPECT_EQ(keyReports.hoverMax, 20);
}

TEST(WaitSettingsCommands, StoreTheirValues) {
  ResetWaitSettings();
  EXPECT_EQ(waitSettings.automodeTime, 1000);
  EXPECT_TRUE(waitSettings.kidokuStops);
  // The automatic time is the middle argument, between the dialog's minimum and maximum. A
  // negative time is stored with its sign, which the waits need to tell a time per text unit from
  // a fixed one.
  RunCommand("automode_time2", " 200,-50,3000");
  EXPECT_EQ(waitSettings.automodeDialogMin, 200);
  EXPECT_EQ(waitSettings.automodeTime, -50);
  EXPECT_EQ(waitSettings.automodeDialogMax, 3000);
  RunCommand("autoclick", " -5");
  EXPECT_FALSE(waitSettings.autoclickOn);
  RunCommand("clickvoice", " \"se\\click.wav\",\"se\\page.wav\"");
  EXPECT_EQ(waitSettings.clickSound.view(), "se\\click.wav");
  EXPECT_EQ(waitSettings.pageSound.view(), "se\\page.wav");
  RunCommand("mode_wave_demo", "");
  EXPECT_TRUE(soundSettings.playWhileSkipping);
  // Put back by hand, because this flag lives in soundSettings and not in waitSettings.
  soundSettings.playWhileSkipping = false;
  RunCommand("kidokumode", " 0");
  EXPECT_FALSE(waitSettings.kidokuStops);
  ResetWaitSettings();
}

TEST(ReadStep, BitmapCoversWholeBytesOfTheScriptOnly) {
  ResetWaitSettings();
  // Preparing for a script of this size does not enable the flags; until EnableReadFlags runs,
  // noting a statement neither marks it nor stops skipping.
  PrepareReadFlags(17);
  EXPECT_FALSE(ReadFlagsEnabled());
  input.skipMode = true;
  NoteStatementRead(3);  // flags not enabled: no effect
  EXPECT_TRUE(input.skipMode);
  EXPECT_FALSE(IsOffsetRead(3));

  EnableReadFlags(17);
  ASSERT_EQ(readFlags.bits.size(), 2u);  // 17 / 8, rounded down
  // Offset 9 is bit 1 of byte 1 (9 / 8 = 1, 9 % 8 = 1), hence the value 0x02 below.
  NoteStatementRead(9);
  EXPECT_FALSE(input.skipMode);  // unread text stops skipping
  EXPECT_EQ(readFlags.bits[1], 0x02);
  input.skipMode = true;
  NoteStatementRead(9);  // read now: skipping goes on
  EXPECT_TRUE(input.skipMode);
  // Two bytes cover offsets 0 to 15, so 16 is the first one without a bit.
  NoteStatementRead(16);  // beyond the bitmap: never read, always stops skipping
  EXPECT_FALSE(input.skipMode);
  EXPECT_FALSE(IsOffsetRead(16));
  EXPECT_FALSE(IsOffsetRead(-1));

  // With this off an unread statement no longer stops skipping, yet it is still marked as read.
  waitSettings.kidokuStops = false;
  input.skipMode = true;
  NoteStatementRead(12);
  EXPECT_TRUE(input.skipMode);
  EXPECT_TRUE(IsOffsetRead(12));
  input.skipMode = false;
  ResetWaitSettings();
  PrepareReadFlags(0);
}

}  // namespace

namespace {

TEST(SkipKey, CtrlaltAsksForBothKeysAndAnUnfocusedWindowSeesNone) {
  // The whole input state is copied and put back at the end, since the test changes keys, focus
  // and the Alt setting.
  InputState saved = input;
  input.keyDown[kKeyCtrl] = true;
  EXPECT_TRUE(IsSkipKeyDown());
  input.skipKeyNeedsAlt = true;
  EXPECT_FALSE(IsSkipKeyDown());
  input.keyDown[kKeyAlt] = true;
  EXPECT_TRUE(IsSkipKeyDown());
  // Both keys are still marked down in keyDown; the missing focus alone makes them read as up.
  input.windowFocused = false;
  EXPECT_FALSE(IsSkipKeyDown());
  EXPECT_FALSE(IsKeyDown(kKeyAlt));
  EXPECT_FALSE(IsKeyDown(-1));
  EXPECT_FALSE(IsKeyDown(256));
  input = saved;
}

TEST(MessageQueue, DroppedReleasesLeaveTheButtonUp) {
  messageQueue.clear();
  input.leftButtonDown = true;
  PostWindowMessage({MessageKind::Char, 0, 0, 0, 'a'});
  PostWindowMessage({MessageKind::LeftUp, 3, 4, 0, 0});
  PostWindowMessage({MessageKind::KeyUp, 0, 0, kKeyCtrl, 0});
  // Takes out the character and the button release but keeps the key release. As the release will
  // not be handled any more, the call itself must mark the button as up, or it would seem held.
  RemovePendingClicksAndCharacters();
  EXPECT_FALSE(input.leftButtonDown);
  ASSERT_EQ(messageQueue.size(), 1u);
  EXPECT_EQ(messageQueue.front().kind, MessageKind::KeyUp);

  input.leftButtonDown = true;
  PostWindowMessage({MessageKind::LeftUp, 3, 4, 0, 0});
  EXPECT_TRUE(TakePendingLeftRelease());
  EXPECT_FALSE(input.leftButtonDown);
  // The first call used up the only release, so a second one finds nothing.
  EXPECT_FALSE(TakePendingLeftRelease());
  messageQueue.clear();
}

}  // namespace
