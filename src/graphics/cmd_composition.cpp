// Commands: the screen filters.
#include <cstring>

#include "graphics/composition.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"

namespace {

void CmdMonocro() {
  SkipBlanks();
  if (CursorByte() == '#') {
    // ParseColor gets a plain pointer just past the '#', so the cursor is moved by hand
    // afterwards: one byte for '#' and six for rrggbb.
    composition.monoColour = ParseColor(ScriptText() + scriptCursor + 1);
    scriptCursor += 7;
    composition.monoOn = true;
  } else {
    TokenBuffer word;
    ReadToken(word);
    if (word.view() != "off") {
      ReportError("構文エラー", "monocro命令の次は#rrggbbで色指定、もしくは、offでモノクロ指定を解除、です。");
    }
    composition.monoOn = false;
  }
  // The filter changes pixels everywhere, so the whole screen is marked whether it was switched on
  // or off.
  DirtyWholeScreen();
}

void CmdNega() {
  composition.negaMode = ReadNumber();
  DirtyWholeScreen();
}

const CommandEntry kCompositionCommands[] = {
    {"monocro", CmdMonocro},
    {"nega", CmdNega},
};

}  // namespace

QUORIN_COMMAND_FAMILY(compositionCommands, kCompositionCommands);
