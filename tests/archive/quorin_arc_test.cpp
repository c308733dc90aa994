// The quorin-arc author tool, run as a program: create, list and extract round trips, and unsafe members.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "archive/qra_writer.h"
#include "platform/codepage.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

struct ToolResult {
  int status;
  std::string out;
};

// The arguments reach the shell as they are, so paths must go through Quote. Only standard output
// is captured. A status of -1 means that the pipe could not be opened or the tool did not exit
// normally.
ToolResult RunTool(const std::string& arguments) {
  std::string command = std::string("'") + QUORIN_TOOLS_DIR + "/quorin-arc' " + arguments + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  ToolResult result{-1, ""};
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  // Called only after the output has been read to its end, so the tool is not cut off while still
  // writing. It waits for the tool and returns a wait status, which still has to be unpacked into
  // an exit code.
  int status = ::pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Keeps spaces and shell characters literal, for paths that contain no single quote themselves.
std::string Quote(const std::string& path) { return "'" + path + "'"; }

TEST(QuorinArc, CreateListExtractRoundTrip) {
  GameFolder work;
  std::string text;
  for (int i = 0; i < 300; ++i) text += "mov %" + std::to_string(i % 10) + ",1\r\n";
  std::string noise;
  uint32_t seed = 5;
  for (int i = 0; i < 2000; ++i) noise += static_cast<char>((seed = seed * 1664525u + 1013904223u) >> 24);
  const std::pair<std::string, std::string> files[] = {
      {"src/script.txt", text},
      {"src/bg/Noise.bin", noise},
      {"src/bg/deep/empty", ""},
      {"src/se/音.wav", "RIFF" + std::string(500, '\0')},
  };
  for (const auto& [name, bytes] : files) work.WriteFile(name, bytes);

  ASSERT_EQ(RunTool("create " + Quote(work.Path("arc.qra")) + " " + Quote(work.Path("src"))).status, 0);
  ToolResult list = RunTool("list " + Quote(work.Path("arc.qra")));
  ASSERT_EQ(list.status, 0);
  // Sorted by path; compressible files LZSS-coded (type 2), the noise stored (type 0).
  EXPECT_NE(list.out.find("bg\\Noise.bin\t0\t2000\t2000\n"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("bg\\deep\\empty\t0\t0\t0\n"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("script.txt\t2\t"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("se\\音.wav\t2\t"), std::string::npos) << list.out;

  ASSERT_EQ(RunTool("extract " + Quote(work.Path("arc.qra")) + " " + Quote(work.Path("out"))).status, 0);
  for (const auto& [name, bytes] : files) {
    // Dropping the three letters of "src" keeps the slash, so "src/bg/Noise.bin" becomes
    // "out/bg/Noise.bin".
    std::string extracted = "out" + name.substr(3);
    ASSERT_TRUE(work.Exists(extracted)) << extracted;
    EXPECT_EQ(work.ReadFile(extracted), bytes) << extracted;
  }
  // Names are stored in Shift-JIS, as scripts write them.
  std::string archive = work.ReadFile("arc.qra");
  EXPECT_NE(archive.find(Utf8ToSjis("se\\音.wav")), std::string::npos);
}

TEST(QuorinArc, PrefixedArchivesRoundTrip) {
  GameFolder work;
  work.WriteFile("src/a.txt", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
  ASSERT_EQ(RunTool("--prefix 3 create " + Quote(work.Path("arc.qra")) + " " + Quote(work.Path("src"))).status, 0);
  // The explicit length of 5 keeps the embedded zeros; without it the string would end at the
  // first one. The first three bytes are the prefix.
  EXPECT_EQ(work.ReadFile("arc.qra").substr(0, 5), std::string("\0\0\0\0\x01", 5));
  ASSERT_EQ(RunTool("--prefix 3 extract " + Quote(work.Path("arc.qra")) + " " + Quote(work.Path("out"))).status, 0);
  EXPECT_EQ(work.ReadFile("out/a.txt"), "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
}

TEST(QuorinArc, ExtractRefusesNamesThatWouldLeaveTheFolder) {
  GameFolder work;
  // One name climbs out through "..", one starts at the root, and one looks harmless but passes
  // through a folder that is replaced by a link below.
  work.WriteFile("arc.qra", BuildQraArchive({StoredMember("..\\escape.txt", "x"), StoredMember("\\abs.txt", "x"),
                                             StoredMember("ok\\fine.txt", "fine")}));
  fs::create_directories(work.Path("out"));
  // The link may be made before its target exists. Once the target is there, following "ok" would
  // put fine.txt in "elsewhere", outside the output folder.
  fs::create_directory_symlink(work.Path("elsewhere"), work.Path("out/ok"));
  fs::create_directories(work.Path("elsewhere"));
  ToolResult r = RunTool("extract " + Quote(work.Path("arc.qra")) + " " + Quote(work.Path("out")));
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(work.Exists("escape.txt"));
  EXPECT_FALSE(work.Exists("elsewhere/fine.txt"));
  EXPECT_FALSE(fs::exists("/abs.txt"));
}

// Status 2 marks a command line that cannot be understood, including a prefix of 4 where 3 is
// accepted. Status 1 marks a well-formed command that fails, such as listing an archive that does
// not exist.
TEST(QuorinArc, BadCommandLinesShowUsage) {
  EXPECT_EQ(RunTool("").status, 2);
  EXPECT_EQ(RunTool("list").status, 2);
  EXPECT_EQ(RunTool("--prefix 4 list x").status, 2);
  EXPECT_EQ(RunTool("list /nonexistent/arc.qra").status, 1);
}

}  // namespace
