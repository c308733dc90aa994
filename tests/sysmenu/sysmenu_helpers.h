// Shared pieces of the system menu tests: a game with a red screen and the message window in its lower part,
// where the menu's lines and answers lie, and the screenshots that show them.
#pragma once

#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>
#include <string>
#include <vector>

#include "support/game_fixture.h"
#include "support/movie_files.h"

// The window tints the lower part of the red screen: 0x800000 while the window is shown, 0xff0000 without it.
inline constexpr const char* kScreen = "bg #ff0000,1\nsetwindow 20,310,20,5,20,20,2,4,0,0,0,#808080,0,300,639,479\n";
inline constexpr int kAboveWindowY = 10, kInWindowY = 400;

// Five entries; the longest is four characters (8 bytes), so with the default pitches (26, 28) on a 640 x 480
// screen they start at x = 320 - 8 x 26 / 4 = 268 and end before 372, and entry i lies at y = 184 + 28 i.
inline constexpr const char* kMenu =
    "rmenu \"セーブ\",save,\"ロード\",load,\"リセット\",reset,\"終了\",end,\"スキップ\",skip\n";
enum Entry { kSave, kLoad, kReset, kEnd, kSkip };
inline std::string ClickEntry(int i) { return "click 300 " + std::to_string(198 + 28 * i) + "\n"; }

// The answers of the question: yes from x = 320 - 4 x 26 = 216, no from 320 + 2 x 26 = 372, three pitches wide,
// on the row y = 240 + 28 as high as the message window's line pitch (here 24).
inline const std::string kYes = "click 230 280\n";
inline const std::string kNo = "click 390 280\n";

// Nine slots of 34 bytes ("しおり", the number, a full-width space, 24 bytes of time or dashes): the list spans
// x = 320 - 34 x 26 / 4 = 99 to 541 (both included), and slot n (from 1) lies at y = 156 + 28 (n - 1).
inline std::string ClickSlot(int n) { return "click 300 " + std::to_string(166 + 28 * (n - 1)) + "\n"; }

// Counts the passes through *start in a global variable, which a reset keeps.
inline std::string Game(const std::string& define, const std::string& start) {
  return "*define\n" + define + "game\n*start\nmov %200,%200+1\n" + kScreen + start;
}

inline int Num(const RunResult& r, const std::string& variable) { return std::stoi(r.Var(variable)); }

inline int64_t ShotPixel(const GameFolder& game, const std::string& shot, int x, int y) {
  return BmpPixel(game.ReadFile(shot), x, y);
}

// The lines of the text log that equal the UTF-8 text.
inline int LogCount(const RunResult& r, const std::string& utf8) {
  int n = 0;
  for (const std::string& line : r.TextLines()) n += line == utf8;
  return n;
}

// A game folder and a save folder beside it, for runs that save and load.
struct SaveGameFolders {
  GameFolder game;
  GameFolder saves;
  RunResult Run(const std::string& utf8Script, const std::string& events) const {
    game.WriteScript(utf8Script);
    return game.Run(events, {"--save-dir", saves.dir()});
  }
  // Dates the slot file to this year's month, day, hour and minute in local time.
  void SetSlotTime(int slot, int month, int day, int hour, int minute) const {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    ::localtime_r(&now, &t);
    t.tm_mon = month - 1, t.tm_mday = day, t.tm_hour = hour, t.tm_min = minute, t.tm_sec = 0, t.tm_isdst = -1;
    utimbuf times{std::mktime(&t), std::mktime(&t)};
    ASSERT_EQ(::utime(saves.Path("save" + std::to_string(slot) + ".dat").c_str(), &times), 0);
  }
};
