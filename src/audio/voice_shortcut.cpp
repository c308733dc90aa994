// Voice shortcuts. Sound playback arrives with the sound system; until then the shortcut is accepted silently.
#include "audio/voice_shortcut.h"

bool PlayVoiceShortcut(std::string_view name) {
  if (name.size() >= 2 && name[0] == 'v') return true;
  if (name.size() >= 3 && (name.substr(0, 2) == "dv" || name.substr(0, 2) == "mv")) return true;
  return false;
}
