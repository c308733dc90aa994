// The layouts of the environment file, the name logs, the global variables and the read flags, in-process.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <string>

#include "persist/kept_files.h"
#include "persist/save_location.h"
#include "script/loader.h"
#include "script/play_logs.h"
#include "script/read_flags.h"
#include "script/variables.h"
#include "support/game_fixture.h"
#include "support/script_errors.h"

namespace {

// Four bytes, lowest first. The cast to unsigned makes negative values shift as plain bit
// patterns: -2 gives fe ff ff ff.
std::string Le32(int32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff);
  return s;
}

// Numbers take four bytes and strings end with a zero byte, with no padding between fields, so a
// change of order or width shifts everything after it.
TEST(EnvironmentFile, FourteenFieldsInTheirOrder) {
  EnvironmentSettings e;
  e.fullScreen = 1, e.sound = 0, e.textSpeed = 2, e.pageMode = 1, e.font = "F", e.cd = 0, e.cdDrive = "D:";
  e.voiceAttenuation = 10, e.effectAttenuation = 20, e.musicAttenuation = 30, e.kidokuStops = 0, e.ducking = 1;
  e.saveDirectory = "save", e.automodeTime = 0;
  // The explicit lengths keep the closing zero byte, which a plain literal would lose. The last
  // field shows that an automode time of 0 is written as 99999, and it is read back as that value,
  // not as 0.
  const std::string expected = Le32(1) + Le32(0) + Le32(2) + Le32(1) + std::string("F\0", 2) + Le32(0) +
                               std::string("D:\0", 3) + Le32(10) + Le32(20) + Le32(30) + Le32(0) + Le32(1) +
                               std::string("save\0", 5) + Le32(99999);
  EXPECT_EQ(EncodeEnvironment(e), expected);
  EnvironmentSettings back = DecodeEnvironment(expected);
  // Only complete fields count. The 17 bytes kept below hold four numbers (16 bytes) and the "F"
  // without its closing zero, hence 4.
  EXPECT_EQ(back.fieldsRead, 14);
  EXPECT_EQ(back.cdDrive, "D:");
  EXPECT_EQ(back.saveDirectory, "save");
  EXPECT_EQ(back.automodeTime, 99999);
  // Cut inside the fifth field: four fields are whole.
  EXPECT_EQ(DecodeEnvironment(expected.substr(0, 17)).fieldsRead, 4);
  EXPECT_EQ(DecodeEnvironment("").fieldsRead, 0);
}

// Names are stored in capitals with backslashes, so the first two are one entry and the count is
// 2. Only the bytes of a name are XORed with the key; the count, the newline and the quotes stay
// plain.
TEST(NameLogFile, CountThenQuotedScrambledNames) {
  NameLog log;
  AddName(log, "a/b.bmp");
  AddName(log, "A\\B.BMP");  // the same file
  AddName(log, "c");
  const uint8_t key = 0x21;
  std::string encoded = EncodeNameLog(log, key);
  std::string expected = "2\n\"";
  for (char c : std::string("A\\B.BMP")) expected += static_cast<char>(c ^ key);
  expected += "\"\"";
  expected += static_cast<char>('C' ^ key);
  expected += '"';
  EXPECT_EQ(encoded, expected);
  NameLog back;
  DecodeNameLog(encoded, key, back);
  EXPECT_EQ(back.entries, log.entries);
}

TEST(NameLogFile, ReadingKeepsTheLogConsistent) {
  struct Case {
    std::string bytes;
    std::vector<std::string> names;
  };
  // A key of 0 leaves the bytes unchanged, so the cases can be written as readable text.
  const uint8_t key = 0;
  const std::vector<Case> cases = {
      {"0\n\"X\"", {}},                      // a count of 0 empties the log
      {"  3 \n\"X\"\"Y\"", {"X", "Y"}},      // fewer entries than the count
      {"2\n\"X\"\"Y", {"X"}},                // cut inside an entry
      {"2\n\"x\"\"X\"", {"X"}},              // the same name twice
      {"1\nX\"", {}},                        // an entry without its opening quote
      {"", {}},
      {"99999999999999999999999\n\"A\"", {"A"}},
  };
  for (const Case& c : cases) {
    NameLog log;
    // The log starts with an entry so that each case also shows decoding replaces what was there,
    // even when the input is empty.
    AddName(log, "OLD");
    DecodeNameLog(c.bytes, key, log);
    EXPECT_EQ(log.entries, c.names) << c.bytes;
  }
}

TEST(NameLogFile, ANameWhoseScrambledBytesHoldAQuoteIsLeftOut) {
  NameLog log;
  const uint8_t key = 0x01;
  // The name is "#" (0x23), which XORed with 0x01 becomes 0x22, the quote that would end the entry
  // early.
  AddName(log, std::string(1, static_cast<char>('"' ^ key)));
  AddName(log, "OK");
  NameLog back;
  DecodeNameLog(EncodeNameLog(log, key), key, back);
  EXPECT_EQ(back.entries, std::vector<std::string>{"OK"});
}

TEST(NameLog, HoldsEachNormalisedNameOnceUpToItsCapacity) {
  NameLog log;
  AddName(log, "start");
  EXPECT_TRUE(HasName(log, "START"));
  EXPECT_EQ(log.entries, std::vector<std::string>{"START"});
  // A name one byte over the limit is ignored, not cut short, so the log still holds just START.
  AddName(log, std::string(kNameLogNameLimit + 1, 'a'));
  EXPECT_EQ(log.entries.size(), 1u);
  // START already takes one place, so the last of these distinct names find the log full and are
  // dropped.
  for (size_t i = 0; i < kNameLogCapacity + 5; ++i) AddName(log, std::to_string(i));
  EXPECT_EQ(log.entries.size(), kNameLogCapacity);
}

// In-process with the test's folder as the game folder.
class InFolder {
public:
  // Aborts if the folder cannot be entered, since the test would otherwise use kidoku.dat in
  // whatever folder it was started from.
  InFolder() {
    char cwd[PATH_MAX];
    if (::getcwd(cwd, sizeof cwd) != nullptr) previous = cwd;
    if (::chdir(folder.dir().c_str()) != 0) std::abort();
  }
  // Runs before the members are destroyed, so the process has left the folder by the time its
  // GameFolder goes.
  ~InFolder() {
    if (!previous.empty() && ::chdir(previous.c_str()) != 0) std::abort();
  }
  GameFolder folder;

private:
  std::string previous;
};

// 17 script bytes give 17 / 8 = 2 bytes of flags, which cover offsets 0 to 15. The bitmap keeps
// that size whether the file is shorter (one byte) or longer (four).
TEST(ReadFlagFile, TheBitmapHasOneBitForEachScriptByteButTheLastFew) {
  InFolder in;
  UseScriptText(std::string(17, ';'));
  in.folder.WriteFile("kidoku.dat", "\xff");
  EnableReadFlagsFromFile();
  ASSERT_EQ(readFlags.bits.size(), 2u);
  EXPECT_EQ(readFlags.bits[0], 0xff);  // from the file
  EXPECT_EQ(readFlags.bits[1], 0);     // the file was shorter
  EXPECT_FALSE(HasReadFlag(16));       // the 17th byte has no flag
  in.folder.WriteFile("kidoku.dat", "\x01\x02\x03\x04");
  EnableReadFlagsFromFile();
  EXPECT_EQ(readFlags.bits, (std::vector<uint8_t>{1, 2}));
  PrepareReadFlags(0);
}

// A border of 4094 leaves just variables 4094 and 4095, small enough to spell out. Each is written
// as its number followed by its text, not as all numbers and then all texts.
TEST(GlobalsFile, HoldsTheVariablesFromTheBorderUp) {
  const int32_t border = globalBorder;
  globalBorder = 4094;
  ClearGlobalVariables();
  variables.numeric[4094] = -2;
  variables.text[4095].Assign("z");
  EXPECT_EQ(EncodeGlobalVariables(), Le32(-2) + std::string("\0", 1) + Le32(0) + std::string("z\0", 2));
  // A short file: the rest reads as 0 and empty.
  DecodeGlobalVariables(Le32(9));
  EXPECT_EQ(variables.numeric[4094], 9);
  // The "z" set above is gone as well: reading a short file clears what it does not cover instead
  // of leaving old values.
  EXPECT_EQ(variables.numeric[4095], 0);
  EXPECT_EQ(variables.text[4095].view(), "");
  // With the border just past the last variable nothing is global, and the file is empty.
  globalBorder = 4096;
  EXPECT_EQ(EncodeGlobalVariables(), "");
  // The border and the variables are shared by the whole process, so both are put back for the
  // tests that run later.
  globalBorder = border;
  ClearGlobalVariables();
}

}  // namespace
