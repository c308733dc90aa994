// The menu bar record: the built-in menu, customisation by the script, tick marks and the font list.
#include "app/menu_bar.h"

#include <functional>

#include "app/menu_commands.h"
#include "app/player_menu.h"
#include "platform/codepage.h"
#include "platform/fonts.h"

// Holds the menu as a tree of items in one global record and edits it in place; the window reads
// it through the pointers that MenuBarModel hands over. BuildDefaultMenu registers that source and
// lays down the starting tree. A script's own bar begins with ClearMenuForCustomising, after which
// InsertMenuItem accepts items. Ticks are set by searching the tree for a command. EnsureFontList
// gathers the font names once, and a name's index there doubles as its item's command, so list and
// tree must stay in step.
MenuBarState menuBar;

namespace {

MenuItem Command(const char* text, int32_t command, bool checked = false) {
  MenuItem item;
  item.text = text;
  item.command = command;
  item.checked = checked;
  return item;
}

MenuItem Submenu(const char* text, std::vector<MenuItem> items) {
  MenuItem item;
  item.text = text;
  item.submenu = true;
  item.items = std::move(items);
  return item;
}

MenuItem FontSubmenu(const char* text) { return Submenu(text, {Command("デフォルト", kMenuFontDefault, true)}); }

// Recognised by its last item, which is why font items must go in before デフォルト and not after it.
bool IsFontSubmenu(const MenuItem& item) {
  return item.submenu && !item.items.empty() && item.items.back().command == kMenuFontDefault;
}

// Depth first, in display order. The result points into the bar's own vectors, so inserting or
// erasing items can leave it dangling.
MenuItem* FindIn(std::vector<MenuItem>& items, int32_t command) {
  for (MenuItem& item : items) {
    if (!item.submenu && item.command == command) return &item;
    if (item.submenu) {
      if (MenuItem* found = FindIn(item.items, command)) return found;
    }
  }
  return nullptr;
}

// A submenu is visited before its items, so items that the visit adds to it are visited too. The
// visit must not change the list that holds the item it was given.
void ForEachItem(std::vector<MenuItem>& items, const std::function<void(MenuItem&)>& visit) {
  for (MenuItem& item : items) {
    visit(item);
    if (item.submenu) ForEachItem(item.items, visit);
  }
}

// Font items go before デフォルト, in list order.
void AddFontItems(MenuItem& fontMenu) {
  std::vector<MenuItem> items;
  for (size_t i = 0; i < menuBar.fontList.size(); ++i) {
    if (!menuBar.fontList[i].empty()) items.push_back(Command(menuBar.fontList[i].c_str(), static_cast<int32_t>(i)));
  }
  fontMenu.items.insert(fontMenu.items.begin(), items.begin(), items.end());
}

void Describe(const std::vector<MenuItem>& items, int depth, std::string& out) {
  for (const MenuItem& item : items) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += item.text;
    if (item.submenu) {
      out += " >\n";
      Describe(item.items, depth + 1, out);
      continue;
    }
    out += " [" + std::to_string(item.command) + "]";
    if (item.checked) out += " *";
    out += '\n';
  }
}

MenuModel MenuBarModel() {
  // The player's header comes after the game's own, so that the game's bar keeps its place at every width (in a
  // 640-pixel window the header is in the overflow menu).
  return {&menuBar.bar, &PlayerMenuItems(), &menuBar.fontList, menuBar.menuRemoved, menuBar.menuDetached};
}

}  // namespace

void BuildDefaultMenu() {
  SetMenuModelSource(MenuBarModel);
  // Resetting the record also forgets the built font list and the ticked font, so the next
  // EnsureFontList fills the new bar's font submenu.
  menuBar = MenuBarState{};
  menuBar.bar = {
      Submenu("画面", {Command("フルスクリーン", kMenuFull), Command("ウィンドウ", kMenuWindow, true)}),
      FontSubmenu("フォント"),
      Submenu("表示形式", {Command("デフォルト", kMenuClickDef, true), Command("一ページごと", kMenuClickPage)}),
      Submenu("文字速度", {Command("低速", kMenuTextSlow), Command("普通", kMenuTextMiddle, true),
                           Command("高速", kMenuTextFast)}),
      Submenu("ボリューム", {Command("オン", kMenuWaveOn, true), Command("オフ", kMenuWaveOff),
                             Command("ボリューム", kMenuDwaveVolume)}),
      Command("選択肢まで進む", kMenuSkip),
      Command("オートモード", kMenuAuto),
      Submenu("CD-DA", {Command("演奏ドライブ選択", kMenuCdDrive),
                        Submenu("CD-DA再生", {Command("オン", kMenuCdOn, true), Command("オフ", kMenuCdOff)})}),
      Command("バージョン情報", kMenuVersion),
      Command("終了", kMenuEnd),
  };
}

MenuItem* FindMenuCommand(int32_t command) { return FindIn(menuBar.bar, command); }

void SetMenuTick(int32_t command, bool checked) {
  if (MenuItem* item = FindMenuCommand(command)) item->checked = checked;
}

// A `chosen` outside the group unticks the whole group; commands missing from the bar are skipped.
void TickOneOf(int32_t chosen, std::initializer_list<int32_t> group) {
  for (int32_t command : group) SetMenuTick(command, command == chosen);
}

void TickFontItem(int32_t command) {
  // Every font submenu shows the same choice.
  ForEachItem(menuBar.bar, [&](MenuItem& item) {
    // Unticking comes first, so that choosing the font already ticked leaves it ticked.
    if (!item.submenu && item.command == menuBar.tickedFontCommand) item.checked = false;
  });
  ForEachItem(menuBar.bar, [&](MenuItem& item) {
    if (!item.submenu && item.command == command) item.checked = true;
  });
  menuBar.tickedFontCommand = command;
}

// The font list and the ticked font survive, and a font submenu inserted later is filled from
// them.
void ClearMenuForCustomising() {
  menuBar.bar.clear();
  menuBar.menuCustom = true;
  menuBar.resetmenuThisPass = true;
}

InsertMenuResult InsertMenuItem(std::string_view textUtf8, std::string_view keyword, int32_t depth) {
  if (!menuBar.menuCustom) return InsertMenuResult::NotCustomised;
  std::string text(textUtf8);
  MenuItem item;
  std::string lower;
  for (char c : keyword) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (lower == "font") {
    item = FontSubmenu(text.c_str());
    // Must run while the new submenu is still outside the bar: a first build fills the font
    // submenus already there, and this one would get its fonts twice.
    EnsureFontList();
    AddFontItems(item);
    // FontSubmenu ticks デフォルト, so another current choice means setting the ticks again. If that
    // font is not in the list, nothing is ticked.
    if (menuBar.tickedFontCommand != kMenuFontDefault) {
      for (MenuItem& font : item.items) font.checked = font.command == menuBar.tickedFontCommand;
    }
  } else if (lower == "sub") {
    item = Submenu(text.c_str(), {});
  } else {
    int32_t command = MenuCommandForKeyword(keyword);
    if (command < 0) return InsertMenuResult::BadKeyword;
    item = Command(text.c_str(), command);
  }
  std::vector<MenuItem>* target = &menuBar.bar;
  for (int32_t level = 0; level < depth; ++level) {
    if (target->empty() || !target->front().submenu) return InsertMenuResult::Inserted;
    target = &target->front().items;
  }
  // Each insertion pushes the earlier items down: inserting A and then B at depth 0 gives B, A.
  target->insert(target->begin(), std::move(item));
  return InsertMenuResult::Inserted;
}

// Later items move up by one, so removing position 0 twice takes away the first two items.
void KillMenuItem(int32_t position) {
  if (position < 0 || position >= static_cast<int32_t>(menuBar.bar.size())) return;
  menuBar.bar.erase(menuBar.bar.begin() + position);
}

void EnsureFontList() {
  if (menuBar.fontListBuilt) return;
  menuBar.fontListBuilt = true;
  // A listed face keeps the index it was seen at, so identifiers skip the faces that are not listed.
  menuBar.fontList.clear();
  for (const FontFamily& family : ListJapaneseFontFamilies(kFontEnumerationLimit)) {
    bool listed = family.fixedPitchTrueType && !family.name.empty() && family.name[0] != '@';
    // With faces A, @A and B, where A and B qualify, the list is A, empty, B and the font commands
    // are 0 and 2.
    menuBar.fontList.push_back(listed ? family.name : std::string());
  }
  if (menuBar.fontList.size() > static_cast<size_t>(kFontListCapacity)) menuBar.fontList.resize(kFontListCapacity);
  ForEachItem(menuBar.bar, [](MenuItem& item) {
    if (IsFontSubmenu(item)) AddFontItems(item);
  });
}

int32_t FindFontInList(std::string_view sjisName) {
  // An empty name would otherwise match the blank entry of an unlisted face. The list is not built
  // here, so before EnsureFontList every name gives -1.
  if (sjisName.empty()) return -1;
  std::string utf8 = SjisToUtf8(sjisName);
  for (size_t i = 0; i < menuBar.fontList.size(); ++i) {
    if (menuBar.fontList[i] == utf8) return static_cast<int32_t>(i);
  }
  return -1;
}

std::string DescribeMenuBar() {
  std::string out;
  Describe(menuBar.bar, 0, out);
  return out;
}
