// The MIDI file check: what is accepted, what is refused, and where a sequence ends.
#include <gtest/gtest.h>

#include "audio/midi_file.h"
#include "sound_fixtures.h"

namespace {

// Builds small Standard MIDI files in memory and checks whether ReadMidiFile accepts them and
// which end tick, length in microseconds and sequence bytes it reports. The helpers here make raw
// event bytes; the tests pair each event with the ticks since the one before, and MidiTrack and
// MidiFile wrap those pairs into a file. The accepting and refusing tests both walk a table whose
// text names the failing row. The tests share nothing but constants and helpers, so they may run
// in any order.
const std::string kNoteOn("\x90\x3C\x64", 3);
const std::string kNoteOff("\x80\x3C\x40", 3);

// The tempo goes in as three bytes, highest first, each cast keeping the low eight bits: 250000 is
// 0x03D090 and becomes 03 D0 90. Values above 0xFFFFFF would lose their top bits.
std::string Tempo(uint32_t usPerQuarter) {
  return std::string("\xFF\x51\x03", 3) + static_cast<char>(usPerQuarter >> 16) + static_cast<char>(usPerQuarter >> 8) +
         static_cast<char>(usPerQuarter);
}

// The size field counts the four bytes of the form and the chunks, but not "RIFF" or itself.
std::string Riff(const std::string& form, const std::string& chunks) {
  return "RIFF" + Le32(static_cast<uint32_t>(4 + chunks.size())) + form + chunks;
}

// At 480 ticks to the quarter and the default 500000 us per quarter, 960 ticks last 1000000 us.
// With 250000 us up to tick 480 and 1000000 us after it, the same 960 ticks last 1250000 us.
TEST(MidiFile, LengthFollowsTheTempoChangesOfEveryTrack) {
  const struct {
    const char* what;
    std::string file;
    // With several tracks, endTick is that of the track ending last.
    int64_t endTick, lengthUs;
  } cases[] = {
      {"default tempo", PianoNoteMidi(500, 1000), 960, 1000000},
      {"tempo map in the first track, notes in the second",
       MidiFile({MidiTrack({{0, Tempo(250000)}, {480, Tempo(1000000)}}),
                 MidiTrack({{0, kNoteOn}, {960, kNoteOff}})}),
       960, 250000 + 1000000},
      {"a tempo change in a later track applies to all",
       MidiFile({MidiTrack({{0, kNoteOn}, {960, kNoteOff}}), MidiTrack({{480, Tempo(100000)}})}), 960,
       500000 + 100000},
      {"a tempo change at the very end changes nothing",
       MidiFile({MidiTrack({{0, kNoteOn}}, 480), MidiTrack({{480, Tempo(100)}})}), 480, 500000},
      {"without an end-of-track event the last event ends the track",
       MidiFile({MidiTrack({{0, kNoteOn}, {240, kNoteOff}}, -1)}), 240, 250000},
      {"events after the end-of-track event are not counted",
       MidiFile({MidiTrack({{0, kNoteOn}, {48, std::string("\xFF\x2F\x00", 3)}, {5000, kNoteOff}}, -1)}), 48, 50000},
      {"running status, system exclusive and a text event",
       MidiFile({MidiTrack({{0, kNoteOn},
                            {10, std::string("\x3E\x64", 2)},
                            {0, std::string("\xF0\x03\x7E\x09\xF7", 5)},
                            {0, std::string("\xFF\x01\x02hi", 5)},
                            {10, std::string("\x3E\x00", 2)}},
                           460)}),
       480, 500000},
      {"a chunk of another kind before the track", MidiFile({"XFIH" + Be32(3) + "abc" + MidiTrack({{0, kNoteOn}}, 480)}),
       480, 500000},
      {"twice as many ticks to the quarter", MidiFile({MidiTrack({{0, kNoteOn}}, 960)}, 1, 960), 960, 500000},
  };
  for (const auto& c : cases) {
    MidiFileInfo info;
    ASSERT_TRUE(ReadMidiFile(c.file, info)) << c.what;
    EXPECT_EQ(info.endTick, c.endTick) << c.what;
    EXPECT_EQ(info.lengthUs, c.lengthUs) << c.what;
    // A plain file is kept at its full length, including chunks of other kinds and bytes after the
    // end-of-track event.
    EXPECT_EQ(info.smf.size(), c.file.size()) << c.what;
  }
}

TEST(MidiFile, ARiffMidiFileIsUnwrapped) {
  const std::string smf = PianoNoteMidi(100, 500);
  // The LIST chunk stands first, so the reader has to step over it to find the data.
  const std::string file = Riff("RMID", Chunk("LIST", "INFOxxxx") + Chunk("data", smf));
  MidiFileInfo info;
  ASSERT_TRUE(ReadMidiFile(file, info));
  EXPECT_EQ(info.smf, smf);
  EXPECT_EQ(info.lengthUs, 500000);
}

TEST(MidiFile, DamagedFilesAreRefused) {
  const std::string track = MidiTrack({{0, kNoteOn}, {96, kNoteOff}});
  // The rows below cut this file at fixed offsets: the chunk length is at 4, the format at 8, the
  // track count at 10, the division at 12, and the first track starts at 14.
  const std::string good = MidiFile({track});
  // The delta times of these events are written into the bytes of the first.
  const std::string fiveByteNumber = kNoteOn + std::string("\x81\x81\x81\x81\x01", 5) + kNoteOff;
  std::string longTime = kNoteOn;
  // FF FF FF 7F is the largest four-byte time, 2^28 - 1. Eight of them make 2^31 - 8 ticks, so the
  // ninth is needed to pass the limit. Dropping the status byte leaves two data bytes that use
  // running status.
  for (int i = 0; i < 9; ++i) longTime += std::string("\xFF\xFF\xFF\x7F", 4) + kNoteOff.substr(1);
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"nothing", ""},
      {"no header", "MTrk" + good.substr(4)},
      {"a header cut short", good.substr(0, 12)},
      {"a header length below six", "MThd" + Be32(4) + good.substr(8)},
      {"a header length past the end", "MThd" + Be32(1000) + good.substr(8)},
      {"format 3", MidiFile({track}, 3)},
      {"no tracks", MidiFile({})},
      {"division 0", MidiFile({track}, 1, 0)},
      {"time code division", MidiFile({track}, 1, 0xE728)},
      {"fewer tracks than announced", MidiFile({track}).replace(10, 2, Be16(2))},
      {"a track running past the end", good.substr(0, good.size() - 2)},
      {"a time of five bytes", MidiFile({MidiTrack({{0, fiveByteNumber}})})},
      {"a data byte without a status", MidiFile({MidiTrack({{0, std::string("\x3C\x64", 2)}})})},
      {"a status byte where data belongs", MidiFile({MidiTrack({{0, std::string("\x90\x3C\x90", 3)}})})},
      {"an event cut off by the track's end", MidiFile({MidiTrack({{0, std::string("\x90\x3C", 2)}}, -1)})},
      {"a meta event longer than its track", MidiFile({MidiTrack({{0, std::string("\xFF\x01\x7F", 3)}}, -1)})},
      {"a system exclusive event longer than its track", MidiFile({MidiTrack({{0, std::string("\xF0\x20\x01", 3)}}, -1)})},
      {"a tempo of two bytes", MidiFile({MidiTrack({{0, std::string("\xFF\x51\x02\x07\xA1", 5)}})})},
      {"a tempo of zero", MidiFile({MidiTrack({{0, Tempo(0)}})})},
      {"a system common message", MidiFile({MidiTrack({{0, std::string("\xF2\x00\x00", 3)}})})},
      {"a real-time message", MidiFile({MidiTrack({{0, std::string("\xF8", 1)}})})},
      {"a sequence past 2^31 ticks", MidiFile({MidiTrack({{0, longTime}})})},
      {"a RIFF MIDI file without data", Riff("RMID", Chunk("LIST", "INFO"))},
      {"a RIFF MIDI file ending in an odd chunk without its padding", Riff("RMID", "LIST" + Le32(1) + "x")},
      {"a RIFF MIDI file whose chunk runs past the end", Riff("RMID", "data" + Le32(500) + good)},
  };
  for (const auto& c : cases) {
    MidiFileInfo info;
    EXPECT_FALSE(ReadMidiFile(c.file, info)) << c.what;
  }
  // The undamaged file must pass, or the refusals above could come from the way the files are
  // built.
  MidiFileInfo info;
  EXPECT_TRUE(ReadMidiFile(good, info));
}

}  // namespace
