// Finding the file a sound command names, and converting foreign formats through sound press plug-ins.
#pragma once

#include <string_view>

#include "audio/sound_system.h"

enum class PathForm : uint8_t { Relative, Absolute };
enum class SlotKind : uint8_t { Wave, Channel, Midi };

// The file on disk, else an extracted archive member (recorded as temporary). A missing file reports
// "ファイル%sを開けません。" unless `quiet`; then false is returned.
bool ResolveSoundFile(std::string_view name, PathForm form, bool quiet, SlotFile& out);
// Replaces a file of a foreign extension by the output of a sound press plug-in; false when the command must
// end (no plug-in available, or a missing-file case that `quiet` silences).
bool ConvertWithPlugin(SlotKind kind, std::string_view name, bool quiet, SlotFile& file);
// Deletes the file when it is temporary, and forgets it.
void ReleaseSlotFile(SlotFile& file);
// Skip mode stops new sounds unless mode_wave_demo asked for them.
bool SoundSuppressed();
