// The item encoding, the script position as line and colon, and the choice of the save folder.
#include <gtest/gtest.h>

#include <string>

#include "persist/save_location.h"
#include "persist/snapshot.h"
#include "persist/state_stream.h"
#include "support/script_errors.h"

namespace {

TEST(StateStream, IntsAreLittleEndianAndStringsEndInOneNul) {
  std::string out;
  StateStream w = WritingStream(out);
  int32_t a = -2, b = 0x01020304;
  std::string s = "ab";
  TransferInt(w, a);
  TransferString(w, s);
  TransferInt(w, b);
  EXPECT_EQ(out, std::string("\xfe\xff\xff\xff" "ab\0" "\x04\x03\x02\x01", 11));
}

TEST(StateStream, ItemsPastTheEndReadAsZeroOrWhatIsThere) {
  struct Case {
    std::string bytes;
    int32_t first;
    std::string text;
    int32_t last;
    bool ended;
  };
  const Case cases[] = {
      {std::string("\x07\0\0\0xy\0\x09\0\0\0", 11), 7, "xy", 9, false},
      {std::string("\x07\0\0\0xy\0\x09\0", 9), 7, "xy", 0, true},  // an int cut short is 0
      {std::string("\x07\0\0\0xy", 6), 7, "xy", 0, true},          // a string without its NUL ends the file
      {std::string("\x07\0", 2), 0, "", 0, true},
      {std::string(), 0, "", 0, true},
  };
  for (const Case& c : cases) {
    StateStream r = ReadingStream(c.bytes);
    int32_t first = -1, last = -1;
    std::string text = "old";
    TransferInt(r, first);
    TransferString(r, text);
    TransferInt(r, last);
    EXPECT_EQ(first, c.first) << c.bytes.size();
    EXPECT_EQ(text, c.text) << c.bytes.size();
    EXPECT_EQ(last, c.last) << c.bytes.size();
    EXPECT_EQ(r.ended, c.ended) << c.bytes.size();
  }
}

TEST(StateStream, ALongStringKeepsItsLimitAndTheNextItemStillFollows) {
  std::string bytes = std::string(600, 'a') + '\0' + std::string("\x05\0\0\0", 4);
  StateStream r = ReadingStream(bytes);
  std::string text;
  int32_t next = 0;
  TransferString(r, text, 255);
  TransferInt(r, next);
  EXPECT_EQ(text.size(), 255u);
  EXPECT_EQ(next, 5);
}

TEST(ScriptPosition, LineAndColonBothWays) {
  UseScriptText("a\nb:c:d\n\ne:f");
  struct Case {
    int32_t offset;
    int32_t line, statement;
    int32_t back;  // where the pair leads
  };
  const Case cases[] = {
      {0, 0, 0, 0},
      {2, 1, 0, 2},
      {3, 1, 1, 4},  // on a colon: it counts, and the way back is behind it
      {4, 1, 1, 4},
      {6, 1, 2, 6},
      {7, 1, 0, 2},  // the line feed itself ends the scan at once
      {8, 2, 0, 8},
      {11, 3, 1, 11},
  };
  for (const Case& c : cases) {
    int32_t line = -1, statement = -1;
    ScriptPositionToLineColon(c.offset, line, statement);
    EXPECT_EQ(line, c.line) << c.offset;
    EXPECT_EQ(statement, c.statement) << c.offset;
    EXPECT_EQ(LineColonToScriptPosition(line, statement), c.back) << c.offset;
  }
  // No fourth line feed; no third colon on line 1; no colon on the empty line 2.
  EXPECT_EQ(LineColonToScriptPosition(4, 0), -1);
  EXPECT_EQ(LineColonToScriptPosition(1, 3), -1);
  EXPECT_EQ(LineColonToScriptPosition(2, 1), -1);
  EXPECT_EQ(LineColonToScriptPosition(-1, 0), -1);
}

TEST(SaveLocation, TheCommandLineFirstThenTheGameFolderThenTheUsersDataFolder) {
  EXPECT_EQ(BaseFolderFor("/saves", false, "/home/a/.local/share", "game"), "/saves");
  EXPECT_EQ(BaseFolderFor("/saves", true, "", ""), "/saves");
  EXPECT_EQ(BaseFolderFor("", true, "/home/a/.local/share", "game"), ".");
  EXPECT_EQ(BaseFolderFor("", false, "/home/a/.local/share", "game"), "/home/a/.local/share/quorin/game");
  // Nowhere else to go: the game folder, whose writes then fail.
  EXPECT_EQ(BaseFolderFor("", false, "", "game"), ".");
}

}  // namespace
