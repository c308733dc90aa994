// The one opener of files the engine reads, and whole-file reads held to a size limit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/files.h"
#include "support/game_fixture.h"

namespace {

// Only a regular file is opened, after links are followed; a named pipe is refused at once rather than waited on
// (a reader with no writer would block in open for ever).
TEST(RegularFileOpener, RefusesEverythingButARegularFile) {
  GameFolder game;
  game.WriteFile("plain.txt", "abc");
  game.WriteFile("folder/inside.txt", "x");
  ASSERT_EQ(::mkfifo(game.Path("pipe").c_str(), 0600), 0);
  ASSERT_EQ(::symlink(game.Path("plain.txt").c_str(), game.Path("to-plain").c_str()), 0);
  ASSERT_EQ(::symlink(game.Path("pipe").c_str(), game.Path("to-pipe").c_str()), 0);
  ASSERT_EQ(::symlink("/dev/zero", game.Path("to-zero").c_str()), 0);
  ASSERT_EQ(::symlink(game.Path("nothing").c_str(), game.Path("to-nothing").c_str()), 0);
  struct Case {
    std::string path;
    FileProblem problem;
  };
  const Case cases[] = {
      {game.Path("plain.txt"), FileProblem::None},      {game.Path("to-plain"), FileProblem::None},
      {game.Path("folder"), FileProblem::Folder},       {game.Path("pipe"), FileProblem::Pipe},
      {game.Path("to-pipe"), FileProblem::Pipe},        {game.Path("to-zero"), FileProblem::Device},
      {"/dev/null", FileProblem::Device},               {game.Path("missing"), FileProblem::Missing},
      {game.Path("to-nothing"), FileProblem::Unreadable},
  };
  for (const Case& c : cases) {
    FileProblem problem = FileProblem::TooLarge;
    FILE* f = OpenRegularFile(c.path, &problem);
    EXPECT_EQ(f != nullptr, c.problem == FileProblem::None) << c.path;
    EXPECT_EQ(problem, c.problem) << c.path;
    if (f != nullptr) std::fclose(f);
    std::string bytes = "old";
    EXPECT_EQ(ReadWholeFile(c.path, bytes, 1 << 20, &problem), c.problem == FileProblem::None) << c.path;
    EXPECT_EQ(problem, c.problem) << c.path;
  }
  // What was opened reads normally: the pipe's non-blocking open does not carry over to a regular file.
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(game.Path("to-plain"), bytes, 3));
  EXPECT_EQ(bytes, "abc");
}

// The limit is the largest size read; it holds while reading too, for files whose size says nothing (a file of
// /proc gives 0 and then goes on).
TEST(WholeFileReads, AreHeldToTheirLimit) {
  GameFolder game;
  game.WriteFile("ten.txt", "0123456789");
  struct Case {
    std::string path;
    int64_t limit;
    bool read;
  };
  const Case cases[] = {
      {game.Path("ten.txt"), 10, true},
      {game.Path("ten.txt"), 9, false},
      {game.Path("ten.txt"), 0, false},
      {"/proc/self/status", 64, false},
      {"/proc/self/status", 1 << 20, true},
  };
  for (const Case& c : cases) {
    std::string bytes = "kept";
    FileProblem problem = FileProblem::None;
    EXPECT_EQ(AppendWholeFile(c.path, bytes, c.limit, &problem), c.read) << c.path << " " << c.limit;
    EXPECT_EQ(problem, c.read ? FileProblem::None : FileProblem::TooLarge) << c.path << " " << c.limit;
    if (c.read) {
      EXPECT_GT(bytes.size(), 4u) << c.path;
    } else {
      EXPECT_EQ(bytes, "kept") << c.path;  // a refused read leaves what was there
    }
  }
}

}  // namespace
