// Commands: music, loop music, CD and MIDI, wave slot, mixing channels, volumes and fades.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "audio/mix_channels.h"
#include "audio/sound_system.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/variables.h"

namespace {

// Reads the arguments of the sound commands from the script and passes them to the music, CD,
// MIDI, wave and channel players, with settings kept in soundSystem. Each read moves the script
// cursor, so arguments must be read in their written order and in full. Volumes are written as 0
// to 100 but kept as attenuation, 100 minus the volume. The table at the end ties command names to
// handlers, often several names to one.
StringBuffer ReadName() {
  StringBuffer name;
  ReadString(name);
  return name;
}

int32_t ReadChannelAndComma() {
  int32_t ch = ReadNumber();
  ExpectComma();
  return ch;
}

// An empty name is a stop request and returns before musicRestore is touched; otherwise the flag
// is set after PlayMusic.
void MusicCommand(int32_t loop, bool restore) {
  StringBuffer name = ReadName();
  if (name.length == 0) {
    StopMusic();
    return;
  }
  PlayMusic(name.view(), loop);
  soundSystem.musicRestore = restore ? 1 : 0;
}

void CmdBgm() { MusicCommand(1, true); }
void CmdBgmSave() { MusicCommand(0, true); }
void CmdBgmOnce() { MusicCommand(0, false); }
void CmdBgmStop() { StopMusic(); }

void CmdLoopBgm() {
  // Both names are read before the first is tested, so a stop request does not leave the second
  // one for the next statement.
  StringBuffer intro = ReadName();
  ExpectComma();
  StringBuffer loopPart = ReadName();
  if (intro.length == 0) {
    StopLoopMusic();
    return;
  }
  PlayLoopMusic(intro.view(), loopPart.view());
  soundSystem.musicRestore = 1;
}

void CmdLoopBgmStop() { StopLoopMusic(); }

void PlayCommand(int32_t loop) {
  StringBuffer name = ReadName();
  // "*3" plays CD track 3, and "*0" stops the CD, since PlayCdTrack takes track 0 as a stop. Names
  // without the star go to MIDI, the empty one included.
  if (name.text[0] == '*') PlayCdTrack(DecimalPrefixValue(name.text + 1), loop);
  else PlayMidi(name.view(), loop);
}

void CmdPlay() { PlayCommand(1); }
void CmdPlayOnce() { PlayCommand(0); }

void CmdPlayStop() {
  // With a CD fade set, StopCd can block until the fade is over, so the MIDI music stops only
  // after it.
  StopCd();
  StopMidi();
}

void CmdStop() {
  StopCd();
  StopMidi();
  StopWave();
  StopMusic();
}

void CmdWave() {
  // Cleared before the name is looked at, so a wave command that only stops the sound clears it
  // too.
  soundSystem.waveIsVoice = false;
  StringBuffer name = ReadName();
  if (name.length == 0) StopWave();
  else PlayWave(name.view(), 0);
}

void CmdWaveLoop() {
  soundSystem.waveIsVoice = false;
  PlayWave(ReadName().view(), 1);
}

void CmdWaveStop() { StopWave(); }

void ChannelCommand(int32_t loop) {
  int32_t ch = ReadChannelAndComma();
  StringBuffer name = ReadName();
  if (name.length == 0) StopChannel(ch);
  else PlayChannel(ch, name.view(), loop);
}

void CmdDwave() { ChannelCommand(0); }

void CmdDwaveLoop() {
  // dwave leaves this flag as it is; only the looping form clears it.
  soundSystem.waveIsVoice = false;
  ChannelCommand(1);
}

void CmdDwaveLoad() {
  int32_t ch = ReadChannelAndComma();
  StringBuffer name = ReadName();
  if (name.length == 0) StopChannel(ch);
  else LoadChannelSound(ch, name.view());
}

void CmdDwavePlay() { StartChannel(ReadNumber(), false); }
void CmdDwavePlayLoop() { StartChannel(ReadNumber(), true); }
void CmdDwaveStop() { StopChannel(ReadNumber()); }

// 100 - v without overflow: a script number may lie anywhere in the 32-bit range.
int32_t AttenuationOf(int32_t v) {
  // A volume of 30 gives 70. Only the lower end can overflow: -2147483648 would give 2147483748
  // and is capped at 2147483647, while the largest input gives -2147483547, which fits.
  return static_cast<int32_t>(std::min<int64_t>(int64_t{100} - v, std::numeric_limits<int32_t>::max()));
}

void CheckVolumeRange(int32_t v) {
  if (v < 0 || v > 100) ReportError("エラー", "ボリュームは０～１００です。");
}

// The attenuation is stored before the range is checked, as the settings dialog expects.
int32_t ReadVolumeInto(int32_t& attenuation) {
  int32_t v = ReadNumber();
  attenuation = AttenuationOf(v);
  CheckVolumeRange(v);
  return attenuation;
}

void ApplyToChannels(int first, int last, int32_t attenuation) {
  for (int ch = first; ch <= last; ++ch) ApplyChannelAttenuation(ch, attenuation);
}

// The volume is read, stored and checked before ApplyToChannels starts, so an out-of-range number
// does not reach the channels.
void CmdVoiceVol() { ApplyToChannels(0, 0, ReadVolumeInto(soundSystem.voiceAttenuation)); }
// sevol and defsevol share one stored value and differ only in the channels they reach, so
// getsevol returns whichever was set last.
void CmdSeVol() { ApplyToChannels(1, 49, ReadVolumeInto(soundSystem.seAttenuation)); }
void CmdDefSeVol() { ApplyToChannels(1, 51, ReadVolumeInto(soundSystem.seAttenuation)); }

void CmdBgmVol() {
  int32_t v = ReadNumber();
  soundSystem.musicAttenuation = AttenuationOf(v);
  CheckVolumeRange(v);
  // Computed only after the range check, so the subtraction cannot overflow: bgmvol 80 passes 20.
  // The base attenuation below likewise takes only a checked value.
  SetMusicVolume(100 - v);
  soundSystem.musicBaseAttenuation = soundSystem.musicAttenuation.load();
}

void CmdChVol() {
  int32_t ch = ReadChannelAndComma();
  int32_t v = ReadNumber();
  // -1 is a stop request and has to be caught before the conversion, which would make it an
  // attenuation of 101.
  if (v == -1) StopChannel(ch);
  else SetChannelVolume(ch, AttenuationOf(v));
}

// The reverse of AttenuationOf: a stored attenuation of 30 puts 70 into the script's variable.
// ApplyLimits comes after the write, so that it sees the new value.
void StoreVolume(const char* missingVariableText, int32_t attenuation) {
  int32_t number = ReadVariableOperand('%', "構文エラー", missingVariableText);
  variables.numeric[number] = 100 - attenuation;
  ApplyLimits();
}

void CmdGetVoiceVol() { StoreVolume("getvoicevolの第一引数は数字変数です。", soundSystem.voiceAttenuation); }
void CmdGetSeVol() { StoreVolume("getsevolの第一引数は数字変数です。", soundSystem.seAttenuation); }
void CmdGetBgmVol() { StoreVolume("getbgmvolの第一引数は数字変数です。", soundSystem.musicAttenuation); }

void CmdDelBgmVol() { soundSystem.hideMusicSlider = true; }
void CmdBgmFadeOut() { soundSystem.fadeOutMs = ReadNumber(); }
void CmdBgmFadeIn() { soundSystem.fadeInMs = ReadNumber(); }
// Only stored here. A value above 0 makes a later StopCd fade, which blocks, unless the settings
// switch the fade off.
void CmdCdFadeOut() { soundSystem.cdFadeOutMs = ReadNumber(); }
void CmdBgmDownMode() {
  soundSystem.duckingEnabled = ReadNumber();
  HoldFollowOn(soundSystem.duckingEnabled != 0);
}

void CmdSoundPressPlugin() {
  StringBuffer registration = ReadName();
  // The store below relies on ReportError not returning, as the index would otherwise pass the end
  // of the array.
  if (soundSystem.soundPressCount >= kSoundPressCapacity) {
    ReportError("エラー", "Sound press plug-in設定が多すぎます。");
  }
  soundSystem.soundPressPlugins[soundSystem.soundPressCount++].Assign(registration.view());
}

void CmdDsound() { InitMixer(); }
void CmdVolTest() {}

// Scripts use these exact spellings. mp3 is the counterpart of bgmonce and plays once; the looping
// bgm corresponds to mp3loop.
const CommandEntry kCommands[] = {
    {"bgm", CmdBgm},
    {"mp3loop", CmdBgm},
    {"bgmsave", CmdBgmSave},
    {"mp3save", CmdBgmSave},
    {"bgmonce", CmdBgmOnce},
    {"mp3", CmdBgmOnce},
    {"bgmstop", CmdBgmStop},
    {"mp3stop", CmdBgmStop},
    {"loopbgm", CmdLoopBgm},
    {"loopbgmstop", CmdLoopBgmStop},
    {"play", CmdPlay},
    {"playonce", CmdPlayOnce},
    {"playstop", CmdPlayStop},
    {"stop", CmdStop},
    {"wave", CmdWave},
    {"waveloop", CmdWaveLoop},
    {"wavestop", CmdWaveStop},
    {"dwave", CmdDwave},
    {"dwaveloop", CmdDwaveLoop},
    {"dwaveload", CmdDwaveLoad},
    {"dwaveplay", CmdDwavePlay},
    {"dwaveplayloop", CmdDwavePlayLoop},
    {"dwavestop", CmdDwaveStop},
    {"voicevol", CmdVoiceVol},
    {"defvoicevol", CmdVoiceVol},
    {"sevol", CmdSeVol},
    {"defsevol", CmdDefSeVol},
    {"bgmvol", CmdBgmVol},
    {"mp3vol", CmdBgmVol},
    {"defbgmvol", CmdBgmVol},
    {"defmp3vol", CmdBgmVol},
    {"chvol", CmdChVol},
    {"getvoicevol", CmdGetVoiceVol},
    {"getsevol", CmdGetSeVol},
    {"getbgmvol", CmdGetBgmVol},
    {"getmp3vol", CmdGetBgmVol},
    {"delbgmvol", CmdDelBgmVol},
    {"bgmfadeout", CmdBgmFadeOut},
    {"mp3fadeout", CmdBgmFadeOut},
    {"bgmfadein", CmdBgmFadeIn},
    {"mp3fadein", CmdBgmFadeIn},
    {"cdfadeout", CmdCdFadeOut},
    {"bgmdownmode", CmdBgmDownMode},
    {"soundpressplgin", CmdSoundPressPlugin},
    {"dsound", CmdDsound},
    {"voltest", CmdVolTest},
};

}  // namespace

QUORIN_COMMAND_FAMILY(soundCommands, kCommands);
