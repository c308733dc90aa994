// Movie playback in-process, where the mixer, the movie's file and the flags can be looked at: the sound track
// goes through the mixer at the music volume, archive members are extracted and deleted, and one movie at a time.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/archive_set.h"
#include "archive/qra_writer.h"
#include "audio/mix_channels.h"
#include "audio/movie_playback.h"
#include "graphics/screen_overlay.h"
#include "platform/temp_dir.h"
#include "script/cursor.h"
#include "script/loader.h"
#include "script/variables.h"
#include "sound_fixtures.h"
#include "support/movie_files.h"
#include "support/script_errors.h"

namespace {

size_t FilesIn(const std::string& dir) {
  size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) n += entry.is_regular_file() ? 1 : 0;
  return n;
}

class MoviePlayback : public ::testing::Test {
protected:
  MoviePlayback() {
    screenWidth = 640;
    screenHeight = 480;
    env.folder.WriteFile("m.avi", RedGreenBlueAvi());
  }
  ~MoviePlayback() override {
    ReleaseAllMovies();
    ClearArchiveSet();
  }
  void Run(const char* name, const std::string& args = "") { RunBuiltinCommand(name, args); }
  SoundTestEnvironment env;
};

TEST_F(MoviePlayback, TheSoundTrackPlaysThroughTheMixerAtTheMusicVolume) {
  Run("bgmvol", "70");
  Run("movie", "\"m.avi\",async");
  ASSERT_TRUE(movieState.movieGraphActive);
  ASSERT_TRUE(movieState.movieAsync);
  EXPECT_EQ(mixChannels.movie.gain, ExpectedGain(30));
  std::vector<int16_t> mixed(2 * 441);
  MixSound(mixed.data(), 441);
  EXPECT_NEAR(mixed[400], 1000 * ExpectedGain(30) / 32768, 1);
  // A volume command while it plays reaches its sound.
  Run("bgmvol", "40");
  EXPECT_EQ(mixChannels.movie.gain, ExpectedGain(60));
  Run("movie", "stop");
  EXPECT_FALSE(movieState.movieGraphActive);
  EXPECT_FALSE(mixChannels.movie.running);
  EXPECT_FALSE(screenOverlay.shown);
}

TEST_F(MoviePlayback, AMovieFromAnArchiveIsExtractedAndDeletedWhenItEnds) {
  ASSERT_TRUE(CreateEngineTempDir());
  env.folder.WriteFile("arc.qra", BuildQraArchive({LzssMember("mov\\op.avi", RedGreenBlueAvi())}));
  ClearArchiveSet();
  archiveSet.archiveMode = true;
  MountArchives();
  Run("mpegplay", "\"mov\\op.avi\",0");
  EXPECT_EQ(FilesIn(EngineTempDir()), 0u);
  Run("movie", "\"mov\\op.avi\",async");
  EXPECT_TRUE(movieState.file.temporary);
  EXPECT_EQ(FilesIn(EngineTempDir()), 1u);  // the movie plays on from its copy
  // Stopping all sound (a reset) leaves it playing, with its file.
  StopAllSound(true);
  EXPECT_TRUE(movieState.movieGraphActive);
  EXPECT_EQ(FilesIn(EngineTempDir()), 1u);
  // A new movie replaces it, and the first copy goes.
  Run("movie", "\"mov\\op.avi\",async,loop");
  EXPECT_EQ(FilesIn(EngineTempDir()), 1u);
  // So does an avi, which then ends with its own copy.
  Run("avi", "\"mov\\op.avi\",0");
  EXPECT_FALSE(movieState.movieGraphActive);
  EXPECT_EQ(FilesIn(EngineTempDir()), 0u);
  // A wrong keyword after an extracted file leaves no copy behind.
  EXPECT_THROW(Run("movie", "\"mov\\op.avi\",fast"), ScriptError);
  EXPECT_EQ(FilesIn(EngineTempDir()), 0u);
  ClearArchiveSet();
  RemoveEngineTempDir();
}

TEST_F(MoviePlayback, AMissingFileIsPassedOverWithNoloaderror) {
  soundSettings.ignoreMissingFiles = true;
  variables.numeric[1] = 5;
  Run("mpegplay2", "%1,\"none.mpg\",1");
  EXPECT_EQ(variables.numeric[1], 1);
  Run("avi", "\"none.avi\",1");
  // movie reads its keywords all the same, so they are not left for the next statement.
  Run("movie", "\"none.mpg\",pos,1,2,3,4,click,loop");
  EXPECT_EQ(CursorByte(), '\0');
  EXPECT_FALSE(movieState.movieShowing);
}

TEST_F(MoviePlayback, TheWindowClosingReleasesAnAsynchronousMovie) {
  Run("movie", "\"m.avi\",async,loop,pos,10,20,30,40");
  EXPECT_TRUE(screenOverlay.shown);
  EXPECT_EQ(screenOverlay.x, 10);
  EXPECT_EQ(screenOverlay.picture.image.height, 40);
  ShutdownSound();
  EXPECT_FALSE(movieState.movieGraphActive);
  EXPECT_FALSE(movieState.movieShowing);
  EXPECT_FALSE(screenOverlay.shown);
  soundSystem.shuttingDown = false;
  ResetSoundForPass();
}

}  // namespace
