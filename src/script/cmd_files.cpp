// Commands: file, system and define-block switch commands.
#include <cstdio>
#include <string>

#include "archive/resources.h"
#include "audio/sound_system.h"
#include "build_settings.h"
#include "graphics/composition.h"
#include "interaction/choices.h"
#include "interaction/message_box.h"
#include "persist/logs.h"
#include "platform/files.h"
#include "platform/window.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/variables.h"

namespace {

// Files read into one string variable are limited so a stray name cannot pull a huge file into memory.
constexpr size_t kReadFileLimit = 1024 * 1024;

// The title is a parameter because fileexist reports under a different one from the other
// commands. The sign is stepped over before the number is read.
int32_t ReadTarget(char sign, const char* titleUtf8, const char* textUtf8) {
  SkipBlanks();
  if (CursorByte() != sign) ReportError(titleUtf8, textUtf8);
  ++scriptCursor;
  return ReadVariableNumber();
}

// Returns an owned copy, so a command can hold several arguments at once after each reading buffer
// is gone.
std::string ReadStringArg() {
  StringBuffer value;
  ReadString(value);
  return std::string(value.view());
}

void CmdCaption() { SetWindowCaption(ReadStringArg()); }

void CmdMesbox() {
  std::string text = ReadStringArg();
  ExpectComma();
  std::string title = ReadStringArg();
  // The script gives the text first and the title second; the call takes them the other way round.
  ShowMessageBox(title, text, MessageBoxButtons::Ok);
}

void AskBox(MessageBoxButtons buttons, const char* errorUtf8) {
  int32_t var = ReadTarget('%', "構文エラー", errorUtf8);
  ExpectComma();
  std::string text = ReadStringArg();
  ExpectComma();
  std::string title = ReadStringArg();
  // The box opens only after every argument has been read, so a syntax error is reported before
  // the player is asked anything.
  variables.numeric[var] = ShowMessageBox(title, text, buttons, MessageBoxIcon::Question) ? 1 : 0;
}

void CmdYesnobox() { AskBox(MessageBoxButtons::YesNo, "yesnoboxの引数は数字変数です。"); }
void CmdOkcancelbox() { AskBox(MessageBoxButtons::OkCancel, "okcancelboxの引数は数字変数です。"); }

void CmdFileexist() {
  int32_t var = ReadTarget('%', "エラー", "fileexistの第一引数は数字変数です。");
  ExpectComma();
  std::string name = ReadStringArg();
  ArchiveMember member;
  // The archives are searched only when no file of that name exists on its own. The member found
  // is not used further; only the yes or no counts.
  variables.numeric[var] = FileExists(name) || FindInArchives(name, member) ? 1 : 0;
}

void CmdReadfile() {
  int32_t var = ReadTarget('$', "構文エラー", "readfileの第一引数は文字変数です。");
  ExpectComma();
  std::string name = ReadStringArg();
  std::string bytes;
  // A file that cannot be read is no error: the variable keeps its old text, so a script that must
  // tell the difference should clear it first.
  if (!ReadResourceBytes(name, bytes)) return;
  // Exactly 1048576 bytes still pass; one more is reported.
  if (bytes.size() > kReadFileLimit) {
    ReportErrorF("エラー", "readfileで読むファイル%sが大きすぎます（1MBまで）", name.c_str());
  }
  // A string variable ends at its first NUL byte.
  bytes.resize(std::char_traits<char>::length(bytes.c_str()));
  variables.text[var].Assign(bytes);
}

void CmdFilecreate() {
  std::string name = CreatedFileName(ReadStringArg());
  // Mode "wb" also empties a file that already exists. A failure to open is passed over silently.
  if (FILE* f = std::fopen(name.c_str(), "wb")) std::fclose(f);
}

void CmdFileremove() {
  std::string path = ResolvePath(ReadStringArg());
  // An empty path means there is nothing to remove. The result of remove is ignored, so a file
  // that is already gone does not stop the script.
  if (!path.empty()) std::remove(path.c_str());
}

void CmdGetreg() {
  int32_t var = ReadTarget('$', "構文エラー", "getregの第一引数は文字変数です。");
  ExpectComma();
  // This string and the next are read only to move the cursor past them; otherwise they would be
  // left over as the start of the next statement.
  ReadStringArg();
  ExpectComma();
  ReadStringArg();
  variables.text[var].Assign({});  // there is no registry to read
}

void CmdChkdbg() {
  int32_t var = ReadTarget('%', "構文エラー", "chkdbgの第一引数は数字変数です。");
  variables.numeric[var] = FileExists(build_settings::chkdbgMarker) ? 1 : 0;
}

// These commands only turn their switches on; no command here turns one off again.
void CmdFilelog() { playLogs.fileLogOn = true; }
void CmdLabellog() { playLogs.labelLogOn = true; }
void CmdNodv() { soundSettings.ignoreMissingVoices = true; }
// Does nothing, but its row in the table keeps mode_ext a known command for scripts that contain
// it.
void CmdModeExt() {}
void CmdModeSaya() { composition.menuHidesLowSprites = true; }
void CmdModeKanade() { choices.kanadeMode = true; }

// The only way to the handlers above, which are local to this file.
const CommandEntry kCommands[] = {
    {"caption", CmdCaption},     {"mesbox", CmdMesbox},       {"yesnobox", CmdYesnobox},
    {"okcancelbox", CmdOkcancelbox}, {"fileexist", CmdFileexist}, {"readfile", CmdReadfile},
    {"filecreate", CmdFilecreate}, {"fileremove", CmdFileremove}, {"getreg", CmdGetreg},
    {"chkdbg", CmdChkdbg},       {"filelog", CmdFilelog},     {"labellog", CmdLabellog},
    {"nodv", CmdNodv},           {"mode_ext", CmdModeExt},    {"mode_saya", CmdModeSaya},
    {"mode_kanade", CmdModeKanade},
};

}  // namespace

QUORIN_COMMAND_FAMILY(fileSystemCommands, kCommands);
