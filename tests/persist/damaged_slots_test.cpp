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
