// CD tracks and MIDI music end to end: a game folder played by the headless runner, its sound recorded with
// --audio-out, the recording read back on the virtual clock.
#include <gtest/gtest.h>

#include "sound_fixtures.h"
#include "support/script_errors.h"

namespace {

std::string Script(const std::string& body) { return "*define\ngame\n*start\n" + body + "end\n"; }

RunResult RunRecorded(const GameFolder& game, const std::string& events = "") {
  return game.Run(events, {"--audio-out", game.Path("played.wav")});
}

TEST(CdAndMidiRun, AMidiFileAndTwoCdTracksPlayLoopFadeAndStop) {
  GameFolder game;
  game.WriteFile("song.mid", PianoNoteMidi(200, 1000));
  WriteCdTrack(game, 1, 100, 1000);  // the data track a disc starts with
  WriteCdTrack(game, 2, 400, 2000);
  WriteCdTrack(game, 3, 3000, 3000, "flac");
  game.WriteScript(Script(
      "play \"song.mid\"\nwait 2500\nplaystop\nwait 1500\n"                   // 0: MIDI loops; 2500: stopped
      "cdfadeout 0\nplay \"*2\"\nwait 1500\n"                                  // 4000: track 2 loops
      "playonce \"*3\"\nwait 3500\n"                                           // 5500: track 3 once, ends at 8500
      "cdfadeout 1000\nplay \"*3\"\nwait 1000\n"                               // 9000: a silent fade, then track 3
      "stop\ngetcdvol %1\nwait 500\n"));                                      // 11990: faded out and stopped
  RunResult r = RunRecorded(game);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "65535");  // the fade put the volume back
  const std::vector<int16_t> sound = ReadCapturedSound(game.Path("played.wav"));
  const int t = FirstSoundMs(sound);
  ASSERT_GE(t, 0);
  for (int loop : {0, 1000, 2000}) EXPECT_GT(PeakBetween(sound, t + loop + 30, t + loop + 100), 1000) << loop;
  // The CD starts at once, the synthesizer a few milliseconds after its command: the CD's times count from the
  // first track's start at 4000.
  const int cd = FirstSoundMs(sound, t + 3500) - 4000;
  ASSERT_NEAR(cd, t, 20);
  auto peak = [&](int from, int to) { return PeakBetween(sound, cd + from, cd + to); };
  // A track that plays throughout a stretch leaves no millisecond of it below its level.
  auto steady = [&](int from, int to) { return SteadyLevelBetween(sound, cd + from, cd + to); };
  EXPECT_LT(peak(2800, 4000), 60);
  EXPECT_EQ(peak(3600, 4000), 0);
  // Track 2 ends every 400 ms and the completion notice starts it again within a timer period (30 ms).
  for (auto [from, to] : {std::pair{4040, 4390}, {4440, 4790}, {4870, 5190}}) {
    EXPECT_EQ(steady(from, to), 2000) << from;
    EXPECT_EQ(peak(from, to), 2000) << from;
  }
  EXPECT_EQ(steady(5530, 8480), 3000);
  EXPECT_EQ(peak(5530, 8480), 3000);
  EXPECT_EQ(peak(8520, 10990), 0);
  EXPECT_EQ(steady(11000, 11980), 3000);
  EXPECT_NEAR(peak(11991, 11999), 3000 * 99 / 100, 3);
  EXPECT_NEAR(peak(12481, 12489), 3000 * 50 / 100, 3);
  EXPECT_EQ(peak(12985, 13500), 0);
}

TEST(CdAndMidiRun, TheMenusCdDaItemsStopAndResumeTheTrack) {
  GameFolder game;
  WriteCdTrack(game, 1, 100, 1000);
  WriteCdTrack(game, 2, 5000, 2000);
  game.WriteScript(Script("cdfadeout 0\nplay \"*2\"\nclick\n"));
  RunResult r = RunRecorded(game, "wait 500\nmenu CDOFF\nwait 500\nmenu CDON\nwait 500\nclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<int16_t> sound = ReadCapturedSound(game.Path("played.wav"));
  // The events come at the click wait's next look after their time, a few milliseconds late.
  const int on = FirstSoundMs(sound);
  const int off = FirstSilenceMs(sound, on);
  const int onAgain = FirstSoundMs(sound, off);
  ASSERT_GE(on, 0);
  EXPECT_NEAR(off - on, 500, 20);
  EXPECT_NEAR(onAgain - off, 500, 20);
  EXPECT_EQ(SteadyLevelBetween(sound, on + 1, off - 1), 2000);
  EXPECT_EQ(PeakBetween(sound, off, onAgain), 0);
  // Switched on again, the track starts from its beginning and plays until the run ends.
  EXPECT_EQ(SteadyLevelBetween(sound, onAgain + 1, onAgain + 480), 2000);
}

TEST(CdAndMidiRun, MissingFilesAndTracksAreReported) {
  GameFolder game;
  WriteCdTrack(game, 2, 300, 2000);
  WriteCdTrack(game, 4, 300, 4000);
  const ScriptErrorCase cases[] = {
      {"play \"none.mid\"\n", "ロードエラー", "ファイルnone.midを開けません。"},
      {"playonce \"midi\\none.mid\"\n", "ロードエラー", "ファイルmidi\\none.midを開けません。"},
      {"play \"*3\"\n", "CD-DA再生エラー", "cd/track03.ogg（.mp3 .wav .flac）がありません。"},
      {"getcdvol $1\n", "構文エラー", "getcdvolの第一引数は数字変数です。"},
  };
  for (const auto& c : cases) {
    game.WriteScript(Script(c.lines));
    ExpectScriptError(game.Run(), c.title, c.text, c.lines);
  }
  // A track above the count plays the last one.
  game.WriteScript(Script("play \"*9\"\nwait 200\n"));
  RunResult r = RunRecorded(game);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(PeakBetween(ReadCapturedSound(game.Path("played.wav")), 0, 1000), 4000);
}

TEST(CdAndMidiRun, ADamagedMidiFileIsSilentAndSaysSo) {
  GameFolder game;
  game.WriteFile("bad.mid", "MThd" + Be32(6) + std::string("\0\0\0\1\1\340MTrk\0\0\1\0\220<d", 17));
  game.WriteScript(Script("play \"bad.mid\"\nwait 500\nmov %1,1\n"));
  RunResult r = RunRecorded(game);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "1");
  EXPECT_NE(r.err.find("bad.mid is not a MIDI file that can be played"), std::string::npos) << r.err;
  EXPECT_EQ(PeakBetween(ReadCapturedSound(game.Path("played.wav")), 0, 2000), 0);
}

}  // namespace
