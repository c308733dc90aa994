// The movie commands end to end through the headless runner: movies made in the test play on the virtual clock,
// the screenshots show their frames and then the game picture again, clicks skip what may be skipped, and
// damaged files end cleanly.
#include <gtest/gtest.h>

#include <string>

#include "support/game_fixture.h"
#include "support/movie_files.h"

namespace {

constexpr uint32_t kWhite = 0xffffff, kRed = 0xff0000, kGreen = 0x00ff00, kBlue = 0x0000ff;

std::string Script(const std::string& body, const std::string& header = "") {
  return header + "*define\ngame\n*start\nbg white,1\n" + body + "end\n";
}

// A game folder holding the red, green and blue movie.
class MovieGame : public ::testing::Test {
protected:
  MovieGame() { game.WriteFile("m.avi", RedGreenBlueAvi()); }
  RunResult Run(const std::string& body, const std::string& events = "", const std::string& header = "") {
    game.WriteScript(Script(body, header));
    return game.Run(events, {"--screenshot", game.Path("end.bmp"), "--time-limit", "60000"});
  }
  int64_t Pixel(const std::string& shot, int x, int y) { return BmpPixel(game.ReadFile(shot), x, y); }
  GameFolder game;
};

int Number(const RunResult& r, const std::string& var) { return std::stoi(r.Var(var)); }

TEST_F(MovieGame, EachPlayerShowsTheFramesInTimeAndGivesTheGamePictureBack) {
  const char* commands[] = {"avi \"m.avi\",0", "mpegplay \"m.avi\",0", "mpegplay2 %2,\"m.avi\",0", "movie \"m.avi\""};
  for (const char* command : commands) {
    RunResult r = Run(std::string("resettimer\n") + command + "\ngettimer %1\n",
                      "after 50 shot a.bmp\nafter 100 shot b.bmp\nafter 100 shot c.bmp\n");
    ASSERT_EQ(r.status, 0) << command << "\n" << r.err;
    // Three frames of 100 ms and 300 ms of sound: the command returns when both have played.
    EXPECT_GE(Number(r, "%1"), 300) << command;
    EXPECT_LE(Number(r, "%1"), 310) << command;
    EXPECT_EQ(Pixel("a.bmp", 320, 240), kRed) << command;
    EXPECT_EQ(Pixel("b.bmp", 0, 0), kGreen) << command;
    EXPECT_EQ(Pixel("c.bmp", 639, 479), kBlue) << command;
    EXPECT_EQ(Pixel("end.bmp", 320, 240), kWhite) << command;
  }
}

TEST_F(MovieGame, AClickEndsOnlyAMovieThatAllowsIt) {
  const struct {
    const char* command;
    const char* events;
    int least, most;  // the time the command took
  } cases[] = {
      {"avi \"m.avi\",1", "wait 100\nclick\n", 100, 130},
      {"mpegplay \"m.avi\",1", "wait 100\nclick\n", 100, 130},
      {"mpegplay2 %2,\"m.avi\",1", "wait 100\nclick\n", 100, 130},
      {"movie \"m.avi\",click", "wait 100\nclick\n", 100, 130},
      {"movie \"m.avi\",loop,click", "wait 700\nclick\n", 700, 730},
      {"avi \"m.avi\",0", "after 100 click\n", 300, 310},
      {"mpegplay \"m.avi\",0", "after 100 click\n", 300, 310},
      {"movie \"m.avi\"", "after 100 click\n", 300, 310},
      // avi leaves the click that skipped it recorded; the next movie is not skipped by it.
      {"avi \"m.avi\",1\nmovie \"m.avi\",click", "wait 100\nclick\n", 400, 440},
  };
  for (const auto& c : cases) {
    RunResult r = Run(std::string("resettimer\n") + c.command + "\ngettimer %1\n", c.events);
    ASSERT_EQ(r.status, 0) << c.command << "\n" << r.err;
    EXPECT_GE(Number(r, "%1"), c.least) << c.command;
    EXPECT_LE(Number(r, "%1"), c.most) << c.command;
    EXPECT_EQ(Pixel("end.bmp", 10, 10), kWhite) << c.command;
  }
}

TEST_F(MovieGame, ALoopWithoutClickEndsOnlyWithTheWindow) {
  const char* eventFiles[] = {"", "click\nclick\nafter 1000 quit\n"};
  for (const char* events : eventFiles) {
    RunResult r = Run("movie \"m.avi\",loop\nmov %1,1\n", events);
    EXPECT_EQ(r.status, 0) << events << "\n" << r.err;
    EXPECT_EQ(r.Var("%1"), "0") << events;
  }
}

TEST_F(MovieGame, ClosingTheWindowEndsAMovieThatCannotBeSkipped) {
  RunResult r = Run("mpegplay \"m.avi\",0\nmov %1,1\n", "after 100 quit\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "0");
}

TEST_F(MovieGame, AnAsynchronousMovieRunsOnWhileTheScriptGoesOn) {
  // Without loop it stays on its last frame; with loop it starts again; the stop form takes it away.
  const struct {
    const char* body;
    uint32_t shown;
  } cases[] = {
      {"movie \"m.avi\",async\ngettimer %1\nwait 1000\n", kBlue},
      {"movie \"m.avi\",loop,async\ngettimer %1\nwait 450\n", kGreen},
      {"movie \"m.avi\",async\ngettimer %1\nwait 150\nmovie stop\n", kWhite},
  };
  for (const auto& c : cases) {
    RunResult r = Run(std::string("resettimer\n") + c.body);
    ASSERT_EQ(r.status, 0) << c.body << "\n" << r.err;
    EXPECT_EQ(r.Var("%1"), "0") << c.body;  // the command returned at once
    EXPECT_EQ(Pixel("end.bmp", 320, 240), c.shown) << c.body;
  }
}

TEST_F(MovieGame, PositionPlacesTheVideoAndTheGamePictureStaysAround) {
  AviSpec spec;
  spec.frames = {{kRed, kBlue}};
  game.WriteFile("halves.avi", AviBytes(spec));
  RunResult r = Run("movie \"halves.avi\",pos,80,60,480,360,click\n", "shot mid.bmp\nclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The 8 x 6 frame is stretched smoothly, so its halves blend where they meet, around y = 240.
  const struct {
    int x, y;
    uint32_t colour;
  } pixels[] = {
      {79, 60, kWhite},  {80, 59, kWhite},  {80, 60, kRed},    {559, 60, kRed},   {560, 60, kWhite},
      {80, 150, kRed},   {80, 330, kBlue},  {559, 419, kBlue}, {80, 420, kWhite}, {320, 20, kWhite},
  };
  for (const auto& p : pixels) EXPECT_EQ(Pixel("mid.bmp", p.x, p.y), p.colour) << p.x << "," << p.y;
  EXPECT_EQ(Pixel("end.bmp", 320, 240), kWhite);
}

TEST_F(MovieGame, AVideoReachingPastTheScreenIsCutAtItsEdges) {
  AviSpec spec;
  spec.frames = {{kRed, kBlue}};
  game.WriteFile("halves.avi", AviBytes(spec));
  // 1000 x 400 from (-200, -100): the halves meet around y = 100; the screen shows x 0..639 of it.
  RunResult r = Run("movie \"halves.avi\",pos,-200,-100,1000,400,click\n", "shot mid.bmp\nclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Pixel("mid.bmp", 0, 0), kRed);
  EXPECT_EQ(Pixel("mid.bmp", 639, 20), kRed);
  EXPECT_EQ(Pixel("mid.bmp", 639, 180), kBlue);
  EXPECT_EQ(Pixel("mid.bmp", 0, 299), kBlue);
  EXPECT_EQ(Pixel("mid.bmp", 0, 300), kWhite);
  EXPECT_EQ(Pixel("mid.bmp", 639, 300), kWhite);
}

TEST_F(MovieGame, AviFillsTheScreenOfEverySize) {
  const struct {
    const char* header;
    int width, height;
  } screens[] = {{"", 640, 480}, {";mode800\n", 800, 600}, {";mode400\n", 400, 300}, {";mode320\n", 320, 240}};
  for (const auto& s : screens) {
    RunResult r = Run("avi \"m.avi\",0\n", "after 50 shot mid.bmp\n", s.header);
    ASSERT_EQ(r.status, 0) << s.width << "\n" << r.err;
    EXPECT_EQ(Pixel("mid.bmp", 0, 0), kRed) << s.width;
    EXPECT_EQ(Pixel("mid.bmp", s.width - 1, s.height - 1), kRed) << s.width;
    EXPECT_EQ(Pixel("end.bmp", s.width - 1, s.height - 1), kWhite) << s.width;
  }
}

TEST_F(MovieGame, APathLongerThanTheOldBufferIsPlayedWhole) {
  std::string name;
  for (int i = 0; i < 5; ++i) name += std::string(60, static_cast<char>('a' + i)) + "\\";
  name += "m.avi";
  std::string onDisk = name;
  for (char& c : onDisk) c = c == '\\' ? '/' : c;
  game.WriteFile(onDisk, RedGreenBlueAvi());
  RunResult r = Run("resettimer\nmpegplay \"" + name + "\",0\ngettimer %1\n", "after 150 shot mid.bmp\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_GE(Number(r, "%1"), 300);
  EXPECT_EQ(Pixel("mid.bmp", 320, 240), kGreen);
}

TEST_F(MovieGame, DamagedFilesArePassedOverWithoutHanging) {
  const std::string whole = RedGreenBlueAvi();
  game.WriteFile("empty.avi", "");
  game.WriteFile("garbage.avi", std::string(3000, 'q'));
  game.WriteFile("header.avi", whole.substr(0, 200));
  game.WriteFile("cut.avi", whole.substr(0, whole.size() / 2));
  const char* commands[] = {"mpegplay2 %2,\"empty.avi\",0", "mpegplay2 %2,\"garbage.avi\",0",
                            "mpegplay2 %2,\"header.avi\",1",  "mpegplay2 %2,\"cut.avi\",0",
                            "movie \"empty.avi\",click",      "movie \"garbage.avi\",pos,0,0,10,10",
                            "movie \"cut.avi\""};
  for (const char* command : commands) {
    RunResult r = Run(std::string("resettimer\n") + command + "\ngettimer %1\nmov %3,1\n");
    ASSERT_EQ(r.status, 0) << command << "\n" << r.err;
    EXPECT_EQ(r.Var("%3"), "1") << command;
    // Never longer than the whole movie: a damaged file plays at most what it holds.
    EXPECT_LE(Number(r, "%1"), 310) << command;
    if (command[1] == 'p') {
      EXPECT_EQ(r.Var("%2"), "1") << command;  // the player itself could be made
    }
    EXPECT_EQ(Pixel("end.bmp", 320, 240), kWhite) << command;
  }
}

TEST_F(MovieGame, ACutAviPlaysWhatItHolds) {
  const std::string whole = RedGreenBlueAvi();
  game.WriteFile("cut.avi", whole.substr(0, whole.size() / 2));
  RunResult r = Run("resettimer\navi \"cut.avi\",0\ngettimer %1\n", "after 50 shot a.bmp\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Pixel("a.bmp", 320, 240), kRed);
  EXPECT_LT(Number(r, "%1"), 300);
}

TEST_F(MovieGame, ErrorsNameTheProblem) {
  game.WriteFile("empty.avi", "");
  game.WriteFile("garbage.avi", std::string(3000, 'q'));
  const ScriptErrorCase cases[] = {
      {"avi \"none.avi\",0\n", "ロードエラー", "ファイルnone.aviを開けません。"},
      {"mpegplay \"none.mpg\",1\n", "ロードエラー", "ファイルnone.mpgを開けません。"},
      {"mpegplay2 %1,\"mov\\none.mpg\",1\n", "ロードエラー", "ファイルmov\\none.mpgを開けません。"},
      {"movie \"none.mpg\",click\n", "ロードエラー", "ファイルnone.mpgを開けません。"},
      // A missing file is reported before a wrong keyword after it.
      {"movie \"none.mpg\",fast\n", "ロードエラー", "ファイルnone.mpgを開けません。"},
      {"movie \"m.avi\",click,fast\n", "エラー", "movie命令に与えるパラメータが間違っています。"},
      {"movie \"m.avi\",pos,1,2,3\n", "構文エラー", ""},
      {"movie start\n", "エラー", "movie命令への指定が間違っています。"},
      {"movie slow\n", "エラー", "movie命令への指定が間違っています。"},
      {"mpegplay2 $1,\"m.avi\",0\n", "構文エラー", "mpegplay2の第一引数は数字変数です。"},
      {"mpegplay2 1,\"m.avi\",0\n", "構文エラー", "mpegplay2の第一引数は数字変数です。"},
      // The platform's own text for why the file cannot be played follows the title.
      {"avi \"empty.avi\",0\n", "AVI Error 1", ""},
      {"avi \"garbage.avi\",1\n", "AVI Error 1", ""},
  };
  for (const ScriptErrorCase& c : cases) {
    RunResult r = Run(c.lines);
    ExpectScriptError(r, c.title, c.text, c.lines);
  }
}

TEST_F(MovieGame, AviOfAFileWithoutVideoCannotSwitchItOn) {
  // A wave file: a container the player reads, but no video in it.
  game.WriteFile("sound.avi", PcmWaveBytes(1000, 5));
  RunResult r = Run("avi \"sound.avi\",0\n");
  ExpectScriptError(r, "AVI Error 2", "", "avi of a wave file");
  // The other players play its sound.
  RunResult played = Run("resettimer\nmpegplay \"sound.avi\",0\ngettimer %1\n");
  ASSERT_EQ(played.status, 0) << played.err;
  EXPECT_GE(Number(played, "%1"), 20);  // 1000 frames of sound
}

TEST_F(MovieGame, StopWithoutAMovieAndSwfDoNothing) {
  RunResult r = Run("movie stop\nmovie  STOP\nswf mov %1,7\nswf\nmov %2,8\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "7");  // swf reads nothing: what follows it is the next statement
  EXPECT_EQ(r.Var("%2"), "8");
}

}  // namespace
