// The save and load menus: their slot lines and labels, their layout and keys, paging, and saving and loading
// through them from one run to the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_fixture.h"
#include "sysmenu/slot_texts.h"
#include "sysmenu_helpers.h"

namespace {

// ---- The slot lines, built on their own ----

SlotSummary WrittenAt(int month, int day, int hour, int minute, const std::string& comment = "") {
  SlotSummary s;
  s.hasData = s.timeKnown = true;
  s.written = {month, day, hour, minute};
  s.commentSjis = ToSjis(comment);
  return s;
}

TEST(SlotLines, WordNumberAndTimeOrDashes) {
  const struct {
    const char* word;
    int number, count;
    SlotSummary slot;
    const char* line;
    const char* label;
  } cases[] = {
      // The separator and the padded month give two full-width spaces after the number.
      {"しおり", 1, 9, WrittenAt(3, 5, 9, 7), "しおり１　　３月　５日　９時０７分", "しおり１"},
      {"しおり", 9, 9, WrittenAt(12, 19, 18, 38), "しおり９　１２月１９日１８時３８分", "しおり９"},
      {"しおり", 3, 9, SlotSummary{}, "しおり３　－－－－－－－－－－－－", "しおり３"},
      // From ten slots on, the numbers 1 to 9 get a full-width space in front.
      {"しおり", 3, 12, SlotSummary{}, "しおり　３　－－－－－－－－－－－－", "しおり　３"},
      {"しおり", 10, 12, WrittenAt(1, 1, 0, 0), "しおり１０　　１月　１日　０時００分", "しおり１０"},
      {"しおり", 20, 20, SlotSummary{}, "しおり２０　－－－－－－－－－－－－", "しおり２０"},
      {"Slot", 2, 9, SlotSummary{}, "Slot２　－－－－－－－－－－－－", "Slot２"},
      // A save comment stands in for the time, cut to 24 bytes without splitting a character.
      {"しおり", 4, 9, WrittenAt(3, 5, 9, 7, "第二章"), "しおり４　第二章", "しおり４"},
      {"しおり", 4, 9, WrittenAt(3, 5, 9, 7, "abcdefghijklmnopqrstuvw第二章"), "しおり４　abcdefghijklmnopqrstuvw",
       "しおり４"},
      {"しおり", 4, 9, WrittenAt(3, 5, 9, 7, "abcdefghijklmnopqrstuv第二章"), "しおり４　abcdefghijklmnopqrstuv第",
       "しおり４"},
  };
  for (const auto& c : cases) {
    const std::string word = ToSjis(c.word);
    const std::string line = SlotLine(word, c.number, c.count, c.slot);
    EXPECT_EQ(ToUtf8(line), c.line);
    EXPECT_EQ(ToUtf8(SlotLabel(word, line, c.count)), c.label) << c.line;
  }
  EXPECT_EQ(ToUtf8(FullWidthNumber(0)), "０");
  EXPECT_EQ(ToUtf8(FullWidthNumber(20)), "２０");
}

// ---- The menus in a headless run ----

const char* kWait = "あいう@\nmov %2,1\nend\n";

struct MenuCase {
  const char* name;
  std::string define;
  std::string events;     // after `systemcall save`
  const char* question;   // the question asked, "" for none
};

void ExpectQuestions(const std::vector<MenuCase>& cases, bool saving = true) {
  for (const MenuCase& c : cases) {
    RunResult r = RunScript(Game(c.define, std::string("systemcall ") + (saving ? "save" : "load") + "\n" + kWait),
                            c.events);
    ASSERT_EQ(r.status, 0) << c.name << "\n" << r.err;
    int asked = 0;
    for (const std::string& line : r.TextLines()) asked += line.find("よろしいですか？") != std::string::npos;
    if (*c.question == '\0') {
      EXPECT_EQ(asked, 0) << c.name << "\n" << r.textLog;
    } else {
      EXPECT_EQ(LogCount(r, c.question), 1) << c.name << "\n" << r.textLog;
    }
  }
}

TEST(SlotMenu, ThePointerChoosesInsideTheListOnly) {
  // The list spans x = 99 to 541, both included; slot 3 lies at y = 212 to 239.
  auto click = [](int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; };
  ExpectQuestions({
      {"slot 3", "", ClickSlot(3), "しおり３にセーブします。よろしいですか？"},
      {"left edge", "", click(99, 212), "しおり３にセーブします。よろしいですか？"},
      {"right edge", "", click(541, 239), "しおり３にセーブします。よろしいですか？"},
      {"left of the list", "", click(98, 220), ""},
      {"right of the list", "", click(542, 220), ""},
      {"on the title", "", click(300, 110), ""},
      {"below the last slot", "", click(300, 156 + 9 * 28), ""},
      {"enter on a slot", "", "move 300 250\nkey return\n", "しおり４にセーブします。よろしいですか？"},
      {"enter on nothing", "", "move 5 5\nkey return\n", ""},
  });
}

TEST(SlotMenu, ArrowKeysWrapAround) {
  const std::string wait = "wait 130\n";
  ExpectQuestions({
      {"up from nothing is the last", "", "key up\nkey return\n", "しおり９にセーブします。よろしいですか？"},
      {"down from nothing is the first", "", "key down\nkey return\n", "しおり１にセーブします。よろしいですか？"},
      {"down on the last is the first", "", "key up\n" + wait + "key down\nkey return\n",
       "しおり１にセーブします。よろしいですか？"},
      {"up on the first is the last", "", "key down\n" + wait + "key up\nkey return\n",
       "しおり９にセーブします。よろしいですか？"},
  });
}

TEST(SlotMenu, SavenumberAndSavenameShapeTheList) {
  // Twelve slots: 36-byte lines from x = 320 - 36 x 26 / 4 = 86, slot n at y = 100 + 28 (n - 1).
  auto slotOf12 = [](int n) { return "click 300 " + std::to_string(110 + 28 * (n - 1)) + "\n"; };
  ExpectQuestions({
      {"twelve slots, slot 3", "savenumber 12\n", slotOf12(3), "しおり　３にセーブします。よろしいですか？"},
      {"twelve slots, slot 10", "savenumber 12\n", slotOf12(10), "しおり１０にセーブします。よろしいですか？"},
      {"no slots: only the title", "savenumber 0\n", "click 300 240\nkey down\nkey return\n", ""},
      {"the script's words", "savename \"Save\",\"Load\",\"Slot\"\n", "click 300 194\n",
       "Slot２にセーブします。よろしいですか？"},
  });
  RunResult none = RunScript(Game("savenumber 0\n", std::string("systemcall save\n") + kWait), "rclick\nclick\n");
  EXPECT_EQ(none.TextLines(), (std::vector<std::string>{"＜セーブ＞", "あいう@"}));
  EXPECT_EQ(Num(none, "%2"), 1);
  RunResult words =
      RunScript(Game("savename \"Save\",\"Load\",\"Slot\"\nsavenumber 2\n", std::string("systemcall load\n") + kWait),
                "rclick\n");
  EXPECT_EQ(words.TextLines(), (std::vector<std::string>{"Load", "Slot１　－－－－－－－－－－－－",
                                                         "Slot２　－－－－－－－－－－－－", "あいう@"}));
}

TEST(SlotMenu, SlotsThatDoNotFitAreShownAPageAtATime) {
  // Twenty slots of 28 pixels do not fit on 480 lines: two pages of ten, each laid out as a menu of ten slots
  // (x from 86, slot i of the page at y = 128 + 28 i).
  auto row = [](int i) { return "click 300 " + std::to_string(138 + 28 * i) + "\n"; };
  const std::string wait = "wait 130\n";
  const std::string define = "savenumber 20\n";
  ExpectQuestions({
      {"page 1, row 0", define, row(0), "しおり　１にセーブします。よろしいですか？"},
      {"page 2 by Page Down", define, "key pagedown\n" + row(0), "しおり１１にセーブします。よろしいですか？"},
      {"page 2 by the wheel", define, "wheel down\n" + row(9), "しおり２０にセーブします。よろしいですか？"},
      {"back to page 1", define, "key pagedown\n" + wait + "key pageup\n" + row(1),
       "しおり　２にセーブします。よろしいですか？"},
      {"up from nothing: the page's last", define, "key up\nkey return\n", "しおり１０にセーブします。よろしいですか？"},
      {"down past the page", define, "key up\n" + wait + "key down\nkey return\n",
       "しおり１１にセーブします。よろしいですか？"},
      {"up past the first page", define, "key down\n" + wait + "key up\nkey return\n",
       "しおり２０にセーブします。よろしいですか？"},
  });
  RunResult r = RunScript(Game(define, std::string("systemcall save\n") + kWait), "key pagedown\nrclick\n");
  std::vector<std::string> lines = r.TextLines();
  ASSERT_EQ(lines.size(), 23u) << r.textLog;
  EXPECT_EQ(lines[0], "＜セーブ＞　１／２");
  EXPECT_EQ(lines[10], "しおり１０　－－－－－－－－－－－－");
  EXPECT_EQ(lines[11], "＜セーブ＞　２／２");
  EXPECT_EQ(lines[12], "しおり１１　－－－－－－－－－－－－");
}

TEST(SlotMenu, TheLoadMenuRefusesEmptySlots) {
  ExpectQuestions({{"click", "", ClickSlot(1) + "rclick\n", ""}, {"enter", "", "key down\nkey return\nrclick\n", ""}},
                  false);
}

// ---- Saving and loading through the menus ----

// Two pages: the first ends with a click, the second is where the save is made.
const char* kTwoPages =
    "mov %1,%1+1\n一頁目@\n\\\nmov %5,5\n二頁目@\n三@\nmov %2,%2+1\nend\n";

TEST(SlotMenu, ASaveFromTheMenuLoadsBackInTheNextRun) {
  SaveGameFolders folders;
  // Run 1: at the second page's wait, save into slot 3 from the right-click menu.
  RunResult saved = folders.Run(Game(kMenu, kTwoPages),
                                "click\nclick\nrclick\n" + ClickEntry(kSave) + ClickSlot(3) + kYes + "click\n");
  ASSERT_EQ(saved.status, 0) << saved.err;
  ASSERT_TRUE(folders.saves.Exists("save3.dat"));
  EXPECT_EQ(LogCount(saved, "しおり３にセーブします。よろしいですか？"), 1);

  // The load menu shows when the slot was written.
  folders.SetSlotTime(3, 3, 5, 9, 7);
  // Run 2: at the first page's wait, load slot 3: play goes on at the second page.
  RunResult loaded =
      folders.Run(Game(kMenu, kTwoPages), "rclick\n" + ClickEntry(kLoad) + ClickSlot(3) + kYes + "click\nclick\n");
  ASSERT_EQ(loaded.status, 0) << loaded.err;
  EXPECT_EQ(LogCount(loaded, "しおり３　　３月　５日　９時０７分"), 1) << loaded.textLog;
  EXPECT_EQ(LogCount(loaded, "しおり３をロードします。よろしいですか？"), 1);
  EXPECT_EQ(LogCount(loaded, "二頁目@"), 1);
  EXPECT_EQ(Num(loaded, "%5"), 5);
  EXPECT_EQ(Num(loaded, "%2"), 1);
  // *start ran once: the load went on from the saved page, not from the start.
  EXPECT_EQ(Num(loaded, "%200"), 1);
}

TEST(SlotMenu, TheMenusReadTheSlotsAfreshAndShowComments) {
  SaveGameFolders folders;
  // A comment saved by the script, a slot saved from the menu, then the load menu in the same run.
  RunResult r = folders.Run(Game("", "savegame2 2,\"第二章\"\nsystemcall save\nsystemcall load\n" + std::string(kWait)),
                            ClickSlot(1) + kYes + "rclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines = r.TextLines();
  ASSERT_GE(lines.size(), 21u) << r.textLog;
  EXPECT_EQ(lines[2], "しおり２　第二章");
  EXPECT_EQ(lines[10], "しおり１にセーブします。よろしいですか？");
  EXPECT_EQ(lines[11], "＜ロード＞");
  EXPECT_NE(lines[12], "しおり１　－－－－－－－－－－－－");  // written a moment ago: its time
  EXPECT_EQ(lines[12].rfind("しおり１　", 0), 0u);
  EXPECT_EQ(lines[13], "しおり２　第二章");
}

TEST(SlotMenu, NoToTheQuestionShowsTheMenuAgainAndSavesNothing) {
  SaveGameFolders folders;
  RunResult r = folders.Run(Game("", std::string("systemcall save\n") + kWait), ClickSlot(2) + kNo + "rclick\nclick\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(folders.saves.Exists("save2.dat"));
  EXPECT_EQ(LogCount(r, "＜セーブ＞"), 2);
  EXPECT_EQ(Num(r, "%2"), 1);
}

}  // namespace
