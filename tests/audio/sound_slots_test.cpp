// The slot rules of the sound commands, run in-process so the slot state can be inspected.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "archive/archive_set.h"
#include "archive/qra_writer.h"
#include "audio/mix_channels.h"
#include "audio/sound_system.h"
#include "audio/voice_shortcut.h"
#include "script/input.h"
#include "platform/temp_dir.h"
#include "interaction/wait_settings.h"
#include "app/command_families.h"
#include "script/commands.h"
#include "sound_fixtures.h"
#include "support/script_errors.h"

namespace {

// Runs single sound commands in-process and checks the state they leave in soundSystem and
// mixChannels. Run sends a command and its argument text through the same table the scripts use,
// which the constructor builds before anything else. The environment is constructed ahead of that,
// so the one-second waves land in the folder that is already the current directory. Time is
// virtual, so a slow machine does not use up those waves between a command and its check.
class SoundSlots : public ::testing::Test {
protected:
  SoundSlots() {
    BuildCommandTable();
    env.folder.WriteFile("a.wav", ConstantWave(44100, 1000));
    env.folder.WriteFile("b.wav", ConstantWave(44100, 1000));
    env.folder.WriteFile("voice/hero.wav", ConstantWave(44100, 1000));
  }
  // Runs one command whose arguments are `args`.
  void Run(const char* name, const std::string& args = "") { RunBuiltinCommand(name, args); }
  SoundTestEnvironment env;
};

TEST_F(SoundSlots, EmptyMusicNameStopsWithoutTouchingTheRestoreFlag) {
  Run("bgm", "\"a.wav\"");
  EXPECT_EQ(soundSystem.musicRestore, 1);
  EXPECT_TRUE(soundSystem.musicGraphActive);
  // The flag was set to 1 by the line above and has to survive the stop; the mp3 command further
  // down is what turns it to 0.
  Run("bgm", "\"\"");
  EXPECT_EQ(soundSystem.musicRestore, 1);
  EXPECT_FALSE(soundSystem.musicGraphActive);
  EXPECT_EQ(soundSystem.musicName, "");
  Run("mp3", "\"a.wav\"");
  EXPECT_EQ(soundSystem.musicRestore, 0);
  // Sets the restore flag as bgm does, but plays the file without looping.
  Run("bgmsave", "\"a.wav\"");
  EXPECT_EQ(soundSystem.musicRestore, 1);
  EXPECT_EQ(soundSystem.musicLoop, 0);
}

TEST_F(SoundSlots, EmptyIntroductionOnlyStopsTheLoopMusic) {
  // Ordinary music runs beside the loop pair, so that the last check can show that stopping the
  // pair leaves it alone.
  Run("bgm", "\"b.wav\"");
  Run("loopbgm", "\"a.wav\",\"b.wav\"");
  EXPECT_EQ(soundSystem.loopMusicState, 1);
  Run("loopbgm", "\"\",\"b.wav\"");
  EXPECT_EQ(soundSystem.loopMusicState, 0);
  EXPECT_FALSE(mixChannels.loaded[kLoopIntroChannel]);
  EXPECT_TRUE(soundSystem.musicGraphActive);
}

TEST_F(SoundSlots, CdTrackRules) {
  for (int track = 1; track <= 5; ++track) WriteCdTrack(env.folder, track, 1000, 1000);
  Run("play", "\"*3\"");
  EXPECT_EQ(soundSystem.cdTrack, 3);
  EXPECT_EQ(soundSystem.cdLoop, 1);
  // A second start would have cleared cdLoop, so the unchanged 1 shows that the request was passed
  // over.
  Run("playonce", "\"*3\"");
  EXPECT_EQ(soundSystem.cdLoop, 1);  // the same track is not started again
  // Track 0 ends the playback and leaves -1, the value for no track.
  Run("play", "\"*0\"");
  EXPECT_EQ(soundSystem.cdTrack, -1);
}

TEST_F(SoundSlots, StopLeavesLoopMusicAndChannelsPlaying) {
  Run("loopbgm", "\"a.wav\",\"b.wav\"");
  Run("dwave", "1,\"a.wav\"");
  Run("dwaveloop", "2,\"b.wav\"");
  Run("wave", "\"a.wav\"");
  Run("bgm", "\"b.wav\"");
  // Everything is running at this point; stop ends the wave slot and the music and spares the
  // rest.
  Run("stop");
  EXPECT_FALSE(IsWavePlaying());
  EXPECT_FALSE(soundSystem.musicGraphActive);
  EXPECT_EQ(soundSystem.loopMusicState, 1);
  EXPECT_TRUE(IsChannelPlaying(1));
  EXPECT_TRUE(mixChannels.bufferRunning[2]);
}

TEST_F(SoundSlots, ChannelStopsByEmptyNameAndByVolumeMinusOne) {
  Run("dwave", "1,\"a.wav\"");
  Run("dwave", "1,\"\"");
  EXPECT_FALSE(mixChannels.loaded[1]);
  // Volume 70 is stored as an attenuation of 30, the value expected after dwaveplay below.
  Run("sevol", "70");
  Run("dwave", "1,\"a.wav\"");
  // Volume 0 silences the channel while it plays on, whereas -1 further down unloads it.
  Run("chvol", "1,0");
  EXPECT_TRUE(IsChannelPlaying(1));
  EXPECT_EQ(mixChannels.gain[1], 0);
  // The next start gives the channel the effect volume again.
  Run("dwaveplay", "1");
  EXPECT_EQ(mixChannels.gain[1], ExpectedGain(30));
  Run("chvol", "1,-1");
  EXPECT_FALSE(mixChannels.loaded[1]);
  // Loading fills the channel without starting it; dwaveplay then needs no file name.
  Run("dwaveload", "4,\"a.wav\"");
  EXPECT_TRUE(mixChannels.loaded[4]);
  EXPECT_FALSE(IsChannelPlaying(4));
  Run("dwaveplay", "4");
  EXPECT_TRUE(IsChannelPlaying(4));
  Run("dwavestop", "4");
  EXPECT_FALSE(mixChannels.loaded[4]);
}

TEST_F(SoundSlots, EachVolumeCommandReachesItsOwnChannels) {
  const struct {
    const char* command;
    bool voice, effects, loopPair;  // channel 0; channels 1 to 49; channels 50 and 51
  } cases[] = {
      {"voicevol", true, false, false},
      {"defvoicevol", true, false, false},
      {"sevol", false, true, false},
      {"defsevol", false, true, true},
      {"bgmvol", false, false, true},
      {"defmp3vol", false, false, true},
  };
  for (const auto& c : cases) {
    // The second argument is an attenuation, so 0 puts a channel at full gain. Volume 40 then
    // brings the channels it reaches to an attenuation of 60, and the others show by their full
    // gain that they were left alone.
    for (int ch = 0; ch < kMixChannelCount; ++ch) SetChannelVolume(ch, 0);
    Run(c.command, "40");
    const struct {
      // Channels 1 and 49 are the two ends of the effect range, 50 and 51 the loop pair. defsevol
      // reaches that pair too, unlike sevol.
      int channel;
      bool reached;
    } checks[] = {{0, c.voice}, {1, c.effects}, {49, c.effects}, {50, c.loopPair}, {51, c.loopPair}};
    for (const auto& check : checks) {
      EXPECT_EQ(mixChannels.gain[check.channel], ExpectedGain(check.reached ? 60 : 0))
          << c.command << " channel " << check.channel;
    }
  }
}

TEST_F(SoundSlots, VoicesByShortcut) {
  ASSERT_TRUE(PlayVoiceShortcut("vhero"));
  EXPECT_TRUE(soundSystem.waveIsVoice);
  EXPECT_EQ(soundSystem.waveName, "voice\\hero.wav");
  EXPECT_TRUE(IsWavePlaying());
  ASSERT_TRUE(PlayVoiceShortcut("dvhero"));
  EXPECT_TRUE(IsChannelPlaying(0));
  SoundOnClick();  // a click stops the wave-slot voice only
  EXPECT_FALSE(IsWavePlaying());
  EXPECT_TRUE(IsChannelPlaying(0));
  // A word that fits none of the voice shortcuts is answered with false and not with an error, so
  // the caller can treat it as something else.
  EXPECT_FALSE(PlayVoiceShortcut("dxhero"));
  EXPECT_FALSE(PlayVoiceShortcut("mhero"));
}

TEST_F(SoundSlots, MusicVoiceModeFreezesTheMusicVolume) {
  env.folder.WriteFile("voice/hero.mp3", ConstantWave(4410, 1000));  // any format the music slot reads
  // The voice plays through the music slot but takes its gain from the voice volume, so this value
  // has to show up in music.gain.
  soundSystem.voiceAttenuation = 30;
  ASSERT_TRUE(PlayVoiceShortcut("mvhero"));
  EXPECT_TRUE(soundSystem.mp3VoiceMode);
  EXPECT_EQ(soundSystem.musicName, "voice\\hero.mp3");
  EXPECT_EQ(mixChannels.music.gain, ExpectedGain(30));
  const int32_t before = soundSystem.musicAttenuation;
  // While the slot belongs to a voice, a change of the music volume is ignored and the stored
  // attenuation stays.
  SetMusicVolume(80);
  EXPECT_EQ(soundSystem.musicAttenuation, before);
  // The voice lasts 100 ms, so 200 ms takes it past its end.
  env.Advance(200);
  EXPECT_TRUE(IsVoiceFinished());
}

TEST_F(SoundSlots, SoundOffAndSkippingPlayNothingButStopTheSlot) {
  Run("dwave", "5,\"a.wav\"");
  SetSoundEnabled(false);
  // The command still empties its channel when sound is off: the earlier sound goes and no new one
  // is loaded.
  Run("dwave", "5,\"a.wav\"");
  EXPECT_FALSE(mixChannels.loaded[5]);
  Run("wave", "\"a.wav\"");
  EXPECT_FALSE(IsWavePlaying());
  SetSoundEnabled(true);
  // Skipping behaves like sound off as long as playWhileSkipping is false, which the environment
  // sets.
  input.skipMode = true;
  Run("dwave", "5,\"a.wav\"");
  EXPECT_FALSE(mixChannels.loaded[5]);
  soundSettings.playWhileSkipping = true;
  Run("dwave", "5,\"a.wav\"");
  EXPECT_TRUE(mixChannels.loaded[5]);
}

TEST_F(SoundSlots, MissingFilesAreSkippedWhenAsked) {
  // This setting is enough for dwave but not for dwaveload, which is why the next call throws.
  soundSettings.ignoreMissingVoices = true;
  Run("dwave", "1,\"none.wav\"");
  EXPECT_THROW(Run("dwaveload", "1,\"none.wav\""), ScriptError);  // only ignoreMissingFiles covers it
  soundSettings.ignoreMissingFiles = true;
  Run("dwaveload", "1,\"none.wav\"");
  Run("bgm", "\"none.ogg\"");
  Run("wave", "\"none.wav\"");
  // The missing introduction drops the whole pair although the loop part exists.
  Run("loopbgm", "\"none.wav\",\"a.wav\"");
  EXPECT_EQ(soundSystem.loopMusicState, 0);
}

TEST_F(SoundSlots, StopAllStopsLoopsAndLetsOneShotsFinish) {
  Run("waveloop", "\"a.wav\"");
  Run("dwaveloop", "3,\"a.wav\"");
  Run("dwave", "4,\"a.wav\"");
  // With false, the looping wave and the looping channel both go on; with true, further down, they
  // stop. The one-shot on channel 4 outlasts both calls.
  StopAllSound(false);
  EXPECT_TRUE(IsWavePlaying());
  EXPECT_TRUE(mixChannels.loaded[3]);
  Run("waveloop", "\"a.wav\"");
  StopAllSound(true);
  EXPECT_FALSE(IsWavePlaying());
  EXPECT_FALSE(mixChannels.loaded[3]);
  EXPECT_TRUE(IsChannelPlaying(4));
}

// A converter as a sound press plug-in provides it: it copies a wave it was prepared with to the output path.
std::string convertedWave;
std::string lastConversionInput;
// Follows the converter's contract: 1 when the output was written, 0 when it could not be opened.
// The input name is kept so that the test can check what was passed.
int FakeExpand(const char* input, const char* output) {
  lastConversionInput = input;
  FILE* f = std::fopen(output, "wb");
  if (!f) return 0;
  std::fwrite(convertedWave.data(), 1, convertedWave.size(), f);
  std::fclose(f);
  return 1;
}
// Knows one library name and returns null for others, which is how missing.dll comes to be
// registered without being found.
SoundPressExpand FindFakeExpand(std::string_view library) { return library == "conv.dll" ? FakeExpand : nullptr; }

TEST_F(SoundSlots, SoundPressPluginConvertsForeignFormats) {
  // The converter writes its output into this directory, so it has to exist before the first
  // dwave.
  ASSERT_TRUE(CreateEngineTempDir());
  convertedWave = ConstantWave(441, 1234);
  env.folder.WriteFile("se.abc", "not a wave");
  env.folder.WriteFile("se.xyz", "not a wave");
  findSoundPressExpand = FindFakeExpand;
  Run("soundpressplgin", "\"missing.dll|xyz\"");
  Run("soundpressplgin", "\"conv.dll|abc\"");
  Run("dwave", "6,\"se.abc\"");
  EXPECT_EQ(lastConversionInput, "se.abc");
  ASSERT_TRUE(mixChannels.loaded[6]);
  // The first sample is 1234, from the prepared wave, so the buffer holds the converter's output
  // and not the bytes of se.abc.
  EXPECT_EQ(mixChannels.buffers[6][0], 1234);
  EXPECT_FALSE(std::filesystem::exists(EngineTempDir() + "/Quortmp.wav"));  // the sound is in memory now
  // A registered library that cannot be found ends the command without a message.
  Run("dwave", "7,\"se.xyz\"");
  EXPECT_FALSE(mixChannels.loaded[7]);
  // The wave slot folds the extension to lower case before it looks for a converter.
  env.folder.WriteFile("se.ABC", "not a wave");
  Run("wave", "\"se.ABC\"");
  EXPECT_TRUE(IsWavePlaying());
  StopWave();
  // The hook is global, so it is taken back for later tests.
  findSoundPressExpand = nullptr;
  RemoveEngineTempDir();
}

TEST_F(SoundSlots, SystemSoundPlaysOnChannelTen) {
  PlaySystemSound("a.wav");
  EXPECT_TRUE(IsChannelPlaying(10));
}

// Subdirectories are not counted, just regular files directly inside.
size_t FilesIn(const std::string& dir) {
  size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) n += entry.is_regular_file() ? 1 : 0;
  return n;
}

TEST_F(SoundSlots, SoundsComeFromArchivesAndTheirExtractionsAreDeleted) {
  ASSERT_TRUE(CreateEngineTempDir());
  // One member is compressed and the other stored, so both ways out of the archive are used. The
  // levels 77 and 88 tell the two sounds apart.
  env.folder.WriteFile("arc.qra", BuildQraArchive({LzssMember("se\\hit.wav", ConstantWave(441, 77)),
                                                   StoredMember("bgm\\theme.wav", ConstantWave(4410, 88))}));
  ClearArchiveSet();
  archiveSet.archiveMode = true;
  // Mounting comes after the archive is written and archive mode is switched on, with the set
  // emptied first of anything an earlier test mounted.
  MountArchives();
  Run("dwave", "1,\"se\\hit.wav\"");
  ASSERT_TRUE(mixChannels.loaded[1]);
  EXPECT_EQ(mixChannels.buffers[1][0], 77);
  EXPECT_EQ(FilesIn(EngineTempDir()), 0u);  // the whole sound is in memory
  Run("bgm", "\"bgm\\theme.wav\"");
  EXPECT_TRUE(soundSystem.musicFile.temporary);
  EXPECT_EQ(FilesIn(EngineTempDir()), 1u);  // the music streams from its extracted copy
  // Stopping the music is what deletes its extracted copy, so the count returns to 0 while the
  // archive is still mounted.
  Run("bgmstop");
  EXPECT_EQ(FilesIn(EngineTempDir()), 0u);
  ClearArchiveSet();
  RemoveEngineTempDir();
}

}  // namespace
