// FluidSynth behind the MIDI synthesizer interface.
#include "platform/midi_synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSampleRate = 44100;
constexpr int kRenderBlock = 1024;
// TimGM6mb is quiet at the library's default gain of 0.2; this puts General MIDI music near the level of
// recorded music without making dense scores clip often.
constexpr double kSynthGain = 0.5;

void DiscardLogMessage(int, const char*, void*) {}

void SilenceLibraryLog() {
  for (int level = 0; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, DiscardLogMessage, nullptr);
}

}  // namespace

struct MidiSynth {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_player_t* player = nullptr;
  float scratch[2 * kRenderBlock];
};

MidiSynth* OpenMidiSynth(const std::string& soundFontPath) {
  SilenceLibraryLog();
  auto* s = new MidiSynth;
  s->settings = new_fluid_settings();
  if (s->settings) {
    fluid_settings_setnum(s->settings, "synth.sample-rate", kSampleRate);
    fluid_settings_setnum(s->settings, "synth.gain", kSynthGain);
    // The player's clock is the rendered samples, never the system clock (which would also start a thread).
    fluid_settings_setstr(s->settings, "player.timing-source", "sample");
    // Every call is made under the mixer's lock.
    fluid_settings_setint(s->settings, "synth.threadsafe-api", 0);
    fluid_settings_setint(s->settings, "synth.cpu-cores", 1);
    s->synth = new_fluid_synth(s->settings);
  }
  if (!s->synth || (!soundFontPath.empty() && fluid_synth_sfload(s->synth, soundFontPath.c_str(), 1) == FLUID_FAILED)) {
    CloseMidiSynth(s);
    return nullptr;
  }
  return s;
}

void CloseMidiSynth(MidiSynth* s) {
  if (!s) return;
  if (s->player) delete_fluid_player(s->player);
  if (s->synth) delete_fluid_synth(s->synth);
  if (s->settings) delete_fluid_settings(s->settings);
  delete s;
}

bool StartMidiSequence(MidiSynth* s, std::string_view smf) {
  if (s->player) delete_fluid_player(s->player);
  s->player = new_fluid_player(s->synth);
  if (!s->player) return false;
  if (fluid_player_add_mem(s->player, smf.data(), smf.size()) != FLUID_OK || fluid_player_play(s->player) != FLUID_OK) {
    delete_fluid_player(s->player);
    s->player = nullptr;
    return false;
  }
  return true;
}

void ReleaseMidiSequence(MidiSynth* s) {
  if (s->player) {
    delete_fluid_player(s->player);
    s->player = nullptr;
  }
  fluid_synth_all_notes_off(s->synth, -1);
}

void CutMidiSequence(MidiSynth* s) {
  if (s->player) {
    delete_fluid_player(s->player);
    s->player = nullptr;
  }
  fluid_synth_all_sounds_off(s->synth, -1);
}

int ActiveMidiVoices(MidiSynth* s) { return fluid_synth_get_active_voice_count(s->synth); }

int32_t RenderMidiInto(MidiSynth* s, int32_t* acc, int frames, int32_t gain) {
  // Full scale is 1.0; the Q15 gain scales it to 16-bit sample units.
  const float scale = static_cast<float>(gain);
  float peak = 0.0f;
  while (frames > 0) {
    const int n = std::min(frames, kRenderBlock);
    fluid_synth_write_float(s->synth, n, s->scratch, 0, 2, s->scratch, 1, 2);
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
