// The player's menu: where its header goes in the bar, that the game's menu commands cannot take its items, and
// the button wait that layer plug-ins run, where it refuses to step back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/menu_bar.h"
#include "app/menu_commands.h"
#include "app/player_menu.h"
#include "platform/menu_draw.h"
#include "support/game_fixture.h"

namespace {

std::vector<std::string> Texts(const std::vector<MenuItem>& items) {
  std::vector<std::string> texts;
  for (const MenuItem& item : items) texts.push_back(item.text);
  return texts;
}

TEST(PlayerMenu, ItsHeaderIsDrawnAfterTheGamesOwnBarWhichKeepsIt) {
  BuildDefaultMenu();
  MenuModel model = CurrentMenuModel();
  ASSERT_NE(model.extra, nullptr);
  ASSERT_EQ(model.extra->size(), 1u);
  const MenuItem& header = model.extra->front();
  EXPECT_EQ(header.text, "プレイヤー");
  EXPECT_EQ(Texts(header.items), (std::vector<std::string>{"クイックセーブ", "クイックロード", "前のページに戻る",
                                                            "次のページに進む", "読み上げ"}));
  EXPECT_EQ(header.items[2].shortcut, "Home");
  EXPECT_EQ(header.items[3].shortcut, "End");
  // Before play there is no page: nothing to save or to go back to.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(header.items[i].enabled) << header.items[i].text;
  EXPECT_TRUE(header.items[4].enabled);
  // The game's own bar is as it was (positions for killmenu and insertmenu included): the header is drawn after it.
  EXPECT_EQ(model.bar->back().text, "終了");
  EXPECT_EQ(DescribeMenuBar().find("プレイヤー"), std::string::npos);

  ClearMenuForCustomising();
  // The keywords are the event file's and the player's, not insertmenu's.
  for (const MenuKeyword& k : kPlayerMenuKeywords) {
    EXPECT_EQ(MenuCommandForKeyword(k.keyword), -1) << k.keyword;
    EXPECT_EQ(PlayerMenuCommandForKeyword(k.keyword), k.command);
    EXPECT_EQ(InsertMenuItem("x", k.keyword, 0), InsertMenuResult::BadKeyword) << k.keyword;
  }
  EXPECT_EQ(PlayerMenuCommandForKeyword("pageback"), kMenuPageBack);
  BuildDefaultMenu();
}

// A button wait with a layer plug-in running is the game's own screen, with state the snapshot does not have: the
// step is refused there (and said so), while the same wait without the plug-in steps back.
TEST(PlayerMenu, NoStepBackInAButtonWaitThatLayerPluginsRun) {
  for (bool withPlugin : {true, false}) {
    SCOPED_TRACE(withPlugin ? "with a layer plug-in" : "without");
    GameFolder game;
    GameFolder saves;
    std::filesystem::copy_file(PROBE_PLUGIN, game.Path("probe.so"));
    game.WriteScript(std::string("*define\n") + (withPlugin ? "setlayer 2,100,\"probe.dll\"\n" : "") +
                     "game\n*start\nmov %1,1\n一\\\nmov %1,2\nbtnwait %5\n二\\\nend\n");
    RunResult r = game.Run("click\nmenu SELFVOICE\nmenu PAGEBACK\nclick\n",
                           {"--save-dir", saves.dir(), "--speech-log", game.Path("speech.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string spoken = game.ReadFile("speech.txt");
    if (withPlugin) {
      EXPECT_EQ(r.TextLines(), (std::vector<std::string>{"一\\", "二\\"}));
      EXPECT_NE(spoken.find("プラグインの動くボタン待ちでは戻れません"), std::string::npos) << spoken;
    } else {
      EXPECT_EQ(r.TextLines(), (std::vector<std::string>{"一\\", "一\\"}));
    }
  }
}

}  // namespace
