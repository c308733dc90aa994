// The SDL audio device behind the engine's mixer.
#include "platform/audio_device.h"

#include <SDL.h>

namespace {

SDL_AudioDeviceID device = 0;
AudioPullFunction pullFunction = nullptr;

void Callback(void*, Uint8* stream, int length) {
  pullFunction(reinterpret_cast<int16_t*>(stream), length / 4);
}

}  // namespace

bool OpenAudioDevice(AudioPullFunction pull) {
  if (device != 0) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Callback;
  pullFunction = pull;
  // No changes allowed: SDL converts to whatever the hardware takes.
  device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void CloseAudioDevice() {
  if (device == 0) return;
  SDL_CloseAudioDevice(device);
  device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
