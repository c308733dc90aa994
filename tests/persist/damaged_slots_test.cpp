// Damaged slot files: each is refused with a message and the game goes on where it was, or (when merely sound)
// loads; none crashes the engine or leaves it half loaded.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "persist/state_record.h"
#include "persist_fixtures.h"

namespace {

// Line 6 of the script (counted from 0) is where a good slot resumes.
constexpr const char* kScript =
    "*define\ngame\n*start\nbg white,1\nmov %2,3\nloadgame 1:mov %1,8:end\nmov %1,9\nend\n";

struct Slot {
  StateRecord record;
  StateTrailer trailer;
  Slot() {
    record.numeric.assign(200, 0);
    record.text.assign(200, std::string());
    record.bgTag = "black";
    record.charsPerLine = 23;
    record.lineCount = 16;
    trailer.line = 6;
  }
  std::string Bytes() {
    std::string out;
    StateStream s = WritingStream(out);
    TransferState(s, record);
    TransferTrailer(s, trailer);
    return out;
  }
  size_t RecordBytes() {
    std::string out;
    StateStream s = WritingStream(out);
    TransferState(s, record);
    return out.size();
  }
};

void PutInt(std::string& bytes, size_t at, int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xff);
}

// The call-stack depth of a record whose single entry is a marker: the four bytes before the marker.
std::string WithDepth(int32_t depth) {
  Slot slot;
  slot.record.callStack = {0x5a5a5a5a};
  std::string bytes = slot.Bytes();
  size_t marker = bytes.find("\x5a\x5a\x5a\x5a");
  PutInt(bytes, marker - 4, depth);
  return bytes;
}

std::string WithPageCount(int32_t count) {
  Slot slot;
  std::string bytes = slot.Bytes();
  PutInt(bytes, slot.RecordBytes(), count);
  return bytes;
}

std::string Garbage(size_t size) {
  std::string out;
  uint32_t x = 12345;
  for (size_t i = 0; i < size; ++i) {
    x = x * 1103515245u + 12345u;
    out += static_cast<char>(x >> 24);
  }
  return out;
}

struct Case {
  const char* name;
  std::function<std::string()> bytes;
  const char* message;  // nullptr: the slot loads
};

TEST(DamagedSlots, AreRefusedAndTheGameGoesOnWhereItWas) {
  const Case cases[] = {
      {"sound", [] { return Slot().Bytes(); }, nullptr},
      {"empty", [] { return std::string(); }, "エラー\nセーブデータが壊れています。"},
      {"truncated", [] { std::string b = Slot().Bytes(); return b.substr(0, b.size() / 2); },
       "エラー\nセーブデータが壊れています。"},
      {"cut inside the position", [] { std::string b = Slot().Bytes(); b.pop_back(); return b; },
       "エラー\nセーブデータが壊れています。"},
      {"garbage", [] { return Garbage(40000); }, "エラー\nセーブデータが壊れています。"},
      {"negative call-stack depth", [] { return WithDepth(-1); }, "エラー\nセーブデータが壊れています。"},
      {"call stack deeper than its table", [] { return WithDepth(5000); }, "エラー\nセーブデータが壊れています。"},
      {"negative page count", [] { return WithPageCount(-3); }, "エラー\nセーブデータが壊れています。"},
      {"more pages than bytes", [] { return WithPageCount(1 << 30); }, "エラー\nセーブデータが壊れています。"},
      {"return offset outside the script",
       [] {
         Slot s;
         s.record.callStack = {1 << 30};
         return s.Bytes();
       },
       "エラー\nセーブデータが壊れています。"},
      {"for frame on a variable that does not exist",
       [] {
         Slot s;
         s.record.callStack = {5000, 10, 1, -20};
         return s.Bytes();
       },
       "エラー\nセーブデータが壊れています。"},
      {"line past the script's end",
       [] {
         Slot s;
         s.trailer.line = 100000;
         return s.Bytes();
       },
       "エラー\nセーブデータが壊れています。"},
      {"line among the empty lines after the script's text",
       [] {
         Slot s;
         s.trailer.line = 50;
         return s.Bytes();
       },
       "エラー\nセーブデータが壊れています。"},
      {"colon the line does not have",
       [] {
         Slot s;
         s.trailer.statement = 4;
         return s.Bytes();
       },
       "エラー\nセーブデータが壊れています。"},
      {"negative characters per line",
       [] {
         Slot s;
         s.record.charsPerLine = -5;
         return s.Bytes();
       },
       "エラー\nセーブデータが壊れています。"},
      {"missing picture",
       [] {
         Slot s;
         s.record.sprites[3].tag = "missing.bmp";
         return s.Bytes();
       },
       "ロードエラー\nファイルmissing.bmpを開けません。"},
      {"broken picture tag",
       [] {
         Slot s;
         s.record.bgTag = "#12";
         return s.Bytes();
       },
       "構文エラー\nカラー指定が間違っています。"},
  };
  for (const Case& c : cases) {
    SaveGame g;
    g.game.WriteScript(kScript);
    g.saves.WriteFile("save1.dat", c.bytes());
    RunResult r = g.Run("", {"--screenshot", g.game.Path("end.bmp")});
    EXPECT_EQ(r.status, 0) << c.name << "\n" << r.err;
    std::string shot = g.game.ReadFile("end.bmp");
    ASSERT_GT(shot.size(), 54u) << c.name;
    if (c.message == nullptr) {
      EXPECT_EQ(r.Var("%1"), "9") << c.name;
      EXPECT_EQ(r.Var("%2"), "0") << c.name;
      EXPECT_EQ(static_cast<unsigned char>(shot[54]), 0) << c.name << ": the slot's black background";
      continue;
    }
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << "\n" << r.err;
    // Nothing of the slot was applied: the variable and the white background are as they were.
    EXPECT_EQ(r.Var("%1"), "8") << c.name;
    EXPECT_EQ(r.Var("%2"), "3") << c.name;
    EXPECT_EQ(static_cast<unsigned char>(shot[54]), 255) << c.name;
  }
}

}  // namespace

namespace {

// A slot file put together item by item from the format's table, as another program writing this format would:
// it loads, and what it holds comes back.
class SlotWriter {
public:
  void Int(int32_t v) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff);
  }
  void Ints(int count, int32_t v = 0) {
    for (int i = 0; i < count; ++i) Int(v);
  }
  void Str(const std::string& s) { bytes += s + '\0'; }
  std::string bytes;
};

std::string SlotFromTheTable() {
  SlotWriter w;
  w.Int(1);                                   // 1 format
  w.Ints(2, 0);                               // 2-3 bold, shadow
  w.Int(0);                                   // 4 log bytes
  w.Int(1);                                   // 5 right-click mode
  w.Int(255), w.Int(0), w.Int(0);             // 6-8 red, blue, green
  w.Str(""), w.Str("");                       // 9-10 cursors
  w.Int(1), w.Int(0), w.Str("");              // 11-13 window effect
  w.Int(8), w.Int(8), w.Int(20), w.Int(5);    // 14-17 text area, characters, lines
  w.Int(16), w.Int(16), w.Int(18), w.Int(20); // 18-21 font and pitches
  w.Int(0x000000);                            // 22 window colour
  w.Int(0);                                   // 23 speed
  w.Int(0), w.Int(0), w.Int(399), w.Int(120); // 24-27 window rectangle
  w.Str("");                                  // 28 window picture
  w.Ints(2, 1), w.Ints(4, 0);                 // 29-34 cursor placement
  w.Str("#00ff00");                           // 35 background
  w.Str(""), w.Str(""), w.Str("");            // 36-38 standing pictures
  w.Ints(12, 0);                              // 39-50
  for (int n = 0; n < 1000; ++n) {            // 51 sprites
    w.Str(n == 2 ? ":c;red.bmp" : "");
    w.Int(n == 2 ? 300 : 0), w.Int(n == 2 ? 200 : 0), w.Int(n == 2 ? 1 : 0), w.Int(0), w.Int(-1);
  }
  for (int n = 0; n < 200; ++n) {             // 52 variables below the border
    w.Int(n == 5 ? 1234 : 0);
    w.Str(n == 6 ? ToSjis("表から") : "");
  }
  w.Int(0);                                   // 53 call stack
  w.Ints(5, 0);                               // 54-58 filters
  w.Str(""), w.Str("");                       // 59-60 MIDI, wave
  w.Int(-1), w.Ints(5, 0);                    // 61-66 CD track, loops, restore
  w.Str("");                                  // 67 music
  w.Int(1), w.Int(1);                         // 68-69 erasetextwindow, textmode
  for (int n = 0; n < 100; ++n) w.Int(0), w.Int(-1), w.Ints(5, 0);  // 70 bars
  for (int n = 0; n < 100; ++n) w.Int(0), w.Int(-1), w.Ints(4, 0);  // 71 number displays
  w.Int(0), w.Int(0), w.Int(1);               // 72-74 reserved, allsphide, lookback on
  w.Str("");                                  // 75 button picture
  // 76 no arrays
  w.Int(0), w.Int(0);                         // 77-78
  w.Str(""), w.Str("");                       // 79-80 loop music
  w.Int(0), w.Int(-1), w.Int(-1), w.Str(""), w.Int(0);  // 81-85 ruby
  for (int n = 0; n < 256; ++n) {            // 86 sprite2 entries
    w.Str(""), w.Int(0), w.Int(0), w.Int(100), w.Int(100), w.Int(0), w.Int(0), w.Int(255), w.Int(0);
  }
  w.Ints(6, 0);                               // 87-92
  w.Int(1), w.Str(ToSjis("前の頁"));                  // trailer: pages
  w.Int(0);                                   // tags
  w.Int(6), w.Int(1);                         // line 6, after its first colon
  return w.bytes;
}

TEST(SlotFormat, AFileWrittenFromTheFormatsTableLoads) {
  SaveGame g;
  g.game.WriteFile("red.bmp", SolidBmp(4, 4, 0xff0000));
  g.game.WriteScript("*define\ngame\n*start\nloadgame 1\nend\nmov %1,1\nmov %2,2:getlog $3,1:end\n");
  g.saves.WriteFile("save1.dat", SlotFromTheTable());
  RunResult r = g.Run("", {"--screenshot", g.game.Path("end.bmp")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%5"), "1234") << r.err;
  EXPECT_EQ(r.Var("$6"), "表から");
  // Resumed after the first colon of line 6: neither line 5 nor the statement before that colon ran.
  EXPECT_EQ(r.Var("%1"), "0");
  EXPECT_EQ(r.Var("%2"), "0");
  EXPECT_EQ(r.Var("$3"), "前の頁");
  // The green background and the red sprite at (300, 200), in a bottom-up 24-bit picture.
  std::string shot = g.game.ReadFile("end.bmp");
  ASSERT_GT(shot.size(), 54u + 640 * 480 * 3 - 1);
  auto pixel = [&](int x, int y) {
    size_t at = 54 + static_cast<size_t>(479 - y) * 640 * 3 + static_cast<size_t>(x) * 3;
    return (static_cast<unsigned char>(shot[at + 2]) << 16) | (static_cast<unsigned char>(shot[at + 1]) << 8) |
           static_cast<unsigned char>(shot[at]);
  };
  EXPECT_EQ(pixel(10, 300), 0x00ff00);
  EXPECT_EQ(pixel(301, 201), 0xff0000);
}

}  // namespace
