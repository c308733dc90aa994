// The CD slot and its device on the virtual clock: which file plays as which track, ends, loops, the blocking
// fade, CD-DA on and off, a folder without tracks, and the CD volume commands.
#include <gtest/gtest.h>

#include <functional>

#include "audio/cd_player.h"
#include "audio/cd_volume.h"
#include "audio/sound_system.h"
#include "platform/clock.h"
#include "app/command_families.h"
#include "script/variables.h"
#include "sound_fixtures.h"
#include "support/script_errors.h"

namespace {

// Track n is a constant of 1000 × n, so the level of the mixer's output tells which track plays.
int16_t LevelOf(int track) { return static_cast<int16_t>(1000 * track); }

void WriteTracks(const GameFolder& folder, int first, int last, int ms) {
  for (int track = first; track <= last; ++track) WriteCdTrack(folder, track, ms, LevelOf(track));
}

class CdPlayer : public ::testing::Test {
protected:
  CdPlayer() {
    BuildCommandTable();
    soundSystem.cdFadeOutMs = 0;  // the tests that fade ask for it
  }
  SoundTestEnvironment env;
};

TEST(CdTracks, TheFolderDecidesWhichTrackPlays) {
  const struct {
    const char* what;
    std::function<void(const GameFolder&)> write;
    int request;
    int level;  // of the output while it plays; 0: nothing plays
  } cases[] = {
      {"a track above the count plays the last", [](const GameFolder& f) { WriteTracks(f, 1, 10, 500); }, 12, 10000},
      {"the count is the highest track without the data track 1", [](const GameFolder& f) { WriteTracks(f, 2, 5, 500); },
       9, 5000},
      {"a disc of one track holds no music", [](const GameFolder& f) { WriteTracks(f, 1, 1, 500); }, 1, 0},
      {"a wave file comes before a FLAC file of the same track",
       [](const GameFolder& f) {
         WriteCdTrack(f, 1, 500, 100);
         WriteCdTrack(f, 2, 500, 2000, "wav");
         WriteCdTrack(f, 2, 500, 7000, "flac");
       },
       2, 2000},
      {"a FLAC track", [](const GameFolder& f) {
         WriteCdTrack(f, 1, 500, 100);
         WriteCdTrack(f, 3, 500, 3000, "flac");
       },
       3, 3000},
      {"names in any letter case", [](const GameFolder& f) {
         f.WriteFile("CD/TRACK01.WAV", ConstantWave(4410, 100));
         f.WriteFile("CD/Track02.Wav", ConstantWave(22050, 2000));
       },
       2, 2000},
  };
  for (const auto& c : cases) {
    SoundTestEnvironment env;
    c.write(env.folder);
    env.StartRecording();
    PlayCdTrack(c.request, 0);
    env.Advance(400);
    EXPECT_EQ(PeakBetween(env.TakeRecording(), 50, 350), c.level) << c.what;
  }
}

TEST_F(CdPlayer, AMissingOrUnplayableTrackIsAPlaybackError) {
  WriteTracks(env.folder, 2, 2, 300);
  WriteTracks(env.folder, 4, 4, 300);
  env.folder.WriteFile("cd/track05.wav", "RIFF this is no wave");
  const struct {
    int track;
    const char* text;
  } cases[] = {
      {3, "cd/track03.ogg（.mp3 .wav .flac）がありません。"},
      {1, "cd/track01.ogg（.mp3 .wav .flac）がありません。"},
      {-4, "cd/track-4.ogg（.mp3 .wav .flac）がありません。"},
      {5, "cd/track05.wavを再生できません。"},
  };
  for (const auto& c : cases) {
    try {
      PlayCdTrack(c.track, 1);
      ADD_FAILURE() << c.track << " played";
    } catch (const ScriptError& error) {
      const ScriptErrorText e = InUtf8(error);
      EXPECT_EQ(e.title, "CD-DA再生エラー");
      EXPECT_EQ(e.text, c.text);
    }
    soundSystem.cdTrack = -1;
  }
}

TEST_F(CdPlayer, ATrackPlaysToItsEndOnceOrAgainWhenItLoops) {
  WriteTracks(env.folder, 1, 3, 200);
  env.StartRecording();
  PlayCdTrack(2, 0);
  env.Advance(1000);
  EXPECT_FALSE(IsCdPlaying());
  EXPECT_EQ(soundSystem.cdTrack, 2);  // the slot keeps its track after the end
  PlayCdTrack(3, 1);
  env.Advance(1000);
  std::vector<int16_t> sound = env.TakeRecording();
  EXPECT_EQ(PeakBetween(sound, 20, 180), 2000);
  EXPECT_EQ(PeakBetween(sound, 220, 1000), 0);
  EXPECT_EQ(PeakBetween(sound, 1020, 1180), 3000);
  // Without the completion notice the tick restarts a looping track once it has seen it stopped on 11 ticks.
  EXPECT_EQ(PeakBetween(sound, 1220, 1500), 0);
  EXPECT_EQ(PeakBetween(sound, 1600, 1700), 3000);
}

TEST_F(CdPlayer, TheCompletionNoticeRestartsALoopingTrackAtOnceWithoutAFade) {
  WriteTracks(env.folder, 1, 5, 200);
  soundSystem.cdFadeOutMs = 1000;
  env.StartRecording();
  PlayCdTrack(2, 1);
  env.Advance(210);
  const uint32_t before = ClockMs();
  HandleCdCompletion();
  EXPECT_EQ(ClockMs(), before);
  EXPECT_TRUE(IsCdPlaying());
  EXPECT_EQ(soundSystem.cdTrack, 2);
  env.Advance(100);
  EXPECT_EQ(PeakBetween(env.TakeRecording(), 230, 300), 2000);
  // A track that was stopped has no completion to report.
  StopCdDevice();
  HandleCdCompletion();
  EXPECT_FALSE(IsCdPlaying());
}

TEST_F(CdPlayer, TheSameTrackIsNotStartedAgainWhilePlaying) {
  WriteTracks(env.folder, 1, 3, 300);
  env.StartRecording();
  PlayCdTrack(3, 0);
  env.Advance(100);
  PlayCdTrack(3, 0);
  env.Advance(300);
  EXPECT_EQ(PeakBetween(env.TakeRecording(), 320, 390), 0);
}

TEST_F(CdPlayer, TheFadeLowersTheVolumeStopsWaitsASecondAndPutsItBack) {
  WriteTracks(env.folder, 1, 2, 5000);
  soundSystem.cdFadeOutMs = 1000;
  env.StartRecording();
  PlayCdTrack(2, 1);
  env.Advance(500);
  const uint32_t start = ClockMs();
  StopCd();
  EXPECT_EQ(ClockMs() - start, 99u * 10 + 1000);
  EXPECT_EQ(soundSystem.cdTrack, -1);
  EXPECT_EQ(GetCdVolume(), kCdVolumeMaximum);
  PlayCdTrack(2, 0);
  env.Advance(100);
  std::vector<int16_t> sound = env.TakeRecording();
  // Step k of 99 plays at k % of the volume for 10 ms.
  EXPECT_NEAR(PeakBetween(sound, 501, 509), 2000 * 99 / 100, 2);
  EXPECT_NEAR(PeakBetween(sound, 501 + 490, 501 + 499), 2000 * 50 / 100, 2);
  EXPECT_NEAR(PeakBetween(sound, 501 + 980, 501 + 989), 2000 * 1 / 100, 2);
  EXPECT_EQ(PeakBetween(sound, 1495, 2490), 0);
  EXPECT_EQ(PeakBetween(sound, 2500, 2580), 2000);
}

TEST_F(CdPlayer, StopsWithoutAFadeWhenTheConfigurationOrTheTimeSaysSo) {
  WriteTracks(env.folder, 1, 2, 5000);
  const struct {
    int32_t fadeMs;
    bool cdFadeOff;
    uint32_t takesMs;
  } cases[] = {{1000, true, 0}, {0, false, 0}, {-5, false, 0}, {50, false, 99u * 1 + 1000}};
  for (const auto& c : cases) {
    soundSystem.cdFadeOutMs = c.fadeMs;
    soundSettings.cdFadeOff = c.cdFadeOff;
    PlayCdTrack(2, 1);
    const uint32_t start = ClockMs();
    StopCd();
    EXPECT_EQ(ClockMs() - start, c.takesMs) << c.fadeMs;
    EXPECT_FALSE(IsCdPlaying());
  }
}

TEST_F(CdPlayer, CdDaOffRecordsTheTrackAndOnResumesItAfterTheFade) {
  WriteTracks(env.folder, 1, 3, 5000);
  soundSystem.cdFadeOutMs = 1000;
  env.StartRecording();
  StopCdForSwitchingOff();
  cdSettings.cdEnabled = 0;
  PlayCdTrack(3, 1);
  EXPECT_EQ(soundSystem.cdTrack, 3);
  env.Advance(300);
  EXPECT_FALSE(IsCdPlaying());
  cdSettings.cdEnabled = 1;
  const uint32_t start = ClockMs();
  ResumeCdAfterSwitchingOn();
  EXPECT_EQ(ClockMs() - start, 99u * 10 + 1000);
  env.Advance(100);
  EXPECT_TRUE(IsCdPlaying());
  // Off again: the device stops and closes, the track stays recorded for the next switch on.
  StopCdForSwitchingOff();
  cdSettings.cdEnabled = 0;
  EXPECT_FALSE(cdDevice.cdOpen);
  EXPECT_EQ(soundSystem.cdTrack, 3);
  env.Advance(100);
  std::vector<int16_t> sound = env.TakeRecording();
  EXPECT_EQ(PeakBetween(sound, 0, 2290), 0);
  EXPECT_EQ(PeakBetween(sound, 2300, 2390), 3000);
  EXPECT_EQ(PeakBetween(sound, 2392, 2490), 0);
}

TEST_F(CdPlayer, WithoutTracksAPlayTriesFiftyTimesMoreAndNothingRetriesIt) {
  uint32_t start = ClockMs();
  PlayCdTrack(2, 1);
  EXPECT_EQ(ClockMs() - start, 50u * 10);
  EXPECT_TRUE(cdDevice.cdOpenFailed);
  EXPECT_EQ(soundSystem.cdTrack, 2);
  // The looping track never started, so the tick has nothing to restart: time passes as asked.
  start = ClockMs();
  env.Advance(2000);
  EXPECT_EQ(ClockMs() - start, 2000u);
  // Tracks that appear later are found by the next play.
  WriteTracks(env.folder, 1, 2, 300);
  PlayCdTrack(0, 0);
  PlayCdTrack(2, 0);
  EXPECT_TRUE(IsCdPlaying());
}

TEST_F(CdPlayer, TheCdVolumeCommandsActOnThePlayersVolume) {
  WriteTracks(env.folder, 1, 2, 5000);
  const struct {
    const char* commands;  // run one after the other, then getcdvol %1
    int32_t volume;
    int level;             // of track 2 at that volume
  } cases[] = {
      {"", 65535, 2000},
      {"setcdvol 32768", 32768, 1000},
      {"setcdvol -5", 0, 0},
      {"setcdvol 100000", 65535, 2000},
      {"setcdvol 20000;restorecdvol", 20000, 610},
      {"setcdvol 20000;setcdrestorevol 30000;restorecdvol", 30000, 915},
      {"setcdrestorevol 30000;resetcdrestorevol;setcdvol 5;restorecdvol", 5, 0},
  };
  for (const auto& c : cases) {
    SetCdVolume(kCdVolumeMaximum);
    cdVolumeControls.cdRestoreVolume = -1;
    std::string commands = c.commands;
    for (size_t start = 0; start < commands.size();) {
      size_t end = commands.find(';', start);
      if (end == std::string::npos) end = commands.size();
      RunCommandLine(commands.substr(start, end - start));
      start = end + 1;
    }
    RunCommandLine("getcdvol %1");
    EXPECT_EQ(variables.numeric[1], c.volume) << c.commands;
    env.StartRecording();
    PlayCdTrack(2, 0);
    env.Advance(50);
    EXPECT_NEAR(PeakBetween(env.TakeRecording(), 10, 40), c.level, 1) << c.commands;
    PlayCdTrack(0, 0);
  }
  try {
    RunCommandLine("getcdvol $1");
    ADD_FAILURE() << "getcdvol took a string variable";
  } catch (const ScriptError& error) {
    const ScriptErrorText e = InUtf8(error);
    EXPECT_EQ(e.title, "構文エラー");
    EXPECT_EQ(e.text, "getcdvolの第一引数は数字変数です。");
  }
}

}  // namespace
