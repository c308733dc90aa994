// FluidSynth behind the MIDI synthesizer interface, opened when the first MIDI file plays: linked in, it would
// load a dozen shared objects (GLib, JACK, PulseAudio among them) at every start for the music few games use.
#include "platform/midi_synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "platform/system_library.h"

// The soname of the ABI these headers describe (FluidSynth 2.2 and later).
static_assert(FLUIDSYNTH_VERSION_MAJOR == 2, "the soname below belongs to FluidSynth 2");
constexpr const char* kFluidSynthLibrary = "libfluidsynth.so.3";

// Every function the synthesizer calls.
#define QUORIN_FLUIDSYNTH_FUNCTIONS(F)                                                                         \
  F(fluid_set_log_function) F(new_fluid_settings) F(delete_fluid_settings) F(fluid_settings_setnum)           \
  F(fluid_settings_setstr) F(fluid_settings_setint) F(new_fluid_synth) F(delete_fluid_synth)                  \
  F(fluid_synth_sfload) F(new_fluid_player) F(delete_fluid_player) F(fluid_player_add_mem)                    \
  F(fluid_player_play) F(fluid_synth_all_notes_off) F(fluid_synth_all_sounds_off)                             \
  F(fluid_synth_get_active_voice_count) F(fluid_synth_write_float)

namespace {

struct FluidSynthFunctions {
#define QUORIN_FLUIDSYNTH_POINTER(name) decltype(&::name) name = nullptr;
  QUORIN_FLUIDSYNTH_FUNCTIONS(QUORIN_FLUIDSYNTH_POINTER)
#undef QUORIN_FLUIDSYNTH_POINTER
};

struct LoadedFluidSynth {
  std::once_flag once;
  bool ok = false;
  std::string why;
  FluidSynthFunctions functions;
};
LoadedFluidSynth fluidSynth;

const FluidSynthFunctions& F() { return fluidSynth.functions; }

constexpr int kSampleRate = 44100;
constexpr int kRenderBlock = 1024;
// TimGM6mb is quiet at the library's default gain of 0.2; this puts General MIDI music near the level of
// recorded music without making dense scores clip often.
constexpr double kSynthGain = 0.5;

void DiscardLogMessage(int, const char*, void*) {}

void LoadFluidSynthOnce() {
  void* library = OpenSystemLibrary(kFluidSynthLibrary, fluidSynth.why);
  if (library == nullptr) return;
  FluidSynthFunctions& f = fluidSynth.functions;
#define QUORIN_FLUIDSYNTH_FIND(name) \
  if (!FindSystemFunction(library, #name, f.name, fluidSynth.why)) return;
  QUORIN_FLUIDSYNTH_FUNCTIONS(QUORIN_FLUIDSYNTH_FIND)
#undef QUORIN_FLUIDSYNTH_FIND
  // The library's own log output is silenced before it can print anything.
  for (int level = 0; level < LAST_LOG_LEVEL; ++level) f.fluid_set_log_function(level, DiscardLogMessage, nullptr);
  fluidSynth.ok = true;
}

}  // namespace

struct MidiSynth {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_player_t* player = nullptr;
  float scratch[2 * kRenderBlock];
};

MidiSynth* OpenMidiSynth(const std::string& soundFontPath) {
  std::call_once(fluidSynth.once, LoadFluidSynthOnce);
  if (!fluidSynth.ok) {
    std::fprintf(stderr, "quorin: the MIDI synthesizer cannot be loaded: %s\n", fluidSynth.why.c_str());
    return nullptr;
  }
  auto* s = new MidiSynth;
  s->settings = F().new_fluid_settings();
  if (s->settings) {
    F().fluid_settings_setnum(s->settings, "synth.sample-rate", kSampleRate);
    F().fluid_settings_setnum(s->settings, "synth.gain", kSynthGain);
    // The player's clock is the rendered samples, never the system clock (which would also start a thread).
    F().fluid_settings_setstr(s->settings, "player.timing-source", "sample");
    // Every call is made under the mixer's lock.
    F().fluid_settings_setint(s->settings, "synth.threadsafe-api", 0);
    F().fluid_settings_setint(s->settings, "synth.cpu-cores", 1);
    s->synth = F().new_fluid_synth(s->settings);
  }
  if (!s->synth ||
      (!soundFontPath.empty() && F().fluid_synth_sfload(s->synth, soundFontPath.c_str(), 1) == FLUID_FAILED)) {
    CloseMidiSynth(s);
    return nullptr;
  }
  return s;
}

void CloseMidiSynth(MidiSynth* s) {
  if (!s) return;
  if (s->player) F().delete_fluid_player(s->player);
  if (s->synth) F().delete_fluid_synth(s->synth);
  if (s->settings) F().delete_fluid_settings(s->settings);
  delete s;
}

bool StartMidiSequence(MidiSynth* s, std::string_view smf) {
  if (s->player) F().delete_fluid_player(s->player);
  s->player = F().new_fluid_player(s->synth);
  if (!s->player) return false;
  if (F().fluid_player_add_mem(s->player, smf.data(), smf.size()) != FLUID_OK ||
      F().fluid_player_play(s->player) != FLUID_OK) {
    F().delete_fluid_player(s->player);
    s->player = nullptr;
    return false;
  }
  return true;
}

void ReleaseMidiSequence(MidiSynth* s) {
  if (s->player) {
    F().delete_fluid_player(s->player);
    s->player = nullptr;
  }
  F().fluid_synth_all_notes_off(s->synth, -1);
}

void CutMidiSequence(MidiSynth* s) {
  if (s->player) {
    F().delete_fluid_player(s->player);
    s->player = nullptr;
  }
  F().fluid_synth_all_sounds_off(s->synth, -1);
}

int ActiveMidiVoices(MidiSynth* s) { return F().fluid_synth_get_active_voice_count(s->synth); }

int32_t RenderMidiInto(MidiSynth* s, int32_t* acc, int frames, int32_t gain) {
  // Full scale is 1.0; the Q15 gain scales it to 16-bit sample units.
  const float scale = static_cast<float>(gain);
  float peak = 0.0f;
  while (frames > 0) {
    const int n = std::min(frames, kRenderBlock);
    F().fluid_synth_write_float(s->synth, n, s->scratch, 0, 2, s->scratch, 1, 2);
    for (int i = 0; i < 2 * n; ++i) {
      const float v = s->scratch[i] * scale;
      peak = std::max(peak, std::fabs(v));
      acc[i] += static_cast<int32_t>(std::lrint(std::clamp(v, -65536.0f, 65536.0f)));
    }
    acc += 2 * n;
    frames -= n;
  }
  return static_cast<int32_t>(std::min(peak + 0.5f, 65536.0f));
}
