// Fuzz target: the MIDI slot's path for a file's bytes: the engine's check and timing, then the synthesizer's own
// loader and player on what the check lets through, rendered for a while.
#include <cstddef>
#include <climits>
#include <cstdint>
#include <string_view>
#include <vector>

#include "audio/midi_file.h"
#include "platform/midi_synth.h"

namespace {

constexpr int kBlockFrames = 512;
// Enough to have the player load the file and dispatch its first second of events.
constexpr int kRenderedBlocks = 90;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // No SoundFont: every note is silent, but the file is loaded and played event by event all the same.
  static MidiSynth* synth = OpenMidiSynth("");
  if (!synth) __builtin_trap();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  MidiFileInfo info;
  if (!ReadMidiFile(bytes, info)) return 0;
  const bool inside = info.smf.data() >= bytes.data() && info.smf.data() + info.smf.size() <= bytes.data() + size;
  if (!inside) __builtin_trap();
  if (info.endTick < 0 || info.endTick > INT32_MAX || info.lengthUs < 0) __builtin_trap();
  if (!StartMidiSequence(synth, info.smf)) return 0;
  std::vector<int32_t> acc(2 * kBlockFrames);
  for (int i = 0; i < kRenderedBlocks; ++i) RenderMidiInto(synth, acc.data(), kBlockFrames, 32768);
  CutMidiSequence(synth);
  return 0;
}
