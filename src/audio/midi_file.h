// Standard MIDI Files before the synthesizer gets them: checked event by event, unwrapped from a RIFF "RMID"
// file, and timed, so the engine knows the moment a sequence ends.
#pragma once

#include <cstdint>
#include <string_view>

struct MidiFileInfo {
  std::string_view smf;      // the Standard MIDI File itself (inside the RIFF file when it was wrapped)
  int format = 0;
  int trackCount = 0;
  int ticksPerQuarter = 0;
  int64_t endTick = 0;       // the end of the longest track: its end-of-track event, else its last event
  int64_t lengthUs = 0;      // endTick in microseconds, through the tempo changes of every track
};

// False when the bytes are no Standard MIDI File the engine plays: a chunk or event that runs past its end, a
// byte out of place, fewer tracks than the header announces, time code (SMPTE) division, a tempo of 0 or a
// sequence longer than 2^31 ticks.
bool ReadMidiFile(std::string_view bytes, MidiFileInfo& info);
