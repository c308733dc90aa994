// The sound commands end to end through the headless runner, and their messages.
#include <gtest/gtest.h>

#include "audio/sound_system.h"
#include "app/command_families.h"
#include "script/commands.h"
#include "sound_fixtures.h"
#include "support/script_errors.h"

namespace {

// Feeds short scripts to the headless runner and judges a run from outside, by its exit status,
// the script variables it leaves and the error it reports. Script wraps the lines under test in a
// define block and a final end, and a GameFolder supplies sound files where they have to exist.
// The text passed to Run plays the part of the player's input, so its waits and clicks set the
// timing. One test calls the commands in-process instead, because it looks at soundSystem after
// the error has been thrown.
std::string Script(const std::string& body) { return "*define\ngame\n*start\n" + body + "end\n"; }

// A millisecond is 44.1 frames, so the factor is kept in integers: 50 ms gives 50 * 441 / 10 =
// 2205 frames.
std::string WaveOfMs(int ms) { return ConstantWave(ms * 441 / 10, 1000); }

TEST(SoundCommands, VolumesAreStoredAndReadBack) {
  // The def forms write the same stored values as the plain ones, so %4 to %6 must read 5, 6 and 7
  // and no longer 40, 30 and 70. The two chvol lines only have to pass without an error: 150 is
  // accepted for a channel, though sevol would refuse it.
  RunResult r = RunScript(Script(
      "voicevol 30\nsevol 40\nbgmvol 70\ngetvoicevol %1\ngetsevol %2\ngetbgmvol %3\n"
      "defsevol 5\ndefvoicevol 6\ndefmp3vol 7\ngetsevol %4\ngetvoicevol %5\ngetmp3vol %6\nchvol 3,150\nchvol 3,-1\n"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "30");
  EXPECT_EQ(r.Var("%2"), "40");
  EXPECT_EQ(r.Var("%3"), "70");
  EXPECT_EQ(r.Var("%4"), "5");
  EXPECT_EQ(r.Var("%5"), "6");
  EXPECT_EQ(r.Var("%6"), "7");
}

TEST(SoundCommands, ErrorsNameTheProblem) {
  // Fifty-one registrations are enough to bring up the message about too many plug-ins. The table
  // below takes this string's c_str(), so it has to be complete before the table is built.
  std::string tooMany;
  for (int i = 0; i < 51; ++i) tooMany += "soundpressplgin \"conv.dll|mid\"\n";
  // The expected texts also fix two details of the commands: getmp3vol reports under the name
  // getbgmvol, and a voice shortcut is reported with the path made from it, so vhero names
  // voice\hero.wav and mvhero names voice\hero.mp3.
  const ScriptErrorCase cases[] = {
      {"sevol 150\n", "エラー", "ボリュームは０～１００です。"},
      {"voicevol -1\n", "エラー", "ボリュームは０～１００です。"},
      {"defsevol 101\n", "エラー", "ボリュームは０～１００です。"},
      {"mp3vol 200\n", "エラー", "ボリュームは０～１００です。"},
      {"sevol -2147483647\n", "エラー", "ボリュームは０～１００です。"},
      {"bgmvol -2147483647\n", "エラー", "ボリュームは０～１００です。"},
      {"defvoicevol 101\n", "エラー", "ボリュームは０～１００です。"},
      {"defbgmvol -1\n", "エラー", "ボリュームは０～１００です。"},
      {"defmp3vol 101\n", "エラー", "ボリュームは０～１００です。"},
      {"getvoicevol $1\n", "構文エラー", "getvoicevolの第一引数は数字変数です。"},
      {"getsevol 5\n", "構文エラー", "getsevolの第一引数は数字変数です。"},
      {"getmp3vol 5\n", "構文エラー", "getbgmvolの第一引数は数字変数です。"},
      {"getbgmvol $2\n", "構文エラー", "getbgmvolの第一引数は数字変数です。"},
      {"dwave 1,\"nofile.wav\"\n", "ロードエラー", "ファイルnofile.wavを開けません。"},
      {"dwaveloop 2,\"noloop.wav\"\n", "ロードエラー", "ファイルnoloop.wavを開けません。"},
      {"dwaveload 3,\"noload.wav\"\n", "ロードエラー", "ファイルnoload.wavを開けません。"},
      {"wave \"nowave.wav\"\n", "ロードエラー", "ファイルnowave.wavを開けません。"},
      {"waveloop \"se\\nowave.wav\"\n", "ロードエラー", "ファイルse\\nowave.wavを開けません。"},
      {"bgm \"nomusic.ogg\"\n", "ロードエラー", "ファイルnomusic.oggを開けません。"},
      {"loopbgm \"nointro.wav\",\"noloop.wav\"\n", "ロードエラー", "ファイルnointro.wavを開けません。"},
      {"vhero\n", "ロードエラー", "ファイルvoice\\hero.wavを開けません。"},
      {"dvhero\n", "ロードエラー", "ファイルvoice\\hero.wavを開けません。"},
      {"mvhero\n", "ロードエラー", "ファイルvoice\\hero.mp3を開けません。"},
      // nodv passes over missing voices on the mixing channels only.
      {"nodv\nvhero\n", "ロードエラー", "ファイルvoice\\hero.wavを開けません。"},
      {"nodv\nmvhero\n", "ロードエラー", "ファイルvoice\\hero.mp3を開けません。"},
      {"nodv\ndwaveload 1,\"nofile.wav\"\n", "ロードエラー", "ファイルnofile.wavを開けません。"},
      {tooMany.c_str(), "エラー", "Sound press plug-in設定が多すぎます。"},
  };
  for (const ScriptErrorCase& c : cases) {
    // A run is checked for one title and one text, so each case needs a run to itself.
    RunResult r = RunScript(Script(c.lines));
    ExpectScriptError(r, c.title, c.text, c.lines);
  }
}

TEST(SoundCommands, NodvPassesOverMissingChannelSounds) {
  // The mov comes last, so %1 holds 1 only if the script got past all three missing sounds.
  RunResult r = RunScript(Script("nodv\ndvhero\ndwave 1,\"nofile.wav\"\ndwaveloop 2,\"nofile.wav\"\nmov %1,1\n"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "1");
}

TEST(SoundCommands, ForeignExtensionWithoutAPluginIsAMissingFile) {
  GameFolder game;
  // This file and se.abc do exist in the folder, so the report that they cannot be opened comes
  // from their kind and not from their absence.
  game.WriteFile("a.mid", "MThd");
  game.WriteFile("se.abc", "not a wave");
  // The introduction has to be present, or the loopbgm case would stop at the first name and not
  // reach the missing loop part.
  game.WriteFile("intro.wav", WaveOfMs(50));
  const ScriptErrorCase cases[] = {
      {"wave \"a.mid\"\n", "ロードエラー", "ファイルa.midを開けません。"},
      {"dwave 1,\"se.abc\"\n", "ロードエラー", "ファイルse.abcを開けません。"},
      // A converter registered for another extension, or written without its bar, does not take the file.
      {"soundpressplgin \"conv.dll|xyz\"\nsoundpressplgin \"abc\"\ndwave 1,\"se.abc\"\n", "ロードエラー",
       "ファイルse.abcを開けません。"},
      // Both files of the pair are looked up: the report names the loop part that is missing.
      {"loopbgm \"intro.wav\",\"noloop.wav\"\n", "ロードエラー", "ファイルnoloop.wavを開けません。"},
  };
  for (const ScriptErrorCase& c : cases) {
    // The folder and its sounds are shared by the cases; just the script is written anew for each.
    game.WriteScript(Script(c.lines));
    ExpectScriptError(game.Run(), c.title, c.text, c.lines);
  }
}

TEST(SoundCommands, UpperCaseWaveExtensionPlaysOnWaveSlotAndChannels) {
  GameFolder game;
  game.WriteFile("HIT.WAV", WaveOfMs(50));
  // The script spells the name exactly as it is on disk, so the test depends on the extension
  // being recognised in upper case and not on a file search that ignores case.
  game.WriteScript(Script("wave \"HIT.WAV\"\ndwave 2,\"HIT.WAV\"\n"));
  RunResult r = game.Run();
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(SoundCommands, VolumeOutOfRangeIsStoredBeforeTheReport) {
  // No runner is started here, so the table that FindBuiltinCommand searches has to be built
  // first.
  BuildCommandTable();
  // The stored value is an attenuation, 100 minus the volume: 150 gives -50, -20 gives 120 and 130
  // gives -30. The range check that throws comes after the store, so these odd values remain.
  const struct {
    const char* command;
    const char* value;
    int32_t expected;
    int32_t (*stored)();
  } cases[] = {
      {"sevol", "150", -50, [] { return soundSystem.seAttenuation; }},
      {"voicevol", "-20", 120, [] { return soundSystem.voiceAttenuation; }},
      {"bgmvol", "130", -30, [] { return soundSystem.musicAttenuation.load(); }},
  };
  for (const auto& c : cases) {
    UseScriptText(c.value);
    EXPECT_THROW(FindBuiltinCommand(c.command)(), ScriptError) << c.command;
    EXPECT_EQ(c.stored(), c.expected) << c.command;
  }
  // soundSystem outlives the test, so the out-of-range values are put back to full volume for
  // whatever runs next in this process.
  soundSystem.seAttenuation = soundSystem.voiceAttenuation = 0;
  soundSystem.musicAttenuation = 0;
}

TEST(SoundCommands, MusicDucksWhileAVoicePlaysAndComesBackAfterIt) {
  GameFolder game;
  game.WriteFile("voice.wav", WaveOfMs(800));
  game.WriteScript(Script("bgmdownmode 1\nbgmvol 100\ndwave 0,\"voice.wav\"\n一@\ngetbgmvol %1\n二@\ngetbgmvol %2\n"));
  // The first click comes at 500 ms, while the 800 ms voice still plays, and %1 reads the halved
  // volume. The second comes at about 1200 ms, after its end, and %2 reads 100 again.
  RunResult r = game.Run("wait 500\nclick\nwait 700\nclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "50");
  EXPECT_EQ(r.Var("%2"), "100");
}

TEST(SoundCommands, AutomaticModeWaitsForTheVoiceAndNoLonger) {
  GameFolder game;
  game.WriteFile("voice/long.wav", WaveOfMs(600));
  game.WriteFile("voice/long.mp3", WaveOfMs(600));  // the music slot reads any format it recognises
  // A row without a voice to wait for ends at exactly 100 ms. A voice of 600 ms stretches the wait
  // to its own end; the lower limit is 590 because the timer starts again just after the voice
  // does. In the last row the page click comes before the timer, so part of the voice has already
  // passed and the limit drops to 450.
  const struct {
    const char* voice;
    int low, high;  // when the automatic wait of 100 ms ends
    const char* events = "menu AUTO\n";
  } cases[] = {
      {"", 100, 100},
      {"dvlong\n", 590, 650},
      {"mvlong\n", 590, 650},
      {"mvlong\nmp3stop\n", 100, 100},  // a voice stopped before the wait leaves nothing to wait for
      {"mvlong\ndvlong\nmp3stop\n", 100, 100},  // once voices go through the music slot, only it counts
      {"vlong\n", 590, 650},
      // The player's click on the page stops a voice on the wave slot, but not one on channel 0.
      {"vlong\n一@\n", 100, 100, "click\nmenu AUTO\n"},
      {"dvlong\n一@\n", 450, 650, "click\nmenu AUTO\n"},
  };
  for (const auto& c : cases) {
    // Script() is not used because automode and its time belong in the define block.
    game.WriteScript("*define\nautomode\nautomode_time 100\ngame\n*start\n" + std::string(c.voice) +
                     "resettimer\nclick\ngettimer %1\nend\n");
    RunResult r = game.Run(c.events);
    ASSERT_EQ(r.status, 0) << r.err;
    // Checked before the conversions below, since std::stoi throws on an empty string.
    ASSERT_FALSE(r.Var("%1").empty()) << "the wait never ended: " << c.voice;
    EXPECT_GE(std::stoi(r.Var("%1")), c.low) << c.voice;
    EXPECT_LE(std::stoi(r.Var("%1")), c.high) << c.voice;
  }
}

TEST(SoundCommands, MusicChangeFadesTheOldMusicOutFirst) {
  GameFolder game;
  game.WriteFile("a.wav", WaveOfMs(3000));
  game.WriteFile("b.wav", WaveOfMs(3000));
  // The timer starts again after the page, so %1 is the time the second bgm command takes: it
  // returns once the old music has faded.
  game.WriteScript(Script("bgmfadeout 1000\nbgm \"a.wav\"\n一@\nresettimer\nbgm \"b.wav\"\ngettimer %1\n"
                          "wait 200\nbgm \"a.wav\"\ngettimer %2\n"));
  // The first run clicks; the second holds the skip key, which also ends the click wait.
  RunResult plain = game.Run("click\n");
  ASSERT_EQ(plain.status, 0) << plain.err;
  // The full fade of 1000 ms, with some room for its steps.
  EXPECT_GE(std::stoi(plain.Var("%1")), 950);
  EXPECT_LE(std::stoi(plain.Var("%1")), 1100);
  RunResult skipping = game.Run("hold ctrl\n");
  ASSERT_EQ(skipping.status, 0) << skipping.err;
  // With the skip key held the same fade takes little more than 100 ms.
  EXPECT_GE(std::stoi(skipping.Var("%1")), 100);
  EXPECT_LE(std::stoi(skipping.Var("%1")), 170);
  // The wait between the two changes is cut short by the held skip key; the second fade is short again.
  EXPECT_LE(std::stoi(skipping.Var("%2")) - std::stoi(skipping.Var("%1")), 400);
}

TEST(SoundCommands, EverySlotPlaysGeneratedWavesAndStopsCleanly) {
  GameFolder game;
  game.WriteFile("a.wav", WaveOfMs(200));
  game.WriteFile("b.wav", WaveOfMs(100));
  game.WriteFile("voice/hero.wav", WaveOfMs(100));
  game.WriteFile("x.mid", PianoNoteMidi(100, 300));
  WriteCdTrack(game, 1, 100, 1000);
  WriteCdTrack(game, 2, 100, 1000);
  // Music, loop pair, wave slot, channels, voices, CD and MIDI are started on top of one another
  // and then stopped one by one. Nothing but the exit status is checked, so a failure shows up as
  // an error or a crash.
  game.WriteScript(Script(
      "bgmfadeout 200\nbgmfadein 100\nbgm \"a.wav\"\nloopbgm \"a.wav\",\"b.wav\"\nwave \"b.wav\"\nwaveloop \"b.wav\"\n"
      "dwave 1,\"a.wav\"\ndwaveloop 2,\"b.wav\"\ndwaveload 3,\"a.wav\"\ndwaveplay 3\ndwaveplayloop 3\n"
      "dvhero\nvhero\nplay \"*2\"\nplayonce \"x.mid\"\n一@\nstop\nbgm \"b.wav\"\nplaystop\ndwavestop 2\n"
      "wavestop\nloopbgmstop\nbgmstop\nmp3fadeout 0\nmp3 \"a.wav\"\ndwave 1,\"\"\nvoltest\ndsound\n"));
  RunResult r = game.Run("wait 1000\nclick\n");
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(SoundCommands, NumbersAtTheEndsOfTheRangeAreTakenSafely) {
  GameFolder game;
  game.WriteFile("a.wav", WaveOfMs(300));
  game.WriteFile("b.wav", WaveOfMs(300));
  // Negative fade times end their fades at once (at volume 1 a step's slot is the whole time); a huge channel
  // volume is just full volume.
  game.WriteScript(Script("dwaveloop 3,\"a.wav\"\nchvol 3,-2147483647\nchvol 3,2147483647\nbgmvol 1\n"
                          "bgmfadeout -2147483647\nbgmfadein -2147483647\nbgm \"a.wav\"\nresettimer\nbgm \"b.wav\"\n"
                          "gettimer %1\nmov %2,1\n"));
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%2"), "1");
  // An empty %1 counts as 0 to keep std::stoi from throwing; a script that stopped early is
  // already reported by %2, which is set last.
  EXPECT_LT(std::stoi(r.Var("%1").empty() ? "0" : r.Var("%1")), 100);
}

TEST(SoundCommands, DamagedSoundFilesPlayNothingAndTheGameGoesOn) {
  GameFolder game;
  // The file begins with the right mark for its format and goes on with filler, so its name and
  // first bytes give no hint of the damage.
  game.WriteFile("bad.ogg", "OggS" + std::string(300, '\x11'));
  game.WriteFile("bad.mp3", std::string("\xff\xfb\x90\x64", 4) + std::string(900, '\x22'));
  game.WriteFile("bad.wav", "RIFF\x10\0\0\0WAVEfmt \xff\xff\xff\x7f");
  game.WriteScript(Script("dwave 1,\"bad.ogg\"\ndwave 2,\"bad.wav\"\nbgm \"bad.mp3\"\nwave \"bad.wav\"\n"
                          "loopbgm \"bad.wav\",\"bad.ogg\"\nmov %1,1\n"));
  RunResult r = game.Run();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "1");
  // The music slot does report the damage, but as a line of output beside a normal exit, not as a
  // script error.
  EXPECT_NE(r.err.find("cannot decode the music file"), std::string::npos) << r.err;
}

}  // namespace
