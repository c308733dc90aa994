// Extraction into the temporary directory, loose files first, the second format, plug-ins and the commands.
#include <sys/stat.h>

#include <filesystem>

#include "archive/resources.h"
#include "archive_fixture.h"
#include "platform/dynamic_library.h"
#include "platform/files.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "support/script_errors.h"

namespace {

// Reads at most 1 MiB. A failed read is recorded against the path, but the calling test goes on
// with whatever bytes came back.
std::string Slurp(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(path, bytes, 1 << 20)) << path;
  return bytes;
}

// A path is inside the directory when its parent is the directory itself and it is no link.
void ExpectDirectlyInTempDir(const std::string& path) {
  namespace fs = std::filesystem;
  // Both sides are made canonical, so a temporary directory that is itself reached through a link
  // still compares equal.
  EXPECT_EQ(fs::canonical(fs::path(path).parent_path()), fs::canonical(EngineTempDir())) << path;
  // symlink_status looks at the entry itself; status would follow a link and report its target
  // instead.
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status(path))) << path;
}

// Runs one archive command with its argument text, as the interpreter would after reading the name.
void RunCommand(const char* name, const std::string& argumentsUtf8) { RunBuiltinCommand(name, argumentsUtf8); }

TEST_F(ArchiveTest, ExtractsStoredAndLzssMembersIntoTheTemporaryDirectory) {
  std::string text;
  // 200 lines of 8 bytes repeat every 72 bytes, which gives the coder matches to use. The CR LF
  // pairs would show any line-end translation when the file is written.
  for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i % 9) + "\r\n";
  WriteArchive("arc.qra", {StoredMember("se\\click.wav", "RIFF...."), LzssMember("txt\\Story.TXT", text)});
  UseArchives(0, true);
  std::string path = "unchanged";
  ASSERT_TRUE(ExtractResource("SE/Click.wav", path));
  ExpectDirectlyInTempDir(path);
  // The copy takes the last part of the name as requested, "Click.wav", not the stored spelling
  // "click.wav".
  EXPECT_EQ(std::filesystem::path(path).filename(), "Click.wav");
  EXPECT_EQ(Slurp(path), "RIFF....");
  ASSERT_TRUE(ExtractResource("txt\\story.txt", path));
  EXPECT_EQ(Slurp(path), text);
  std::string second;
  ASSERT_TRUE(ExtractResource("txt\\story.txt", second));
  EXPECT_NE(second, path);  // an earlier copy that a player may still hold is left alone
  EXPECT_EQ(Slurp(second), text);
}

TEST_F(ArchiveTest, MissingMemberLeavesThePathAlone) {
  WriteArchive("arc.qra", {StoredMember("a", "a")});
  UseArchives(0, true);
  std::string path = "keep";
  EXPECT_FALSE(ExtractResource("b", path));
  EXPECT_EQ(path, "keep");
  // OpenResource reports a missing resource by an empty path rather than by an error.
  EXPECT_TRUE(OpenResource("b").path.empty());
  std::string bytes = "keep";
  EXPECT_FALSE(ReadResourceBytes("b", bytes, 1 << 20));
}

TEST_F(ArchiveTest, HostileNamesNeverLeaveTheTemporaryDirectory) {
  // The names climb out of the directory, start at the root, or end in "..", a hidden name or
  // nothing at all after the backslash. Each one must still be found as stored, so it is the name
  // of the written file that has to change, not the lookup.
  const std::string names[] = {"..\\..\\escape.txt", "/tmp/escape.txt", "sub\\..", "..", "sub\\.hidden", "a\\"};
  std::vector<QraMemberSpec> members;
  for (const std::string& n : names) members.push_back(StoredMember(n, "payload"));
  WriteArchive("arc.qra", members);
  UseArchives(0, true);
  for (const std::string& n : names) {
    std::string path;
    ASSERT_TRUE(ExtractResource(n, path)) << n;
    ExpectDirectlyInTempDir(path);
    EXPECT_EQ(Slurp(path), "payload") << n;
  }
  // The test runs with the game folder as current directory, so a relative write that ignored the
  // temporary directory could land here.
  EXPECT_FALSE(game.Exists("escape.txt"));
}

TEST_F(ArchiveTest, LinkPlantedUnderTheMemberNameIsNotFollowed) {
  WriteArchive("arc.qra", {StoredMember("target.txt", "payload")});
  UseArchives(0, true);
  // The first extraction tells which path the engine picks for this member; that path is then
  // freed and taken by a link to victim.txt.
  std::string first;
  ASSERT_TRUE(ExtractResource("target.txt", first));
  std::filesystem::remove(first);
  game.WriteFile("victim.txt", "original");
  std::filesystem::create_symlink(game.Path("victim.txt"), first);
  std::string second;
  // Writing through the link would put "payload" into victim.txt. Extraction must succeed under
  // another name instead, leaving both the link and its target as they are.
  ASSERT_TRUE(ExtractResource("target.txt", second));
  EXPECT_NE(second, first);
  ExpectDirectlyInTempDir(second);
  EXPECT_EQ(game.ReadFile("victim.txt"), "original");
}

TEST_F(ArchiveTest, SpbPictureCannotBeExtracted) {
  // The fields are name, coding type, stored bytes and decoded length; type 1 marks an SPB
  // picture.
  WriteArchive("arc.qra", {{"pic.bmp", 1, "spbdata", 640 * 480}});
  UseArchives(0, true);
  std::string path;
  try {
    // The member is found, yet the call throws instead of returning false, so callers must tell a
    // missing member from one that cannot be written out. The message repeats the name as
    // requested, in capitals, not as stored.
    ExtractResource("PIC.BMP", path);
    FAIL() << "no error";
  } catch (const ScriptError& thrown) {
    // The texts are converted first because the expected literals here are UTF-8.
    ScriptErrorText e = InUtf8(thrown);
    EXPECT_EQ(e.title, "エラー");
    EXPECT_EQ(e.text, "PIC.BMPが開けませんでした。");
  }
}

TEST_F(ArchiveTest, UnknownCodingGivesAnEmptyFile) {
  WriteArchive("arc.qra", {{"odd.dat", 7, "12345", 5}});
  UseArchives(0, true);
  std::string path;
  // A coding the engine does not know counts as a success with no bytes, so a true result does not
  // promise any content.
  ASSERT_TRUE(ExtractResource("odd.dat", path));
  EXPECT_EQ(Slurp(path), "");
}

TEST_F(ArchiveTest, LzssStreamEndingMidTokenExtractsWhatItHolds) {
  QraMemberSpec member = LzssMember("cut.txt", "abcdefgh");
  member.stored.pop_back();  // the last literal loses its final bits
  WriteArchive("arc.qra", {member});
  UseArchives(0, true);
  std::string path;
  ASSERT_TRUE(ExtractResource("cut.txt", path));
  std::string out = Slurp(path);
  EXPECT_LT(out.size(), 8u);
  // The output is compared with as much of the text as it holds, so the test fixes that the bytes
  // are a correct beginning but not how many survive the cut.
  EXPECT_EQ(out, std::string("abcdefgh").substr(0, out.size()));
}

TEST_F(ArchiveTest, LooseFileComesBeforeTheArchive) {
  WriteArchive("arc.qra", {StoredMember("bgm\\theme.ogg", "archived"), StoredMember("only.txt", "archived only")});
  game.WriteFile("BGM/Theme.ogg", "loose");
  UseArchives(0, true);
  // The request differs from the disk in case and separator; the path that comes back has the
  // spelling on disk, so it can be opened directly on a case-sensitive system.
  OpenedResource loose = OpenResource("bgm\\theme.OGG");
  EXPECT_EQ(loose.path, "BGM/Theme.ogg");
  // The temporary flag tells the game's own file from an extracted copy.
  EXPECT_FALSE(loose.temporary);
  OpenedResource archived = OpenResource("only.txt");
  EXPECT_TRUE(archived.temporary);
  EXPECT_EQ(Slurp(archived.path), "archived only");
  std::string bytes;
  // Reading into memory must keep the same order of search as opening: loose file first, then the
  // archive.
  ASSERT_TRUE(ReadResourceBytes("bgm/theme.ogg", bytes, 1 << 20));
  EXPECT_EQ(bytes, "loose");
  ASSERT_TRUE(ReadResourceBytes("ONLY.TXT", bytes, 1 << 20));
  EXPECT_EQ(bytes, "archived only");
}

TEST_F(ArchiveTest, AskingWhetherAResourceExistsLeavesNoCopyAndAcceptsSpbPictures) {
  WriteArchive("arc.qra", {{"cursor0.bmp", 1, "spbdata", 0}, StoredMember("a.txt", "a")});
  game.WriteFile("pack.dat", BuildSecondArchive({{"b.wav", "BBBB"}}));
  game.WriteFile("Loose.txt", "loose");
  RunCommand("arc", "\"pack.dat|qrunarc.dll\"");
  UseArchives(0, true);
  // One name for each source: an SPB picture, a stored member, a registered archive and a loose
  // file. The picture shows that the check cannot go through ExtractResource, which throws for
  // that type.
  for (const char* name : {"CURSOR0.BMP", "a.txt", "B.wav", "loose.TXT"}) EXPECT_TRUE(ResourceExists(name)) << name;
  EXPECT_FALSE(ResourceExists("none.bmp"));
  // The directory may not exist when nothing was extracted, and is_empty throws on a missing path,
  // so it is made first.
  ASSERT_TRUE(CreateEngineTempDir());
  EXPECT_TRUE(std::filesystem::is_empty(EngineTempDir())) << "no extracted copy is left behind";
}

TEST_F(ArchiveTest, SecondFormatMembersAreFoundByTheirLoweredNames) {
  game.WriteFile("data/pack.dat", BuildSecondArchive({{"se\\a.wav", "AAAA"}, {"Upper.wav", "never"}}));
  // The archive path is matched in any case. The plug-in is recognised by its file name in spite
  // of the folder and capitals, and no such library is in the game folder, so the engine has to
  // read this format itself.
  RunCommand("arc", "\"Data\\Pack.dat|plugins\\QRUNARC.DLL\"");
  std::string path;
  ASSERT_TRUE(ExtractResource("SE/A.WAV", path));
  ExpectDirectlyInTempDir(path);
  // Here the copy gets the lowered name, unlike a member of a QRA archive, which keeps the
  // spelling of the request.
  EXPECT_EQ(std::filesystem::path(path).filename(), "a.wav");
  EXPECT_EQ(Slurp(path), "AAAA");
  EXPECT_FALSE(ExtractResource("Upper.wav", path));  // stored names are compared exactly with the folded request
}

TEST_F(ArchiveTest, BrokenSecondFormatArchiveHoldsNothing) {
  std::string bytes = BuildSecondArchive({{"a.wav", "AAAA"}});
  game.WriteFile("cut.dat", bytes.substr(0, 9));
  // One byte short is enough for the archive to give nothing: a shortened member is not handed
  // out.
  game.WriteFile("long.dat", bytes.substr(0, bytes.size() - 1));
  RunCommand("arc", "\"cut.dat|qrunarc.dll\"");
  RunCommand("arc", "\"long.dat|qrunarc.dll\"");
  // Registering an absent archive raises no error; it shows up as a failed search later.
  RunCommand("arc", "\"absent.dat|qrunarc.dll\"");
  std::string path;
  EXPECT_FALSE(ExtractResource("a.wav", path));
}

TEST_F(ArchiveTest, RegisteredArchivesAreSearchedWithoutArchiveMode) {
  WriteArchive("arc.qra", {StoredMember("a.wav", "qra")});
  game.WriteFile("pack.dat", BuildSecondArchive({{"a.wav", "second"}}));
  RunCommand("arc", "\"pack.dat|qrunarc.dll\"");
  std::string path;
  // arc.qra already lies in the folder but is not looked at, since archive mode is still off.
  ASSERT_TRUE(ExtractResource("a.wav", path));
  EXPECT_EQ(Slurp(path), "second");
  // With the mode on, QRA archives are searched before registered ones, so the same request now
  // gives the other member.
  UseArchives(0, true);
  ASSERT_TRUE(ExtractResource("a.wav", path));
  EXPECT_EQ(Slurp(path), "qra");
}

TEST_F(ArchiveTest, ArchivePluginIsLoadedFromTheGameFolderAndWritesIntoTheTemporaryDirectory) {
  // The script names Plug.dll while the file on disk is plug.so: the loader must fold the case and
  // swap the extension.
  std::filesystem::copy_file(TEST_ARCHIVE_PLUGIN, game.Path("plug.so"));
  game.WriteFile("pack.bin", "plugin member bytes");
  RunCommand("arc", "\"Pack.bin|Plug.dll\"");
  std::string path;
  ASSERT_TRUE(ExtractResource("dir/member.txt", path));
  ExpectDirectlyInTempDir(path);
  EXPECT_EQ(Slurp(path), "plugin member bytes");
  EXPECT_FALSE(ExtractResource("other.txt", path));
  // Loaded once: the same name gives the same library; a library that is missing fails every time.
  EXPECT_EQ(FindCachedLibrary("plug.dll"), FindCachedLibrary("plug.dll"));
  // Needed beside the equality above, which two null results would satisfy as well.
  EXPECT_NE(FindCachedLibrary("plug.dll"), nullptr);
  EXPECT_EQ(FindCachedLibrary("missing.dll"), nullptr);
  // A registration whose library cannot be loaded finds nothing and does not stop the search with
  // an error.
  RunCommand("arc", "\"pack.bin|missing.dll\"");
  EXPECT_FALSE(ExtractResource("nothing.txt", path));
}

TEST_F(ArchiveTest, QradirWithOrWithoutTrailingBackslashGivesTheSamePaths) {
  // The argument text is "data\" with its quotes: a backslash before the closing quote does not
  // escape it.
  RunCommand("qradir", "\"data\\\"");
  // Copied now, because the next qradir replaces the directory the names are built from.
  std::string withBackslash[3] = {ArchiveFileName(0), ArchiveFileName(1), ArchiveFileName(9)};
  RunCommand("qradir", "\"data\"");
  EXPECT_EQ(ArchiveFileName(0), withBackslash[0]);
  EXPECT_EQ(ArchiveFileName(1), withBackslash[1]);
  EXPECT_EQ(ArchiveFileName(9), withBackslash[2]);
  // Number 0 has no digit in its name, and exactly one backslash joins directory and file.
  EXPECT_EQ(ArchiveFileName(0), "data\\arc.qra");
  EXPECT_EQ(ArchiveFileName(9), "data\\arc9.qra");
  RunCommand("addqradir", "\"patch\"");
  EXPECT_EQ(ArchiveFileName(kExtraArchiveNumber), "patch\\arc.qra");
}

TEST_F(ArchiveTest, ArchiveModeCommandsSetTheirPrefixes) {
  struct Case {
    const char* commands[2];
    int prefix;
  };
  const Case cases[] = {{{"qra", nullptr}, 0}, {{"qr2", nullptr}, 1}, {{"qr3", nullptr}, 2}, {{"qr2", "qr3"}, 3}};
  for (const Case& c : cases) {
    // Without this the byte set by qr2 would carry over, and the case with qr3 alone would give 3
    // instead of 2.
    ClearArchiveSet();
    for (const char* command : c.commands) {
      if (command != nullptr) RunCommand(command, "");
    }
    EXPECT_TRUE(archiveSet.archiveMode);
    EXPECT_EQ(ArchivePrefixLength(), c.prefix) << c.commands[0];
  }
}

TEST_F(ArchiveTest, RegistrationsAreLoweredAndLimitedToFifty) {
  // The set is not cleared between the two commands, so a full arc table must leave all fifty spi
  // places free.
  for (const char* command : {"arc", "spi"}) {
    for (int i = 0; i < kPluginRegistrationLimit; ++i) RunCommand(command, "\"Plug" + std::to_string(i) + ".DLL|PNG\"");
    try {
      RunCommand(command, "\"one.dll|more\"");
      FAIL() << command;
    } catch (const ScriptError& thrown) {
      ScriptErrorText e = InUtf8(thrown);
      EXPECT_EQ(e.title, "エラー");
      EXPECT_EQ(e.text, "SPI設定が多すぎます。");
    }
  }
  // The refused registration must not move the count past the limit.
  EXPECT_EQ(archiveSet.archivePluginCount, kPluginRegistrationLimit);
  // Registration 7 was written as "Plug7.DLL|PNG"; both halves are stored lowered.
  EXPECT_EQ(archiveSet.imagePlugins[7].view(), "plug7.dll|png");
}

}  // namespace
