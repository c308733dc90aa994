// Commands: the right-click modes, the menu's entries and display settings, and `systemcall`.
#include <string_view>

#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/input.h"
#include "script/right_click.h"
#include "script/saturate.h"
#include "sysmenu/hide_window.h"
#include "sysmenu/system_menu.h"
#include "text/lookback.h"

namespace {

// `systemcall automode` is no action of the menu's.
constexpr int32_t kAutomodeCall = -100;

// Pairs a word of the script with its action number, so that one lookup serves both tables below.
struct Keyword {
  const char* name;
  int32_t action;
};

const Keyword kEntryKeywords[] = {
    {"lookback", kActionLookback}, {"windowerase", kActionWindowErase}, {"load", kActionLoad},
    {"save", kActionSave},         {"reset", kActionReset},             {"skip", kActionSkip},
    {"lookback2", kActionLookback2}, {"resetdlg", kActionResetDialog},  {"end", kActionEnd},
};

// Not the same set as the menu entries: `rmenu`, the load and save dialogs and `automode` can only
// be called, while `lookback2` and `end` can only be entries.
const Keyword kSystemCalls[] = {
    {"rmenu", kActionRightClick},  {"lookback", kActionLookback},   {"windowerase", kActionWindowErase},
    {"reset", kActionReset},       {"resetdlg", kActionResetDialog}, {"skip", kActionSkip},
    {"load", kActionLoad},         {"save", kActionSave},           {"loaddlg", kActionLoadDialog},
    {"savedlg", kActionSaveDialog}, {"automode", kAutomodeCall},
};

// Compares the whole name exactly, case included, and returns null when no row matches.
template <size_t N>
const Keyword* FindKeyword(const Keyword (&table)[N], std::string_view name) {
  for (const Keyword& k : table) {
    if (name == k.name) return &k;
  }
  return nullptr;
}

// Replaces the whole menu with the label and keyword pairs that follow, at least one. The
// right-click mode changes only after the list has been read, and overrides what was chosen
// before.
void CmdRmenu() {
  systemMenu.entries.clear();
  for (;;) {
    StringBuffer label;
    ReadString(label);
    ExpectComma();
    TokenBuffer keyword;
    ReadToken(keyword);
    const Keyword* k = FindKeyword(kEntryKeywords, keyword.view());
    if (k == nullptr) ReportError("エラー", "rmenu命令へのパラメータが間違っています。");
    // Entries past the capacity are read and left out.
    if (systemMenu.entries.size() < kMenuEntryCapacity) {
      systemMenu.entries.push_back({OwnedString(label.view()), k->action});
    }
    SkipBlanks();
    if (CursorByte() != ',') break;
    ExpectComma();
  }
  input.rightClickMode = kRightClickMenu;
}

// Only the mode changes; the menu entries stay as they are.
void CmdRoff() { input.rightClickMode = kRightClickOff; }

// Separate from the mode: `rmode` leaves the choice between menu, subroutine and the others
// untouched.
void CmdRmode() { rightClick.rightClickEnabled = ReadNumber(); }

void CmdSystemcall() {
  // Comes before the automode command is posted below, so this discard cannot take it away.
  DiscardPendingMessages(false, true);
  TokenBuffer keyword;
  ReadToken(keyword);
  const Keyword* k = FindKeyword(kSystemCalls, keyword.view());
  if (k == nullptr) ReportError("エラー", "systemcall命令へのパラメータが間違っています。");
  if (k->action == kActionSaveDialog) {
    // Read and left unused: the dialog has no use for it.
    ExpectComma();
    StringBuffer unused;
    ReadString(unused);
  }
  // Posted as a window message rather than performed here; its number is private to this table and
  // must not reach SystemMenu.
  if (k->action == kAutomodeCall) {
    PostWindowMessage({MessageKind::Command, 0, 0, 0, kAutoMenuCommand});
    return;
  }
  SystemMenu(k->action);
  // A right-click subroutine entered here returns to the statement after the command, not to a click wait.
  ClearRightClickSubroutineMarker();
}

// After the sixth number the colour is read only when one is written (a comma and then '#').
bool ColourFollows() {
  const char* text = ScriptText();
  // Looks ahead with a copy of the cursor, so nothing is consumed and a comma without '#' behind
  // it is left in place.
  int32_t c = scriptCursor;
  while (IsBlank(text[c])) ++c;
  if (text[c] != ',') return false;
  ++c;
  while (IsBlank(text[c])) ++c;
  return text[c] == '#';
}

// All six numbers are read before the first setting is written. The background colour keeps its
// old value when none is given.
void CmdMenusetwindow() {
  MenuSettings& s = systemMenu.settings;
  int32_t values[6];
  for (int i = 0; i < 6; ++i) {
    if (i > 0) ExpectComma();
    values[i] = ReadNumber();
  }
  s.fontWidth = values[0];
  s.fontHeight = values[1];
  // The script gives the gap between characters, the setting holds the distance from one to the
  // next: width 24 and gap 2 make a pitch of 26. Adding in 64 bits lets an extreme sum reach the
  // saturation intact.
  s.pitchX = SaturateToInt32(int64_t{values[0]} + values[2]);
  s.pitchY = SaturateToInt32(int64_t{values[1]} + values[3]);
  s.bold = values[4];
  s.shadow = values[5];
  if (ColourFollows()) {
    ExpectComma();
    s.backgroundColour = ReadLiteralColor("エラー", "menusetwindowのパラメータが違います。");  // '#' is there
  }
}

void CmdMenuselectcolor() {
  // The order of these pointers is the order of the command's arguments.
  uint32_t* colours[] = {&systemMenu.settings.cursorColour, &systemMenu.settings.otherColour,
                         &systemMenu.settings.noDataColour};
  for (int i = 0; i < 3; ++i) {
    if (i > 0) ExpectComma();
    *colours[i] = ReadLiteralColor("エラー", "menuselectcolorのパラメータが違います。");
  }
}

// Takes exactly kMenuSoundCount names, stored by their position in the command.
void CmdMenuselectvoice() {
  for (int i = 0; i < kMenuSoundCount; ++i) {
    if (i > 0) ExpectComma();
    StringBuffer name;
    ReadString(name);
    systemMenu.settings.sounds[i].Assign(name.view());
  }
  // The lookback has its own setting for this sound, so it is updated once the new names are in
  // place.
  lookback.emptySound = systemMenu.settings.sounds[kSoundEmpty];
}

const CommandEntry kCommands[] = {
    {"rmenu", CmdRmenu},
    {"roff", CmdRoff},
    {"rmode", CmdRmode},
    {"systemcall", CmdSystemcall},
    {"menusetwindow", CmdMenusetwindow},
    {"menuselectcolor", CmdMenuselectcolor},
    {"menuselectvoice", CmdMenuselectvoice},
};

}  // namespace

QUORIN_COMMAND_FAMILY(systemMenuCommands, kCommands);
