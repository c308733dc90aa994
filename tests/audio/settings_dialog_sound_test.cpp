// What the settings dialogs do to the sound that plays, recorded with --audio-out: the volume sliders reach every
// channel while the dialog is still open, and a new CD drive starts the playing track again.
#include <gtest/gtest.h>

#include "sound_fixtures.h"

namespace {

TEST(SettingsDialogSound, TheEffectSliderSilencesEveryEffectChannelAtOnce) {
  GameFolder game;
  game.WriteFile("v.wav", ConstantWave(4410, 1000));
  game.WriteFile("e.wav", ConstantWave(4410, 2000));
  game.WriteScript("*define\ngame\n*start\ndwaveloop 0,\"v.wav\"\ndwaveloop 1,\"e.wav\"\ndwaveloop 2,\"e.wav\"\n"
                   "click\nend\n");
  RunResult r = game.Run("wait 300\nmenu DWAVEVOLUME\nwait 300\nkey tab\nkey end\nwait 300\nkey escape\nwait 300\n"
                         "click\n",
                         {"--audio-out", game.Path("played.wav")});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<int16_t> sound = ReadCapturedSound(game.Path("played.wav"));
  const int t = FirstSoundMs(sound);
  ASSERT_GE(t, 0);
  // The voice and the two effects; then, from the key on, the voice alone, before the dialog closes and after.
  EXPECT_EQ(SteadyLevelBetween(sound, t + 10, t + 280), 5000);
  EXPECT_EQ(SteadyLevelBetween(sound, t + 640, t + 880), 1000);
  EXPECT_EQ(PeakBetween(sound, t + 640, t + 880), 1000);
  EXPECT_EQ(SteadyLevelBetween(sound, t + 940, t + 1180), 1000);
  EXPECT_EQ(PeakBetween(sound, t + 940, t + 1180), 1000);
}

TEST(SettingsDialogSound, ChoosingTheDriveStartsThePlayingTrackAgain) {
  GameFolder game;
  WriteCdTrack(game, 1, 100, 1000);
  WriteCdTrack(game, 2, 400, 2000);
  game.WriteScript("*define\ngame\n*start\nplayonce \"*2\"\nclick\nend\n");
  RunResult r =
      game.Run("wait 300\nmenu CDDRIVE\nkey return\nwait 1000\nclick\n", {"--audio-out", game.Path("played.wav")});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<int16_t> sound = ReadCapturedSound(game.Path("played.wav"));
  const int t = FirstSoundMs(sound);
  ASSERT_GE(t, 0);
  // Played once, the 400 ms track would end at 400; started again at 300 it plays on to 700.
  const int end = FirstSilenceMs(sound, t);
  EXPECT_NEAR(end - t, 700, 20);
  EXPECT_EQ(SteadyLevelBetween(sound, t + 420, end - 20), 2000);
  EXPECT_EQ(PeakBetween(sound, end + 1, end + 500), 0);
}

}  // namespace
