// The MIDI slot's device: a MIDI file played from its first event by the synthesizer, into the mixer.
#pragma once

#include <cstdint>
#include <string>

struct MidiSynth;

struct MidiDevice {
  bool open = false;           // a sequence is open (the slot's device exists)
  std::string smf;             // the sequence's bytes
  int64_t lengthFrames = 0;    // where the sequence ends, in mixer frames
  // Shared with the mixer, under its lock.
  MidiSynth* synth = nullptr;  // loaded with the first sequence, kept for the run
  bool synthFailed = false;    // the synthesizer or its SoundFont could not be loaded: MIDI stays silent
  bool sequenceRunning = false;  // started and not yet at its end (the device's mode is playing)
  bool rendering = false;      // the synthesizer is being mixed (a sequence, or the tail of one)
  int64_t position = 0;        // frames since the sequence started
  int32_t gain = 32768;        // Q15; MIDI plays at full volume, as a device outside the engine's volumes would
  int64_t quietFrames = 0;     // frames in a row of silence after the sequence ended
};

extern MidiDevice midiDevice;

// The SoundFont of the run: QUORIN_SOUNDFONT when set, else the one the engine was built with.
std::string MidiSoundFontPath();
// Opens the file's sequence and starts it; when it cannot be read or played the slot plays nothing.
void OpenMidiDevice(const std::string& path, int32_t loop);
// The sequence from its first event.
void RestartMidi();
void CloseMidiDevice();
// The device's mode is stopped: the open sequence has played to its end.
bool IsMidiStopped();
// The 30 ms tick's step: a looping sequence that has ended starts again.
void MidiLoopTick();
// Adds the synthesizer's next `frames` frames into acc (mixer lock held).
void MixMidiInto(int32_t* acc, int frames);
// Releases the synthesizer (the output is closed by then).
void ShutdownMidi();
