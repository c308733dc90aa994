// Commands: file, system and define-block switch commands.
#include <cstdio>
#include <string>
#include <vector>

#include "archive/resources.h"
#include "audio/sound_system.h"
#include "build_settings.h"
#include "graphics/composition.h"
#include "interaction/choices.h"
#include "script/engine_hooks.h"
#include "persist/define_switches.h"
#include "script/play_logs.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/window.h"
#include "script/commands.h"
#include "app/csv_file.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/ini_file.h"
#include "script/interpreter.h"
#include "script/variables.h"

namespace {

// Files read into one string variable are limited so a stray name cannot pull a huge file into memory.
constexpr int64_t kReadFileLimit = 1024 * 1024;
// A waiting winexec looks at its child this often.
constexpr uint32_t kChildPollMs = 10;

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
  ShowMessageBox(title, text, MessageBoxButtons::Ok);
}

void AskBox(MessageBoxButtons buttons, const char* errorUtf8) {
  int32_t var = ReadVariableOperand('%', "構文エラー", errorUtf8);
  ExpectComma();
  std::string text = ReadStringArg();
  ExpectComma();
  std::string title = ReadStringArg();
  variables.numeric[var] = ShowMessageBox(title, text, buttons, MessageBoxIcon::Question) ? 1 : 0;
}

void CmdYesnobox() { AskBox(MessageBoxButtons::YesNo, "yesnoboxの引数は数字変数です。"); }
void CmdOkcancelbox() { AskBox(MessageBoxButtons::OkCancel, "okcancelboxの引数は数字変数です。"); }

void CmdFileexist() {
  int32_t var = ReadVariableOperand('%', "エラー", "fileexistの第一引数は数字変数です。");
  ExpectComma();
  std::string name = ReadStringArg();
  ArchiveMember member;
  variables.numeric[var] = FileExists(name) || FindInArchives(name, member) ? 1 : 0;
}

void CmdReadfile() {
  int32_t var = ReadVariableOperand('$', "構文エラー", "readfileの第一引数は文字変数です。");
  ExpectComma();
  std::string name = ReadStringArg();
  // The size is known before reading, so a huge file is refused without being loaded.
  ArchiveMember member;
  int64_t size = FileSizeOf(name);
  if (size < 0 && FindInArchives(name, member)) size = member.decodedLength;
  if (size > kReadFileLimit) {
    ReportErrorF("エラー", "readfileで読むファイル%sが大きすぎます（1MBまで）", name.c_str());
  }
  std::string bytes;
  if (!ReadResourceBytes(name, bytes, kReadFileLimit)) return;
  if (static_cast<int64_t>(bytes.size()) > kReadFileLimit) {
    ReportErrorF("エラー", "readfileで読むファイル%sが大きすぎます（1MBまで）", name.c_str());
  }
  // A string variable ends at its first NUL byte.
  bytes.resize(std::char_traits<char>::length(bytes.c_str()));
  variables.text[var].Assign(bytes);
}

// A file that cannot be created (missing folder, no permission) is left alone without an error.
void CmdFilecreate() {
  std::string name = NameForWriting(ReadStringArg());
  if (FILE* f = std::fopen(name.c_str(), "wbe")) std::fclose(f);
}

// Only files: the C library's remove would also take an empty folder away, such as the folder of the saves.
void CmdFileremove() {
  std::string path = ResolvePath(ReadStringArg());
  if (FileSizeOf(path) >= 0) std::remove(path.c_str());
}

void CmdGetreg() {
  int32_t var = ReadVariableOperand('$', "構文エラー", "getregの第一引数は文字変数です。");
  ExpectComma();
  ReadStringArg();
  ExpectComma();
  ReadStringArg();
  variables.text[var].Assign({});  // there is no registry to read
}

void CmdGetini() {
  int32_t var = ReadVariableOperand('$', "構文エラー", "getiniの第一引数は文字変数です。");
  ExpectComma();
  std::string file = ReadStringArg();
  ExpectComma();
  std::string section = ReadStringArg();
  ExpectComma();
  std::string key = ReadStringArg();
  variables.text[var].Assign(ReadIniValue(file, section, key));
}

void CmdShell() {
  std::vector<std::string> argv = ShellOpenArguments(ReadStringArg());
  if (!argv.empty()) DetachProcess(StartProcess(argv));
}

// The child cannot post a message to the engine's window, so the wait ends when it exits. Headless runs let
// virtual time pass at the pace of the real wait.
void WaitForChild(int32_t pid) {
  while (!WaitForProcessEnd(pid, kChildPollMs)) {
    if (IsVirtualClock()) SleepMs(kChildPollMs);
    PumpMessages(0);
    if (WaitMustEnd()) {
      DetachProcess(pid);
      return;
    }
  }
}

void CmdWinexec() {
  std::string commandLine = ReadStringArg();
  ExpectComma();
  int32_t wait = ReadNumber();
  StopCd();
  StopMidi();
  StopWave();
  std::vector<std::string> argv = CommandLineArguments(commandLine);
  int32_t pid = argv.empty() ? -1 : StartProcess(argv);
  if (pid < 0) return;
  if (wait != 0) {
    WaitForChild(pid);
  } else {
    DetachProcess(pid);
  }
}

void RequireCsvFile() {
  if (csvFile.file == nullptr) ReportError("エラー", "csvファイルを開いていません。");
}

void CmdCsvopen() {
  if (!csvFile.name.empty()) ReportError("エラー", "CSVファイルを二つ同時に開こうとしました。");
  std::string name = ReadStringArg();
  ExpectComma();
  std::string mode = ReadStringArg();
  switch (OpenCsvFile(name, mode)) {
    case CsvOpenResult::Opened: return;
    case CsvOpenResult::UnknownMode:
      ReportErrorF("エラー", "csvopenのモード%sは使えません（r、rc、w、wcのどれかです）", mode.c_str());
    case CsvOpenResult::CannotOpen: ReportError("エラー", "csvファイルが開けません。");
  }
}

// Closing when no file is open does nothing.
void CmdCsvclose() { CloseCsvFile(); }

// More targets follow when a comma does.
bool NextListItem() {
  SkipBlanks();
  if (CursorByte() != ',') return false;
  ++scriptCursor;
  SkipBlanks();
  return true;
}

void CmdCsvread() {
  RequireCsvFile();
  std::string field;
  do {
    SkipBlanks();
    char sign = CursorByte();
    if (sign != '$' && sign != '%') ReportError("エラー", "csvreadの指定が間違っています。");
    ++scriptCursor;
    int32_t var = ReadVariableNumber();
    ReadCsvField(sign == '%' ? CsvFieldKind::Number : CsvFieldKind::Text, field);
    if (sign == '%') {
      variables.numeric[var] = field.empty() ? 0 : DecimalPrefixValue(field.c_str());
    } else {
      variables.text[var].Assign(field);
    }
  } while (NextListItem());
  resultNumber = 0;
  ApplyLimits();
}

// One csvwrite value as written: strings as they are (no quoting), numbers in decimal, an identifier as its
// string alias or else its numeric alias.
void AppendCsvValue(std::string& line) {
  SkipBlanks();
  char c = CursorByte();
  if (c == '"' || c == '$') {
    line += ReadStringArg();
  } else if (c == '%' || c == '+' || c == '-' || IsDigit(c)) {
    line += std::to_string(ReadNumber());
  } else if (IsTokenStart(c)) {
    TokenBuffer name;
    ReadToken(name);
    if (const StringAlias* text = FindStringAlias(name.view())) {
      line += text->value.view();
    } else if (const NumericAlias* number = FindNumericAlias(name.view())) {
      line += std::to_string(number->value);
    } else {
      ReportError("エラー", "csvwriteの指定が間違っています。");
    }
  } else {
    ReportError("エラー", "csvwriteの指定が間違っています。");
  }
}

// The whole line is read before anything is written, so a faulty value leaves no half line behind.
void CmdCsvwrite() {
  RequireCsvFile();
  std::string line;
  AppendCsvValue(line);
  while (NextListItem()) {
    line += ',';
    AppendCsvValue(line);
  }
  WriteCsvLine(line);
}

void CmdCsveof() {
  int32_t var = ReadVariableOperand('%', "構文エラー", "csveofの第一引数は数字変数です。");
  // Without an open file there is nothing left to read.
  variables.numeric[var] = csvFile.file == nullptr || csvFile.atEnd ? 1 : 0;
  ApplyLimits();
}

void CmdChkdbg() {
  int32_t var = ReadVariableOperand('%', "構文エラー", "chkdbgの第一引数は数字変数です。");
  variables.numeric[var] = FileExists(build_settings::chkdbgMarker) ? 1 : 0;
}

void CmdFilelog() { playLogs.fileLogOn = true; }
void CmdGlobalon() { defineSwitches.globalOn = true; }
// The save and load menus hold at most 20 slots; larger numbers are limited to that, negative ones to 0.
void CmdSavenumber() {
  int32_t n = ReadNumber();
  defineSwitches.saveNumber = n < 0 ? 0 : (n > kMaxSaveNumber ? kMaxSaveNumber : n);
}
void CmdLabellog() { playLogs.labelLogOn = true; }
void CmdNodv() { soundSettings.ignoreMissingVoices = true; }
void CmdModeExt() {}
void CmdModeSaya() { composition.menuHidesLowSprites = true; }
void CmdModeKanade() { choices.kanadeMode = true; }

const CommandEntry kCommands[] = {
    {"caption", CmdCaption},     {"mesbox", CmdMesbox},       {"yesnobox", CmdYesnobox},
    {"okcancelbox", CmdOkcancelbox}, {"fileexist", CmdFileexist}, {"readfile", CmdReadfile},
    {"filecreate", CmdFilecreate}, {"fileremove", CmdFileremove}, {"getreg", CmdGetreg},
    {"chkdbg", CmdChkdbg},       {"filelog", CmdFilelog},     {"labellog", CmdLabellog},
    {"nodv", CmdNodv},           {"mode_ext", CmdModeExt},    {"mode_saya", CmdModeSaya},
    {"mode_kanade", CmdModeKanade}, {"getini", CmdGetini},   {"shell", CmdShell},
    {"winexec", CmdWinexec},     {"csvopen", CmdCsvopen},     {"csvclose", CmdCsvclose},
    {"csvread", CmdCsvread},     {"csvwrite", CmdCsvwrite},   {"csveof", CmdCsveof},
    {"globalon", CmdGlobalon},   {"savenumber", CmdSavenumber},
};

}  // namespace

QUORIN_COMMAND_FAMILY(fileSystemCommands, kCommands);
