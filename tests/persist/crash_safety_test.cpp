// A slot file is written whole or not at all: an engine killed at any moment of a loop of saves leaves every slot
// that existed loadable, with a state that is all of one save.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>

#include "persist/save_slots.h"
#include "persist/state_record.h"
#include "persist_fixtures.h"

namespace {

constexpr int kSlots = 3;
constexpr int kRounds = 24;
constexpr int kPayloadStrings = 120;

// Saves slots 1 to 3 in turn as fast as it can, each holding a counter, the counter as text, and a large payload
// so that a kill often falls inside a write. With slot.txt it loads that slot instead and stops at verify.txt.
std::string SaveLoopScript() {
  std::string script = "*define\ngame\n*start\n";
  script += "fileexist %50,\"slot.txt\"\n";
  script += "if %50==1 readfile $50,\"slot.txt\":atoi %51,$50:loadgame %51\n";
  const std::string payload(2000, 'x');
  for (int i = 0; i < kPayloadStrings; ++i) script += "mov $" + std::to_string(10 + i) + ",\"" + payload + "\"\n";
  script += "*loop\ninc %1\nitoa $1,%1\nmov %4,%1\nmod %4,3\ninc %4\nsavegame %4\n";
  script += "fileexist %52,\"verify.txt\"\nif %52==1 end\ngoto *loop\n";
  return script;
}

// The slot read as the engine reads it, and whole: the counter matches its text and every payload string is there.
void ExpectWholeSlot(const std::string& bytes, int slot) {
  StateRecord record;
  StateTrailer trailer;
  ASSERT_TRUE(ReadSlotBytes(bytes, record, trailer)) << "slot " << slot << " cannot be read (" << bytes.size()
                                                      << " bytes)";
  EXPECT_GT(record.numeric[1], 0) << slot;
  EXPECT_EQ(std::to_string(record.numeric[1]), record.text[1]) << slot;
  EXPECT_EQ(record.numeric[1] % kSlots + 1, slot);
  for (int i = 0; i < kPayloadStrings; ++i) EXPECT_EQ(record.text[10 + i].size(), 2000u) << slot << " " << i;
}

TEST(CrashSafety, KillingTheEngineDuringSavesLeavesEverySlotWhole) {
  SaveGame g;
  g.game.WriteScript(SaveLoopScript());
  std::set<int> existed;
  // The first round lets the loop run until every slot exists, which also measures how long a run takes to get
  // there on this machine; the later rounds are killed at moments spread over twice that time.
  int64_t reachMs = 0;
  auto allSaved = [&] {
    return g.saves.Exists("save1.dat") && g.saves.Exists("save2.dat") && g.saves.Exists("save3.dat");
  };
  std::srand(7);
  for (int round = 0; round < kRounds; ++round) {
    BackgroundRun run(g.game, {"--headless", "--save-dir", g.saves.dir(), g.game.dir()});
    for (int i = 0; i < 5000 && !FolderLockHeld(g.saves.dir()) && run.Running(); ++i) ::usleep(2000);
    if (round == 0) {
      for (; reachMs < 60000 && !allSaved(); reachMs += 2) ::usleep(2000);
    } else {
      ::usleep(static_cast<useconds_t>(std::rand() % (2 * reachMs + 100) * 1000));
    }
    run.Kill();
    for (int slot = 1; slot <= kSlots; ++slot) {
      const std::string name = "save" + std::to_string(slot) + ".dat";
      if (!g.saves.Exists(name)) {
        EXPECT_EQ(existed.count(slot), 0u) << "slot " << slot << " vanished in round " << round;
        continue;
      }
      existed.insert(slot);
      ExpectWholeSlot(g.saves.ReadFile(name), slot);
    }
  }
  ASSERT_EQ(existed.size(), static_cast<size_t>(kSlots)) << "the loop never saved every slot";

  // Each slot loads in the engine and resumes with the state of one save.
  g.game.WriteFile("verify.txt", "");
  for (int slot = 1; slot <= kSlots; ++slot) {
    g.game.WriteFile("slot.txt", std::to_string(slot));
    RunResult r = g.Run();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.Var("$1"), r.Var("%1")) << slot;
    EXPECT_EQ(std::atoi(r.Var("%1").c_str()) % kSlots + 1, slot);
    EXPECT_EQ(r.Var("$" + std::to_string(10 + kPayloadStrings - 1)).size(), 2000u) << slot;
  }
}

}  // namespace
