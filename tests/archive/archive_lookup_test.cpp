// Mounting QRA archives and finding members: names, precedence, prefixes, the numbered series, broken archives.
#include <cstring>

#include "archive/resources.h"
#include "archive_fixture.h"
#include "quorin/plugin.h"

namespace {

// A decoding failure is recorded here and the test goes on with whatever was decoded.
std::string Bytes(const ArchiveMember& member) {
  std::string out;
  EXPECT_TRUE(DecodeArchiveMember(member, out));
  return out;
}

TEST_P(MountedOrNot, RequestFindsMemberStoredInAnotherCaseWithBackslashes) {
  WriteArchive("arc.qra", {StoredMember("bg\\sky.bmp", "SKY"), StoredMember("BG\\Sea.bmp", "SEA")});
  UseArchives(0, GetParam());
  ArchiveMember member;
  ASSERT_TRUE(FindInArchives("BG/Sky.BMP", member));
  EXPECT_EQ(Bytes(member), "SKY");
  ASSERT_TRUE(FindInArchives("bg\\sea.BMP", member));
  EXPECT_EQ(Bytes(member), "SEA");
  // The whole name has to match, directory included: neither a shortened name nor the bare file
  // name is enough.
  EXPECT_FALSE(FindInArchives("bg\\sky.bm", member));
  EXPECT_FALSE(FindInArchives("sky.bmp", member));
}

TEST_P(MountedOrNot, LowerArchiveNumberWinsAndFirstEntryWithinAnArchive) {
  // Both names fold to "a.txt", so an index that let later entries replace earlier ones would
  // return "arc-second".
  WriteArchive("arc.qra", {StoredMember("a.txt", "arc-first"), StoredMember("A.TXT", "arc-second")});
  WriteArchive("arc1.qra", {StoredMember("a.txt", "arc1"), StoredMember("b.txt", "arc1-b")});
  UseArchives(0, GetParam());
  ArchiveMember member;
  ASSERT_TRUE(FindInArchives("a.txt", member));
  EXPECT_EQ(member.archivePath, "arc.qra");
  EXPECT_EQ(Bytes(member), "arc-first");
  ASSERT_TRUE(FindInArchives("b.txt", member));
  EXPECT_EQ(member.archivePath, "arc1.qra");
  EXPECT_EQ(Bytes(member), "arc1-b");
}

TEST_P(MountedOrNot, PrefixBytesAreSkippedAndAddedToEveryPosition) {
  // Prefix length per variant: qra 0, qr2 1, qr3 2, qr2 and qr3 together 3.
  for (int prefix = 0; prefix <= 3; ++prefix) {
    // Each round needs an unmounted set, because mounting happens once and the old index would
    // otherwise stay. TearDown has to come first: it returns to the old directory, which SetUp
    // then records again; SetUp alone would record the game folder.
    ArchiveTest::TearDown();
    ArchiveTest::SetUp();
    WriteArchive("arc.qra", {StoredMember("one", "first member"), LzssMember("two", "second second second")}, prefix);
    UseArchives(prefix, GetParam());
    ArchiveMember member;
    ASSERT_TRUE(FindInArchives("two", member)) << prefix;
    // The offset checked next is 52 for all four prefixes, so it leaves the prefix out. A reader
    // must add prefixLength: with prefix 3 the data starts at byte 55.
    EXPECT_EQ(member.prefixLength, prefix);
    // Directory: 6 header bytes, then "one\0" + 13 and "two\0" + 13; "one" has 12 data bytes.
    EXPECT_EQ(member.offset, 6 + 17 + 17 + 12) << prefix;
    EXPECT_EQ(member.type, 2);
    EXPECT_EQ(Bytes(member), "second second second") << prefix;
    ASSERT_TRUE(FindInArchives("one", member));
    EXPECT_EQ(Bytes(member), "first member") << prefix;
  }
}

TEST_P(MountedOrNot, NumberedSeriesStopsAtTheFirstMissingArchive) {
  WriteArchive("arc.qra", {StoredMember("zero", "0")});
  // arc1.qra is left out on purpose, so the series ends after arc.qra and "two" is never reached.
  WriteArchive("arc2.qra", {StoredMember("two", "2")});
  game.WriteFile("extra/placeholder", "");
  WriteArchive("extra/arc.qra", {StoredMember("ten", "10"), StoredMember("zero", "extra zero")});
  archiveSet.extraArchiveDirectory = "extra";
  UseArchives(0, GetParam());
  ArchiveMember member;
  EXPECT_FALSE(FindInArchives("two", member));
  // The extra directory is searched even though the numbered series ended early.
  ASSERT_TRUE(FindInArchives("ten", member));
  EXPECT_EQ(member.archivePath, "extra/arc.qra");
  EXPECT_EQ(Bytes(member), "10");
  // The name is in both archives; the numbered series takes precedence over the extra directory.
  ASSERT_TRUE(FindInArchives("zero", member));
  EXPECT_EQ(Bytes(member), "0");
}

TEST_P(MountedOrNot, ArchiveDirectoryIsFoundInAnyLetterCase) {
  WriteArchive("Data/ARC.QRA", {StoredMember("x", "in data")});
  archiveSet.archiveDirectory = "data";
  UseArchives(0, GetParam());
  ArchiveMember member;
  ASSERT_TRUE(FindInArchives("x", member));
  // The path comes back as spelled on disk, not as built from the setting, so it can be opened on
  // a case-sensitive system.
  EXPECT_EQ(member.archivePath, "Data/ARC.QRA");
}

TEST_P(MountedOrNot, NothingIsSearchedWithArchiveModeOff) {
  WriteArchive("arc.qra", {StoredMember("x", "x")});
  // UseArchives is not called, so the mode stays off; mounting by itself must not make members
  // findable.
  if (GetParam()) MountArchives();
  ArchiveMember member;
  EXPECT_FALSE(FindInArchives("x", member));
}

// Broken archives: what was read before the break stays findable, nothing after it, nothing out of bounds.
TEST_P(MountedOrNot, BrokenArchivesKeepWhatWasReadAndNeverHandOutBytesPastTheEnd) {
  // The file is 55 bytes: a 2-byte count, a 4-byte data start of 45, entries of 19 and 20 bytes,
  // then 10 data bytes. Numbers are stored with the high byte first, so the edits below each touch
  // a single byte.
  std::string whole = BuildQraArchive({StoredMember("first", "11111"), StoredMember("second", "22222")});
  const size_t secondEntryEnd = 6 + 19 + 20;  // header, "first\0" + 13, "second\0" + 13
  struct Case {
    const char* what;
    std::string bytes;
    std::string first;   // its bytes, empty when it must not be found
    std::string second;
  };
  // With dataStart 0 the first member's five bytes are the start of the file itself, so they survive a cut
  // inside the second entry.
  std::string intoDirectory = whole;
  // The first member, at offset 0, now covers the file's first five bytes: the count 00 02 and
  // three zeros. They contain NULs, so the expected value is cut from the string by length.
  intoDirectory[2] = intoDirectory[3] = intoDirectory[4] = intoDirectory[5] = 0;
  std::string moreEntries = whole;
  moreEntries[1] = 9;  // nine entries claimed, two present: the third read runs into the data and then the end
  std::string pastTheEnd = whole;
  // The second member starts at byte 50, so six bytes would end at 56 in a file of 55.
  pastTheEnd[secondEntryEnd - 5] = 6;  // second's stored length 5 -> 6
  std::string offsetPast = whole;
  // The high byte turns offset 5 into 0x7F000005, which still fits a signed 32-bit number, so the
  // check against the file size has to catch it.
  offsetPast[secondEntryEnd - 12] = 0x7F;  // second's offset far beyond the file
  // An empty expected string means the member must not be found. One whose stored bytes do not fit
  // is dropped whole, not shortened, while its intact neighbour stays.
  const Case cases[] = {
      {"cut inside the second entry", intoDirectory.substr(0, secondEntryEnd - 3), intoDirectory.substr(0, 5), ""},
      {"cut inside the header", whole.substr(0, 4), "", ""},
      {"cut inside the data of the second member", whole.substr(0, whole.size() - 1), "11111", ""},
      {"more entries claimed than held", moreEntries, "11111", "22222"},
      {"stored length past the end", pastTheEnd, "11111", ""},
      {"offset past the end", offsetPast, "11111", ""},
      {"empty file", "", "", ""},
  };
  for (const Case& c : cases) {
    // A fresh set for each case, or the index mounted for the previous bytes would answer.
    ArchiveTest::TearDown();
    ArchiveTest::SetUp();
    game.WriteFile("arc.qra", c.bytes);
    UseArchives(0, GetParam());
    ArchiveMember member;
    EXPECT_EQ(FindInArchives("first", member), !c.first.empty()) << c.what;
    // The member is read only after a successful search, since the variable may still be unset.
    if (!c.first.empty()) {
      EXPECT_EQ(Bytes(member), c.first) << c.what;
    }
    EXPECT_EQ(FindInArchives("second", member), !c.second.empty()) << c.what;
    if (!c.second.empty()) {
      EXPECT_EQ(Bytes(member), c.second) << c.what;
    }
  }
}

TEST_P(MountedOrNot, ClaimedLzssLengthIsCutToWhatTheStoredBitsCanProduce) {
  QraMemberSpec lying = LzssMember("big", "abcabcabc");
  // A claim of 2 GiB must not decide how much memory decoding takes.
  lying.decodedLength = 0x7FFFFFFF;
  WriteArchive("arc.qra", {lying});
  UseArchives(0, GetParam());
  ArchiveMember member;
  ASSERT_TRUE(FindInArchives("big", member));
  // A match takes 13 bits and gives at most 17 bytes. Five stored bytes, for example, are 40 bits,
  // so 3 whole matches and no more than 51 bytes.
  EXPECT_LE(static_cast<uint64_t>(member.decodedLength), lying.stored.size() * 8 / 13 * 17);
  std::string bytes = Bytes(member);
  // The cut length is an upper bound and may exceed the real text, so just the nine known bytes
  // are compared.
  EXPECT_EQ(bytes.substr(0, 9), "abcabcabc");
}

// Runs each MountedOrNot test twice, with false as "Scanned" and true as "Mounted", so both ways
// of searching must agree.
INSTANTIATE_TEST_SUITE_P(Archives, MountedOrNot, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Mounted" : "Scanned"; });

TEST_F(ArchiveTest, MountingHappensOnceAndLaterArchivesAreNotSeen) {
  WriteArchive("arc.qra", {StoredMember("old", "o")});
  UseArchives(0, true);
  WriteArchive("arc.qra", {StoredMember("new", "n")});
  // The second call has no effect: the index still describes the replaced file. The contents of
  // "old" are not read, because its bytes are no longer on disk.
  MountArchives();
  ArchiveMember member;
  EXPECT_TRUE(FindInArchives("old", member));
  EXPECT_FALSE(FindInArchives("new", member));
}

TEST_F(ArchiveTest, ManyMembersAreAllFound) {
  std::vector<QraMemberSpec> members;
  // Each member holds its own number, so an index that mixed up two names would show in the bytes.
  for (int i = 0; i < 3000; ++i) members.push_back(StoredMember("dir\\m" + std::to_string(i), std::to_string(i)));
  WriteArchive("arc.qra", members);
  UseArchives(0, true);
  ArchiveMember member;
  for (int i = 0; i < 3000; i += 7) {
    ASSERT_TRUE(FindInArchives("DIR/M" + std::to_string(i), member)) << i;
    EXPECT_EQ(Bytes(member), std::to_string(i));
  }
}

TEST_F(ArchiveTest, QraGetFileGivesPathOffsetWithoutPrefixAndDecodedLength) {
  WriteArchive("arc.qra", {StoredMember("a", "xy"), LzssMember("Voice\\V1.ogg", std::string(100, 'v'))}, 1);
  UseArchives(1, true);
  char path[260];
  // Values that a successful call cannot return, so an output left unwritten would fail the
  // checks.
  int offset = -1, length = -1;
  ASSERT_EQ(QRAGetFile("voice/v1.OGG", path, &offset, &length), 1);
  EXPECT_STREQ(path, "arc.qra");
  // The sum is 49; with the one prefix byte the data really starts at byte 50, which the caller
  // has to add.
  EXPECT_EQ(offset, 6 + 15 + 26 + 2);  // header, "a\0" + 13, "Voice\V1.ogg\0" + 13, then two bytes of "a"
  // The length is that of the decoded data, not of the shorter LZSS bytes in the archive.
  EXPECT_EQ(length, 100);
  EXPECT_EQ(QRAGetFile("missing", path, &offset, &length), 0);
}

}  // namespace
