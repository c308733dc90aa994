// The settings dialogs' set-up and their effect on the sound, text and wait settings.
#include "sysmenu/settings_dialogs.h"

#include <algorithm>
#include <string>

#include "audio/cd_player.h"
#include "audio/mix_channels.h"
#include "audio/movie_playback.h"
#include "audio/sound_system.h"
#include "interaction/wait_settings.h"
#include "text/message_window.h"

namespace {

constexpr const char* kDefaultDrive = "デフォルト";
// The drive list holds the default device and up to 26 drives.
constexpr int kDriveEntries = 27;

enum VolumeSlider { kVoiceSlider, kEffectSlider, kMusicSlider };

// --- CD drive ---

// No drive is ever played from (the tracks are the game folder's files), so the list holds the default device
// alone, as on a system without CD drives.
SettingsForm OpenCdDriveForm() {
  SettingsForm form;
  form.captionUtf8 = "ＣＤドライブ選択";
  form.choices = {kDefaultDrive};
  form.okCancel = true;
  form.chosen = 0;
  for (int i = 1; i < std::min<int>(kDriveEntries, static_cast<int>(form.choices.size())); ++i) {
    if (form.choices[static_cast<size_t>(i)] == cdSettings.cdDrive) {
      form.chosen = i;
      break;
    }
  }
  return form;
}

// OK: the drive is taken, and a track that was playing starts again from it.
void CloseCdDriveForm(const SettingsForm& form, int answer) {
  if (answer != kFormOk) return;
  cdSettings.cdDrive = form.chosen <= 0 ? std::string() : form.choices[static_cast<size_t>(form.chosen)];
  int32_t track = 0;
  int32_t loop = 0;
  if (soundSystem.cdTrack > 0) {
    track = soundSystem.cdTrack;
    loop = soundSystem.cdLoop;
    // "No track": the new play is not taken for the one already playing, and no fade-out of the stopped device.
    soundSystem.cdTrack = -1;
  }
  StopCdDevice();
  CloseCd();
  if (track > 0) PlayCdTrack(track, loop);
}

// --- Volumes ---

SettingsForm OpenVolumeForm() {
  SettingsForm form;
  form.captionUtf8 = "ボリュームの設定";
  const char* labels[] = {"ボイス", "効果音", "ＢＧＭ"};
  const int32_t positions[] = {soundSystem.voiceAttenuation, soundSystem.seAttenuation,
                               soundSystem.musicAttenuation.load()};
  for (int i = 0; i < 3; ++i) {
    FormSlider s;
    s.labelUtf8 = labels[i];
    s.position = std::clamp(positions[i], 0, 100);
    s.vertical = true;
    form.sliders.push_back(s);
  }
  // `delbgmvol`: the dialog is narrowed so that the music slider is cut off.
  if (soundSystem.hideMusicSlider) {
    form.sliders[kMusicSlider].shown = false;
    form.sliders[kMusicSlider].enabled = false;
  }
  return form;
}

void TakeVolumePositions(const SettingsForm& form) {
  soundSystem.voiceAttenuation = form.sliders[kVoiceSlider].position;
  soundSystem.seAttenuation = form.sliders[kEffectSlider].position;
  soundSystem.musicAttenuation = form.sliders[kMusicSlider].position;
}

void ApplyEffectAndVoiceChannels() {
  for (int ch = 0; ch < kLoopIntroChannel; ++ch) ApplyChannelAttenuation(ch, ChannelCategoryAttenuation(ch));
}

void ApplyMusicChannels() {
  SetChannelVolume(kLoopIntroChannel, soundSystem.musicAttenuation);
  SetChannelVolume(kLoopPartChannel, soundSystem.musicAttenuation);
}

void ApplyMusicVolume() {
  int32_t music = soundSystem.musicAttenuation;
  soundSystem.musicBaseAttenuation = music;
  SetMusicVolume(music);
}

// Every move of a slider: the volumes reach the channels at once. When voices play through the music slot, its
// volume is the voice's and is left alone, unless a movie's sound plays there.
void VolumeMoved(const SettingsForm& form) {
  TakeVolumePositions(form);
  ApplyMusicChannels();
  ApplyEffectAndVoiceChannels();
  if (!soundSystem.mp3VoiceMode || movieState.movieGraphActive) ApplyMusicVolume();
}

void CloseVolumeForm(const SettingsForm& form, int) {
  TakeVolumePositions(form);
  ApplyEffectAndVoiceChannels();
  ApplyMusicChannels();
  ApplyMusicVolume();
}

// --- Speeds ---

// A bound the script gave for a dialog's slider, taken as a 16-bit value.
int32_t SliderBound(int32_t value) { return static_cast<int16_t>(value); }

// A horizontal slider from fast (small values, left) to slow; the setting is brought into the range first.
SettingsForm SpeedForm(const char* caption, const char* heading, int32_t first, int32_t second, int32_t& setting) {
  SettingsForm form;
  form.captionUtf8 = caption;
  form.headingUtf8 = heading;
  form.minimumEndUtf8 = "速い";
  form.maximumEndUtf8 = "遅い";
  FormSlider s;
  s.minimum = std::min(SliderBound(first), SliderBound(second));
  s.maximum = std::max(SliderBound(first), SliderBound(second));
  setting = std::clamp(setting, s.minimum, s.maximum);
  s.position = setting;
  form.sliders.push_back(s);
  return form;
}

SettingsForm OpenTextSpeedForm() {
  MessageWindow& w = messageWindow;
  return SpeedForm("文字表示設定", "表示速度", w.speedRange[0], w.speedRange[1], w.textSpeed);
}

void CloseTextSpeedForm(const SettingsForm& form, int) {
  messageWindow.textSpeed = form.sliders[0].position;
  messageWindow.speedTable[0] = form.sliders[0].position;
}

SettingsForm OpenAutoSpeedForm() {
  WaitSettings& s = waitSettings;
  return SpeedForm("オートモード速度設定", "オートモード速度", s.automodeDialogMin, s.automodeDialogMax, s.automodeTime);
}

void CloseAutoSpeedForm(const SettingsForm& form, int) { waitSettings.automodeTime = form.sliders[0].position; }

}  // namespace

const SettingsDialog cdDriveDialog = {OpenCdDriveForm, nullptr, CloseCdDriveForm};
const SettingsDialog volumeDialog = {OpenVolumeForm, VolumeMoved, CloseVolumeForm};
const SettingsDialog textSpeedDialog = {OpenTextSpeedForm, nullptr, CloseTextSpeedForm};
const SettingsDialog autoSpeedDialog = {OpenAutoSpeedForm, nullptr, CloseAutoSpeedForm};
