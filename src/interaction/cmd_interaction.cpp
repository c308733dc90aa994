// Commands: click-wait cursors, mouse and key queries, and the key reports of the button wait.
#include "text/click_cursor.h"
#include "interaction/command_args.h"
#include "script/input.h"
#include "interaction/key_reports.h"
#include "interaction/wait_hooks.h"
#include "script/engine_hooks.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"

namespace {

// Each handler here reads its operands at the script cursor in the order the script writes them,
// then passes a setting on, stores a query's result in a numeric variable, or sets fields of the
// shared keyReports. The two cursor commands share one reader and differ only in the relative flag
// it hands to SetClickCursor. The table at the end ties command words to handlers.
void ReadCursorSetting(bool relative) {
  int32_t number = ReadNumber();
  if (number != 0 && number != 1) ReportError("エラー", "カーソルは０（通常）と１（クリック消去用）です。");
  ExpectComma();
  StringBuffer tag;
  ReadString(tag);
  ExpectComma();
  int32_t x = ReadNumber();
  ExpectComma();
  int32_t y = ReadNumber();
  SetClickCursor(number, tag.view(), relative, x, y);
}

void CmdSetcursor() { ReadCursorSetting(true); }
void CmdAbssetcursor() { ReadCursorSetting(false); }

void CmdIsdown() {
  int32_t n = ReadNumericVariableArg("構文エラー", "isdownの引数は数字変数です。");
  StoreQueryResult(n, input.leftButtonDown ? 1 : 0);
}

void CmdGetmousepos() {
  int32_t x = ReadNumericVariableArg("構文エラー", "getmouseposの第一引数は数字変数です。");
  ExpectComma();
  int32_t y = ReadNumericVariableArg("構文エラー", "getmouseposの第ニ引数は数字変数です。");
  // Both operands are read before either store, so x is not written until y has been parsed. If
  // both name the same variable, it ends up holding the pointer's Y.
  StoreQueryResult(x, input.pointerX);
  StoreQueryResult(y, input.pointerY);
}

void CmdMovemousecursor() {
  int32_t x = ReadNumber();
  ExpectComma();
  // The first number must be read into a local: C++ leaves the order of argument evaluation open,
  // so two reads inside the call could swap.
  MovePointer(x, ReadNumber());
}

void CmdIsfull() {
  int32_t n = ReadNumericVariableArg("構文エラー", "isfullの引数は数字変数です。");
  StoreQueryResult(n, IsFullScreen() ? 1 : 0);
}

// Turns on two reports, where getpageup turns on one. These commands only switch reports on; none
// of them clears a flag.
void CmdGetpage() { keyReports.pageUp = keyReports.pageDown = true; }
void CmdGetpageup() { keyReports.pageUp = true; }
void CmdGetcursor() { keyReports.cursor = true; }
void CmdGetenter() { keyReports.enter = true; }
void CmdGettab() { keyReports.tab = true; }
void CmdGetfunction() { keyReports.function = true; }
void CmdGetinsert() { keyReports.insert = true; }
void CmdGetzxc() { keyReports.zxc = true; }
void CmdSpclclk() { keyReports.spclclk = true; }
void CmdGetskipoff() { keyReports.skipOff = true; }

void CmdEscoutcursor() {
  keyReports.escOutX = ReadNumber();
  ExpectComma();
  keyReports.escOutY = ReadNumber();
  // Set last, once both coordinates have been read.
  keyReports.escOutCursor = true;
}

void CmdGetmouseover() {
  keyReports.hoverMin = ReadNumber();
  ExpectComma();
  keyReports.hoverMax = ReadNumber();
}

const CommandEntry kCommands[] = {
    {"setcursor", CmdSetcursor},
    {"abssetcursor", CmdAbssetcursor},
    {"isdown", CmdIsdown},
    {"getmousepos", CmdGetmousepos},
    {"movemousecursor", CmdMovemousecursor},
    {"isfull", CmdIsfull},
    {"getpage", CmdGetpage},
    {"getpageup", CmdGetpageup},
    {"getcursor", CmdGetcursor},
    {"getenter", CmdGetenter},
    {"gettab", CmdGettab},
    {"getfunction", CmdGetfunction},
    {"getinsert", CmdGetinsert},
    {"getzxc", CmdGetzxc},
    {"spclclk", CmdSpclclk},
    {"getskipoff", CmdGetskipoff},
    {"escoutcursor", CmdEscoutcursor},
    {"getmouseover", CmdGetmouseover},
};

}  // namespace

QUORIN_COMMAND_FAMILY(interactionCommands, kCommands);
