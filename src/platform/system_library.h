// System libraries opened by their versioned name when a feature first needs
// them: a run that never plays a movie or a MIDI file, and never speaks, loads
// none of them (nor the dozens of shared objects they pull in).
#pragma once

#include <string>

// nullptr, with the loader's reason in `why`, when the library cannot be
// opened.
void* OpenSystemLibrary(const char* soname, std::string& why);
void CloseSystemLibrary(void* library);
void* FindSystemFunction(void* library, const char* name, std::string& why);

template <typename Function>
bool FindSystemFunction(void* library, const char* name, Function& out, std::string& why) {
  out = reinterpret_cast<Function>(FindSystemFunction(library, name, why));
  return out != nullptr;
}
