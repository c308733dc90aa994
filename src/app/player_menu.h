// The menu the engine adds for players, after the game's own headers: quick save and quick load, a page back and a
// page forward, and self-voicing. Its commands, the event file's keywords for them, the keys Home and End, and
// the restores they ask the interpreter for.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/menu_commands.h"
#include "platform/menu_draw.h"

enum PlayerMenuCommand : int32_t {
  kMenuQuickSave = 40101, kMenuQuickLoad = 40102, kMenuPageBack = 40103, kMenuPageForward = 40104,
  kMenuSelfVoicing = 40105,
};

// Keywords of the event file's `menu` lines, beside the window menu's (insertmenu does not take them: the menu is
// the player's, not the game's).
inline constexpr MenuKeyword kPlayerMenuKeywords[] = {
    {"QUICKSAVE", kMenuQuickSave}, {"QUICKLOAD", kMenuQuickLoad}, {"PAGEBACK", kMenuPageBack},
    {"PAGEFORWARD", kMenuPageForward}, {"SELFVOICE", kMenuSelfVoicing},
};

// The command of a keyword (any case), or -1.
int32_t PlayerMenuCommandForKeyword(std::string_view keyword);

// At start, once the save location is known: the player's settings read back, self-voicing as it was left.
void StartPlayerMenu();
// The menu's header, with the ticks and with each item greyed while it cannot be chosen now.
const std::vector<MenuItem>& PlayerMenuItems();
// Carries out one of the menu's commands; false for any other command.
bool HandlePlayerMenuCommand(int32_t command);
// A key pressed: Home steps a page back, End a page forward (keys the engine gives no other meaning and reports
// to no script).
void HandlePlayerKey(int32_t key);
// Why the game cannot be put back to another state now, or nullptr when it can (UTF-8, as self-voicing says it).
const char* RestoreRefusal();
// engineHooks.restoreState: the restore the menu asked for, carried out before the next statement.
void RestorePlayerState(int32_t request);
