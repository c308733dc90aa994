// In-process archive tests: a game folder made current, archives written with the engine's own writer.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "archive/archive_set.h"
#include "archive/qra_writer.h"
#include "platform/temp_dir.h"
#include "support/game_fixture.h"

class ArchiveTest : public ::testing::Test {
protected:
  void SetUp() override {
    char cwd[4096];
    oldCwd = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
    ASSERT_EQ(::chdir(game.dir().c_str()), 0);
    ClearArchiveSet();
  }
  void TearDown() override {
    ClearArchiveSet();
    RemoveEngineTempDir();
    if (::chdir(oldCwd.c_str()) != 0) ADD_FAILURE() << "cannot return to " << oldCwd;
  }
  void WriteArchive(const std::string& name, const std::vector<QraMemberSpec>& members, int prefix = 0) {
    game.WriteFile(name, BuildQraArchive(members, prefix));
  }
  // The settings of `qra` (or qr2 / qr3 by prefix length) with the index built or not.
  void UseArchives(int prefix, bool mount) {
    archiveSet.archiveMode = true;
    archiveSet.prefixOneByte = prefix & 1;
    archiveSet.prefixTwoBytes = prefix & 2;
    if (mount) MountArchives();
  }

  GameFolder game;
  std::string oldCwd;
};

// Lookups behave the same with the index and before it is built.
class MountedOrNot : public ArchiveTest, public ::testing::WithParamInterface<bool> {};
