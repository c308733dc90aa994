// The MIDI slot on the virtual clock: the synthesizer's output while a sequence plays, loops, ends and stops; file
// lookup and its messages; damaged files.
#include <gtest/gtest.h>

#include <dirent.h>

#include "archive/archive_set.h"
#include "archive/qra_writer.h"
#include "audio/midi_player.h"
#include "audio/sound_system.h"
#include "platform/temp_dir.h"
#include "app/command_families.h"
#include "sound_fixtures.h"
#include "support/script_errors.h"

namespace {

// A piano note sounds well above this; its release and the reverb fall far below it within half a second.
constexpr int kHeard = 1000;
constexpr int kFaint = 60;

class MidiPlayer : public ::testing::Test {
protected:
  MidiPlayer() {
    BuildCommandTable();
    env.folder.WriteFile("note.mid", PianoNoteMidi(200, 1000));
  }
  void Run(const char* name, const std::string& args = "") { RunBuiltinCommand(name, args); }
  SoundTestEnvironment env;
};

TEST_F(MidiPlayer, ASequencePlaysOnceAndFallsSilentAfterItsEnd) {
  env.StartRecording();
  Run("playonce", "\"note.mid\"");
  EXPECT_EQ(soundSystem.midiName, "note.mid");
  EXPECT_EQ(soundSystem.midiLoop, 0);
  env.Advance(990);
  EXPECT_FALSE(IsMidiStopped());
  env.Advance(20);
  EXPECT_TRUE(IsMidiStopped());
  env.Advance(2000);
  std::vector<int16_t> sound = env.TakeRecording();
  EXPECT_GT(PeakBetween(sound, 0, 150), kHeard);
  EXPECT_LT(PeakBetween(sound, 700, 1000), kFaint);
  // Once the voices and the effects are quiet the synthesizer is no longer mixed at all.
  EXPECT_EQ(PeakBetween(sound, 2000, 3000), 0);
  EXPECT_EQ(soundSystem.midiName, "note.mid");  // the slot keeps its name after the end
}

TEST_F(MidiPlayer, ALoopingSequenceStartsAgainWithinATickOfItsEnd) {
  env.StartRecording();
  Run("play", "\"note.mid\"");
  EXPECT_EQ(soundSystem.midiLoop, 1);
  env.Advance(3100);
  std::vector<int16_t> sound = env.TakeRecording();
  for (int start : {0, 1000, 2000, 3000}) {
    EXPECT_GT(PeakBetween(sound, start + 30, start + 100), kHeard) << start;
    EXPECT_LT(PeakBetween(sound, start - 200, start), kFaint) << start;
  }
}

TEST_F(MidiPlayer, StopAndPlaystopSilenceTheSequence) {
  for (const char* command : {"stop", "playstop"}) {
    env.StartRecording();
    Run("play", "\"note.mid\"");
    env.Advance(100);
    Run(command);
    EXPECT_EQ(soundSystem.midiName, "");
    EXPECT_FALSE(IsMidiStopped());  // no sequence is open at all
    env.Advance(1500);
    std::vector<int16_t> sound = env.TakeRecording();
    const int playing = PeakBetween(sound, 0, 100);
    EXPECT_GT(playing, kHeard) << command;
    // The voices are cut at once; only the reverb's tail is left, and it dies away.
    EXPECT_LT(PeakBetween(sound, 130, 1500) * 10, playing) << command;
    EXPECT_LT(PeakBetween(sound, 400, 1500), kFaint) << command;
    EXPECT_EQ(PeakBetween(sound, 1000, 1500), 0) << command;
  }
}

TEST_F(MidiPlayer, FilesAreFoundAsTheOtherSoundsAndTheExtensionIsTheNamesOwn) {
  env.folder.WriteFile("bgm/SONG.MID", PianoNoteMidi(200, 1000));
  env.StartRecording();
  Run("play", "\"bgm\\song.mid\"");  // the file's own name is upper case; the name given decides
  env.Advance(100);
  EXPECT_GT(PeakBetween(env.TakeRecording(), 0, 100), kHeard);
  const ScriptErrorCase cases[] = {
      {"\"none.mid\"", "ロードエラー", "ファイルnone.midを開けません。"},
      // The extension test is exact: an upper-case one needs a sound press plug-in.
      {"\"bgm\\SONG.MID\"", "ロードエラー", "ファイルbgm\\SONG.MIDを開けません。"},
  };
  for (const auto& c : cases) {
    try {
      Run("play", c.lines);
      ADD_FAILURE() << c.lines;
    } catch (const ScriptError& error) {
      const ScriptErrorText e = InUtf8(error);
      EXPECT_EQ(e.title, c.title);
      EXPECT_EQ(e.text, c.text);
    }
  }
  soundSettings.ignoreMissingFiles = true;
  Run("play", "\"none.mid\"");
  EXPECT_EQ(soundSystem.midiName, "none.mid");
  EXPECT_FALSE(IsMidiStopped());
}

size_t FilesIn(const std::string& dir) {
  size_t n = 0;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
    closedir(d);
  }
  return n;
}

TEST_F(MidiPlayer, ASequenceFromAnArchivePlaysAndItsExtractionGoesWithIt) {
  ASSERT_TRUE(CreateEngineTempDir());
  env.folder.WriteFile("arc.qra", BuildQraArchive({LzssMember("bgm\\packed.mid", PianoNoteMidi(200, 1000))}));
  ClearArchiveSet();
  archiveSet.archiveMode = true;
  MountArchives();
  env.StartRecording();
  Run("play", "\"bgm\\packed.mid\"");
  EXPECT_TRUE(soundSystem.midiFile.temporary);
  EXPECT_EQ(FilesIn(EngineTempDir()), 1u);
  env.Advance(100);
  Run("playstop");
  EXPECT_EQ(FilesIn(EngineTempDir()), 0u);
  EXPECT_GT(PeakBetween(env.TakeRecording(), 0, 100), kHeard);
  ClearArchiveSet();
  RemoveEngineTempDir();
}

TEST_F(MidiPlayer, DamagedFilesLeaveTheSlotSilentAndTheGameGoingOn) {
  const std::string good = PianoNoteMidi(200, 1000);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"an empty file", ""},
      {"text", "this is no music"},
      {"a file cut in the middle of its track", good.substr(0, good.size() - 5)},
      {"a header only", good.substr(0, 14)},
      {"time code division", good.substr(0, 12) + std::string("\xE7\x28", 2) + good.substr(14)},
  };
  for (const auto& c : cases) {
    env.folder.WriteFile("bad.mid", c.bytes);
    env.StartRecording();
    Run("play", "\"bad.mid\"");
    EXPECT_EQ(soundSystem.midiName, "bad.mid") << c.what;
    env.Advance(300);
    EXPECT_EQ(PeakBetween(env.TakeRecording(), 0, 300), 0) << c.what;
    EXPECT_FALSE(IsMidiStopped()) << c.what;  // nothing is open, so nothing restarts
    Run("playstop");
  }
}

TEST_F(MidiPlayer, ARiffMidiFilePlays) {
  const std::string smf = PianoNoteMidi(200, 1000);
  const std::string body = "RMID" + Chunk("data", smf);
  env.folder.WriteFile("wrapped.mid", "RIFF" + Le32(static_cast<uint32_t>(body.size())) + body);
  env.StartRecording();
  Run("playonce", "\"wrapped.mid\"");
  env.Advance(1100);
  EXPECT_TRUE(IsMidiStopped());
  EXPECT_GT(PeakBetween(env.TakeRecording(), 0, 100), kHeard);
}

}  // namespace
