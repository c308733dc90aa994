// The player's own settings that the engine adds to the game's (self-voicing), kept in a companion of the
// environment file: a small text file of `name=value` lines beside it, which no game reads or writes.
#pragma once

inline constexpr const char* kPlayerSettingsFileName = "envdata.player";

struct PlayerSettings {
  bool selfVoicing = false;
};

extern PlayerSettings playerSettings;

// At start, once the save location is known: the file's settings, or the defaults when it is missing. Lines
// that are not a known name with a value of 0 or 1 are passed over.
void LoadPlayerSettings();
// Writes the file whole (a new file renamed over the old); false when it cannot be written.
bool SavePlayerSettings();
