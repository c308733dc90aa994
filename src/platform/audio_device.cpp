// The SDL audio device behind the engine's mixer.
#include "platform/audio_device.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>

namespace {

struct AudioDevice {
  SDL_AudioDeviceID id = 0;
  AudioPullFunction pull = nullptr;
  bool failed = false;  // no output could be opened: the run plays silently, and does not try again
};
AudioDevice audioDevice;

void Callback(void*, Uint8* stream, int length) {
  audioDevice.pull(reinterpret_cast<int16_t*>(stream), length / 4);
}

// The sound library of the system writes every step of a failed device search to stderr (eighteen lines on a
// machine without a sound card). Its error handler is replaced by one that says nothing; the engine's own line
// says what matters. The library is the one SDL opens itself, so the handler is the one SDL's calls meet.
void NoAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietSoundLibrary() {
  void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (alsa == nullptr) return;
  using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
  auto setHandler = reinterpret_cast<int (*)(ErrorHandler)>(::dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler != nullptr) setHandler(NoAlsaError);
  // The library stays loaded for the run, as SDL keeps it.
}

bool FailOpening() {
  std::fprintf(stderr, "quorin: no sound output: %s; playing silently\n", SDL_GetError());
  audioDevice.failed = true;
  return false;
}

}  // namespace

bool OpenAudioDevice(AudioPullFunction pull) {
  if (audioDevice.id != 0) return true;
  if (audioDevice.failed) return false;
  QuietSoundLibrary();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return FailOpening();
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Callback;
  audioDevice.pull = pull;
  // No changes allowed: SDL converts to whatever the hardware takes.
  audioDevice.id = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (audioDevice.id == 0) {
    FailOpening();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(audioDevice.id, 0);
  return true;
}

void CloseAudioDevice() {
  if (audioDevice.id == 0) return;
  SDL_CloseAudioDevice(audioDevice.id);
  audioDevice.id = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
