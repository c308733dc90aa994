// Voice shortcuts: a command word vNAME, dvNAME or mvNAME plays the voice file NAME.
#include "audio/voice_shortcut.h"

#include <string>

#include "audio/sound_system.h"

namespace {
bool IsLetter(char c, char lower) { return c == lower || c == lower - 'a' + 'A'; }
}  // namespace

bool PlayVoiceShortcut(std::string_view name) {
  if (name.empty()) return false;
  if (IsLetter(name[0], 'v')) {
    // "vabc" becomes voice\abc.wav. A bare "v" also counts as a shortcut and asks for voice\.wav.
    std::string path = "voice\\" + std::string(name.substr(1)) + ".wav";
    // PlayWave leaves this flag alone, and SoundOnClick stops the wave slot only while it is set.
    soundSystem.waveIsVoice = true;
    PlayWave(path, 0);
    return true;
  }
  if (name.size() < 2 || !IsLetter(name[1], 'v')) return false;
  if (IsLetter(name[0], 'd')) {
    PlayChannel(0, "voice\\" + std::string(name.substr(2)) + ".wav", 0);
    return true;
  }
  if (IsLetter(name[0], 'm')) {
    // This makes IsVoiceFinished wait for the music slot instead of the wave slot and channel 0.
    soundSystem.mp3VoiceMode = true;
    SetMusicVolume(soundSystem.voiceAttenuation);
    PlayMusic("voice\\" + std::string(name.substr(2)) + ".mp3", 0);
    return true;
  }
  return false;
}
