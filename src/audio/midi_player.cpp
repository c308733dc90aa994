// The MIDI slot and its device.
#include "audio/midi_player.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "audio/midi_file.h"
#include "audio/mix_channels.h"
#include "audio/pcm_convert.h"
#include "audio/sound_files.h"
#include "audio/sound_system.h"
#include "build_settings.h"
#include "platform/files.h"
#include "platform/midi_synth.h"

// Plays one MIDI sequence through the synthesizer into the mixer's accumulator. PlayMidi resolves
// the file, OpenMidiDevice checks and copies it, and RestartMidi sets it going. From then on
// MixMidiInto, called with the mixer lock held, counts frames and clears sequenceRunning at the
// computed end. The rendering flag outlives the sequence, so that the last notes and effects can
// die away. Looping is polled: MidiLoopTick restarts a sequence that it finds ended.
MidiDevice midiDevice;

namespace {

// After its sequence, the synthesizer is mixed until its voices and effects have been silent this long.
constexpr int64_t kQuietFramesToStop = kMixRate / 10;

// Loads the synthesizer once; false when MIDI cannot sound in this run.
bool EnsureSynth() {
  if (midiDevice.synth) return true;
  // A failed load is remembered, so later songs neither try again nor repeat the message.
  if (midiDevice.synthFailed) return false;
  const std::string soundFont = MidiSoundFontPath();
  MidiSynth* synth = OpenMidiSynth(soundFont);
  if (!synth) {
    midiDevice.synthFailed = true;
    std::fprintf(stderr, "quorin: cannot load the SoundFont %s; MIDI music stays silent\n", soundFont.c_str());
    return false;
  }
  // The SoundFont is loaded before the lock is taken; loading under it would hold up MixSound, and
  // only the pointer needs guarding.
  std::lock_guard<std::mutex> guard(mixChannels.lock);
  midiDevice.synth = synth;
  return true;
}

// Mixer lock held.
void RenderTail(int32_t* acc, int frames) {
  if (frames <= 0) return;
  const int32_t peak = RenderMidiInto(midiDevice.synth, acc, frames, midiDevice.gain);
  // Both tests are needed: effects can still sound after the last voice has gone, and an active
  // voice can be momentarily silent.
  if (peak == 0 && ActiveMidiVoices(midiDevice.synth) == 0) {
    midiDevice.quietFrames += frames;
    if (midiDevice.quietFrames >= kQuietFramesToStop) midiDevice.rendering = false;
  } else {
    midiDevice.quietFrames = 0;
  }
}

}  // namespace

std::string MidiSoundFontPath() {
  const char* chosen = std::getenv("QUORIN_SOUNDFONT");
  return chosen && *chosen ? chosen : build_settings::soundFont;
}

void PlayMidi(std::string_view name, int32_t loop) {
  std::string wanted(name);  // name may be the slot's own name, which StopMidi clears
  StopMidi();
  soundSystem.midiLoop = 0;
  if (wanted.empty()) return;
  soundSystem.midiName = wanted;
  SlotFile file;
  const bool quiet = soundSettings.ignoreMissingFiles;
  if (!ResolveSoundFile(wanted, PathForm::Absolute, quiet, file)) return;
  if (!ConvertWithPlugin(SlotKind::Midi, wanted, quiet, file)) return;
  // Stored before the device is tried, so the next CloseMidiDevice releases the file even if
  // opening fails.
  soundSystem.midiFile = file;
  OpenMidiDevice(file.path, loop);
}

void StopMidi() { CloseMidiDevice(); }

void OpenMidiDevice(const std::string& path, int32_t loop) {
  // Standard MIDI files are small: even long scores stay far below this.
  constexpr int64_t kMidiFileLimit = 64 * 1024 * 1024;
  std::string bytes;
  MidiFileInfo info;
  if (!ReadWholeFile(path, bytes, kMidiFileLimit) || !ReadMidiFile(bytes, info)) {
    std::fprintf(stderr, "quorin: %s is not a MIDI file that can be played; the MIDI slot stays silent\n",
                 path.c_str());
    return;
  }
  // Without an output nothing would pull the sequence, and it would never end.
  if (!InitMixer() || !EnsureSynth()) return;
  {
    std::lock_guard<std::mutex> guard(mixChannels.lock);
    // info.smf is only a view into the local bytes, so the device needs its own copy.
    midiDevice.smf.assign(info.smf);
    // For example, 960 ticks at 480 per quarter and the default tempo are 1,000,000 microseconds,
    // one second of mixer frames.
    midiDevice.lengthFrames = std::llround(static_cast<double>(info.lengthUs) * kMixRate / 1e6);
    midiDevice.open = true;
  }
  // The guard's block has ended by here, since RestartMidi takes the same non-recursive mutex.
  soundSystem.midiLoop = loop;
  RestartMidi();
}

void RestartMidi() {
  std::lock_guard<std::mutex> guard(mixChannels.lock);
  if (!midiDevice.open || !StartMidiSequence(midiDevice.synth, midiDevice.smf)) return;
  midiDevice.position = 0;
  midiDevice.quietFrames = 0;
  midiDevice.sequenceRunning = true;
  midiDevice.rendering = true;
}

// Leaves rendering as it is: MixMidiInto then goes on with RenderTail until the synthesizer is
// quiet.
void CloseMidiDevice() {
  if (midiDevice.open) {
    std::lock_guard<std::mutex> guard(mixChannels.lock);
    CutMidiSequence(midiDevice.synth);
    midiDevice.sequenceRunning = false;
    midiDevice.quietFrames = 0;
    midiDevice.open = false;
    midiDevice.smf.clear();
  }
  ReleaseSlotFile(soundSystem.midiFile);
  soundSystem.midiName.clear();
}

bool IsMidiStopped() {
  std::lock_guard<std::mutex> guard(mixChannels.lock);
  // A closed device does not count as stopped, which keeps MidiLoopTick from restarting nothing.
  return midiDevice.open && !midiDevice.sequenceRunning;
}

void MidiLoopTick() {
  if (soundSystem.midiLoop && IsMidiStopped()) RestartMidi();
}

void MixMidiInto(int32_t* acc, int frames) {
  if (!midiDevice.rendering || !midiDevice.synth) return;
  if (!midiDevice.sequenceRunning) {
    RenderTail(acc, frames);
    return;
  }
  // With 1000 frames in all and blocks of 512, the second block has 488 left: it plays those,
  // releases the notes and renders 24 frames of tail from acc + 976.
  const int64_t left = midiDevice.lengthFrames - midiDevice.position;
  if (left >= frames) {
    RenderMidiInto(midiDevice.synth, acc, frames, midiDevice.gain);
    midiDevice.position += frames;
    return;
  }
  // The sequence ends inside this block: its notes are released at the very frame.
  const int played = left > 0 ? static_cast<int>(left) : 0;
  if (played > 0) RenderMidiInto(midiDevice.synth, acc, played, midiDevice.gain);
  midiDevice.position += played;
  midiDevice.sequenceRunning = false;
  ReleaseMidiSequence(midiDevice.synth);
  RenderTail(acc + 2 * played, frames - played);
}

void ShutdownMidi() {
  MidiSynth* synth = nullptr;
  {
    std::lock_guard<std::mutex> guard(mixChannels.lock);
    synth = midiDevice.synth;
    // The pointer is cleared under the lock before the synthesizer is closed, so a later mix finds
    // none.
    midiDevice = MidiDevice{};
  }
  CloseMidiSynth(synth);
}
