// The bundled demo game played headless through both branches, with screenshots at fixed points.
#include <gtest/gtest.h>

#include <string>

#include "build_settings.h"
#include "graphics/dib_image.h"
#include "support/game_fixture.h"

namespace {

struct Pixel {
  int r, g, b;
};

class DemoShots {
public:
  explicit DemoShots(const GameFolder& folder) : folder(folder) {}
  Pixel At(const std::string& shot, int x, int y) const {
    DibImage image;
    EXPECT_EQ(image.LoadFile(folder.Path(shot)), 1) << shot;
    if (!image.HasPicture() || image.BitCount() != 24) return {-1, -1, -1};
    const uint8_t* p = image.Row(y) + x * 3;
    return {p[2], p[1], p[0]};
  }

private:
  const GameFolder& folder;
};

// Runs the demo with an event file whose `shot NAME` lines write into the test's folder.
RunResult PlayDemo(const GameFolder& folder, std::string events) {
  for (size_t at = events.find("shot "); at != std::string::npos; at = events.find("shot ", at + 1)) {
    events.insert(at + 5, folder.dir() + "/");
  }
  folder.WriteFile("events.txt", events);
  // The demo's files kept across runs go to the test's folder: demo tests may run side by side.
  return folder.RunRaw({"--headless", "--events", folder.Path("events.txt"), "--text-log", folder.Path("text.log"),
                        "--save-dir", folder.dir(), build_settings::demoDir});
}

// Title: はじめから at the window's first line, おわる at its second. After the prologue's question the two
// choices stand on the window's second and third lines.
constexpr const char* kStart = "click 100 356\n";
constexpr const char* kQuit = "click 100 386\n";
constexpr const char* kTogether = "click 100 386\n";
constexpr const char* kHome = "click 100 416\n";

TEST(Demo, GoingTogetherReachesTheEndAndTheTitleAgain) {
  GameFolder folder;
  RunResult r = PlayDemo(folder, std::string("wait 500\nshot title.bmp\n") + kStart + "shot sunset.bmp\nmenu SKIP\n" +
                                     kTogether + "shot together.bmp\nmenu SKIP\nshot again.bmp\n" + kQuit);
  ASSERT_EQ(r.status, 0) << r.err;
  DemoShots shots(folder);
  Pixel logo{0, 0, 0};
  for (int x = 150; x < 460; x += 2) {
    Pixel p = shots.At("title.bmp", x, 135);
    if (p.r + p.g + p.b > logo.r + logo.g + logo.b) logo = p;
  }
  EXPECT_GT(logo.r, 200) << "the title logo is drawn";
  Pixel sky = shots.At("title.bmp", 600, 10);
  EXPECT_GT(sky.b, sky.r) << "a night-blue sky above the title";
  Pixel sunset = shots.At("sunset.bmp", 320, 10);
  EXPECT_GT(sunset.r, 200);
  EXPECT_GT(sunset.r, sunset.g);
  EXPECT_GT(sunset.g, sunset.b);
  Pixel face = shots.At("together.bmp", 320, 240);
  EXPECT_GT(face.r, 230) << "葵 stands in the centre";
  EXPECT_GT(face.g, 200);
  Pixel skyAgain = shots.At("again.bmp", 600, 10);
  EXPECT_EQ(skyAgain.r, sky.r) << "the ending's monochrome filter is off again at the title";
  EXPECT_EQ(skyAgain.b, sky.b);
  std::string log = folder.ReadFile("text.log");
  EXPECT_NE(log.find("八時に坂の下で待ってるね"), std::string::npos);
  EXPECT_EQ(log.find("また今度ね"), std::string::npos);
  EXPECT_NE(log.find("おしまい"), std::string::npos);
}

TEST(Demo, GoingHomeMeetsTheOtherBranchOnTheHill) {
  GameFolder folder;
  std::string clicks;
  for (int i = 0; i < 8; ++i) clicks += "click\n";
  RunResult r = PlayDemo(folder, std::string(kStart) + "menu SKIP\n" + kHome + clicks + "shot hill.bmp\nmenu SKIP\n" + kQuit);
  ASSERT_EQ(r.status, 0) << r.err;
  DemoShots shots(folder);
  Pixel night = shots.At("hill.bmp", 320, 10);
  EXPECT_LT(night.r, 80);
  EXPECT_GT(night.b, night.r) << "the hilltop at night";
  std::string log = folder.ReadFile("text.log");
  EXPECT_NE(log.find("また今度ね"), std::string::npos);
  EXPECT_NE(log.find("来てくれたんだ"), std::string::npos);
  EXPECT_NE(log.find("おしまい"), std::string::npos);
}

// The right-click menu's six entries (the longest, タイトルへ, ten bytes) start at x = 320 - 10 x 26 / 4 = 255 and
// lie at y = 156 + 28 i; in the slot menu slot 1 lies at y = 156 too; yes is at x = 216 on the row y = 268.
constexpr const char* kMenuSave = "click 300 170\n";
constexpr const char* kMenuLoad = "click 300 198\n";
constexpr const char* kSlot1 = "click 300 170\n";
constexpr const char* kYes = "click 230 280\n";

TEST(Demo, APlayerCanSaveFromTheMenuAndComeBackLater) {
  GameFolder folder;
  RunResult saved = PlayDemo(folder, std::string("wait 500\n") + kStart + "rclick\n" + kMenuSave + kSlot1 + kYes);
  ASSERT_EQ(saved.status, 0) << saved.err;
  ASSERT_TRUE(folder.Exists("save1.dat"));
  EXPECT_NE(folder.ReadFile("text.log").find("しおり１にセーブします。よろしいですか？"), std::string::npos);

  // The next run loads it from the title: the sunset page is read again, and play goes on from there.
  RunResult loaded = PlayDemo(folder, std::string("wait 500\nrclick\n") + kMenuLoad + kSlot1 + kYes + "shot sunset.bmp\n");
  ASSERT_EQ(loaded.status, 0) << loaded.err;
  std::string log = folder.ReadFile("text.log");
  EXPECT_NE(log.find("しおり１をロードします。よろしいですか？"), std::string::npos);
  EXPECT_NE(log.find("放課後"), std::string::npos) << log;
  Pixel sunset = DemoShots(folder).At("sunset.bmp", 320, 10);
  EXPECT_GT(sunset.r, 200);
  EXPECT_GT(sunset.r, sunset.b);
}

}  // namespace
