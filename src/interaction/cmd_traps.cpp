// Commands: click traps (trap, lr_trap, trap2, r_trap, lr_trap2), the timer trap and lr_trap_value.
#include "interaction/command_args.h"
#include "interaction/traps.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"

namespace {

// Click traps and the timer trap take the same kind of operand, a label or one of three words, and
// this is its parsed form. The click commands first set their flags in traps, then share one
// runner that arms, clears, stops or resumes the trap. The timer trap reads the same words but
// keeps a label and state of its own. lr_trap_value stands apart, taking a numeric variable or
// off.
enum class TrapWord { Label, Off, Stop, Resume, Other };

TrapWord ReadTrapWord(StringBuffer& label) {
  SkipBlanks();
  char c = CursorByte();
  // The first byte decides: these three begin a label expression, so a quoted "off" is read as a
  // label and not as the word. The label buffer is filled only in this case.
  if (c == '*' || c == '$' || c == '"') {
    ReadLabel(label);
    return TrapWord::Label;
  }
  TokenBuffer word;
  ReadToken(word);
  if (word.view() == "off") return TrapWord::Off;
  if (word.view() == "stop") return TrapWord::Stop;
  if (word.view() == "resume") return TrapWord::Resume;
  return TrapWord::Other;
}

// What every command of the trap family does once it has set its own flags.
void RunClickTrapCommand() {
  StringBuffer label;
  switch (ReadTrapWord(label)) {
    case TrapWord::Label: ArmClickTrap(label.view()); break;
    // Off empties the label but leaves the state alone, while stop changes the state and keeps the
    // label, which resume then needs.
    case TrapWord::Off: traps.trapLabel.Assign({}); break;
    case TrapWord::Stop: traps.trapState = kTrapStopped; break;
    case TrapWord::Resume: ResumeTrap(traps.trapLabel, traps.trapState); break;
    case TrapWord::Other:
      ReportError("エラー", "trap命令のパラメータは、offもしくは*ラベル名もしくはstopもしくはresumeです。");
  }
}

void CmdTrap() {
  // The flags change before the operand is read, so even `trap off` or `trap stop` resets them.
  traps.trapRight = traps.trapSkip = traps.trapRightOnly = false;
  RunClickTrapCommand();
}

void CmdLrTrap() {
  // trapSkip is left as it was, so a value set by trap2 or lr_trap2 carries over until trap clears
  // it.
  traps.trapRight = true;
  traps.trapRightOnly = false;
  RunClickTrapCommand();
}

void CmdTrap2() {
  traps.trapSkip = true;
  RunClickTrapCommand();
}

void CmdRTrap() {
  // trapRight and trapRightOnly are kept exclusive: a command that sets one clears the other.
  traps.trapRightOnly = true;
  traps.trapRight = false;
  RunClickTrapCommand();
}

void CmdLrTrap2() {
  traps.trapRight = traps.trapSkip = true;
  traps.trapRightOnly = false;
  RunClickTrapCommand();
}

void CmdTimertrap() {
  StringBuffer label;
  switch (ReadTrapWord(label)) {
    case TrapWord::Label: {
      ExpectComma();
      ArmTimerTrap(label.view(), ReadNumber());
      break;
    }
    case TrapWord::Off: traps.timerTrapLabel.Assign({}); break;
    case TrapWord::Stop: traps.timerTrapState = kTrapStopped; break;
    case TrapWord::Resume: ResumeTrap(traps.timerTrapLabel, traps.timerTrapState); break;
    case TrapWord::Other:
      ReportError("エラー", "timertrap命令の第一パラメータは、offもしくは*ラベル名もしくはstopもしくはresumeです。");
  }
}

void CmdLrTrapValue() {
  SkipBlanks();
  if (CursorByte() == '%') {
    // The '%' was only peeked at, since the reader expects to find it at the cursor itself.
    ArmLrTrapValue(ReadNumericVariableArg("エラー", "getclick命令の引数は数字変数です"));
    return;
  }
  TokenBuffer word;
  ReadToken(word);
  if (word.view() != "off") ReportError("エラー", "getclick命令の引数は数字変数です");
  traps.lrTrapValueOn = false;
}

const CommandEntry kCommands[] = {
    {"trap", CmdTrap},         {"lr_trap", CmdLrTrap},   {"trap2", CmdTrap2},
    {"r_trap", CmdRTrap},      {"lr_trap2", CmdLrTrap2}, {"timertrap", CmdTimertrap},
    {"lr_trap_value", CmdLrTrapValue},
};

}  // namespace

QUORIN_COMMAND_FAMILY(trapCommands, kCommands);
