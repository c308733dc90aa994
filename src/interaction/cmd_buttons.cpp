// Commands: the button table (btndef, btn, the sprite and command buttons, cselbtn), its settings, the button
// waits and the text-button commands.
#include <string>

#include "graphics/image_loader.h"
#include "graphics/scene.h"
#include "interaction/buttons.h"
#include "interaction/choices.h"
#include "interaction/command_args.h"
#include "interaction/waits.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/variables.h"
#include "text/draw_text_item.h"
#include "text/message_window.h"
#include "text/printer.h"

namespace {

// The operand is either the bare word `clear`, which resets the definitions and loads nothing, or
// a string naming the new button picture.
void CmdBtndef() {
  SkipBlanks();
  const int32_t start = scriptCursor;
  if (IsTokenStart(CursorByte())) {
    TokenBuffer word;
    ReadToken(word);
    if (word.view() == "clear") {
      ResetButtonDefinitions();
      return;
    }
    // Any other word belongs to the string operand, so the cursor goes back and ReadString parses
    // it from its first byte.
    scriptCursor = start;
  }
  StringBuffer picture;
  ReadString(picture);
  ResetButtonDefinitions();
  buttonPicture.Reset();
  // An empty name leaves the buttons without a picture, because the old one has already been
  // released.
  if (picture.length > 0) LoadImage(buttonPicture, picture.view());
}

void CmdBtn() {
  int32_t v[7];
  for (int i = 0; i < 7; ++i) {
    if (i > 0) ExpectComma();
    v[i] = ReadNumber();
  }
  AddButton(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
}

// The leading operands of the sprite button commands. The script gives the sprite first, while a
// table entry starts with the button number.
struct SpriteAndNumber {
  int32_t sprite;
  int32_t number;
};
SpriteAndNumber ReadSpriteAndNumber() {
  SpriteAndNumber a;
  a.sprite = ReadNumber();
  ExpectComma();
  a.number = ReadNumber();
  return a;
}

// The sprite's picture, or nullptr for a number outside the table or a sprite without one.
const Sprite* PicturedSprite(int32_t n) {
  // The range test must come first, since it guards the index into scene.sprites.
  if (n < 0 || n >= kSpriteCount || !scene.sprites[n].surface.HasPicture()) return nullptr;
  return &scene.sprites[n];
}

// The button's source row is the base minus the sprite number, taken only once the number is a sprite's.
ButtonEntry* AddOverSprite(const SpriteAndNumber& a, int32_t base, int32_t minCells) {
  // The area is copied from the sprite's position and cell size at this moment. Sprite 5 gives
  // srcY -6 with kSpriteButtonBase and -1005 with kCommandButtonBase, which is how the two kinds
  // are told apart later.
  const Sprite* s = PicturedSprite(a.sprite);
  // A null result tells the caller that no entry was added; this is no script error.
  if (!s || s->surface.cellCount < minCells) return nullptr;
  return &AddButton(a.number, s->x, s->y, s->surface.CellWidth(), s->surface.image.height, 0, base - a.sprite);
}

void CmdSpbtn() {
  SpriteAndNumber a = ReadSpriteAndNumber();
  AddOverSprite(a, kSpriteButtonBase, 1);
}

// Redefines the first button that has this number, keeping its place in the table, and appends one
// only when there is none. A sprite without a picture changes nothing.
void CmdSpbtn2() {
  SpriteAndNumber a = ReadSpriteAndNumber();
  const Sprite* s = PicturedSprite(a.sprite);
  if (!s) return;
  for (int32_t i = 0; i < buttons.count; ++i) {
    ButtonEntry& e = buttons.entries[i];
    if (e.number != a.number) continue;
    // The whole entry is replaced, so a command string it held is dropped too.
    e = ButtonEntry{a.number, s->x, s->y, s->surface.CellWidth(), s->surface.image.height, 0,
                    kSpriteButtonBase - a.sprite, OwnedString()};
    return;
  }
  AddOverSprite(a, kSpriteButtonBase, 1);
}

// A sprite with a single cell adds no button here, whereas `spbtn` accepts it.
void CmdCellcheckspbtn() {
  SpriteAndNumber a = ReadSpriteAndNumber();
  AddOverSprite(a, kSpriteButtonBase, 2);
}

// The command string is read before the sprite is checked, so the cursor ends past all operands
// even when no button is added.
void ReadCommandButton(int32_t minCells) {
  SpriteAndNumber a = ReadSpriteAndNumber();
  ExpectComma();
  StringBuffer commands;
  ReadString(commands);
  if (ButtonEntry* e = AddOverSprite(a, kCommandButtonBase, minCells)) e->commands.Assign(commands.view());
}

void CmdExbtn() { ReadCommandButton(1); }
void CmdCellcheckexbtn() { ReadCommandButton(2); }

void CmdExbtnD() {
  StringBuffer commands;
  ReadString(commands);
  buttons.defaultCommands.Assign(commands.view());
}

// Runs the command string at once, without any button or table entry.
void CmdSpstr() {
  StringBuffer commands;
  ReadString(commands);
  RunButtonCommands(commands.view());
}

// Choice n is stored as srcX -1 - n, so choice 2 becomes -3. A negative choice cannot use that
// formula: -1 would give 0, which means a place in the button picture.
void CmdCselbtn() {
  int32_t choice = ReadNumber();
  ExpectComma();
  int32_t number = ReadNumber();
  ExpectComma();
  int32_t x = ReadNumber();
  ExpectComma();
  int32_t y = ReadNumber();
  const bool known = choice >= 0 && choice < static_cast<int32_t>(choices.cselTexts.size());
  // Two bytes of text count as one cell: 6 bytes in cells 20 wide make an area 60 wide. An unknown
  // choice has 0 bytes and so an area of no extent along the text.
  const int64_t bytes = known ? static_cast<int64_t>(choices.cselTexts[choice].size()) : 0;
  const MessageWindow& w = messageWindow;
  int64_t width = bytes * w.cellWidth / 2, height = w.cellHeight;
  if (w.vertical) {
    width = w.cellWidth;
    height = bytes * w.cellHeight / 2;
  }
  // A number that is no choice still makes a csel entry (it draws nothing): INT32_MIN is beyond every choice.
  AddButton(number, x, y, static_cast<int32_t>(width), static_cast<int32_t>(height), choice >= 0 ? -1 - choice : INT32_MIN,
            0);
}

// The entry stays in the table and only its left edge changes, so the count and the indexes of
// other buttons hold. Each entry with the number is changed.
void CmdDelbtn() {
  int32_t number = ReadNumber();
  for (int32_t i = 0; i < buttons.count; ++i) {
    if (buttons.entries[i].number == number) buttons.entries[i].areaLeft = 999;
  }
}

// Drops the n entries added last: with 5 buttons, 2 leaves the first 3, and 5 or more leaves none.
// Zero or a negative number does nothing.
void CmdBtncancel() {
  int32_t n = ReadNumber();
  if (n <= 0) return;
  buttons.count = n >= buttons.count ? 0 : buttons.count - n;
}

void CmdMaskbtn() { buttons.maskBelow = ReadNumber(); }
void CmdTransbtn() { buttons.pixelTest = true; }
void CmdBtnarea() { buttons.areaLimit = ReadNumber(); }
void CmdBtndown() { buttons.downClicks = ReadNumber() != 0; }

// Shares one timeout with `btntime2`; each command also sets the voice flag, so the later of the
// two decides both.
void CmdBtntime() {
  buttons.timeout = ReadNumber();
  buttons.timeoutWaitsVoice = false;
}

void CmdBtntime2() {
  buttons.timeout = ReadNumber();
  buttons.timeoutWaitsVoice = true;
}

void CmdGetbtntimer() {
  int32_t variable = ReadNumericVariableArg("構文エラー", "getbtntimerの第一引数は数字変数です。");
  PassTimeForScriptRead();
  StoreQueryResult(variable, buttons.lastElapsed);
}

const char* kBtnwaitError = "btnwaitの第一引数は数字変数です。";
const char* kTextbtnwaitError = "textbtnwaitの第一引数は数字変数です。";

void CmdBtnwait() {
  int32_t variable = ReadNumericVariableArg("構文エラー", kBtnwaitError);
  int32_t result = WaitForButton(ButtonWaitMode::Plain);
  // Only a hit uses up the definitions. After 0, a right click or a timeout the script can wait
  // again on the same buttons.
  if (result > 0) {
    buttonPicture.Reset();
    ClearButtonTable();
  }
  StoreQueryResult(variable, result);
}

// The variable is read before the wait starts, so a wrong operand is reported before the player
// has to click. The table and picture are kept whatever the result.
void RunWait(const char* error, ButtonWaitMode mode) {
  int32_t variable = ReadNumericVariableArg("構文エラー", error);
  StoreQueryResult(variable, WaitForButton(mode));
}

void CmdBtnwait2() { RunWait(kBtnwaitError, ButtonWaitMode::Plain); }
void CmdTextbtnwait() { RunWait(kTextbtnwaitError, ButtonWaitMode::Text); }
void CmdSelectbtnwait() { RunWait(kTextbtnwaitError, ButtonWaitMode::Select); }

// No wait takes place: the variable gets 0 at once and the page's text buttons are dropped.
void CmdTbtnwait() {
  int32_t variable = ReadNumericVariableArg("構文エラー", "tbtnwaitの第一引数は数字変数です。");
  StoreQueryResult(variable, 0);
  printer.textButtonCount = 0;
}

// Holds until the next `btndef`, which lets text buttons take part again.
void CmdTextbtnoff() { buttons.textButtonsOn = false; }

// Keeps the printer's count between 0 and kTextButtonLimit for the loops and index checks below.
int32_t PageTextButtons() { return std::clamp(printer.textButtonCount, 0, kTextButtonLimit); }

// Reaches only text buttons already on the page, and each one that has the number.
void CmdTextexbtn() {
  int32_t number = ReadNumber();
  ExpectComma();
  StringBuffer commands;
  ReadString(commands);
  for (int32_t i = 0; i < PageTextButtons(); ++i) {
    if (printer.textButtons[i].number == number) printer.textButtons[i].commands.Assign(commands.view());
  }
}

// lastTextButton is an index, not a button number, and may be -1 or lie past the current page's
// buttons, hence the checks. The button is redrawn as inactive and stays on the page.
void CmdErasetextbtn() {
  const int32_t i = buttons.lastTextButton;
  if (PageTextButtons() == 0 || i < 0 || i >= PageTextButtons()) return;
  DrawTextButton(i, false);
}

void CmdGettextbtnstr() {
  int32_t variable = ReadVariableOperand('$', "構文エラー", "gettextbtnstrの第１引数は文字変数です。");
  ExpectComma();
  int32_t number = ReadNumber();
  // Stays empty when no button has the number, so the variable is then cleared.
  std::string_view text;
  for (int32_t i = 0; i < PageTextButtons(); ++i) {
    if (printer.textButtons[i].number != number) continue;
    text = printer.textButtons[i].text;
    break;
  }
  variables.text[variable].Assign(text);
}

const CommandEntry kCommands[] = {
    {"btndef", CmdBtndef},
    {"btn", CmdBtn},
    {"spbtn", CmdSpbtn},
    {"spbtn2", CmdSpbtn2},
    {"cellcheckspbtn", CmdCellcheckspbtn},
    {"existspbtn", CmdSpbtn},
    {"exbtn", CmdExbtn},
    {"cellcheckexbtn", CmdCellcheckexbtn},
    {"exbtn_d", CmdExbtnD},
    {"spstr", CmdSpstr},
    {"cselbtn", CmdCselbtn},
    {"delbtn", CmdDelbtn},
    {"btncancel", CmdBtncancel},
    {"maskbtn", CmdMaskbtn},
    {"transbtn", CmdTransbtn},
    {"btnarea", CmdBtnarea},
    {"btndown", CmdBtndown},
    {"btntime", CmdBtntime},
    {"btntimer", CmdBtntime},
    {"btntime2", CmdBtntime2},
    {"getbtntimer", CmdGetbtntimer},
    {"btnwait", CmdBtnwait},
    {"btnwait2", CmdBtnwait2},
    {"textbtnwait", CmdTextbtnwait},
    {"selectbtnwait", CmdSelectbtnwait},
    {"tbtnwait", CmdTbtnwait},
    {"textbtnoff", CmdTextbtnoff},
    {"textexbtn", CmdTextexbtn},
    {"erasetextbtn", CmdErasetextbtn},
    {"gettextbtnstr", CmdGettextbtnstr},
};

}  // namespace

QUORIN_COMMAND_FAMILY(buttonCommands, kCommands);
