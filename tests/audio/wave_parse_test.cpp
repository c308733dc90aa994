// The mixing channels' wave parser on hand-made files.
#include <gtest/gtest.h>

#include "audio/wave_file.h"
#include "sound_fixtures.h"

namespace {

// Feeds hand-made RIFF files to ParseWave and checks the verdict, the format fields and the place
// and length of the sample data. ParseCases builds a table of plain, odd and broken files that the
// first test walks, so a new file shape needs only a new entry there. The other two tests look at
// an overlong format record and at the file BuildRiffWave makes from a parsed one.
struct ParseCase {
  const char* name;
  std::string file;
  bool parses;
  size_t dataLength;
};

std::vector<ParseCase> ParseCases() {
  // Six 16-bit samples make 12 bytes, or three stereo frames; the entries that parse expect this
  // length back.
  const std::string data = Pcm16({1, -1, 2, -2, 3, -3});
  WaveSpec plain;
  plain.data = data;
  WaveSpec list = plain;
  list.beforeFormat = Chunk("LIST", "INFOISFT" + Le32(4) + "abc");
  WaveSpec afterF = plain;
  afterF.beforeFormat = Chunk("junk", std::string(3, 'f'));  // the padded chunk ends "ff\0" before "fmt "
  WaveSpec noData = plain;
  noData.withData = false;
  WaveSpec longFormat = plain;
  longFormat.formatExtra = Le16(200) + std::string(200, 'x');  // 218 bytes: more than the record holds
  WaveSpec shortData = plain;
  // The header claims 1000000 bytes where 12 follow; the expected length is the 12 that are there.
  shortData.declaredDataLength = 1000000;
  std::string fmtOnly = "RIFF" + Le32(8) + "WAVEfmt ";
  std::string tailF = WaveBytes(plain);
  tailF.insert(12, "ff");  // "WAVEfffmt ": the partial match breaks on an 'f' that starts the real one
  return {
      {"plain", WaveBytes(plain), true, data.size()},
      {"list chunk before the format", WaveBytes(list), true, data.size()},
      {"odd-length chunk before the format", WaveBytes(afterF), true, data.size()},
      {"format tag after a repeated letter", tailF, true, data.size()},
      {"format record longer than its storage", WaveBytes(longFormat), true, data.size()},
      {"declared data longer than the file", WaveBytes(shortData), true, data.size()},
      {"no data chunk", WaveBytes(noData), false, 0},
      {"format chunk cut after its tag", fmtOnly, false, 0},
      {"empty file", "", false, 0},
      {"not a wave at all", std::string(64, '\x7f'), false, 0},
  };
}

TEST(WaveParser, FindsFormatAndDataChunks) {
  for (const ParseCase& c : ParseCases()) {
    ParsedWave wave;
    EXPECT_EQ(ParseWave(c.file, wave), c.parses) << c.name;
    if (!c.parses) continue;
    EXPECT_EQ(wave.format.formatTag, 1) << c.name;
    EXPECT_EQ(wave.format.channels, 2) << c.name;
    EXPECT_EQ(wave.format.samplesPerSecond, 44100u) << c.name;
    EXPECT_EQ(wave.format.bitsPerSample, 16) << c.name;
    EXPECT_EQ(wave.dataLength, c.dataLength) << c.name;
    // The first frame is read back at dataOffset because a wrong offset would not show in the
    // length.
    EXPECT_EQ(c.file.substr(wave.dataOffset, 4), Pcm16({1, -1})) << c.name;
  }
}

TEST(WaveParser, LongFormatRecordIsTruncatedAndItsTailSkipped) {
  WaveSpec spec;
  spec.data = Pcm16({5, 6});
  // The tail of the long record spells "data": it must not be taken for the data chunk.
  spec.formatExtra = Le16(150) + std::string(140, 'x') + "data" + std::string(6, 'y');
  ParsedWave wave;
  ASSERT_TRUE(ParseWave(WaveBytes(spec), wave));
  // The file's record is 16 + 2 + 150 = 168 bytes, but recordLength gives the part that was kept.
  EXPECT_EQ(wave.format.recordLength, kWaveFormatCapacity);
  EXPECT_EQ(wave.dataLength, 4u);
}

TEST(WaveParser, RebuiltRiffKeepsFormatAndData) {
  WaveSpec spec;
  spec.formatTag = 3;
  spec.bits = 32;
  spec.beforeFormat = Chunk("LIST", "INFO");
  spec.data = "abcdefgh";
  std::string file = WaveBytes(spec);
  ParsedWave wave;
  ASSERT_TRUE(ParseWave(file, wave));
  std::string riff = BuildRiffWave(wave, file);
  // The rebuilt file carries just the format and data chunks, so the LIST chunk leaves the
  // expected bytes too.
  spec.beforeFormat.clear();
  EXPECT_EQ(riff, WaveBytes(spec));
}

}  // namespace
