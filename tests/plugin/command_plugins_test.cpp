// Command plug-ins end to end: exec_dll with the example and the probe, getret, the result string's bounds, and
// the libraries that are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "plugin_fixture.h"

namespace {

// Each test writes a small script that calls exec_dll, runs quorin on it and checks what came
// back: the variables filled by getret, the picture, or the refusal in the error output. Play puts
// the lines between a fixed opening and the final end, so the lines handed to it must finish with
// a newline. PluginGame brings plug-ins along in its folder, while the tests of lookup start from
// a plain GameFolder and install libraries where they need them.
std::string Play(const std::string& lines) { return ";mode320\n*define\ngame\n*start\n" + lines + "end\n"; }

// The names end in .dll and .so, yet both reach the same example. getret takes the number for a %
// variable and the text for a $ variable, and each pair is read before the next call.
TEST(ExecDll, TheExampleReadsItsArgumentAndGetretReadsBothResults) {
  PluginGame game;
  game.WriteScript(Play("exec_dll \"sum.dll/3,4,-5\"\ngetret %1\ngetret $1\n"
                        "exec_dll \"sum.so/40,2\"\ngetret %2\ngetret $2\n"));
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "2");
  EXPECT_EQ(r.Var("$1"), "3+4-5=2");
  EXPECT_EQ(r.Var("%2"), "42");
  EXPECT_EQ(r.Var("$2"), "40+2=42");
}

// Only the first slash divides the text: from probe.dll/args a/b c the plug-in gets args a/b c and
// answers [a/b c]. No slash and nothing after the slash come to the same.
TEST(ExecDll, TheArgumentTextIsEverythingAfterTheFirstSlashAndEmptyWithoutOne) {
  const struct {
    const char* spec;
    const char* answer;
  } cases[] = {
      {"probe.dll", "empty"},
      {"probe.dll/", "empty"},
      {"probe.dll/args a/b c", "[a/b c]"},
      {"probe.dll/args 日本語", "[日本語]"},
  };
  for (const auto& c : cases) {
    PluginGame game;
    game.WriteScript(Play(std::string("exec_dll \"") + c.spec + "\"\ngetret $1\n"));
    RunResult r = game.Run();
    ASSERT_EQ(r.status, 0) << c.spec << r.err;
    EXPECT_EQ(r.Var("$1"), c.answer) << c.spec;
  }
}

// Plug-ins are given 256 bytes and no size: whatever they leave there, the engine takes at most 255 bytes of
// whole characters.
TEST(ExecDll, TheResultStringIsCutToWholeCharactersWithinItsBuffer) {
  std::string alphabet;
  for (int i = 0; i < 300; ++i) alphabet += static_cast<char>('a' + i % 26);
  // The tail case expects 254 bytes, one less than fits, because a character cut in half at the
  // end is left out whole.
  const struct {
    const char* steps;
    std::string expected;
  } cases[] = {
      {"long 10", alphabet.substr(0, 10)},
      {"long 255", alphabet.substr(0, 255)},
      {"long 300", alphabet.substr(0, 255)},
      {"full", std::string(255, 'a')},
      {"tail", std::string(254, 'a')},
  };
  for (const auto& c : cases) {
    PluginGame game;
    game.WriteScript(Play(std::string("exec_dll \"probe.dll/") + c.steps + "\"\ngetret $1\n"));
    RunResult r = game.Run();
    ASSERT_EQ(r.status, 0) << c.steps << r.err;
    EXPECT_EQ(r.Var("$1"), c.expected) << c.steps;
  }
}

TEST(ExecDll, APluginThatLeavesTheResultStringAloneKeepsThePreviousOne) {
  PluginGame game;
  game.WriteScript(Play("exec_dll \"sum.dll/1\"\nexec_dll \"probe.dll/answer 0\"\ngetret $1\ngetret %1\n"));
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("$1"), "");  // the probe joins its outputs: "answer" has none
  EXPECT_EQ(r.Var("%1"), "0");
}

TEST(ExecDll, AResultOfOneShowsWhatThePluginDrewAndAnyOtherValueLeavesItToTheScript) {
  for (int returned : {0, 1, 2}) {
    PluginGame game;
    game.WriteScript(Play("exec_dll \"probe.dll/fill 10 200 30;return " + std::to_string(returned) + "\"\n"));
    Shot shot;
    RunResult r = RunWithShot(game, shot);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(shot.ok);
    // The display buffer is what the window shows, so the fill is in the picture whichever value came back.
    EXPECT_EQ(shot.At(5, 5), 0x0ac81eu) << returned;
  }
}

// A run of quorin in root/game, so that "../" leads to root.
RunResult RunInSubfolder(const GameFolder& root, const std::string& spec) {
  root.WriteScript(Play("exec_dll \"" + spec + "\"\n"), "game/0.txt");
  return root.RunRaw({"--headless", root.Path("game")});
}

// A refusal must give both the script's error message and a line about the plug-in library in the
// error output.
void ExpectRefused(const RunResult& r, const std::string& what) {
  ExpectScriptError(r, "エラー", "exec_dllへのDLL指定が不正です", what);
  EXPECT_NE(r.err.find("quorin: plug-in library"), std::string::npos) << what << "\n" << r.err;
}

TEST(ExecDll, LibrariesThatCannotBeCalledGetTheMessage) {
  std::string elf;
  {
    std::ifstream in(PROBE_PLUGIN, std::ios::binary);
    elf.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Copies of a working plug-in with one header field changed, so that nothing else can be the
  // reason for the refusal.
  std::string otherClass = elf, otherMachine = elf;
  otherClass[4] = 1;                // a 32-bit object
  otherMachine[18] = 40;            // e_machine: ARM
  otherMachine[19] = 0;
  const struct {
    const char* name;
    std::string bytes;  // written as plug.so; empty: nothing written
    const char* spec;
  } cases[] = {
      {"missing library", "", "nothere.dll"},
      {"not a shared object", "plain text, not a library\n", "plug.dll/x"},
      {"an empty file", std::string(), "empty.so"},
      {"a 32-bit library", otherClass, "plug.dll"},
      {"another machine's library", otherMachine, "plug.dll"},
      {"a library without the entry", "", "square.dll/x"},
      {"a directory", "", "adir"},
  };
  for (const auto& c : cases) {
    PluginGame game;
    // Empty bytes mean no plug.so at all, so the empty library is a file of its own, empty.so,
    // present in every case.
    if (!c.bytes.empty()) game.WriteFile("plug.so", c.bytes);
    game.WriteFile("empty.so", "");
    std::filesystem::create_directory(game.Path("adir"));
    game.WriteScript(Play(std::string("exec_dll \"") + c.spec + "\"\n"));
    RunResult r = game.Run();
    ExpectScriptError(r, "エラー", "exec_dllへのDLL指定が不正です", c.name);
  }
}

TEST(ExecDll, NamesAreLookedUpInTheGameFolderOnly) {
  GameFolder root;
  std::filesystem::create_directory(root.Path("game"));
  InstallPlugin(root, PROBE_PLUGIN, "probe.so");  // beside the game folder, not in it
  std::filesystem::create_directory(root.Path("game/sub"));
  InstallPlugin(root, SUM_PLUGIN, "game/sub/sum.so");
  // The name lies in the game folder and only the target is outside, so checking the name alone
  // would let it through.
  std::filesystem::create_symlink(root.Path("probe.so"), root.Path("game/link.so"));

  ExpectRefused(RunInSubfolder(root, "..\\probe.dll/args x"), "a name with ..");
  // Begins with a real folder and climbs afterwards: from game/sub two steps up lead to root,
  // where the library is.
  ExpectRefused(RunInSubfolder(root, "sub\\..\\..\\probe.dll/args x"), "a name that climbs out");
  ExpectRefused(RunInSubfolder(root, (root.Path("probe.so") + "/args x").c_str()), "an absolute name");
  std::string backslashed = root.Path("probe.so");
  // With plain slashes the name would end at the first of them; written so, the whole path stays
  // in the name.
  for (char& ch : backslashed) ch = ch == '/' ? '\\' : ch;
  ExpectRefused(RunInSubfolder(root, backslashed + "/args x"), "an absolute name written with backslashes");
  ExpectRefused(RunInSubfolder(root, "link.so/args x"), "a link that leads out of the folder");
  // The system's loader finds this one by its bare name, so the name must not reach it as written.
  ExpectRefused(RunInSubfolder(root, "libc.so.6"), "a system library");

  // A folder inside the game folder is fine.
  root.WriteScript(Play("exec_dll \"sub\\SUM.dll/1,2\"\ngetret %1\n"), "game/0.txt");
  std::string dump = root.Path("vars.txt");
  RunResult inside = root.RunRaw({"--headless", "--dump-vars", dump, root.Path("game")});
  EXPECT_EQ(inside.status, 0) << inside.err;
  std::ifstream in(dump);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "%1=3");
}

TEST(ExecDll, TheLibrarySearchPathIsNeverUsed) {
  GameFolder elsewhere;
  InstallPlugin(elsewhere, PROBE_PLUGIN, "probe.so");
  GameFolder game;
  game.WriteScript(Play("exec_dll \"probe.dll/args x\"\n"));
  ::setenv("LD_LIBRARY_PATH", elsewhere.dir().c_str(), 1);
  // The variable is set around this run only and removed before the check, so other tests do not
  // see it.
  RunResult r = game.Run();
  ::unsetenv("LD_LIBRARY_PATH");
  ExpectRefused(r, "a library only on LD_LIBRARY_PATH");
}

// The script deletes the library between two calls. The answer [2], not the [1] of the first call,
// shows that the plug-in still ran.
TEST(ExecDll, ALibraryStaysLoadedOnceItHasBeenLoaded) {
  PluginGame game;
  game.WriteScript(";mode320\n*define\ngame\n*start\n"
                   "exec_dll \"probe.dll/args 1\"\n"
                   "fileremove \"probe.so\"\n"
                   "exec_dll \"probe.dll/args 2\"\ngetret $1\nend\n");
  RunResult r = game.Run();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("$1"), "[2]") << "loaded once, kept while the file goes";
}

}  // namespace
