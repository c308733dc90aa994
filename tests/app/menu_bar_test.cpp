// The menu bar record: the built-in menu, customisation by the script, and what menu commands change.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/config_file.h"
#include "app/menu_actions.h"
#include "app/menu_bar.h"
#include "app/menu_commands.h"
#include "app/window_proc.h"
#include "app/window_timer.h"
#include "audio/cd_player.h"
#include "audio/sound_system.h"
#include "script/input.h"
#include "script/engine_hooks.h"
#include "interaction/wait_settings.h"
#include "platform/clock.h"
#include "script/commands.h"
#include "support/game_fixture.h"
#include "support/script_errors.h"
#include "text/message_window.h"
#include "text/printer.h"

namespace {

// Runs one built-in command with its arguments as the script would give them.
void RunCommand(const char* name, const std::string& utf8Arguments) {
  // The added newline ends the argument text the way a script line ends, so a command without
  // arguments gets a lone line break.
  RunBuiltinCommand(name, utf8Arguments + "\n");
}

// Calls the window procedure directly, without the queue, so its effects can be checked as soon as
// this returns. Messages that the procedure posts in turn stay in messageQueue until the test
// takes them out.
void Send(MessageKind kind, int32_t x = 0, int32_t y = 0, int32_t key = 0, int32_t param = 0) {
  WindowProcedure({kind, x, y, key, param});
}

// The command's number travels in the message's param field; position and key stay 0.
void SendCommand(int32_t command) { Send(MessageKind::Command, 0, 0, 0, command); }

// The menu, input, sound and printer settings are globals shared by the tests in this process, so
// each test starts by putting back those it depends on. State not set here, such as cdSettings or
// messageWindow.speedItemInMenu, is the business of the test that changes it.
class MenuBarTest : public ::testing::Test {
protected:
  void SetUp() override {
    BuildDefaultMenu();
    input = InputState{};
    waitSettings = WaitSettings{};
    // 1 is the middle speed, which matches the default tick; 0 is slow and 2 is fast.
    messageWindow.menuSpeed = 1;
    soundSettings.soundEnabled = true;
    printer.pageWaitOnly = false;
    // Tests below read the queue's front and size, so a message left by an earlier test would be
    // taken for their own.
    messageQueue.clear();
  }
};

TEST_F(MenuBarTest, BuiltInMenuHasEveryItemWithItsDefaultTicks) {
  // In this description two spaces of indent stand for one level, > marks a submenu, the number in
  // brackets is the command an item sends, and * marks a tick.
  EXPECT_EQ(DescribeMenuBar(),
            "画面 >\n"
            "  フルスクリーン [40002]\n"
            "  ウィンドウ [40003] *\n"
            "フォント >\n"
            "  デフォルト [40004] *\n"
            "表示形式 >\n"
            "  デフォルト [40008] *\n"
            "  一ページごと [40007]\n"
            "文字速度 >\n"
            "  低速 [40014]\n"
            "  普通 [40015] *\n"
            "  高速 [40016]\n"
            "ボリューム >\n"
            "  オン [40017] *\n"
            "  オフ [40018]\n"
            "  ボリューム [40024]\n"
            "選択肢まで進む [40006]\n"
            "オートモード [40019]\n"
            "CD-DA >\n"
            "  演奏ドライブ選択 [40020]\n"
            "  CD-DA再生 >\n"
            "    オン [40021] *\n"
            "    オフ [40022]\n"
            "バージョン情報 [40005]\n"
            "終了 [40001]\n");
}

// An insertion goes to the front of its list, so the last item inserted is shown first. The item
// keywords are accepted in either case, as END and reset show.
TEST_F(MenuBarTest, InsertedItemsAppearInReverseOrder) {
  RunCommand("resetmenu", "");
  RunCommand("insertmenu", "\"終了\",END");
  RunCommand("insertmenu", "\"リセット\",reset");
  EXPECT_EQ(DescribeMenuBar(), "リセット [40028]\n終了 [40001]\n");
}

// The flag is cleared by hand because SetUp does not do it. The END item shows that neither
// resetmenu nor just any insertion sets it.
TEST_F(MenuBarTest, TextSpeedItemTellsTheMessageWindow) {
  messageWindow.speedItemInMenu = false;
  RunCommand("resetmenu", "");
  RunCommand("insertmenu", "\"速度\",END");
  EXPECT_FALSE(messageWindow.speedItemInMenu);
  RunCommand("insertmenu", "\"速度\",textspeed");
  EXPECT_TRUE(messageWindow.speedItemInMenu);
}

// The optional last argument says how many submenus to go down before inserting. Depth 1 enters
// 設定, depth 2 enters 設定 and then 速さ. Insertion at the front applies at each level too, which is
// why スキップ, added last at depth 1, stands above 速さ.
TEST_F(MenuBarTest, DepthInsertsIntoTheFirstSubmenuChain) {
  RunCommand("resetmenu", "");
  RunCommand("insertmenu", "\"終了\",END");
  RunCommand("insertmenu", "\"設定\",SUB");
  RunCommand("insertmenu", "\"速さ\",sub,1");
  RunCommand("insertmenu", "\"高速\",TEXTFAST,2");
  RunCommand("insertmenu", "\"低速\",TEXTSLOW,2");
  RunCommand("insertmenu", "\"スキップ\",SKIP,1");
  EXPECT_EQ(DescribeMenuBar(),
            "設定 >\n"
            "  スキップ [40006]\n"
            "  速さ >\n"
            "    低速 [40014]\n"
            "    高速 [40016]\n"
            "終了 [40001]\n");
  // No submenu at that depth: nothing to insert into, and nothing breaks.
  RunCommand("insertmenu", "\"迷子\",AUTO,5");
  EXPECT_EQ(DescribeMenuBar().find("迷子"), std::string::npos);
}

TEST_F(MenuBarTest, FontSubmenuListsTheFontsBeforeDefaultAndTicksTheChoice) {
  RunCommand("resetmenu", "");
  RunCommand("insertmenu", "\"字体\",FONT");
  ASSERT_EQ(menuBar.bar.size(), 1u);
  // This refers to the live menu, so the checks after SendCommand see the new ticks. The bar must
  // not be rebuilt or added to while the reference is in use.
  const std::vector<MenuItem>& items = menuBar.bar[0].items;
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.back().text, "デフォルト");
  EXPECT_EQ(items.back().command, kMenuFontDefault);
  EXPECT_TRUE(items.back().checked);
  // One item per listed face, in list order, with the face's index as its identifier.
  std::vector<int32_t> listed;
  // Empty entries in the font list get no item but keep their index. With the faces A, empty, B
  // the items carry the commands 0 and 2, so a command is not the same as a position in the
  // submenu.
  for (size_t i = 0; i < menuBar.fontList.size(); ++i) {
    if (!menuBar.fontList[i].empty()) listed.push_back(static_cast<int32_t>(i));
  }
  ASSERT_EQ(items.size(), listed.size() + 1);
  for (size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(items[i].command, listed[i]);
    EXPECT_EQ(items[i].text, menuBar.fontList[static_cast<size_t>(listed[i])]);
    EXPECT_FALSE(items[i].checked);
  }
  // Skipping only here keeps the checks on the submenu's shape running on a machine without such
  // fonts; what follows needs a face to choose.
  if (listed.empty()) GTEST_SKIP() << "no fixed-pitch font with Japanese coverage is installed";
  SendCommand(listed[0]);
  // The chosen name is kept in Shift_JIS while the list is in UTF-8, so one side must be converted
  // before comparing.
  EXPECT_EQ(menuBar.menuFontName, ToSjis(menuBar.fontList[static_cast<size_t>(listed[0])]));
  EXPECT_TRUE(items[0].checked);
  EXPECT_FALSE(items.back().checked);
  SendCommand(kMenuFontDefault);
  EXPECT_FALSE(items[0].checked);
  EXPECT_TRUE(items.back().checked);
}

// Positions count from 0 and close up after each removal. Removing 1 takes フォント; バージョン情報 then
// moves from 8 to 7, and the second command removes it. Positions past the end or below 0 change
// nothing.
TEST_F(MenuBarTest, KillmenuRemovesTheItemAtThatPosition) {
  RunCommand("killmenu", "1");
  RunCommand("killmenu", "7");
  RunCommand("killmenu", "99");
  RunCommand("killmenu", "-1");
  std::vector<std::string> topLevel;
  for (const MenuItem& item : menuBar.bar) topLevel.push_back(item.text);
  EXPECT_EQ(topLevel, (std::vector<std::string>{"画面", "表示形式", "文字速度", "ボリューム", "選択肢まで進む",
                                                "オートモード", "CD-DA", "終了"}));
}

TEST_F(MenuBarTest, CustomisationErrors) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> commands;
    const char* message;
  };
  const Case cases[] = {
      {{{"insertmenu", "\"終了\",END"}}, "resetmenuを使わないとメニューをカスタムできません。"},
      {{{"resetmenu", ""}, {"insertmenu", "\"x\",foo"}}, "メニューカスタマイズ指定が間違っています。"},
      {{{"resetmenu", ""}, {"resetmenu", ""}}, "resetmenuは一度だけしか使えません。"},
  };
  for (const Case& c : cases) {
    // Starts each case with an uncustomised menu, so that the resetmenu of one case does not count
    // as the single permitted use in the next.
    BuildDefaultMenu();
    // Stays empty when nothing is thrown, so a missing error fails at the comparison after the
    // catch.
    std::string message;
    try {
      for (const auto& [name, arguments] : c.commands) RunCommand(name, arguments);
    } catch (const ScriptError& thrown) {
      ScriptErrorText e = InUtf8(thrown);
      EXPECT_EQ(e.title, "エラー");
      message = e.text;
    }
    EXPECT_EQ(message, c.message);
  }
}

// Each command both changes its setting and moves the tick within its group. FindMenuCommand gives
// nullptr for a command that has no item, so its result may be used directly only for items the
// built-in menu holds.
TEST_F(MenuBarTest, MenuCommandsChangeSettingsAndTicks) {
  SendCommand(kMenuTextFast);
  EXPECT_EQ(messageWindow.menuSpeed, 2);
  EXPECT_TRUE(FindMenuCommand(kMenuTextFast)->checked);
  EXPECT_FALSE(FindMenuCommand(kMenuTextMiddle)->checked);
  SendCommand(kMenuClickPage);
  EXPECT_TRUE(printer.pageWaitOnly);
  EXPECT_TRUE(FindMenuCommand(kMenuClickPage)->checked);
  EXPECT_FALSE(FindMenuCommand(kMenuClickDef)->checked);
  SendCommand(kMenuWaveOff);
  EXPECT_FALSE(soundSettings.soundEnabled);
  EXPECT_TRUE(FindMenuCommand(kMenuWaveOff)->checked);
  EXPECT_FALSE(FindMenuCommand(kMenuWaveOn)->checked);
  SendCommand(kMenuCdOff);
  EXPECT_EQ(cdSettings.cdEnabled, 0);
  EXPECT_TRUE(FindMenuCommand(kMenuCdOff)->checked);
  // Switching the CD on again also restores cdSettings, which SetUp does not reset.
  SendCommand(kMenuCdOn);
  EXPECT_EQ(cdSettings.cdEnabled, 1);
  EXPECT_FALSE(FindMenuCommand(kMenuCdOff)->checked);
}

TEST_F(MenuBarTest, ClickDuringAutoModeOnlyEndsIt) {
  SendCommand(kMenuAuto);
  EXPECT_FALSE(input.autoMode);  // the menu's automatic mode needs the script's `automode`
  waitSettings.automodeAllowed = true;
  SendCommand(kMenuAuto);
  EXPECT_TRUE(input.autoMode);
  // The first release is used up by ending the mode and leaves no click behind; only the second
  // one counts as a click and records its position.
  Send(MessageKind::LeftDown, 10, 20);
  Send(MessageKind::LeftUp, 10, 20);
  EXPECT_FALSE(input.autoMode);
  EXPECT_FALSE(input.clickFlag);
  Send(MessageKind::LeftUp, 30, 40);
  EXPECT_TRUE(input.clickFlag);
  EXPECT_EQ(input.lastClickX, 30);
  EXPECT_EQ(input.lastClickY, 40);
}

TEST_F(MenuBarTest, EitherButtonDuringAutoOrSkipModeOnlyEndsTheMode) {
  struct Case {
    bool autoMode;
    bool skipMode;
    MessageKind up;
  };
  const Case cases[] = {{true, false, MessageKind::RightUp}, {false, true, MessageKind::RightUp},
                        {false, true, MessageKind::LeftUp}, {true, true, MessageKind::LeftUp}};
  // One release ends both modes even when both are on. The next release of the same button then
  // acts normally: left sets clickFlag, right sets cancelFlag, and both record the position.
  for (const Case& c : cases) {
    input = InputState{};
    input.autoMode = c.autoMode;
    input.skipMode = c.skipMode;
    Send(c.up, 5, 6);
    EXPECT_FALSE(input.autoMode || input.skipMode);
    EXPECT_FALSE(input.clickFlag || input.cancelFlag);
    Send(c.up, 7, 8);
    EXPECT_TRUE(c.up == MessageKind::LeftUp ? input.clickFlag : input.cancelFlag);
    EXPECT_EQ(input.lastClickX, 7);
  }
}

TEST_F(MenuBarTest, SkipKeyStartsSkippingAndAnyCharacterEndsIt) {
  // The key is N, 13 letters after A. The window procedure does not start skipping itself but
  // posts a command, which the test takes from the queue and delivers by hand.
  Send(MessageKind::Char, 0, 0, kKeyA + 13, 'n');
  ASSERT_EQ(messageQueue.size(), 1u);
  EXPECT_EQ(messageQueue.front().kind, MessageKind::Command);
  SendCommand(messageQueue.front().param);
  messageQueue.clear();
  EXPECT_TRUE(input.skipMode);
  SendCommand(kMenuKidokuOff);
  EXPECT_FALSE(waitSettings.kidokuStops);
  EXPECT_TRUE(FindMenuCommand(kMenuKidokuOff) == nullptr);  // not an item of the built-in menu
  // Any character ends skipping; Space and Enter are clicks.
  Send(MessageKind::Char, 0, 0, kKeySpace, ' ');
  EXPECT_FALSE(input.skipMode);
  EXPECT_TRUE(input.clickFlag);
}

TEST_F(MenuBarTest, AltEnterTogglesFullScreenAndTheBarFollowsThePointer) {
  // These go through the queue and the pump, unlike Send, so the pump's handling of the key pair
  // is tested too. The empty loop goes on until PumpMessages returns false, so commands posted
  // along the way are carried out before the checks.
  PostWindowMessage({MessageKind::KeyDown, 0, 0, kKeyAlt, 0});
  PostWindowMessage({MessageKind::KeyDown, 0, 0, kKeyReturn, 0});
  while (PumpMessages(0)) {
  }
  EXPECT_FALSE(input.clickFlag);  // Alt+Enter is the accelerator, not a click
  EXPECT_TRUE(menuBar.fullScreen);
  EXPECT_TRUE(FindMenuCommand(kMenuFull)->checked);
  EXPECT_FALSE(FindMenuCommand(kMenuWindow)->checked);
  Send(MessageKind::KeyUp, 0, 0, kKeyAlt);
  EXPECT_FALSE(menuBar.menuDetached);
  // In full screen the bar is detached while the pointer is at kMenuRevealHeight or lower, and
  // comes back one pixel above that.
  Send(MessageKind::MouseMove, 100, kMenuRevealHeight);
  EXPECT_TRUE(menuBar.menuDetached);
  Send(MessageKind::MouseMove, 100, kMenuRevealHeight - 1);
  EXPECT_FALSE(menuBar.menuDetached);
  // Detaches the bar once more, so the later check shows that leaving full screen brings it back
  // without the pointer's help.
  Send(MessageKind::MouseMove, 100, 300);
  SendCommand(kMenuToggleFull);
  // The toggle only posts the command for the mode to change to. It is taken from the back of the
  // queue because it is the newest message.
  SendCommand(messageQueue.back().param);
  EXPECT_FALSE(menuBar.fullScreen);
  EXPECT_FALSE(menuBar.menuDetached);
  EXPECT_TRUE(FindMenuCommand(kMenuWindow)->checked);
}

TEST_F(MenuBarTest, GameTicksACustomisedMenuToMatchTheSettings) {
  RunCommand("resetmenu", "");
  RunCommand("insertmenu", "\"速さ\",SUB");
  for (const char* item : {"\"高速\",TEXTFAST,1", "\"普通\",TEXTMIDDLE,1", "\"低速\",TEXTSLOW,1",
                           "\"窓\",WINDOW", "\"全画面\",FULL", "\"音なし\",WAVEOFF"}) {
    RunCommand("insertmenu", item);
  }
  // These differ from the defaults and are set before the call, so the ticks expected below can
  // only come from the settings.
  messageWindow.menuSpeed = 0;
  soundSettings.soundEnabled = false;
  ApplyMenuAtGameStart();
  // ApplyMenuAtGameStart works by posting commands. Each message is copied and removed before it
  // is handled, since handling may add to the queue; the loop also delivers what is added.
  while (!messageQueue.empty()) {
    WindowMessage m = messageQueue.front();
    messageQueue.pop_front();
    WindowProcedure(m);
  }
  EXPECT_EQ(DescribeMenuBar(),
            "音なし [40018] *\n"
            "全画面 [40002]\n"
            "窓 [40003] *\n"
            "速さ >\n"
            "  低速 [40014] *\n"
            "  普通 [40015]\n"
            "  高速 [40016]\n");
  // The ticks are made by running the ordinary menu commands, so this checks that doing so leaves
  // the settings as they were.
  EXPECT_EQ(messageWindow.menuSpeed, 0);
  EXPECT_FALSE(soundSettings.soundEnabled);
}

TEST(WindowTimer, PostsOneTimerMessagePerPeriodAndNeverPilesUp) {
  // With the virtual clock only SleepMs moves time, so the bounds can be tested to the
  // millisecond. The period is 30 ms: nothing is due at 29, one message at 30.
  UseVirtualClock(true);
  messageQueue.clear();
  StartWindowTimer();
  SleepMs(29);
  PostDueTimerMessage();
  EXPECT_TRUE(messageQueue.empty());
  SleepMs(1);
  PostDueTimerMessage();
  ASSERT_EQ(messageQueue.size(), 1u);
  EXPECT_EQ(messageQueue.front().kind, MessageKind::Timer);
  SleepMs(100);
  PostDueTimerMessage();  // the queue is not empty: no second message behind the first
  EXPECT_EQ(messageQueue.size(), 1u);
  messageQueue.clear();
  // The call held back by the full queue did not use up the due period, so the same moment still
  // yields a message once the queue is empty.
  PostDueTimerMessage();  // 130 ms: one message for the missed periods, the next period ends at 150
  EXPECT_EQ(messageQueue.size(), 1u);
  messageQueue.clear();
  // This reaches 149 ms, one short. Periods stay on multiples of 30 from the start and are not
  // counted from the late message, which would put the next at 160.
  SleepMs(19);
  PostDueTimerMessage();
  EXPECT_TRUE(messageQueue.empty());
  SleepMs(1);
  PostDueTimerMessage();
  EXPECT_EQ(messageQueue.size(), 1u);
  StopWindowTimer();
  messageQueue.clear();
  // Two whole periods pass, yet a stopped timer posts nothing.
  SleepMs(60);
  PostDueTimerMessage();
  EXPECT_TRUE(messageQueue.empty());
  // The clock is global, so later tests need the real one back.
  UseVirtualClock(false);
}

TEST(ConfigFile, CdFadeOffOnlyAtTheStartOfALine) {
  struct Case {
    const char* text;
    bool set;
  };
  // The word must stand at the very start of a line and in lower case, but only its beginning is
  // compared, so cdfadeoffplus counts as well. A last line without a line break is read too.
  const Case cases[] = {
      {"cdfadeoff\n", true},
      {"cdfadeoff", true},
      {"other\r\ncdfadeoff\r\n", true},
      {"cdfadeoffplus\n", true},
      {" cdfadeoff\n", false},
      {"\tcdfadeoff\n", false},
      {"CDFADEOFF\n", false},
      {"# cdfadeoff\n", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ConfigSetsCdFadeOff(c.text), c.set) << c.text;
  // A line is read only up to 255 bytes: its continuation is not a line of its own.
  EXPECT_FALSE(ConfigSetsCdFadeOff(std::string(255, 'x') + "cdfadeoff\n"));
}

// The switch reaches the sound system, whose CD stop reads it; a folder without the file leaves it off.
TEST(ConfigFile, TheGameFoldersFileSetsTheSoundSystemsSwitch) {
  struct Case {
    const char* file;
    const char* text;
    bool set;
  };
  // The file's name is matched without regard to case, unlike the word inside it.
  const Case cases[] = {{"config.txt", "x\r\ncdfadeoff\r\n", true}, {"Config.TXT", "cdfadeoff", true},
                        {"config.txt", " cdfadeoff\n", false}, {"other.txt", "cdfadeoff\n", false}};
  char cwd[4096];
  std::string oldCwd = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
  for (const Case& c : cases) {
    GameFolder game;
    game.WriteFile(c.file, c.text);
    // ReadConfigFile takes no path and looks in the current directory, so the test has to move
    // into the game's folder.
    ASSERT_EQ(::chdir(game.dir().c_str()), 0);
    soundSettings.cdFadeOff = false;
    ReadConfigFile();
    EXPECT_EQ(soundSettings.cdFadeOff, c.set) << c.file << ": " << c.text;
    // Leaves the folder before `game` is destroyed at the end of this round.
    ASSERT_EQ(::chdir(oldCwd.c_str()), 0);
  }
  soundSettings.cdFadeOff = false;
}

// Opening a pipe that has no writer blocks a reader, so a plain open of config.txt would hang
// before the script starts. The variable shows that the script ran to its end.
TEST(ConfigFile, APipeOfThatNameIsNotWaitedFor) {
  GameFolder game;
  ASSERT_EQ(::mkfifo(game.Path("config.txt").c_str(), 0600), 0);
  game.WriteScript("*define\ngame\n*start\nmov %1,1\nend\n");
  RunResult r = game.Run();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "1");
}

}  // namespace
