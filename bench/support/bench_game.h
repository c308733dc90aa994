// A game played in-process for the benchmarks that need the engine's records as a game leaves them: a folder with
// the script and ten small sprite pictures, the define block run, play at *start.
#pragma once

#include <string>

// Makes the folder in /tmp (the current directory from then on) and starts the game in it; false when the folder
// cannot be made.
bool StartBenchGame(const std::string& script);

// 1000 sprites on the screen from the ten pictures, every variable below the border set to a value and a text.
void MakeSceneBusy();
