// Transition effects: final pictures, frames at fixed virtual times, timing modifiers, the shakes and the messages.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "graphics/composition.h"
#include "graphics/dib_image.h"
#include "graphics/effect_frames.h"
#include "graphics/effects.h"
#include "platform/clock.h"
#include "app/command_families.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/loader.h"
#include "support/game_fixture.h"
#include "support/script_errors.h"

namespace {

constexpr int kW = 320;  // the ;mode320 screen
constexpr int kH = 240;

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
using Pattern = std::function<Rgb(int x, int y)>;

// The pictures the tests move between: every pixel differs from old to new in every channel.
Rgb OldPixel(int x, int y) { return {(x * 5) & 255, (y * 9) & 255, (x + y) & 127}; }
Rgb NewPixel(int x, int y) { return {128 + ((x * 3) & 127), ((x * y) & 127) | 128, 128 + ((y * 7) & 127)}; }
// Rule value by column, 0…255 across 256 columns, then again.
int RuleValue(int x, int y) { return x & 255; }

int Mix(int next, int old, int k) { return next * k / 255 + old * (255 - k) / 255; }

std::string PictureBmp(int width, int height, const Pattern& pattern) {
  DibImage image;
  image.Create(width, height, 24);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = image.Row(y);
    for (int x = 0; x < width; ++x) {
      Rgb c = pattern(x, y);
      row[x * 3] = static_cast<uint8_t>(c.b);
      row[x * 3 + 1] = static_cast<uint8_t>(c.g);
      row[x * 3 + 2] = static_cast<uint8_t>(c.r);
    }
  }
  return image.EncodeBmp();
}

struct Shot {
  DibImage image;
  Rgb At(int x, int y) const {
    const uint8_t* p = image.Row(y) + x * 3;
    return {p[2], p[1], p[0]};
  }
  uint8_t Byte(int x, int y, int channel) const { return image.Row(y)[x * 3 + channel]; }
};

// Every pixel of the shot against the expected pattern; reports the first few differences.
void ExpectPicture(const std::string& path, const Pattern& expected, const std::string& what) {
  Shot shot;
  ASSERT_EQ(shot.image.LoadFile(path), 1) << what << ": no screenshot " << path;
  ASSERT_EQ(shot.image.width, kW) << what;
  ASSERT_EQ(shot.image.height, kH) << what;
  int wrong = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      Rgb want = expected(x, y), got = shot.At(x, y);
      if (want == got) continue;
      if (++wrong <= 3) {
        ADD_FAILURE() << what << " at (" << x << "," << y << "): want " << want.r << "," << want.g << ","
                      << want.b << " got " << got.r << "," << got.g << "," << got.b;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << what;
}

// A 40 x 30 copy-mode sprite at (50, 60): its rectangle is all that a following effect changes.
Rgb SpritePixel(int x, int y) { return {250, 10 + x, 20 + y}; }
bool InSprite(int x, int y) { return x >= 50 && x < 90 && y >= 60 && y < 90; }

// A game on the small screen with the two pictures, the rules and a sprite, whose play lines follow *start.
class EffectGame {
public:
  explicit EffectGame(const std::string& play, const std::string& define = "") {
    game.WriteFile("old.bmp", PictureBmp(kW, kH, OldPixel));
    game.WriteFile("new.bmp", PictureBmp(kW, kH, NewPixel));
    game.WriteFile("rule.bmp", PictureBmp(256, 4, [](int x, int y) { return Rgb{0, 0, RuleValue(x, y)}; }));
    game.WriteFile("black.bmp", PictureBmp(8, 8, [](int, int) { return Rgb{}; }));
    game.WriteFile("spr.bmp", PictureBmp(40, 30, SpritePixel));
    game.WriteScript(";mode320\n*define\n" + define + "game\n*start\n" + play + "end\n");
  }
  RunResult Run(const std::string& events = "") {
    return game.Run(events, {"--screenshot", game.Path("final.bmp")});
  }
  std::string Path(const std::string& name) const { return game.Path(name); }
  GameFolder& Folder() { return game; }

private:
  GameFolder game;
};

const std::string kShowOld = "bg \"old.bmp\",1\n";

// ---- every effect number ends in its defined picture

TEST(EffectRun, EveryTransitionEndsInTheNewPicture) {
  const char* parts[] = {"1",         "2,160",    "3,160",  "4,160",  "5,160",
                         "6,160",     "7,160",    "8,160",  "9,160",  "10,160",
                         "11,160",    "12,160",   "13,160", "14,160", "15,160,\"rule.bmp\"",
                         "17,160",    "18,160,\"rule.bmp\"", "10,0", "18,0,\"rule.bmp\"", "15,0,\"black.bmp\""};
  for (const char* part : parts) {
    EffectGame game(kShowOld + "bg \"new.bmp\"," + part + "\n");
    RunResult r = game.Run();
    ASSERT_EQ(r.status, 0) << part << r.err;
    ExpectPicture(game.Path("final.bmp"), NewPixel, std::string("effect ") + part);
  }
}

TEST(EffectRun, MosaicOutAndPauseLeaveTheNewSceneForTheNextEffect) {
  auto mosaicOfOld = [](int x, int y) { return OldPixel(x / 80 * 80, y / 80 * 80); };
  struct Case {
    const char* part;
    Pattern shown;
  } cases[] = {{"16,100", mosaicOfOld}, {"90,100", OldPixel}};
  for (const Case& c : cases) {
    EffectGame game(kShowOld + "bg \"new.bmp\"," + c.part + "\nclick\nprint 1\n");
    RunResult r = game.Run("shot " + game.Path("before.bmp") + "\n" + "click\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ExpectPicture(game.Path("before.bmp"), c.shown, std::string("effect ") + c.part);
    ExpectPicture(game.Path("final.bmp"), NewPixel, std::string("print 1 after ") + c.part);
  }
}

TEST(EffectRun, SlotZeroKeepsTheChangePendingAndRepaintShowsTheWholeScene) {
  EffectGame game(kShowOld + "bg \"new.bmp\",0\nclick\nprint 1\n");
  RunResult r = game.Run("shot " + game.Path("pending.bmp") + "\nclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectPicture(game.Path("pending.bmp"), OldPixel, "print 0");
  ExpectPicture(game.Path("final.bmp"), NewPixel, "print 1");

  EffectGame repaint("bg \"new.bmp\",0\nrepaint\n");
  r = repaint.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectPicture(repaint.Path("final.bmp"), NewPixel, "repaint");
}

TEST(EffectRun, SpriteChangesShowOnlyInTheirRectangle) {
  EffectGame game(kShowOld + "lsp 5,\":c;spr.bmp\",50,60\nprint 0\nclick\nprint 10,25600\n");
  RunResult r =
      game.Run("shot " + game.Path("pending.bmp") + "\nclick\nafter 250 shot " + game.Path("mix.bmp") + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectPicture(game.Path("pending.bmp"), OldPixel, "print 0 leaves the sprite pending");
  ExpectPicture(game.Path("mix.bmp"),
                [](int x, int y) {
                  // The dirty rectangle reaches one pixel past the sprite (x + width + 1 inclusive); there the
                  // screen holds the old picture, which the rounded mix still darkens by up to one.
                  bool dirty = x >= 50 && x <= 91 && y >= 60 && y <= 91;
                  if (!dirty) return OldPixel(x, y);
                  Rgb o = OldPixel(x, y), n = InSprite(x, y) ? SpritePixel(x - 50, y - 60) : o;
                  // Frame 3 (level 4) wrote the odd bytes, frame 2 (level 3) the even ones.
                  auto byte = [&](int next, int old, int channel) {
                    return Mix(next, old, (x * 3 + channel) % 2 == 1 ? 4 : 3);
                  };
                  return Rgb{byte(n.r, o.r, 2), byte(n.g, o.g, 1), byte(n.b, o.b, 0)};
                },
                "cross-fade of the sprite's rectangle");
  ExpectPicture(game.Path("final.bmp"),
                [](int x, int y) { return InSprite(x, y) ? SpritePixel(x - 50, y - 60) : OldPixel(x, y); },
                "the sprite shown");
}

// ---- frames at fixed virtual times
//
// Frames are 100 ms apart and the shot is taken 250 ms after the run starts: the effect starts within a few
// milliseconds, so the frame drawn at 300 ms (the fourth, n = 3) is on screen, well clear of both neighbours.

struct FrameCase {
  const char* part;
  int shotMs;
  Pattern expected;
};

bool EvenColumnsOf16(int x) { return x % 16 <= 3; }

// Whether one of the first four reverse sweeps (limit, limit − 24, …) copied line v: v = sweep − 23 k.
bool SweptBack(int v, int limit) {
  for (int f = 0; f < 4; ++f) {
    for (int k = 0; k < 24; ++k) {
      if (limit - 24 * f - 23 * k == v) return true;
    }
  }
  return false;
}

TEST(EffectRun, IntermediateFramesFollowTheirRules) {
  const FrameCase cases[] = {
      // Blinds: frames i = 0…3 copied the columns 16k + i.
      {"2,1600", 250, [](int x, int y) { return EvenColumnsOf16(x) ? NewPixel(x, y) : OldPixel(x, y); }},
      // Descending blinds: i = 15…12.
      {"3,1600", 250, [](int x, int y) { return x % 16 >= 12 ? NewPixel(x, y) : OldPixel(x, y); }},
      {"4,1600", 250, [](int x, int y) { return y % 16 <= 3 ? NewPixel(x, y) : OldPixel(x, y); }},
      // Curtain, 24 f − 23 k: column 24q + k arrives in frame q + k; frames 0…3 are shown.
      {"6,9600", 250, [](int x, int y) { return x / 24 + x % 24 <= 3 ? NewPixel(x, y) : OldPixel(x, y); }},
      // Rows: 20160 / 240 ms a frame at duration 8400.
      {"8,8400", 250, [](int x, int y) { return y / 24 + y % 24 <= 3 ? NewPixel(x, y) : OldPixel(x, y); }},
      // Push from the left: four 8-pixel scrolls, the last 32 columns of the new picture at the left.
      {"11,16000", 250,
       [](int x, int y) { return x < 32 ? NewPixel(x + kW - 32, y) : OldPixel(x - 32, y); }},
      // Push from the bottom: four 6-row scrolls up, the first 24 rows of the new picture at the bottom.
      {"14,16000", 250,
       [](int x, int y) { return y >= kH - 24 ? NewPixel(x, y - (kH - 24)) : OldPixel(x, y + 24); }},
      {"5,1600", 250, [](int x, int y) { return y % 16 >= 12 ? NewPixel(x, y) : OldPixel(x, y); }},
      // Reverse curtain: sweeps 584, 560, 536, 512 (1170 x 320 / 640 − 1, down by 24).
      {"7,9600", 250, [](int x, int y) { return SweptBack(x, 584) ? NewPixel(x, y) : OldPixel(x, y); }},
      {"9,8400", 250, [](int x, int y) { return SweptBack(y, 504) ? NewPixel(x, y) : OldPixel(x, y); }},
      // Push from the right: the first 32 columns of the new picture at the right edge.
      {"12,16000", 250,
       [](int x, int y) { return x >= kW - 32 ? NewPixel(x - (kW - 32), y) : OldPixel(x + 32, y); }},
      // Push from the top: the last 24 rows of the new picture at the top.
      {"13,16000", 250, [](int x, int y) { return y < 24 ? NewPixel(x, y + kH - 24) : OldPixel(x, y - 24); }},
      // Mosaic out: blocks 5, 10, 20, 40 of the old picture; the new one is not shown.
      {"16,500", 250, [](int x, int y) { return OldPixel(x / 40 * 40, y / 40 * 40); }},
      // Mosaic in at 320 wide: blocks 80, 40, 20, 10 shown.
      {"17,500", 250, [](int x, int y) { return NewPixel(x / 10 * 10, y / 10 * 10); }},
      // Hard rule wipe: t = 1 + n, so t = 4.
      {"15,25600,\"rule.bmp\"", 250,
       [](int x, int y) { return RuleValue(x, y) <= 4 ? NewPixel(x, y) : OldPixel(x, y); }},
      // An all-black rule passes every pixel at the first threshold: the first frame is the new picture.
      {"15,25600,\"black.bmp\"", 50, NewPixel},
  };
  for (const FrameCase& c : cases) {
    EffectGame game(kShowOld + "bg \"new.bmp\"," + c.part + "\n");
    RunResult r = game.Run("after " + std::to_string(c.shotMs) + " shot " + game.Path("frame.bmp") + "\n");
    ASSERT_EQ(r.status, 0) << c.part << r.err;
    ExpectPicture(game.Path("frame.bmp"), c.expected, std::string("frame of ") + c.part);
    if (std::string(c.part).rfind("16,", 0) != 0) {
      ExpectPicture(game.Path("final.bmp"), NewPixel, std::string("end of ") + c.part);
    }
  }
}

// Cross-fade: level k = 1 + n, the even bytes written by even frames and the odd bytes by odd frames.
TEST(EffectRun, CrossFadeAlternatesEvenAndOddBytes) {
  EffectGame game(kShowOld + "bg \"new.bmp\",10,25600\n");
  RunResult r = game.Run("after 250 shot " + game.Path("frame.bmp") + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  Shot shot;
  ASSERT_EQ(shot.image.LoadFile(game.Path("frame.bmp")), 1);
  int wrong = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      Rgb o = OldPixel(x, y), n = NewPixel(x, y);
      int olds[3] = {o.b, o.g, o.r}, news[3] = {n.b, n.g, n.r};
      for (int c = 0; c < 3; ++c) {
        int k = (x * 3 + c) % 2 == 1 ? 4 : 3;  // frame 3 wrote the odd bytes, frame 2 the even ones
        if (shot.Byte(x, y, c) != Mix(news[c], olds[c], k) && ++wrong <= 3) {
          ADD_FAILURE() << "byte " << c << " of (" << x << "," << y << ")";
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Soft rule wipe with 100 ms a step: at 30050 ms t = 302, so rule values up to 47 are done and the rest mix by
// d = t − value, or stay old.
TEST(EffectRun, SoftRuleWipeMixesByDistanceToTheEdge) {
  EffectGame game(kShowOld + "bg \"new.bmp\",18,51200,\"rule.bmp\"\n");
  RunResult r = game.Run("after 30050 shot " + game.Path("frame.bmp") + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectPicture(game.Path("frame.bmp"),
                [](int x, int y) {
                  int d = 302 - RuleValue(x, y);
                  Rgb o = OldPixel(x, y), n = NewPixel(x, y);
                  if (d >= 255) return n;
                  if (d <= 0) return o;
                  return Rgb{Mix(n.r, o.r, d), Mix(n.g, o.g, d), Mix(n.b, o.b, d)};
                },
                "soft rule wipe");
}

// ---- timing

Rgb Black(int, int) { return {}; }

TEST(EffectRun, SpeedSkipAndBlankChangeHowLongEffectsTake) {
  struct Case {
    const char* lines;
    const char* events;
    int low, high;
    Pattern shown;
  } cases[] = {
      {"bg \"new.bmp\",2,1600\n", "", 1630, 1631, NewPixel},  // 16 frames of 100 ms and the 30 ms blank
      {"effectblank 0\nbg \"new.bmp\",2,1600\n", "", 1600, 1601, NewPixel},
      {"bg \"new.bmp\",1\n", "", 0, 1, NewPixel},  // no blank after type 1
      {"seteffectspeed 1\nbg \"new.bmp\",2,1600\n", "", 830, 831, NewPixel},
      {"seteffectspeed 2\nbg \"new.bmp\",10,1000\n", "", 0, 1, NewPixel},
      // Skipping: an eighth of the time (16 frames of 12 ms), or nothing with effectcut.
      {"click\nresettimer\nbg \"new.bmp\",2,1600\n", "hold ctrl\n", 222, 223, NewPixel},
      {"effectcut\nclick\nresettimer\nbg \"new.bmp\",2,1600\n", "hold ctrl\n", 0, 1, NewPixel},
      {"click\nresettimer\nbg \"new.bmp\",2,1600\n", "menu SKIP\n", 222, 223, NewPixel},  // skip mode, no key
      {"effectcut\nclick\nresettimer\nbg \"new.bmp\",2,1600\n", "menu SKIP\n", 0, 1, NewPixel},
      {"effect 5,4,800\nbg \"new.bmp\",0\nprint 5\n", "", 830, 831, NewPixel},
      {"effect 6,1\nbg \"new.bmp\",0\nprint 6\n", "", 0, 1, NewPixel},
      {"lsp 5,\":c;spr.bmp\",50,60\nprint 1\n", "", 0, 1,
       [](int x, int y) { return InSprite(x, y) ? SpritePixel(x - 50, y - 60) : Rgb{}; }},
      {"bg \"new.bmp\",90,500\n", "", 530, 531, Black},
      {"quake 4,1000\n", "", 1000, 1001, Black},
      {"quakex 2,320\n", "", 320, 321, Black},
      {"quakey 0,320\n", "", 0, 1, Black},
  };
  for (const Case& c : cases) {
    EffectGame game(std::string("resettimer\n") + c.lines + "gettimer %1\n");
    RunResult r = game.Run(c.events);
    ASSERT_EQ(r.status, 0) << c.lines << r.err;
    int ms = std::stoi(r.Var("%1"));
    EXPECT_GE(ms, c.low) << c.lines;
    EXPECT_LE(ms, c.high) << c.lines;
    ExpectPicture(game.Path("final.bmp"), c.shown, c.lines);
  }
}

TEST(EffectRun, SlotsSpeedAndBlankOutliveAReset) {
  EffectGame game("if %300==1 goto *after\nmov %300,1\neffect 5,2,1600\nseteffectspeed 1\neffectblank 0\nreset\n"
                  "*after\nresettimer\nbg \"new.bmp\",5\ngettimer %1\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  int ms = std::stoi(r.Var("%1"));
  EXPECT_GE(ms, 800) << "slot 5 at half speed, without the blank";
  EXPECT_LE(ms, 801);
  ExpectPicture(game.Path("final.bmp"), NewPixel, "after the reset");
}

TEST(EffectRun, GeteffectspeedStoresTheSpeed) {
  EffectGame game("seteffectspeed 2\ngeteffectspeed %4\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%4"), "2");
}

// ---- shakes and flush-out

TEST(EffectRun, ShakesEndOnTheUnshiftedPicture) {
  for (const char* shake : {"quake 3,500", "quakex 3,480", "quakey 2,320"}) {
    EffectGame game(kShowOld + shake + "\n");
    RunResult r = game.Run("after 150 shot " + game.Path("mid.bmp") + "\n");
    ASSERT_EQ(r.status, 0) << shake << r.err;
    ExpectPicture(game.Path("mid.bmp"), OldPixel, std::string(shake) + ": the displayed picture stays");
    ExpectPicture(game.Path("final.bmp"), OldPixel, shake);
  }
}

TEST(EffectRun, FlushOutWhitensEverythingAndTheNextFadeStartsFromWhite) {
  auto white = [](int, int) { return Rgb{255, 255, 255}; };
  for (const char* name : {"flushout", "yugami"}) {
    EffectGame game(kShowOld + name + " 270\nclick\nrepaint\nclick\nbg black,10,2560\n");
    RunResult r = game.Run("shot " + game.Path("after.bmp") + "\nclick\nshot " + game.Path("repainted.bmp") +
                           "\nclick\nafter 55 shot " + game.Path("fade.bmp") + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ExpectPicture(game.Path("after.bmp"), white, std::string(name) + ": frontBuffer");
    ExpectPicture(game.Path("repainted.bmp"), white, std::string(name) + ": screen and background");
    Shot fade;
    ASSERT_EQ(fade.image.LoadFile(game.Path("fade.bmp")), 1);
    uint8_t grey = fade.Byte(0, 0, 0);
    EXPECT_GT(grey, 0) << "half way from white to black";
    EXPECT_LT(grey, 255);
    ExpectPicture(game.Path("final.bmp"), Black, "black at the end");
  }
}

// ---- the plug-in effect

std::string ReadBytes(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return "";
  std::string bytes;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
}

TEST(EffectRun, PluginEffectGetsItsParametersAndTheSceneIsShownAfterwards) {
  struct Case {
    const char* settings;
    const char* events;
    const char* call;  // what the plug-in wrote; empty when it must not be called
  } cases[] = {
      // The first bytes: the old and the new picture's bottom-left blue.
      {"", "", "abc/def|800|0,0,319,239|1|1|111,137\n"},
      {"seteffectspeed 1\n", "", "abc/def|400|0,0,319,239|1|1|111,137\n"},
      {"click\n", "hold ctrl\n", "abc/def|100|0,0,319,239|1|1|111,137\n"},
      {"seteffectspeed 2\n", "", ""},
      {"effectcut\nclick\n", "hold ctrl\n", ""},
  };
  for (const Case& c : cases) {
    EffectGame game(kShowOld + c.settings +
                    "bg \"new.bmp\",0\nresettimer\nprint 99,800,\"fx.dll/abc/def\"\ngettimer %1\n");
    std::string plugin = ReadBytes(EFFECTS_TEST_PLUGIN);
    ASSERT_FALSE(plugin.empty());
    std::FILE* f = std::fopen(game.Path("fx.so").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(plugin.data(), 1, plugin.size(), f);
    std::fclose(f);
    RunResult r = game.Run(c.events);
    ASSERT_EQ(r.status, 0) << c.settings << r.err;
    EXPECT_EQ(ReadBytes(game.Path("effect_call.txt")), c.call) << c.settings;
    ExpectPicture(game.Path("final.bmp"), NewPixel, std::string("after the plug-in ") + c.settings);
    if (*c.call) {
      EXPECT_EQ(r.Var("%1"), "30") << "the blank follows the call";
    }
  }
}

// ---- messages

TEST(EffectRun, ErrorsReportTheirMessages) {
  const ScriptErrorCase cases[] = {
      {"print 7\n", "エラー", "未定義のエフェクトを使いました"},
      {"print 300\n", "エラー", "未定義のエフェクトを使いました"},
      {"bg \"new.bmp\",19,100\n", "エラー", "不正なエフェクト番号です。EFFECT命令をチェックしてください。"},
      {"print -3,100\n", "エラー", "不正なエフェクト番号です。EFFECT命令をチェックしてください。"},
      {"print 15,100\n", "エラー", "エフェクトの三番目の画像指定がありません。"},
      {"effect 9,18,100,\"\"\nprint 9\n", "エラー", "エフェクトの三番目の画像指定がありません。"},
      {"effect 1,10,100\n", "パラメータエラー", "effect命令の第一パラメータは2～255です。"},
      {"effect 256,10,100\n", "パラメータエラー", "effect命令の第一パラメータは2～255です。"},
      {"geteffectspeed 3\n", "構文エラー", "geteffectspeedの第一引数は数字変数です。"},
      {"print 99,100,\"missing.dll/x\"\n", "エラー", "エフェクトに指定したDLLが不正です"},
  };
  for (const ScriptErrorCase& c : cases) {
    EffectGame game(c.lines);
    RunResult r = game.Run();
    ExpectScriptError(r, c.title, c.text, c.lines);
  }
}

TEST(EffectRun, InvalidNumbersAreAcceptedWhenEverythingIsInstant) {
  EffectGame game("seteffectspeed 2\nbg \"new.bmp\",19,100\nprint 15,100\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectPicture(game.Path("final.bmp"), NewPixel, "speed 2 makes every effect type 1");
}

// ---- in process: the rectangle, the window effect, and frame routines on tiny pictures

class EffectsInProcess : public testing::Test {
protected:
  void SetUp() override {
    screenWidth = 32;
    screenHeight = 24;
    UseVirtualClock(true);
    BuildCommandTable();
    EnsureEffectSurfaces();
    Fill(frontBuffer, 0x10);
    Fill(screenBuffer, 0xe0);
    ClearDirtyRect();
  }
  void TearDown() override { effectSettings = EffectSettings{}; }
  static void Fill(Surface& s, uint8_t value) {
    for (int y = 0; y < s.image.height; ++y) std::fill_n(s.image.Row(y), s.image.width * 3, value);
  }
  void Command(const std::string& line) { RunCommandLine(line); }
};

TEST_F(EffectsInProcess, OnlyTheRectangleChangesAndTheDirtyRectangleEmpties) {
  for (int type : {2, 5, 7, 9, 10, 17}) {
    Fill(frontBuffer, 0x10);
    AddDirtyRect(3, 4, 10, 12);
    DirtyRect r = dirtyRect;
    RunEffect(type, 64, {}, &r);
    EXPECT_TRUE(dirtyRect.Empty()) << type;
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 32; ++x) {
        bool inside = x >= 3 && x <= 10 && y >= 4 && y <= 12;
        ASSERT_EQ(frontBuffer.image.Row(y)[x * 3], inside ? 0xe0 : 0x10) << type << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(EffectsInProcess, TypeZeroKeepsTheDirtyRectangle) {
  AddDirtyRect(1, 1, 5, 5);
  RunEffect(0, 100, {}, &dirtyRect);
  EXPECT_FALSE(dirtyRect.Empty());
  EXPECT_EQ(frontBuffer.image.Row(1)[3], 0x10);
}

TEST_F(EffectsInProcess, WindowEffectIsReadLikeAnEffectDefinition) {
  Command("windoweffect 2,400");
  uint32_t start = ClockMs();
  RunWindowEffect(nullptr);
  EXPECT_EQ(ClockMs() - start, 430u) << "400 ms and the blank";
  EXPECT_EQ(frontBuffer.image.Row(0)[0], 0xe0);
  Command("windoweffect 15,100,\"rule.bmp\"");
  EXPECT_EQ(effectSettings.windowEffect.image, "rule.bmp");
  Command("windoweffect 1");
  start = ClockMs();
  RunWindowEffect(nullptr);
  EXPECT_EQ(ClockMs() - start, 0u);
}

TEST_F(EffectsInProcess, SlotsStartWithZeroAndOneOnly) {
  EffectSettings fresh;
  EXPECT_EQ(fresh.slots[0].type, 0);
  EXPECT_EQ(fresh.slots[1].type, 1);
  for (int n = 2; n < kEffectSlotCount; ++n) ASSERT_EQ(fresh.slots[n].type, kEffectUndefined) << n;
  EXPECT_EQ(fresh.effectBlank, 30);
}

// Tiny pictures for the routines: value = 10 x column + row (and 200 + that for the second picture).
void Number(DibImage& image, int base) {
  image.Create(6, 4, 24);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) std::fill_n(image.Row(y) + x * 3, 3, static_cast<uint8_t>(base + 10 * x + y));
  }
}
int ValueAt(const DibImage& image, int x, int y) { return image.Row(y)[x * 3]; }

TEST(EffectFrames, ScrollsMoveThePictureAndBringInStrips) {
  struct Case {
    bool columns;
    int shift, from, to, size;
    std::function<int(int, int)> expected;  // from the old (base 0) and new (base 200) numbering
  } cases[] = {
      {true, 2, 4, 0, 2, [](int x, int y) { return x < 2 ? 200 + 10 * (x + 4) + y : 10 * (x - 2) + y; }},
      {true, -2, 0, 4, 2, [](int x, int y) { return x >= 4 ? 200 + 10 * (x - 4) + y : 10 * (x + 2) + y; }},
      {false, 1, 3, 0, 1, [](int x, int y) { return y < 1 ? 200 + 10 * x + 3 : 10 * x + y - 1; }},
      {false, -1, 0, 3, 1, [](int x, int y) { return y >= 3 ? 200 + 10 * x : 10 * x + y + 1; }},
  };
  for (const Case& c : cases) {
    DibImage shown, next;
    Number(shown, 0);
    Number(next, 200);
    if (c.columns) ScrollWithColumnStrip(shown, next, c.shift, c.from, c.to, c.size);
    else ScrollWithRowStrip(shown, next, c.shift, c.from, c.to, c.size);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 6; ++x) ASSERT_EQ(ValueAt(shown, x, y), c.expected(x, y)) << c.shift << " " << x << "," << y;
    }
  }
}

TEST(EffectFrames, MosaicBlocksStartAtTheRectanglesCorner) {
  DibImage shown, next;
  Number(shown, 0);
  Number(next, 200);
  MosaicBlocks(shown, next, DirtyRect{1, 1, 5, 3}, 2);
  const int expected[4][6] = {
      {0, 10, 20, 30, 40, 50},
      {1, 211, 211, 231, 231, 251},
      {2, 211, 211, 231, 231, 251},
      {3, 213, 213, 233, 233, 253},
  };
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) EXPECT_EQ(ValueAt(shown, x, y), expected[y][x]) << x << "," << y;
  }
}

TEST(EffectFrames, ShiftedCopyFillsTheUncoveredStripsBlack) {
  DibImage source, shifted;
  Number(source, 100);
  shifted.Create(6, 4, 24);
  ShiftedCopy(shifted, source, -2, 1);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) {
      int want = (y >= 1 && x < 4) ? 100 + 10 * (x + 2) + (y - 1) : 0;
      EXPECT_EQ(ValueAt(shifted, x, y), want) << x << "," << y;
    }
  }
  ShiftedCopy(shifted, source, 1000000, -1000000);
  EXPECT_EQ(ValueAt(shifted, 5, 3), 0) << "shifts beyond the picture leave it black";
}

TEST(EffectFrames, CurtainCopiesTwentyFourColumnsOfTheSweep) {
  DibImage shown, next;
  shown.Create(80, 2, 24);
  next.Create(80, 2, 24);
  std::fill_n(next.Row(0), 80 * 3, 9);
  CopyCurtainColumns(shown, next, DirtyRect{0, 0, 79, 0}, 50);
  for (int x = 0; x < 80; ++x) {
    bool copied = x <= 50 && (50 - x) % 23 == 0;  // 50, 27, 4
    EXPECT_EQ(ValueAt(shown, x, 0), copied ? 9 : 0) << x;
    EXPECT_EQ(ValueAt(shown, x, 1), 0) << "row 1 lies outside the rectangle";
  }
}

TEST(EffectFrames, FlushOutStretchesTheCentreBrightensAndMixesAQuarterIn) {
  DibImage screen, scratch, front;
  screen.Create(8, 8, 24);
  scratch.Create(8, 8, 24);
  front.Create(8, 8, 24);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) std::fill_n(front.Row(y) + x * 3, 3, static_cast<uint8_t>(10 * x + y));
  }
  std::fill_n(screen.Row(0), 8 * 3, 100);
  FlushOutFrame(screen, scratch, front, 4);
  // k = 4: the centre 6 x 6 from (1, 1); column x reads 1 + x·6/8, row 0 reads row 1; raised by 32.
  for (int x = 0; x < 8; ++x) {
    int source = 10 * (1 + x * 6 / 8) + 1 + 32;
    EXPECT_EQ(ValueAt(scratch, x, 0), source) << x;
    EXPECT_EQ(ValueAt(screen, x, 0), source * 64 / 255 + 100 * 191 / 255) << x;
  }
}

TEST(EffectFrames, RuleValuesTileFromTheTopLeftAndTakeTheBlueOfColourTables) {
  DibImage rule;
  rule.Create(2, 2, 24);
  const uint8_t blues[2][2] = {{10, 20}, {30, 40}};  // top row first
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) rule.Row(y)[x * 3] = blues[y][x];
  }
  uint8_t values[3 * 5];
  TileRuleValues(rule, 5, 3, values);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(values[y * 5 + x], blues[y % 2][x % 2]) << x << "," << y;
  }

  DibImage indexed;
  ASSERT_TRUE(indexed.Create(1, 1, 8));
  ASSERT_GT(indexed.paletteCount, 3);
  indexed.colours[4 * 3] = 99;  // entry 3: blue 99
  indexed.Row(0)[0] = 3;
  TileRuleValues(indexed, 2, 1, values);
  EXPECT_EQ(values[0], 99);
  EXPECT_EQ(values[1], 99);

  DibImage none;
  values[0] = 5;
  TileRuleValues(none, 2, 1, values);
  EXPECT_EQ(values[0], 0) << "no picture: every pixel passes at once";
}

}  // namespace
