// The CD volume controls.
#include "audio/cd_volume.h"

#include <algorithm>

#include "audio/mix_channels.h"

// Holds the CD volume as a single control and passes changes on to the CD stream's gain; before
// FindCdVolumeControls has run, reads give 0 and writes are dropped.
CdVolumeControls cdVolumeControls;

namespace {

// Rounds to nearest: 65535 gives 32768, and 1 still gives 1.
int32_t GainOfVolume(uint32_t value) {
  return static_cast<int32_t>((static_cast<int64_t>(value) * 32768 + kCdVolumeMaximum / 2) / kCdVolumeMaximum);
}

}  // namespace

void FindCdVolumeControls() {
  cdVolumeControls.count = 1;
  cdVolumeControls.entries[0] = CdVolumeControl{0, 0, cdVolumeControls.playerVolume};
}

uint32_t GetCdVolume() { return cdVolumeControls.count == 0 ? 0 : cdVolumeControls.playerVolume; }

void SetCdVolume(int64_t value) {
  if (cdVolumeControls.count == 0) return;
  cdVolumeControls.playerVolume = static_cast<uint32_t>(std::clamp<int64_t>(value, 0, kCdVolumeMaximum));
  SetSlotStreamGain(StreamSlot::Cd, GainOfVolume(cdVolumeControls.playerVolume));
}
