// The MIDI synthesizer: FluidSynth with a General MIDI SoundFont, rendering one sequence at a time at the
// mixer's rate. Its sequence advances only with the frames rendered, so it follows whatever clock drives the mixer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct MidiSynth;

// A synthesizer with the SoundFont loaded (none for an empty path: every note is then silent); nullptr when the
// synthesizer or the SoundFont cannot be loaded. The library's own log output is silenced.
MidiSynth* OpenMidiSynth(const std::string& soundFontPath);
void CloseMidiSynth(MidiSynth* synth);

// Starts a Standard MIDI File from its first event, replacing the sequence before (the library copies the bytes).
bool StartMidiSequence(MidiSynth* synth, std::string_view smf);
// The sequence is over: its notes are released and fade as their instruments do.
void ReleaseMidiSequence(MidiSynth* synth);
// The sequence is stopped: every voice is cut at once (only the effects' tail remains).
void CutMidiSequence(MidiSynth* synth);
int ActiveMidiVoices(MidiSynth* synth);
// Renders `frames` stereo frames and adds them at `gain` (Q15) into acc (interleaved, 32-bit). Returns the largest
// magnitude added, in 16-bit sample units.
int32_t RenderMidiInto(MidiSynth* synth, int32_t* acc, int frames, int32_t gain);
