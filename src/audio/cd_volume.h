// The CD volume: the CD player's own volume inside the engine's mixer, addressed the way the engine addresses
// the volume controls of a sound card's CD lines (found once, read and set in the control's own units).
#pragma once

#include <cstdint>

inline constexpr int kCdVolumeControlCapacity = 64;
// The control's range: 0 is silence, the maximum plays the tracks as recorded.
inline constexpr uint32_t kCdVolumeMaximum = 65535;

struct CdVolumeControl {
  int32_t mixerIndex = 0;
  uint32_t controlId = 0;
  uint32_t startupValue = 0;
};

struct CdVolumeControls {
  CdVolumeControl entries[kCdVolumeControlCapacity];
  int count = 0;
  uint32_t playerVolume = kCdVolumeMaximum;  // the one control there is: the CD player's volume
  int32_t cdRestoreVolume = -1;              // what restorecdvol applies; -1 none
};

extern CdVolumeControls cdVolumeControls;

// Once per run, at start-up: the CD player's volume becomes the one control.
void FindCdVolumeControls();
// The first control's value; 0 when there is none.
uint32_t GetCdVolume();
// Every control to the value (below 0 becomes 0, above the maximum the maximum).
void SetCdVolume(int64_t value);
