// The argument vectors of shell and winexec, and starting and waiting for a harmless child.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/process.h"
#include "support/game_fixture.h"

namespace {

using Words = std::vector<std::string>;

// Resolution of names is relative to the current directory, so each test runs inside its own game folder.
class InGameFolder : public ::testing::Test {
protected:
  void SetUp() override {
    char cwd[4096];
    oldCwd = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
    ASSERT_EQ(::chdir(game.dir().c_str()), 0);
  }
  void TearDown() override {
    if (::chdir(oldCwd.c_str()) != 0) ADD_FAILURE() << "cannot return to " << oldCwd;
  }
  GameFolder game;
  std::string oldCwd;
};

TEST_F(InGameFolder, CommandLinesSplitIntoWords) {
  game.WriteFile("Tools/Run.sh", "");
  struct Case {
    std::string line;
    Words words;
  };
  const Case cases[] = {
      {"prog a  b\tc", {"prog", "a", "b", "c"}},
      {"prog \"a b\" c", {"prog", "a b", "c"}},
      {"prog \"\" x", {"prog", "", "x"}},
      {"prog a\"b c\"d", {"prog", "ab cd"}},
      {"prog \\\"q\\\"", {"prog", "\"q\""}},
      {"prog \"dir\\\\\" next", {"prog", "dir\\", "next"}},
      {"prog C:\\game\\x.txt", {"prog", "C:\\game\\x.txt"}},
      {"  ", {}},
      // 表 is 95 5C: its second byte is a backslash code and must not escape the quote after it.
      {ToSjis("prog \"表\" z"), {"prog", "表", "z"}},
      {ToSjis("prog 日本語"), {"prog", "日本語"}},
      // A program of the game folder in any letter case is named by its path, never searched on PATH.
      {"tools\\RUN.SH arg", {"./Tools/Run.sh", "arg"}},
  };
  for (const Case& c : cases) EXPECT_EQ(CommandLineArguments(c.line), c.words) << ToUtf8(c.line);
}

TEST_F(InGameFolder, ShellHandsTheTargetToTheOpener) {
  game.WriteFile("Docs/ReadMe.TXT", "");
  game.WriteFile("-odd.txt", "");
  struct Case {
    std::string target;
    Words words;
  };
  const Case cases[] = {
      {"https://example.invalid/a b", {"xdg-open", "https://example.invalid/a b"}},
      {"docs\\readme.txt", {"xdg-open", "./Docs/ReadMe.TXT"}},
      {"-odd.txt", {"xdg-open", "./-odd.txt"}},
      {"--help", {}},
      {"", {}},
      {ToSjis("資料.txt"), {"xdg-open", "資料.txt"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ShellOpenArguments(c.target), c.words) << ToUtf8(c.target);
}

TEST(Process, StartWaitAndFailure) {
  int32_t pid = StartProcess({"/bin/true"});
  ASSERT_GT(pid, 0);
  bool ended = false;
  for (int i = 0; i < 500 && !ended; ++i) ended = WaitForProcessEnd(pid, 10);
  EXPECT_TRUE(ended);
  int32_t sleeper = StartProcess({"sleep", "5"});
  ASSERT_GT(sleeper, 0);
  EXPECT_FALSE(WaitForProcessEnd(sleeper, 20));
  ::kill(sleeper, SIGKILL);
  EXPECT_TRUE(WaitForProcessEnd(sleeper, 5000));
  EXPECT_EQ(StartProcess({"no-such-program-anywhere"}), -1);
  EXPECT_EQ(StartProcess({}), -1);
}

}  // namespace
