// The player's menu: its items, what each does, and where the game cannot be put back to another page.
#include "app/player_menu.h"

#include <cstdio>

#include "audio/movie_playback.h"
#include "interaction/buttons.h"
#include "persist/page_history.h"
#include "persist/player_settings.h"
#include "persist/quick_slot.h"
#include "persist/snapshot.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/keys.h"
#include "plugin/plugin_state.h"
#include "script/engine_hooks.h"
#include "script/input.h"
#include "script/interpreter.h"
#include "text/self_voicing.h"

namespace {

enum RestoreRequest : int32_t { kRestoreQuickSlot = 1, kRestorePage = 2 };

struct PlayerMenuState {
  std::vector<MenuItem> header;  // the one header, rebuilt whenever the window asks
  // Whether the quick slot's file exists, looked for at most once a second: the window asks for the menu several
  // times a frame, and looking means reading the save directory.
  bool quickSlotSeen = false;
  uint32_t quickSlotLookedAt = 0;
  bool quickSlotLooked = false;
};

PlayerMenuState playerMenu;

MenuItem Item(const char* text, int32_t command, bool enabled, bool checked = false, const char* shortcut = "") {
  MenuItem item;
  item.text = text;
  item.command = command;
  item.enabled = enabled;
  item.checked = checked;
  item.shortcut = shortcut;
  return item;
}

bool AnyLayerPluginAttached() {
  for (const PluginLayer& layer : plugins.layers) {
    if (layer.draw != nullptr || layer.timer != nullptr) return true;
  }
  return false;
}

bool QuickSlotSeen() {
  PlayerMenuState& m = playerMenu;
  const uint32_t now = ClockMs();
  if (!m.quickSlotLooked || now - m.quickSlotLookedAt >= 1000) {
    m.quickSlotSeen = QuickSlotExists();
    m.quickSlotLookedAt = now;
    m.quickSlotLooked = true;
  }
  return m.quickSlotSeen;
}

bool SnapshotExists() { return stateSnapshot.snapshotPosition >= 0 && !interpreter.defineMode; }

void QuickSave() {
  if (!SnapshotExists() || !SaveQuickSlot()) {
    ShowMessageBox(Utf8ToSjis("クイックセーブ"), Utf8ToSjis("クイックセーブできませんでした。"), MessageBoxButtons::Ok,
                   MessageBoxIcon::Stop);
    return;
  }
  playerMenu.quickSlotSeen = playerMenu.quickSlotLooked = true;
  playerMenu.quickSlotLookedAt = ClockMs();
  SpeakNotice("クイックセーブしました");
}

void QuickLoad() {
  const char* why = RestoreRefusal();
  if (why == nullptr && !QuickSlotExists()) why = "クイックセーブがありません";
  if (why != nullptr) {
    SpeakNotice(why);
    return;
  }
  if (ProgressUnsaved() &&
      !ShowMessageBox(Utf8ToSjis("クイックロード"),
                      Utf8ToSjis("セーブしていない進行は失われます。クイックロードしますか？"),
                      MessageBoxButtons::YesNo, MessageBoxIcon::Question)) {
    return;
  }
  RequestStateRestore(kRestoreQuickSlot);
}

void StepPage(bool back) {
  const char* why = RestoreRefusal();
  if (why == nullptr && !(back ? RequestStepBack() : RequestStepForward())) {
    why = back ? "これより前のページはありません" : "これより先のページはありません";
  }
  if (why != nullptr) {
    SpeakNotice(why);
    return;
  }
  RequestStateRestore(kRestorePage);
}

void StepBack() { StepPage(true); }
void StepForward() { StepPage(false); }

void ToggleSelfVoicing() {
  playerSettings.selfVoicing = !playerSettings.selfVoicing;
  SetSelfVoicing(playerSettings.selfVoicing);
  if (!SavePlayerSettings()) {
    std::fprintf(stderr, "quorin: cannot write the player's settings (%s)\n", kPlayerSettingsFileName);
  }
}

struct PlayerAction {
  int32_t command;
  void (*handler)();
};

const PlayerAction kPlayerActions[] = {
    {kMenuQuickSave, QuickSave},   {kMenuQuickLoad, QuickLoad},          {kMenuPageBack, StepBack},
    {kMenuPageForward, StepForward}, {kMenuSelfVoicing, ToggleSelfVoicing},
};

}  // namespace

int32_t PlayerMenuCommandForKeyword(std::string_view keyword) {
  return CommandForKeywordIn(kPlayerMenuKeywords, keyword);
}

void StartPlayerMenu() {
  LoadPlayerSettings();
  SetSelfVoicing(playerSettings.selfVoicing);
}

const char* RestoreRefusal() {
  if (!SnapshotExists()) return "まだページがありません";
  // A movie, a command plug-in and a button wait run by layer plug-ins hold state of their own that no snapshot
  // has: putting the game back under them would leave them out of step with it.
  if (movieState.movieShowing) return "動画の再生中は戻れません";
  if (plugins.busy) return "プラグインの実行中は戻れません";
  if (buttons.waiting && AnyLayerPluginAttached()) return "プラグインの動くボタン待ちでは戻れません";
  return nullptr;
}

const std::vector<MenuItem>& PlayerMenuItems() {
  const bool restorable = RestoreRefusal() == nullptr;
  uint64_t serial = 0;
  MenuItem header;
  header.text = "プレイヤー";
  header.submenu = true;
  header.items = {
      Item("クイックセーブ", kMenuQuickSave, SnapshotExists()),
      Item("クイックロード", kMenuQuickLoad, restorable && QuickSlotSeen()),
      Item("前のページに戻る", kMenuPageBack, restorable && PageBeforeCurrent(serial), false, "Home"),
      Item("次のページに進む", kMenuPageForward, restorable && PageAfterCurrent(serial), false, "End"),
      Item("読み上げ", kMenuSelfVoicing, true, playerSettings.selfVoicing),
  };
  playerMenu.header.assign(1, std::move(header));
  return playerMenu.header;
}

bool HandlePlayerMenuCommand(int32_t command) {
  for (const PlayerAction& action : kPlayerActions) {
    if (action.command == command) {
      action.handler();
      return true;
    }
  }
  return false;
}

void HandlePlayerKey(int32_t key) {
  if (key == kKeyHome) StepBack();
  if (key == kKeyEnd) StepForward();
}

void RestorePlayerState(int32_t request) {
  // The player wants to read the page again: skipping and automatic mode stop.
  input.skipMode = input.autoMode = false;
  if (request == kRestoreQuickSlot) LoadQuickSlot();
  if (request == kRestorePage) RestoreRequestedPage();
}
