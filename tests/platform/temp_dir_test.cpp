// The engine's private temporary directory: where it is made, what it holds, and that it goes at exit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/temp_dir.h"
#include "support/game_fixture.h"

namespace {

class TempDirUnder : public ::testing::Test {
protected:
  void SetUp() override {
    RemoveEngineTempDir();
    const char* old = std::getenv("TMPDIR");
    hadTmpdir = old != nullptr;
    if (hadTmpdir) oldTmpdir = old;
  }
  void TearDown() override {
    RemoveEngineTempDir();
    if (hadTmpdir) ::setenv("TMPDIR", oldTmpdir.c_str(), 1);
    else ::unsetenv("TMPDIR");
  }
  static bool IsPrivateFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & 0777) == 0700;
  }
  bool hadTmpdir = false;
  std::string oldTmpdir;
};

TEST_F(TempDirUnder, TheTmpdirFolderOrElseTmp) {
  GameFolder game;
  struct Case {
    std::string tmpdir;
    std::string expectedParent;
  };
  // A relative TMPDIR would name a folder of wherever the engine stands now (the game folder): /tmp is used.
  const Case cases[] = {{game.dir(), game.dir() + "/"}, {"", "/tmp/"}, {"relative/nowhere", "/tmp/"}};
  for (const Case& c : cases) {
    ::setenv("TMPDIR", c.tmpdir.c_str(), 1);
    ASSERT_TRUE(CreateEngineTempDir()) << c.tmpdir;
    std::string dir = EngineTempDir();
    EXPECT_EQ(dir.rfind(c.expectedParent + "quorin-", 0), 0u) << c.tmpdir << " gave " << dir;
    EXPECT_TRUE(IsPrivateFolder(dir)) << dir;
    std::string file = CreateTempFile("../..\\up.wav");
    EXPECT_EQ(file, dir + "/up.wav");
    RemoveEngineTempDir();
    struct stat st;
    EXPECT_NE(::stat(dir.c_str(), &st), 0) << dir << " is left behind";
  }
}

}  // namespace
