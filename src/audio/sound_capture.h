// A copy of everything the mixer puts out, written as a wave file (44,100 Hz, 16-bit stereo): what a run played,
// for authors' tests and for listening to a headless run.
#pragma once

#include <cstdint>
#include <string>

// Starts writing; false when the file cannot be created. In headless runs the file's frame n is virtual time
// n / 44.1 ms.
bool StartSoundCapture(const std::string& path);
// Appends mixed frames (mixer lock held; the other two take it).
void CaptureMixedSound(const int16_t* frames, int count);
// Appends frames of silence (mixer lock held).
void CaptureSilence(int64_t count);
// Writes the lengths into the header and closes the file.
void EndSoundCapture();
