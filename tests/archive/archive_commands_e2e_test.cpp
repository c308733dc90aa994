// The archive commands in whole runs: broken or missing archives never stop a game, too many plug-ins do.
#include <gtest/gtest.h>

#include "archive/qra_writer.h"
#include "support/game_fixture.h"

namespace {

TEST(ArchiveCommands, GameRunsOverBrokenAndMissingArchives) {
  std::string whole = BuildQraArchive({StoredMember("a.txt", "aaaa"), LzssMember("b.txt", "bbbbbbbbbbbb")}, 3);
  struct Case {
    const char* what;
    const char* settings;
    std::string archive;
  };
  // The archive is built with 3 prefix bytes because qr2 and qr3 together skip 1 + 2. The cut at
  // 20 bytes leaves those 3, the 6-byte header and 11 of the first entry's 19 bytes. The third
  // case gives its length, 6, because the literal holds NULs; it claims 65535 entries with one
  // byte behind the header.
  const Case cases[] = {
      {"a good archive after qr2 and qr3", "qr2\nqr3\n", whole},
      {"a truncated archive", "qr2\nqr3\n", whole.substr(0, 20)},
      {"a count far larger than the entries", "qra\n", std::string("\xff\xff\0\0\0\x06", 6) + "x"},
      {"no archive at all", "qra\naddqradir \"nowhere\"\n", ""},
  };
  for (const Case& c : cases) {
    GameFolder game;
    if (!c.archive.empty()) game.WriteFile("data/arc.qra", c.archive);
    // Broken in each case, so that reading on past a good arc.qra is tested too.
    game.WriteFile("data/arc1.qra", "garbage");
    game.WriteScript(std::string("*define\n") + c.settings + "qradir \"data\\\"\ngame\n*start\n始まり\nend\n");
    RunResult r = game.Run();
    EXPECT_EQ(r.status, 0) << c.what << "\n" << r.err;
    EXPECT_EQ(r.TextLines(), std::vector<std::string>{"始まり"}) << c.what;
  }
}

TEST(ArchiveCommands, FiftyFirstPluginRegistrationIsAnError) {
  for (const char* command : {"arc", "spi"}) {
    std::string script = "*define\n";
    // p0 to p49 fill the fifty places and p50 is refused.
    for (int i = 0; i < 51; ++i) script += std::string(command) + " \"p" + std::to_string(i) + ".dll|x\"\n";
    script += "game\n*start\nend\n";
    ExpectScriptError(RunScript(script), "エラー", "SPI設定が多すぎます。", command);
  }
}

TEST(ArchiveCommands, FiftyRegistrationsAreAccepted) {
  std::string script = "*define\n";
  // A hundred registrations in all pass because arc and spi are counted apart.
  for (int i = 0; i < 50; ++i) script += "arc \"a" + std::to_string(i) + ".dat|qrunarc.dll\"\nspi \"p.dll|png\"\n";
  script += "game\n*start\n終わり\nend\n";
  RunResult r = RunScript(script);
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(ArchiveCommands, DefineresetPassesRepeatingTheirRegistrationsNeverReachTheLimit) {
  // Thirty of each in the *define block: a second pass that stored them again would hold sixty.
  std::string script = "*define\n";
  for (int i = 0; i < 30; ++i) {
    script += "spi \"P" + std::to_string(i) + ".dll|x\"\narc \"a" + std::to_string(i) + ".dat|qrunarc.dll\"\n";
  }
  // There is no end command: each definereset starts the script over, so the time limit has to
  // stop it.
  script += "game\n*start\n開始\ndefinereset\n";
  GameFolder game;
  game.WriteScript(script);
  RunResult r = game.Run("", {"--time-limit", "3000"});
  EXPECT_EQ(r.status, 4) << "runs until the time limit\n" << r.err;
  EXPECT_EQ(r.err.find("SPI設定が多すぎます。"), std::string::npos) << r.err;
  // Each pass shows one line, so three lines mean ninety registrations of each kind were run
  // against a limit of fifty.
  EXPECT_GE(r.TextLines().size(), 3u);
}

}  // namespace
