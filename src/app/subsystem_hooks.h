// Calls of the host shell into subsystems that are not built yet: each is called at its place in the start-up,
// the window procedure, the menu and the shutdown, and gets its body when its subsystem lands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// One-time start-up.
void InitialiseVolumeMixer();

// Start-up pass, in the order of the steps.
void ReadSaveDirectoryFromEnvironment();
void StopAllMediaPlayback();             // sound channels, CD, MIDI, movies
void ResetSaveLoadCaptions();            // "しおり", "＜セーブ＞", "＜ロード＞"
void LoadGlobalVariables();              // the globals file; all globals 0 and empty when it is missing
void ChooseDefaultFontIfNone();
void LoadPlayLogs();                     // file log and label log when active
void LoadDefaultLookbackArrows();
void LoadEnvironmentSettings();

// The `game` command.
void RunPluginStartHooks();

// The window procedure.
void KeepScriptCursor();                 // the script's mouse cursor while the pointer is inside the window
void PollPlaybackOnTimer();              // ends of sound channels, CD and MIDI looping, movie ends
bool PageWaitInProgress();
void ClearPageWaitState();
void RunPluginEndHooks();

// Menu items of the CD and the input dialog.
void ResumeCdTrack();
void StopCdAudio();
// The string-input dialog; false when it was cancelled or cannot be shown.
bool AskStringInput(std::string_view titleSjis, std::string& sjisAnswer);

// Shutdown.
void SaveFilesKeptAcrossRuns();          // read flags, globals with `globalon`, settings, logs with their switches
