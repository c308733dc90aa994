// The sound output device: one stream at 44,100 Hz, 16-bit stereo, pulled on the device's own thread.
#pragma once

#include <cstdint>

// Fills `frames` interleaved stereo frames; called on the device thread.
using AudioPullFunction = void (*)(int16_t* out, int frames);

// Opens the default output device and starts pulling; false when no device can be opened. The first failure
// says so in one line on stderr ("no sound output: ...; playing silently") and later calls fail at once.
bool OpenAudioDevice(AudioPullFunction pull);
// Stops pulling (the callback has returned when this returns) and closes the device.
void CloseAudioDevice();
