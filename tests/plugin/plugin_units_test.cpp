// In-process tests of the plug-in interface's parts: layer tags, specifications, bounded copies, the error
// boundary of the exported functions, the font index, and the library cache.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/dynamic_library.h"
#include "plugin/layers.h"
#include "plugin/plugin_state.h"
#include "plugin/plugin_text.h"
#include "plugin_fixture.h"
#include "quorin/plugin.h"
#include "script/engine_hooks.h"
#include "script/error.h"
#include "script/interpreter.h"
#include "script/run_end.h"
#include "text/message_window.h"

namespace {

// Calls the parts of the plug-in interface directly, without a script or a separate engine
// process. Much of what it touches is global: the result string, the hook tables, the message
// window's font and the current directory. The fixtures and the font test save the hooks, font or
// directory they change and put them back, so that later tests in the process find them as they
// were. The error tests install a message pump that throws, then compare exports called inside
// CallPluginCode with one called outside it.
TEST(PluginParts, LayerTagsAreStarAndALayerNumber) {
  const struct {
    const char* tag;
    // -1 means that the tag names no layer. Leading zeros are accepted, so "*007" gives 7, but a
    // blank, a trailing letter or a number above 31 spoils the tag.
    int32_t layer;
  } cases[] = {{"*0", 0},   {"*31", 31},  {"*007", 7}, {"*32", -1}, {"*99", -1}, {"*-1", -1},
               {"*", -1},   {"*1a", -1},  {"1", -1},   {"", -1},    {"* 1", -1}, {"*99999999999", -1}};
  for (const auto& c : cases) EXPECT_EQ(LayerOfTag(c.tag), c.layer) << c.tag;
}

TEST(PluginParts, ASpecificationSplitsAtItsFirstSlash) {
  const struct {
    const char* spec;
    const char* library;
    // Only the first slash divides, so "a.dll/x/y" keeps "x/y" as its arguments. A backslash
    // belongs to the library's path.
    const char* arguments;
  } cases[] = {{"a.dll", "a.dll", ""}, {"a.dll/", "a.dll", ""}, {"a.dll/x/y", "a.dll", "x/y"},
               {"/x", "", "x"},        {"", "", ""},           {"dir\\a.dll/x", "dir\\a.dll", "x"}};
  for (const auto& c : cases) {
    PluginSpec parts = SplitPluginSpec(c.spec);
    EXPECT_EQ(parts.library, c.library) << c.spec;
    EXPECT_EQ(parts.arguments, c.arguments) << c.spec;
  }
}

TEST(PluginParts, CopiesKeepWholeCharactersWithinTheBuffer) {
  const std::string kanji = "\x8a\xbf\x8e\x9a";  // two double-byte characters
  const struct {
    std::string text;
    // The size includes the terminating NUL. With 4 there is room for three bytes: the first kanji
    // takes two, and the second is dropped whole instead of being cut in half. With 2 not even one
    // kanji fits.
    size_t size;
    std::string expected;
  } cases[] = {
      {"abc", 8, "abc"},          {"abcdefgh", 4, "abc"},         {kanji, 5, kanji},
      {kanji, 4, kanji.substr(0, 2)}, {"a" + kanji, 4, "a" + kanji.substr(0, 2)}, {kanji, 2, ""},
      {"ab\x8a", 8, "ab\x8a"},  // a lone lead byte at the end is copied as the byte it is
  };
  for (const auto& c : cases) {
    char out[16];
    // The filler makes a stray write visible. The largest size tried is 8, so the byte just past
    // it still lies inside the 16-byte array.
    std::memset(out, 'z', sizeof out);
    CopyWholeCharacters(out, c.size, c.text);
    EXPECT_EQ(std::string(out), c.expected) << c.text << " in " << c.size;
    EXPECT_EQ(out[c.size], 'z') << "nothing past the buffer";
  }
}

TEST(PluginParts, TheResultScratchStartsWithTheResultStringAndGivesBackAtMost255Bytes) {
  std::strcpy(resultString, "before");
  {
    // The inner scope matters: the text goes back to resultString when the scratch is destroyed,
    // so the result may be checked only after the closing brace.
    ResultStringScratch scratch;
    EXPECT_STREQ(scratch.data(), "before");
    std::memset(scratch.data(), 'q', 1000);  // far past the 256 bytes, and no NUL among them
  }
  // 255 letters and the NUL fill the 256 bytes exactly.
  EXPECT_EQ(std::string(resultString), std::string(255, 'q'));
}

// ReportError throws a ScriptError, so no value is ever returned.
bool ThrowingPump(uint32_t) { ReportError("エラー", "pump"); }

// Replaces the global message pump for one test. The old hook is restored in TearDown, which runs
// even when an assertion fails.
class PumpThatFails : public ::testing::Test {
protected:
  void SetUp() override {
    saved = engineHooks.pumpMessages;
    engineHooks.pumpMessages = ThrowingPump;
  }
  void TearDown() override { engineHooks.pumpMessages = saved; }
  bool (*saved)(uint32_t) = nullptr;
};

TEST_F(PumpThatFails, AnErrorInsideAnExportIsHeldUntilThePluginReturns) {
  int answers[3] = {};
  // Starts as true, so that false at the end proves the plug-in code ran on past the first error
  // and was refused the window.
  bool windowAfter = true;
  try {
    CallPluginCode([&] {
      answers[0] = QuorDoEvents();
      answers[1] = QuorDoEvents();  // does nothing more: the error waits
      windowAfter = QuorGetWindow() != nullptr;
      return 0;
    });
    // Reached only if CallPluginCode returned normally and so lost the error.
    FAIL() << "the held error was not raised";
  } catch (const ScriptError& error) {
    EXPECT_EQ(error.text, "pump");
  }
  // While the error is held QuorDoEvents answers 1, which tells a polling plug-in to stop.
  EXPECT_EQ(answers[0], 1);
  EXPECT_EQ(answers[1], 1);
  EXPECT_FALSE(windowAfter);
  // Both marks must be cleared when the error leaves; otherwise later exports would go on
  // refusing.
  EXPECT_FALSE(InsidePluginCode());
  EXPECT_FALSE(PluginErrorHeld());
  EXPECT_NE(QuorGetWindow(), nullptr) << "the exports work again once the error has gone on its way";
}

TEST_F(PumpThatFails, AnErrorHeldInANestedCallTravelsThroughTheEngineToTheOuterPlugin) {
  bool outerWentOn = false;
  EXPECT_THROW(CallPluginCode([&] {
                 // The outer plug-in calls an export whose engine code calls into a plug-in again.
                 QuorGetWindowSize(nullptr, nullptr);
                 try {
                   // The inner call holds the pump's error and raises it as soon as its own
                   // plug-in code returns, so it surfaces here in the middle of the outer plug-in.
                   CallPluginCode([] { return QuorDoEvents(); });
                 } catch (const ScriptError&) {
                   // Held again, the error lets the outer code run to its end. The outer
                   // CallPluginCode then raises it a second time, which is what EXPECT_THROW sees.
                   HoldPluginError(std::current_exception());  // what the outer export's guard does
                 }
                 outerWentOn = QuorDoEvents() == 1;
                 return 0;
               }),
               ScriptError);
  EXPECT_TRUE(outerWentOn);
  EXPECT_FALSE(InsidePluginCode());
}

TEST_F(PumpThatFails, CalledByTheEngineItselfAnExportLetsTheErrorThrough) {
  // No plug-in code is on the stack here, so there is nothing to protect from the exception and it
  // passes straight through.
  EXPECT_THROW(QuorDoEvents(), ScriptError);
}

TEST(PluginParts, TheFontIndexComesFromTheHostsList) {
  OwnedString kept = messageWindow.fontName;
  auto keptHook = pluginHostHooks.fontListIndex;
  pluginHostHooks.fontListIndex = [](std::string_view name) { return name == "listed" ? 4 : -1; };
  char out[QUOR_FONT_NAME_SIZE];
  // An unlikely start value shows that the first call really writes the index. The second call
  // gets -1 from the list and must leave the earlier 4.
  int32_t index = -3;
  messageWindow.fontName.Assign("listed");
  QuorGetFontType(out, &index);
  EXPECT_STREQ(out, "listed");
  EXPECT_EQ(index, 4);
  messageWindow.fontName.Assign("other");
  QuorGetFontType(out, &index);
  EXPECT_STREQ(out, "other");
  EXPECT_EQ(index, 4) << "left unchanged";
  // Both outputs are optional; null pointers must be tolerated.
  QuorGetFontType(nullptr, nullptr);
  pluginHostHooks.fontListIndex = keptHook;
  messageWindow.fontName = kept;
}

// The cache works in the current directory, the game folder.
class InFolder : public ::testing::Test {
protected:
  // The working directory is a subfolder, so the test's own folder above it can hold files that
  // lie outside the game.
  void SetUp() override {
    previous = std::filesystem::current_path();
    std::filesystem::create_directory(game.Path("game"));
    std::filesystem::current_path(game.Path("game"));
  }
  void TearDown() override { std::filesystem::current_path(previous); }
  GameFolder game;
  std::filesystem::path previous;
};

TEST_F(InFolder, ALibraryThatFailedToLoadKeepsFailingAndALoadedOneIsKept) {
  EXPECT_EQ(FindCachedLibrary("late_probe.dll"), nullptr);
  // The file arrives after the first lookup failed. Asking again under the same name must still
  // fail, while the .so name has not been tried yet and loads.
  InstallPlugin(game, PROBE_PLUGIN, "game/late_probe.so");
  EXPECT_EQ(FindCachedLibrary("late_probe.dll"), nullptr) << "its slot remembers the failure";
  LibraryHandle loaded = FindCachedLibrary("late_probe.so");
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(FindLibraryEntry(loaded, QUOR_ENTRY_COMMAND), nullptr);
  EXPECT_EQ(FindLibraryEntry(loaded, "NoSuchEntry"), nullptr);
  std::filesystem::remove(game.Path("game/late_probe.so"));
  // The file is gone by now, so the same handle can come only from the cache.
  EXPECT_EQ(FindCachedLibrary("late_probe.so"), loaded);
}

TEST_F(InFolder, NamesOutsideTheFolderAreRefused) {
  InstallPlugin(game, PROBE_PLUGIN, "outside_probe.so");
  // A link inside the folder whose target lies outside it. The library is the same build that the
  // previous test loads, so a refusal is due to its place.
  std::filesystem::create_symlink(game.Path("outside_probe.so"), game.Path("game/linked_probe.so"));
  for (std::string name : {std::string("../outside_probe.so"), std::string("..\\outside_probe.so"),
                           game.Path("outside_probe.so"), std::string("linked_probe.so")}) {
    EXPECT_EQ(FindCachedLibrary(name), nullptr) << name;
  }
}

}  // namespace
