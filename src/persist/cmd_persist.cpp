// Commands: save slots, the save directory, the save-point switches, read flags and the screenshot picture.
#include <string>

#include "audio/sound_system.h"
#include "graphics/image_loader.h"
#include "graphics/screenshot_picture.h"
#include "persist/define_switches.h"
#include "persist/kept_files.h"
#include "persist/save_location.h"
#include "persist/save_slots.h"
#include "platform/files.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/interpreter.h"
#include "script/variables.h"

namespace {

// Handles the persistence commands of the script. Each handler takes its operands from the shared
// script cursor in written order, then hands them to the slot, save-directory, read-flag or
// screenshot code, or sets a switch that other code consults. Numeric results go through one
// helper that runs the limits after the write, while string results are assigned directly. The
// table at the end ties each command word to its handler.
void StoreNumber(int32_t variable, int32_t value) {
  variables.numeric[variable] = value;
  ApplyLimits();
}

void CmdSavegame() { SaveSlot(ReadNumber()); }

void CmdSavegame2() {
  int32_t slot = ReadNumber();
  ExpectComma();
  StringBuffer comment;
  ReadString(comment);
  SaveSlotWithComment(slot, comment.view());
}

void CmdLoadgame() { LoadSlot(ReadNumber()); }

void CmdSavefileexist() {
  int32_t var = ReadVariableOperand('%', "エラー", "savefileexistの第一引数は数字変数です。");
  ExpectComma();
  StoreNumber(var, SlotExists(ReadNumber()) ? 1 : 0);
}

// The result number tells the two outcomes apart: 0 when the slot gave a comment, 1 when it did
// not. The string variable is assigned either way, so its earlier text never survives the call.
void CmdGetsavestr() {
  resultNumber = 0;
  int32_t var = ReadVariableOperand('$', "構文エラー", "getsavestrの第一引数は文字変数です。");
  ExpectComma();
  std::string comment;
  if (!SlotComment(ReadNumber(), comment)) resultNumber = 1;
  variables.text[var].Assign(comment);
}

// A time variable: '%' and the variable's number as an expression.
int32_t ReadTimeVariable(const char* messageUtf8) {
  ExpectComma();
  if (CursorByte() != '%') ReportError("構文エラー", messageUtf8);
  // Stepping over the '%' makes ReadNumber yield the variable's number, which is needed here as
  // the place to store into. The check that follows must come before that number is used as an
  // index.
  ++scriptCursor;
  int32_t var = ReadNumber();
  CheckVariableNumber(var);
  return var;
}

// savetime and savetime2: the variables in order (year first for savetime2); a missing slot sets the month to 0.
void StoreSaveTime(bool withYear, const char* const* messages, int count) {
  int32_t slot = ReadNumber();
  int32_t vars[5];
  // Every operand is read before the slot is looked at, so the cursor stands past the whole
  // command even when the slot is missing.
  for (int i = 0; i < count; ++i) vars[i] = ReadTimeVariable(messages[i]);
  // Field 0 is the year, 1 the month ... 4 the minute; savetime has no year variable.
  const int skipped = withYear ? 0 : 1;
  // Maps a field to its operand: for savetime field 1 is vars[0] and field 4 is vars[3], for
  // savetime2 field 1 is vars[1]. Field 0 may be asked for only with a year, since it would
  // otherwise index -1.
  auto field = [&](int n) { return vars[n - skipped]; };
  LocalFileTime time;
  if (!SlotTime(slot, time)) {
    // Only the month is written, and the other variables keep their old values. A real month is
    // never 0, so a script can test for it.
    StoreNumber(field(1), 0);
    return;
  }
  if (withYear) StoreNumber(field(0), time.year);
  StoreNumber(field(1), time.month);
  StoreNumber(field(2), time.day);
  StoreNumber(field(3), time.hour);
  StoreNumber(field(4), time.minute);
}

constexpr const char* kSavetimeMessages[] = {"savedateの第二引数は数字変数です。", "savedateの第三引数は数字変数です。",
                                             "savedateの第四引数は数字変数です。", "savedateの第五引数は数字変数です。"};
constexpr const char* kSavetime2Messages[] = {"savedate2の第二引数は数字変数です。", "savedate2の第三引数は数字変数です。",
                                              "savedate2の第四引数は数字変数です。", "savedate2の第五引数は数字変数です。",
                                              "savedate2の第六引数は数字変数です。"};

void CmdSavetime() { StoreSaveTime(false, kSavetimeMessages, 4); }
void CmdSavetime2() { StoreSaveTime(true, kSavetime2Messages, 5); }

void CmdSaveon() { interpreter.savePointFlag = true; }
void CmdSaveoff() { interpreter.savePointFlag = false; }
void CmdErrorsave() { saveSettings.errorSave = true; }

void CmdLoadgosub() {
  StringBuffer label;
  ReadLabel(label);
  saveSettings.loadGosubLabel.assign(label.view());
}

void CmdSavedir() {
  StringBuffer directory;
  ReadString(directory);
  SetSaveDirectory(directory.view());
  saveLocation.saveDirectorySetByScript = true;
  // Names already in memory are dropped here, so those gathered for the previous place are not
  // written to the new one.
  MoveLogsToSaveDirectory();
}

void CmdKidokuskip() { EnableReadFlagsFromFile(); }

void WriteScreenshotPicture(bool release) {
  StringBuffer name;
  // The name is read even when there is no picture, which keeps the cursor in step with the
  // script.
  ReadString(name);
  if (screenshotSurface.HasPicture()) {
    std::string path = ResolvePath(name.view());
    // An empty path means that no existing file was resolved, so a name for a new file is made
    // instead.
    WriteFileAtomically(path.empty() ? CreatedFileName(name.view()) : path, screenshotSurface.image.EncodeBmp());
  }
  if (release) screenshotSurface.Reset();
}

void CmdSavescreenshot() { WriteScreenshotPicture(true); }
void CmdSavescreenshot2() { WriteScreenshotPicture(false); }
void CmdDeletescreenshot() { screenshotSurface.Reset(); }

void CmdSavename() {
  StringBuffer word;
  // The order is that of the operands in the script. One buffer serves all three because each word
  // is copied out before the next read.
  std::string* targets[] = {&saveMenuWords.saveTitle, &saveMenuWords.loadTitle, &saveMenuWords.slotWord};
  for (int i = 0; i < 3; ++i) {
    if (i > 0) ExpectComma();
    ReadString(word);
    targets[i]->assign(word.view());
  }
}

// Pictures and sounds that cannot be found are passed over without a message from now on.
void CmdNoloaderror() {
  imageLoadSettings.noLoadError = true;
  soundSettings.ignoreMissingFiles = true;
}

const CommandEntry kCommands[] = {
    {"savegame", CmdSavegame},
    {"savegame2", CmdSavegame2},
    {"loadgame", CmdLoadgame},
    {"savefileexist", CmdSavefileexist},
    {"getsavestr", CmdGetsavestr},
    {"savetime", CmdSavetime},
    {"savetime2", CmdSavetime2},
    {"saveon", CmdSaveon},
    {"saveoff", CmdSaveoff},
    {"errorsave", CmdErrorsave},
    {"loadgosub", CmdLoadgosub},
    {"savedir", CmdSavedir},
    {"kidokuskip", CmdKidokuskip},
    {"savescreenshot", CmdSavescreenshot},
    {"savescreenshot2", CmdSavescreenshot2},
    {"deletescreenshot", CmdDeletescreenshot},
    {"savename", CmdSavename},
    {"noloaderror", CmdNoloaderror},
};

}  // namespace

QUORIN_COMMAND_FAMILY(persistCommands, kCommands);
