// Fixtures of the persistence tests: pictures made byte by byte, two runs on one save folder, and an engine run
// in the background.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/game_fixture.h"

// A 24-bit BMP of w x h filled with one colour 0xRRGGBB.
std::string SolidBmp(int32_t width, int32_t height, uint32_t rgb);

// A game folder with a save folder of its own beside it; runs pass --save-dir.
class SaveGame {
public:
  GameFolder game;
  GameFolder saves;
  RunResult Run(const std::string& events = "", std::vector<std::string> extra = {}) const;
  std::string SlotBytes(int slot) const { return saves.ReadFile("save" + std::to_string(slot) + ".dat"); }
};

// quorin started in the background on a game folder; killed when it goes out of scope.
class BackgroundRun {
public:
  BackgroundRun(const GameFolder& game, const std::vector<std::string>& args);
  ~BackgroundRun();
  BackgroundRun(const BackgroundRun&) = delete;
  BackgroundRun& operator=(const BackgroundRun&) = delete;
  bool Running();
  void Kill();

private:
  pid_t pid = -1;
};

// True when another process holds the flock on the folder.
bool FolderLockHeld(const std::string& folder);
