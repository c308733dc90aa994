// The define-block switches of the persistence and save-menu work, and the words of the save and load menus.
#include "persist/define_switches.h"

#include "platform/codepage.h"

DefineSwitches defineSwitches;
SaveMenuWords saveMenuWords;

void ResetDefineSwitches() { defineSwitches = DefineSwitches{}; }

void ResetSaveMenuWords() {
  saveMenuWords.saveTitle = Utf8ToSjis("＜セーブ＞");
  saveMenuWords.loadTitle = Utf8ToSjis("＜ロード＞");
  saveMenuWords.slotWord = Utf8ToSjis("しおり");
}
