// The shape table of the check mode: how every built-in command reads its arguments, written beside its name.
// A command added to a family needs its line here too (a test names the ones missing).
#include <cstring>
#include <string>

#include "app/check_walk.h"
#include "archive/archive_set.h"
#include "script/conditions.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/labels.h"
#include "script/shift_jis.h"
#include "script/variables.h"

namespace {

// Pairs each command name with a way to step over its arguments: a shape string, or a reader
// function where the form depends on what is found. Readers work on the shared scriptCursor and
// must leave it just behind the last argument, since the walk goes on from there. The script is
// walked twice: with checkWalk.reporting off, declarations are stored in checkWalk; with it on,
// they are compared with their uses. A command's effect on the path comes from its table row, or
// from the reader when the arguments decide it.
std::string Name() { return CommandName(); }

// ---- control flow

void ReadIf() {
  // Conditions are joined by one or two ampersands. In "if %1=1 && %2=2 goto *a" the first round
  // reads %1=1 and steps over both ampersands, the second reads %2=2 and stops at the g of goto.
  for (;;) {
    ReadCondition(false);
    SkipBlanks();
    if (CursorByte() != '&') break;
    ++scriptCursor;
    if (CursorByte() == '&') ++scriptCursor;
  }
  // No word closes the condition list, so this flag is what marks the text at the cursor as the
  // statement the condition governs.
  checkWalk.bodyFollows = true;
}

// ReadFor goes straight on after its tests, so this must not return; the attribute holds only
// because ReportError leaves by an exception.
[[noreturn]] void WrongFor() {
  ReportError("構文エラー", "for文の書式が違います。for %変数番号=数字 to 数字 (step 数字)です。");
}

void ReadFor() {
  // Accepts "for %1=1 to 10" with an optional "step 2". The variable is read by hand rather than
  // through a shape, so that every departure from the form ends in the one message of WrongFor.
  SkipBlanks();
  if (CursorByte() != '%') WrongFor();
  ++scriptCursor;
  ReadVariableNumber();
  SkipBlanks();
  if (CursorByte() != '=') WrongFor();
  ++scriptCursor;
  ReadNumber();
  TokenBuffer word;
  ReadToken(word);
  if (word.view() != "to") WrongFor();
  ReadNumber();
  SkipBlanks();
  // Only an s opens a step clause. Any other byte stays unread, so that a separator or the next
  // statement is still there for the walk.
  if (CursorByte() == 's') {
    ReadToken(word);
    if (word.view() != "step") WrongFor();
    ReadNumber();
  }
}

void ReadReturn() {
  // The row for return names no flow because the argument decides it: bare, it ends the path; with
  // a label, it is a jump that the path check can follow to its target.
  SkipBlanks();
  char c = CursorByte();
  if (c == '\n' || c == ':' || c == ';') {
    checkWalk.flow = Flow::Stop;
    return;
  }
  checkWalk.flow = Flow::Jump;
  ReadLabelArg(true);
}

void ReadBreak() {
  // The label is optional, and without one nothing is consumed. Either way the row marks break as
  // a branch, so an unconditional break makes the path check give up instead of guessing where
  // play goes on.
  SkipBlanks();
  if (CursorByte() == '*') ReadLabelArg(true);
}

// jumpf and jumpb look for the ~ byte as the engine does, double-byte characters stepped over whole.
void ReadJumpf() {
  const char* text = ScriptText();
  // A double-byte character can have ~ as its second byte (83 7E in Shift-JIS, for one), so a
  // plain byte search would find marks that are not there. The test of the following byte keeps
  // the step of two from passing the terminator.
  for (int32_t c = scriptCursor; text[c] != '\0'; c += IsSjisLeadByte(text[c]) && text[c + 1] != '\0' ? 2 : 1) {
    if (text[c] == '~') return;
  }
  // The scan uses its own index and leaves the cursor alone; reaching the end of the script means
  // that the jump has no target.
  AddFinding(checkWalk.statement, Severity::Error, "jumpf: there is no ~ after it");
}

void ReadJumpb() {
  const char* text = ScriptText();
  // Shift-JIS cannot be read backwards, as a byte alone does not tell whether it is the second
  // half of a character. The search therefore steps back a line at a time and reads each line
  // forwards from its start. The first range ends at the statement itself, so a ~ later on the
  // same line does not count.
  for (int32_t lineEnd = checkWalk.statement;;) {
    int32_t lineStart = lineEnd;
    while (lineStart > 0 && text[lineStart - 1] != '\n') --lineStart;
    for (int32_t i = lineStart; i < lineEnd; i += IsSjisLeadByte(text[i]) && i + 1 < lineEnd ? 2 : 1) {
      if (text[i] == '~') return;
    }
    // Line zero has no line feed before it; going on would make lineEnd negative.
    if (lineStart == 0) break;
    // This is the index of the line feed, which the next range leaves out. With "~a", a line feed
    // and jumpb at offset 3, the first range is 3 to 3 and empty, then lineEnd becomes 2,
    // lineStart 0, and the ~ at 0 is found.
    lineEnd = lineStart - 1;
  }
  AddFinding(checkWalk.statement, Severity::Error, "jumpb: there is no ~ before it");
}


void ReadGetparam() {
  // The list has no fixed length: each target followed by a comma calls for another, and the first
  // one without a comma ends it. The number is only an output the reader asks for and is not used.
  for (;;) {
    int32_t number = 0;
    ReadGetparamTarget(number);
    SkipBlanks();
    if (CursorByte() != ',') return;
    ExpectComma();
  }
}

// ---- declarations the first pass gathers

void ReadDefsub() {
  TokenBuffer name;
  ReadToken(name);
  if (name.length > 0 && name.text[0] == '_') ReportError("エラー", "defsubサブルーチンの一文字目に_は使えません。");
  std::string key(name.view());
  // Gathering must come first, because a command may be used in the script above its defsub.
  // emplace keeps the first statement when a name is declared again.
  if (!checkWalk.reporting) {
    checkWalk.userCommands.emplace(key, checkWalk.statement);
    return;
  }
  // Only the statement that entered the name reports the missing label, so a name declared three
  // times gives one finding and not three.
  if (checkWalk.userCommands[key] == checkWalk.statement && FindLabel(key) < 0) {
    AddFinding(checkWalk.statement, Severity::Error, "defsub: the command " + key + " has no label *" + key + " to run");
  }
}

// numalias and stralias: the first pass enters the alias, so that the readers of the second find it.
void ReadAlias(bool numeric) {
  // The arguments are read in full on both passes, so the cursor ends in the same place whether
  // the alias is being stored or compared.
  TokenBuffer name;
  ReadToken(name);
  std::string key(name.view());
  ExpectComma();
  int32_t number = 0;
  StringBuffer text;
  if (numeric) number = ReadNumber();
  else ReadString(text);
  // Numeric and string aliases are kept in separate maps, so one name may be defined once as each
  // without counting as a duplicate.
  auto& definedAt = numeric ? checkWalk.numericAliasAt : checkWalk.stringAliasAt;
  if (!checkWalk.reporting) {
    // The first definition wins. For "numalias a,1" at offset 100 and "numalias a,2" at 200, the
    // map holds 100 and the alias stays 1.
    if (!definedAt.emplace(key, checkWalk.statement).second) return;
    if (numeric) AddNumericAlias(key, number);
    else AddStringAlias(key, text.view());
    return;
  }
  auto first = definedAt.find(key);
  // The second pass meets the first definition again, so a match by name alone would report every
  // alias. Comparing places leaves only the repeats: in the case of offsets 100 and 200, the
  // statement at 200 is reported and names 100 as the earlier one.
  if (first != definedAt.end() && first->second != checkWalk.statement) {
    AddFinding(checkWalk.statement, Severity::Error,
               Name() + ": the alias " + key + " is already defined at " + PlaceOf(first->second));
  }
}
void ReadNumalias() { ReadAlias(true); }
void ReadStralias() { ReadAlias(false); }

void ReadTextgosub() {
  // The label is read before the flag is set, so a statement whose label cannot be read does not
  // count as a declaration.
  ReadLabelArg(true);
  checkWalk.textgosub = true;
}
void ReadPretextgosub() {
  ReadLabelArg(true);
  checkWalk.pretextgosub = true;
}
// These switches are set on both passes without harm, as they only ever go from false to true. The
// archive ones have to be known after the first pass, because the archives are mounted between the
// two walks.
void ReadZenkakko() { checkWalk.zenkakko = true; }
void ReadJpegmode() { checkWalk.jpegmode = true; }
void ReadNodv() { checkWalk.nodv = true; }
void ReadQra() { checkWalk.archiveMode = true; }
void ReadQr2() { checkWalk.archiveMode = checkWalk.prefixOneByte = true; }
void ReadQr3() { checkWalk.archiveMode = checkWalk.prefixTwoBytes = true; }

// Stores a directory for the mounting done between the passes, so a change on the second pass
// would come too late and is skipped. Text that is not literal has no value in the check and
// leaves the earlier directory in place; among literal ones the last wins.
void ReadArchiveDirectory(std::string& into) {
  bool literal;
  std::string dir = ReadStringArg(literal);
  if (checkWalk.reporting || !literal) return;
  // The address of the target tells which command is being read: qradir drops one closing
  // backslash, so "data\" is kept as "data", while addqradir keeps its text as written.
  if (&into == &checkWalk.archiveDirectory && !dir.empty() && dir.back() == '\\') dir.pop_back();
  into = dir;
}
void ReadQradir() { ReadArchiveDirectory(checkWalk.archiveDirectory); }
void ReadAddqradir() { ReadArchiveDirectory(checkWalk.extraArchiveDirectory); }

void ReadArc() {
  ReadShape("S");
  checkWalk.archivePlugins = true;
}

// ---- variables

void ReadMov() {
  SkipBlanks();
  // The sign is kept now because ReadVariableArg moves past it, and it still decides below whether
  // the value must be a string or a number.
  char c = CursorByte();
  if (c != '%' && c != '?' && c != '$') ReportError("構文エラー", "movの第一引数は数字／文字変数／配列です。");
  ReadVariableArg("%?$");
  ReadShape(c == '$' ? ",S" : ",N");
}

void ReadAdd() {
  SkipBlanks();
  char c = CursorByte();
  // Unlike mov, add takes no array element, so a ? is refused here.
  if (c != '%' && c != '$') ReportError("構文エラー", "addの第一引数は数字／文字変数です。");
  ReadVariableArg("%$");
  ReadShape(c == '$' ? ",S" : ",N");
}

void ReadMovl() {
  SkipBlanks();
  if (CursorByte() != '?') ReportError("エラー", "movlの第一引数は?数字です。");
  // ReadArrayRef starts at the array number, so the ? has to be stepped over first; dim does the
  // same.
  ++scriptCursor;
  ReadArrayRef(ArrayRefMode::Row);
  ReadShape("{,N}");
}

void ReadDim() {
  SkipBlanks();
  if (CursorByte() != '?') ReportError("エラー", "Dim文の第一引数は~数字です。");
  ++scriptCursor;
  // Declare mode makes the reader take the brackets as the array's sizes and not as an index into
  // an array that must already exist.
  ReadArrayRef(ArrayRefMode::Declare);
}

// csvwrite: strings, numbers, or an identifier that is a string or numeric alias.
void ReadCsvwrite() {
  for (;;) {
    // The first byte picks the kind of each item, because a single shape cannot say "string or
    // number". A missing item, as after a closing comma, fits no kind and is an error.
    SkipBlanks();
    char c = CursorByte();
    if (c == '"' || c == '$') {
      ReadShape("S");
    } else if (c == '%' || c == '+' || c == '-' || IsDigit(c)) {
      ReadShape("N");
    } else if (IsTokenStart(c)) {
      TokenBuffer name;
      ReadToken(name);
      // A bare name passes when it is known as either kind of alias, so the order of the two
      // lookups does not matter.
      if (!FindStringAlias(name.view()) && !FindNumericAlias(name.view())) {
        ReportError("エラー", "csvwriteの指定が間違っています。");
      }
    } else {
      ReportError("エラー", "csvwriteの指定が間違っています。");
    }
    SkipBlanks();
    if (CursorByte() != ',') return;
    ++scriptCursor;
  }
}

// ---- choices: items follow each other after a comma, across line ends

bool IsListBreak(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Reads "text",*label pairs, or texts alone for selnum. With "A",*a on one line and ,"B",*b on the
// next, the line feed is skipped, the comma calls for another item, and B is read. A comma at the
// end of the first line works as well, since breaks are skipped on both sides of it.
void ReadChoiceItems(bool withLabels) {
  for (;;) {
    ReadShape(withLabels ? "S,L" : "S");
    while (IsListBreak(CursorByte())) ++scriptCursor;
    // By now the blanks and line ends after the last item are consumed, so the cursor may already
    // stand at a statement some lines further down.
    if (CursorByte() != ',') return;
    ++scriptCursor;
    while (IsListBreak(CursorByte())) ++scriptCursor;
  }
}
void ReadSelect() { ReadChoiceItems(true); }
void ReadSelnum() {
  ReadShape("%,");
  ReadChoiceItems(false);
}
void ReadCsel() {
  ReadChoiceItems(true);
  // The jump target is implied by the command and never written in the script, so no label
  // argument would reveal that it is missing.
  if (checkWalk.reporting && FindLabel("customsel") < 0) {
    AddFinding(checkWalk.statement, Severity::Error, "csel: it jumps to *customsel, which does not exist");
  }
}

// ---- pictures and effects

// An effect as print and the scene commands take it: a slot number, or type, duration and (types 15 and 18) the
// rule picture. Type 99 names its plug-in in that place.
void ReadEffectPart() {
  SkipBlanks();
  // Remembered so that the finding points at the effect number itself, which may stand well behind
  // the start of the statement.
  const int32_t at = scriptCursor;
  bool fixed;
  int32_t number = ReadNumberArg(fixed);
  SkipBlanks();
  if (CursorByte() != ',') {
    // The range tests come first because number indexes effectDefined; a slot outside the table
    // counts as undefined.
    const bool defined = number >= 0 && number < kCheckedEffectSlots && checkWalk.effectDefined[number];
    // Reported on the second pass only, since an effect command may stand below its first use. The
    // finding is also held back when the number is not fixed, or when some effect command had a
    // computed slot and so may have defined this one.
    if (checkWalk.reporting && fixed && !checkWalk.anyEffectDefined && !defined) {
      AddFinding(at, Severity::Error, Name() + ": effect " + std::to_string(number) + " is not defined by an effect command");
    }
    return;
  }
  ExpectComma();
  ReadNumber();
  SkipBlanks();
  if (CursorByte() != ',') return;
  ExpectComma();
  // "print 18,500" followed by a picture has that picture checked as one, while the third argument
  // of type 99 is read as a plain string. So is that of a computed type, because nothing tells
  // whether it names a picture.
  if (fixed && (number == 15 || number == 18)) ReadPictureArg(true);
  else ReadShape("S");
}

// type [, duration [, rule picture]]: type 1 takes nothing more, types 15 and 18 also their rule picture. A type
// that is not fixed may be any of them, so what follows is read when a comma says so.
void ReadEffectDefinition() {
  // "10,500" stops after the duration, "18,500" must be followed by a comma and its rule picture,
  // and "1" stops at once.
  bool fixed;
  int32_t type = ReadNumberArg(fixed);
  if (fixed && type == 1) return;
  SkipBlanks();
  // A computed type with no comma may be type 1, so the definition ends here. A fixed type reaches
  // ExpectComma instead, which makes the missing duration an error.
  if (!fixed && CursorByte() != ',') return;
  ExpectComma();
  ReadNumber();
  if (fixed && type != 15 && type != 18) return;
  SkipBlanks();
  // The same rule for the picture: a computed type may do without it, types 15 and 18 may not.
  if (!fixed && CursorByte() != ',') return;
  ExpectComma();
  ReadPictureArg(true);
}

void ReadEffect() {
  bool fixed;
  int32_t slot = ReadNumberArg(fixed);
  if (!checkWalk.reporting) {
    // A computed slot could be any of them, so it turns off the undefined-effect finding for the
    // whole script rather than risk a wrong report. Fixed slots outside the table are not
    // recorded.
    if (!fixed) checkWalk.anyEffectDefined = true;
    else if (slot >= 0 && slot < kCheckedEffectSlots) checkWalk.effectDefined[slot] = true;
  }
  // The definition is read on both passes, after the slot has been noted. windoweffect has no slot
  // and enters at ReadEffectDefinition directly.
  ExpectComma();
  ReadEffectDefinition();
}

void ReadPrint() { ReadEffectPart(); }

void ReadBg() {
  SkipBlanks();
  const int32_t start = scriptCursor;
  if (CursorByte() == '#') {
    ReadShape("C");
  } else {
    TokenBuffer word;
    ReadToken(word);
    if (word.view() != "black" && word.view() != "white") {
      // ReadToken has moved the cursor while looking for black or white, so it goes back for
      // ReadPictureArg to see the argument from its first byte.
      scriptCursor = start;
      ReadPictureArg(true);
    }
  }
  ExpectComma();
  ReadEffectPart();
}

// Shared by commands that differ only in what stands before the effect; the comma between the two
// is demanded here, so the shape passed in must not end with one.
void ReadStandingCommand(const char* before) {
  ReadShape(before);
  ExpectComma();
  ReadEffectPart();
}
void ReadLd() { ReadStandingCommand("K,P"); }
void ReadCl() { ReadStandingCommand("K"); }
void ReadTal() { ReadStandingCommand("K,N"); }
void ReadHumanorder() { ReadStandingCommand("S"); }

// lsp and lsph: a plug-in tag ("*...") takes no position. A tag the check cannot see may be either.
void ReadLsp() {
  ReadShape("N,");
  SkipBlanks();
  const int32_t at = scriptCursor;
  bool literal;
  std::string tag = ReadStringArg(literal);
  if (!literal) {
    // Each number is nested inside the one before it, which accepts both the form without a
    // position and the one with it, but no gap in between.
    ReadShape("[,N[,N[,N]]]");
    return;
  }
  CheckPictureTag(at, tag, Severity::Error);
  // A literal tag settles the form: with a leading * one optional number may follow, otherwise two
  // numbers are required and a third is optional. An empty tag takes the second form; the test for
  // it also guards the look at the first byte.
  ReadShape(!tag.empty() && tag[0] == '*' ? "[,N]" : ",N,N[,N]");
}

void ReadBtndef() {
  SkipBlanks();
  const int32_t start = scriptCursor;
  // The word is read on trial: clear ends the command, and any other word is given back to be read
  // as the picture argument.
  if (IsTokenStart(CursorByte())) {
    TokenBuffer word;
    ReadToken(word);
    if (word.view() == "clear") return;
    scriptCursor = start;
  }
  ReadPictureArg(true);
}

// mousecursor: a bare word starting with o is "off", anything else the cursor file.
void ReadMousecursor() {
  SkipBlanks();
  ReadShape(LowerAscii(CursorByte()) == 'o' ? "T" : "S");
}

void ReadMonocro() {
  SkipBlanks();
  if (CursorByte() == '#') {
    // Called only for its check of the digits; the colour is dropped. ParseColor works on a
    // pointer and cannot move the cursor, so the next line steps over the # and the six digits,
    // seven bytes in all.
    ParseColor(ScriptText() + scriptCursor + 1);
    scriptCursor += 7;
    return;
  }
  TokenBuffer word;
  ReadToken(word);
  if (word.view() != "off") {
    ReportError("構文エラー", "monocro命令の次は#rrggbbで色指定、もしくは、offでモノクロ指定を解除、です。");
  }
}

// ---- text

// The window's frame: a colour with its rectangle, or a picture with its top-left corner.
void ReadFrame(bool keepRectangle) {
  SkipBlanks();
  if (CursorByte() == '#') {
    ParseColor(ScriptText() + scriptCursor + 1);
    scriptCursor += 7;
    // setwindow2 changes the frame alone and passes true; for setwindow and setwindow3 the numbers
    // that place the frame must follow, four after a colour and two after a picture.
    if (!keepRectangle) ReadShape(",N,N,N,N");
    return;
  }
  ReadPictureArg(true);
  if (!keepRectangle) ReadShape(",N,N");
}
void ReadSetwindow() {
  // The closing comma belongs to the shape, so ReadFrame begins at the frame argument.
  ReadShape("N,N,N,N,N,N,N,N,N,N,N,");
  ReadFrame(false);
}
void ReadSetwindow2() { ReadFrame(true); }

void ReadSpfont() {
  SkipBlanks();
  // A string has to open with a quote or a $ here. Any bare word is compared with clear, so a
  // string alias is not accepted by name.
  if (CursorByte() != '"' && CursorByte() != '$') {
    TokenBuffer word;
    ReadToken(word);
    if (word.view() != "clear") ReportError("エラー", "spfontの引数は、文字列もしくはclearです。");
    return;
  }
  ReadShape("S[,N,N,N,N,N,N]");
}

// setcolor steps over the byte after its number unexamined; the six after the next are the colour.
void ReadSetcolor() {
  ReadShape("N");
  // In "setcolor 1,#ff0000" the cursor stands at the comma after the number. One step brings it to
  // the #, ParseColor reads ff0000 from the byte behind, and seven more bytes take it past the
  // colour.
  SkipBlanks();
  ++scriptCursor;
  ParseColor(ScriptText() + scriptCursor + 1);
  scriptCursor += 7;
}

void ReadKinsoku() {
  TokenBuffer word;
  ReadToken(word);
  if (word.view() != "on" && word.view() != "off") ReportError("エラー", "kinsoku命令にはonかoffを指定してください。");
}

// rubyon reads its sizes after blanks, colons and semicolons; nothing more on the line means none.
void ReadRubyon() {
  while (IsBlank(CursorByte()) || CursorByte() == ':' || CursorByte() == ';') ++scriptCursor;
  // Separators were skipped above, so only the end of the line or of the script means that no
  // sizes were given; whatever else is found must be the sizes.
  if (CursorByte() == '\n' || CursorByte() == '\0') return;
  ReadShape("N,N[,S]");
}

// ---- traps and movies

// A label, or one of the words off, stop and resume. True for a label.
bool ReadTrapTarget(const char* errorTextUtf8) {
  SkipBlanks();
  char c = CursorByte();
  // A label may also be given as a string, so $ and a quote lead to the label reader and not to
  // the three words.
  if (c == '*' || c == '$' || c == '"') {
    ReadLabelArg(true);
    return true;
  }
  TokenBuffer word;
  ReadToken(word);
  if (word.view() != "off" && word.view() != "stop" && word.view() != "resume") ReportError("エラー", errorTextUtf8);
  return false;
}
void ReadTrap() { ReadTrapTarget("trap命令のパラメータは、offもしくは*ラベル名もしくはstopもしくはresumeです。"); }
void ReadTimertrap() {
  // The time belongs to the label form only; after off, stop or resume, a number is not expected.
  if (ReadTrapTarget("timertrap命令の第一パラメータは、offもしくは*ラベル名もしくはstopもしくはresumeです。")) {
    ReadShape(",N");
  }
}
void ReadLrTrapValue() {
  SkipBlanks();
  if (CursorByte() == '%') {
    ReadShape("%");
    return;
  }
  TokenBuffer word;
  ReadToken(word);
  if (word.view() != "off") ReportError("エラー", "getclick命令の引数は数字変数です");
}

void ReadMovie() {
  SkipBlanks();
  // A bare s or S can only begin stop, so any other word starting with it is an error and is not
  // tried as a movie name.
  if (CursorByte() == 's' || CursorByte() == 'S') {
    TokenBuffer word;
    ReadToken(word);
    if (word.view() != "stop") ReportError("エラー", "movie命令への指定が間違っています。");
    return;
  }
  ReadMovieArg();
  // Options may come in any order. After "pos" the shape takes its four numbers together with
  // their commas, so in "pos,0,0,320,240,click" the next comma this loop sees is the one before
  // click.
  for (;;) {
    SkipBlanks();
    if (CursorByte() != ',') return;
    ExpectComma();
    TokenBuffer word;
    ReadToken(word);
    std::string_view w = word.view();
    if (w == "position" || w == "pos") {
      ReadShape(",N,N,N,N");
    } else if (w != "click" && w != "loop" && w != "async") {
      ReportError("エラー", "movie命令に与えるパラメータが間違っています。");
    }
  }
}

// Short names that keep the table rows narrow. The path check follows a Jump to its label, ends at
// a Stop and gives up at a Branch, where the target depends on play. gosub and selgosub carry none
// of these, as the path is taken to go on behind them. A new command that leaves the line needs
// the right one, or the checks for missing next and for text in the define block follow a wrong
// path.
constexpr Flow kJump = Flow::Jump;
constexpr Flow kStop = Flow::Stop;
constexpr Flow kBranch = Flow::Branch;
constexpr bool kDeclares = true;

// One line a command; the families' order. Shapes are read left to right as the handler reads its arguments.
const ArgumentShape kShapes[] = {
    // engine and host flow
    {"defsub", nullptr, ReadDefsub, Flow::Next, kDeclares},
    {"reset", "", nullptr, kStop},
    {"definereset", "", nullptr, kStop},
    {"end", "", nullptr, kStop},
    {"game", "", nullptr, kStop},
    {"labelexist", "%,l"},
    // variables
    {"mov", nullptr, ReadMov},
    {"mov3", "%,N,N,N"},
    {"mov4", "%,N,N,N,N"},
    {"mov5", "%,N,N,N,N,N"},
    {"mov6", "%,N,N,N,N,N,N"},
    {"mov7", "%,N,N,N,N,N,N,N"},
    {"mov8", "%,N,N,N,N,N,N,N,N"},
    {"mov9", "%,N,N,N,N,N,N,N,N,N"},
    {"mov10", "%,N,N,N,N,N,N,N,N,N,N"},
    {"movl", nullptr, ReadMovl},
    {"dim", nullptr, ReadDim},
    {"intlimit", "n,N,N"},
    {"numalias", nullptr, ReadNumalias, Flow::Next, kDeclares},
    {"stralias", nullptr, ReadStralias, Flow::Next, kDeclares},
    // control flow
    {"goto", "L", nullptr, kJump},
    {"gosub", "L"},
    {"return", nullptr, ReadReturn},
    {"rgosub", "L"},
    {"noreturn", ""},
    {"for", nullptr, ReadFor},
    {"next", ""},
    {"break", nullptr, ReadBreak, kBranch},
    {"if", nullptr, ReadIf},
    {"notif", nullptr, ReadIf},
    {"skip", "N", nullptr, kBranch},
    {"jumpf", nullptr, ReadJumpf, kBranch},
    {"jumpb", nullptr, ReadJumpb, kBranch},
    {"tablegoto", "N,L{,L}", nullptr, kBranch},
    {"getparam", nullptr, ReadGetparam},
    {"getret", "Y"},
    // arithmetic and strings
    {"add", nullptr, ReadAdd},
    {"sub", "%,N"},
    {"inc", "%"},
    {"dec", "%"},
    {"mul", "%,N"},
    {"div", "%,N"},
    {"mod", "%,N"},
    {"rnd", "%,N"},
    {"rnd2", "%,N,N"},
    {"sin", "%,N"},
    {"cos", "%,N"},
    {"tan", "%,N"},
    {"itoa", "$,N"},
    {"itoa2", "$,N"},
    {"atoi", "%,S"},
    {"len", "%,S"},
    {"mid", "$,S,N,N"},
    {"split", "S,S,X{,X}"},
    {"cmp", "%,S,S"},
    {"date", "%,%,%"},
    {"time", "%,%,%"},
    {"getversion", "%"},
    {"versionstr", "S,S"},
    // files and system
    {"caption", "S"},
    {"mesbox", "S,S"},
    {"yesnobox", "%,S,S"},
    {"okcancelbox", "%,S,S"},
    {"fileexist", "%,S"},
    {"readfile", "$,S"},
    {"filecreate", "S"},
    {"fileremove", "S"},
    {"getreg", "$,S,S"},
    {"chkdbg", "%"},
    {"filelog", ""},
    {"labellog", ""},
    {"nodv", nullptr, ReadNodv, Flow::Next, kDeclares},
    {"mode_ext", ""},
    {"mode_saya", ""},
    {"mode_kanade", ""},
    {"getini", "$,S,S,S"},
    {"shell", "S"},
    {"winexec", "S,N"},
    {"csvopen", "S,S"},
    {"csvclose", ""},
    {"csvread", "X{,X}"},
    {"csvwrite", nullptr, ReadCsvwrite},
    {"csveof", "%"},
    {"globalon", ""},
    {"savenumber", "N"},
    // window and menu bar
    {"resetmenu", ""},
    {"insertmenu", "S,T[,N]"},
    {"killmenu", "N"},
    {"deletemenu", ""},
    {"menu_full", ""},
    {"menu_window", ""},
    {"menu_click_page", ""},
    {"menu_click_def", ""},
    {"menu_automode", ""},
    {"menu_dwavvol", ""},
    {"menu_cd_on", ""},
    {"menu_cd_off", ""},
    {"menu_end", "", nullptr, kBranch},
    {"usewheel", ""},
    {"useescspc", ""},
    {"ctrlalt", ""},
    {"minimizewindow", ""},
    // debugging
    {"createdebugwindow", ""},
    {"debuglog", "N"},
    {"testfunc", "", nullptr, kStop},
    // text
    {"setwindow", nullptr, ReadSetwindow},
    {"setwindow2", nullptr, ReadSetwindow2},
    {"setwindow3", nullptr, ReadSetwindow},
    {"locate", "N,N"},
    {"indent", "N"},
    {"tateyoko", "N"},
    {"textspeed", "N"},
    {"defaultspeed", "N,N,N"},
    {"textspeeddefault", ""},
    {"settextspeed", "N,N"},
    {"setfont", "S"},
    {"font", "S"},
    {"defaultfont", "S"},
    {"shadedistance", "N,N"},
    {"spfont", nullptr, ReadSpfont},
    {"underline", "N"},
    {"mojitype", "N"},
    {"setcolor", nullptr, ReadSetcolor},
    {"textoff", ""},
    {"texton", ""},
    {"textclear", ""},
    {"textcommit", ""},
    {"textmode", "N"},
    {"texthide", ""},
    {"textshow", ""},
    {"erasetextwindow", "N"},
    {"windowback", ""},
    {"noteraseman", ""},
    {"btnnowindowerase", ""},
    {"getcursorpos", "%,%"},
    {"getnextline", "%,%"},
    {"puttext", "S"},
    {"br", ""},
    {"clickstr", "S,N"},
    {"linepage", ""},
    {"linepage2", "N"},
    {"clickskippage", ""},
    {"kinsoku", nullptr, ReadKinsoku},
    {"addkinsoku", "S,S"},
    {"setkinsoku", "S,S"},
    {"rubyon", nullptr, ReadRubyon},
    {"rubyon2", nullptr, ReadRubyon},
    {"rubyoff", ""},
    {"zenkakko", nullptr, ReadZenkakko, Flow::Next, kDeclares},
    {"textgosub", nullptr, ReadTextgosub, Flow::Next, kDeclares},
    {"pretextgosub", nullptr, ReadPretextgosub, Flow::Next, kDeclares},
    {"texec", ""},
    {"ispage", "%"},
    {"gettag", "X{,X}"},
    {"linkcolor", "C,C"},
    {"textbtnstart", "N"},
    // lookback
    {"lookbackon", ""},
    {"lookbackoff", ""},
    {"lookbackflush", ""},
    {"maxkaisoupage", "N"},
    {"lookbackcolor", "C"},
    {"lookbackvoice", "A"},
    {"lookbackbutton", "P,P,P,P"},
    {"lookbacksp", "N,N"},
    {"rlookback", ""},
    {"gettext", "$"},
    {"getlog", "$,N"},
    {"getlogtext", "$,n"},
    {"gettaglog", "$,N"},
    {"checkpage", "%,N"},
    {"logsp", "N,S,N,N{,C}"},
    {"logsph", "N,S,N,N{,C}"},
    {"logsp2", "N,S,N,N,N,N,N,N{,C}"},
    {"logsph2", "N,S,N,N,N,N,N,N{,C}"},
    // interaction: cursors, the mouse and keys
    {"setcursor", "N,p,N,N"},
    {"abssetcursor", "N,p,N,N"},
    {"isdown", "%"},
    {"getmousepos", "%,%"},
    {"movemousecursor", "N,N"},
    {"isfull", "%"},
    {"getpage", ""},
    {"getpageup", ""},
    {"getcursor", ""},
    {"getenter", ""},
    {"gettab", ""},
    {"getfunction", ""},
    {"getinsert", ""},
    {"getzxc", ""},
    {"spclclk", ""},
    {"getskipoff", ""},
    {"escoutcursor", "N,N"},
    {"getmouseover", "N,N"},
    // graphics settings and the scene
    {"jpegmode", nullptr, ReadJpegmode, Flow::Next, kDeclares},
    {"transmode", "T"},
    {"allsp2hide", ""},
    {"allsp2resume", ""},
    {"allsphide", ""},
    {"allspresume", ""},
    {"amsp", "N,N,N[,N]"},
    {"amsp2", "N,N,N,N,N,N[,N]"},
    {"bar", "N,N,N,N,N,N,N,C"},
    {"barclear", ""},
    {"bg", nullptr, ReadBg},
    {"bgalia", "N,N,N,N"},
    {"cell", "N,N"},
    {"cl", nullptr, ReadCl},
    {"csp", "N"},
    {"csp2", "N"},
    {"getspmode", "%,N"},
    {"getspsize", "N,%,%[,%]"},
    {"humanorder", nullptr, ReadHumanorder},
    {"humanpos", "N,N,N"},
    {"humanz", "N"},
    {"ld", nullptr, ReadLd},
    {"lsp", nullptr, ReadLsp},
    {"lsp2", "N,P,N,N,N,N,N[,N]"},
    {"lsp2add", "N,P,N,N,N,N,N[,N]"},
    {"lsph", nullptr, ReadLsp},
    {"lsph2", "N,P,N,N,N,N,N[,N]"},
    {"lsph2add", "N,P,N,N,N,N,N[,N]"},
    {"msp", "N,N,N[,N]"},
    {"msp2", "N,N,N,N,N,N[,N]"},
    {"prnum", "N,N,N,N,N,N,C"},
    {"prnumclear", ""},
    {"sphide", "N,N"},
    {"spreload", "N"},
    {"spresume", ""},
    {"tal", nullptr, ReadTal},
    {"vsp", "N,N"},
    {"vsp2", "N,N"},
    {"windowchip", "N"},
    // composition and effects
    {"monocro", nullptr, ReadMonocro},
    {"nega", "N"},
    {"effect", nullptr, ReadEffect, Flow::Next, kDeclares},
    {"effectblank", "N"},
    {"effectcut", ""},
    {"flushout", "N"},
    {"geteffectspeed", "%"},
    {"print", nullptr, ReadPrint},
    {"quake", "N,N"},
    {"quakex", "N,N"},
    {"quakey", "N,N"},
    {"repaint", ""},
    // direct drawing, text sprites and the authoring tools
    {"bgcopy", ""},
    {"bgcpy", ""},
    {"blt", "N,N,N,N,N,N[,N,N]"},
    {"bmpcut", "P,N,N"},
    {"bw2a", "S"},
    {"bw2a2", "S"},
    {"bw2a3", "S"},
    {"chainbmp", "S"},
    {"convgif", "S"},
    {"createdummy", "S"},
    {"draw", ""},
    {"drawbg", ""},
    {"drawbg2", "N,N,N,N,N"},
    {"drawclear", ""},
    {"drawfill", "N,N,N"},
    {"drawsp", "N,N,N,N,N"},
    {"drawsp2", "N,N,N,N,N,N,N,N"},
    {"drawsp3", "N,N,N,N,N,N,N,N,N"},
    {"drawtext", ""},
    {"font2bmp", "S,N,N"},
    {"getwindowsize", "%,%"},
    {"grptest", "P"},
    {"mousecursor", nullptr, ReadMousecursor},
    {"ofscopy", ""},
    {"ofscpy", ""},
    {"panoramatest", ""},
    {"sp_rgb_gradation", "N,N,N,N,N,N,N,N,N,N,N"},
    {"strsp", "N,S,N,N,N,N,N,N,N,N,N,N{,C}"},
    {"strsph", "N,S,N,N,N,N,N,N,N,N,N,N{,C}"},
    {"seteffectspeed", "N"},
    {"windoweffect", nullptr, ReadEffectDefinition},
    {"yugami", "N"},
    // archives
    {"qra", nullptr, ReadQra, Flow::Next, kDeclares},
    {"qr2", nullptr, ReadQr2, Flow::Next, kDeclares},
    {"qr3", nullptr, ReadQr3, Flow::Next, kDeclares},
    {"qradir", nullptr, ReadQradir, Flow::Next, kDeclares},
    {"addqradir", nullptr, ReadAddqradir, Flow::Next, kDeclares},
    {"arc", nullptr, ReadArc, Flow::Next, kDeclares},
    {"spi", "S"},
    // sound
    {"bgm", "A"},
    {"mp3loop", "A"},
    {"bgmsave", "A"},
    {"mp3save", "A"},
    {"bgmonce", "A"},
    {"mp3", "A"},
    {"bgmstop", ""},
    {"mp3stop", ""},
    {"loopbgm", "A,A"},
    {"loopbgmstop", ""},
    {"play", "A"},
    {"playonce", "A"},
    {"playstop", ""},
    {"stop", ""},
    {"wave", "A"},
    {"waveloop", "A"},
    {"wavestop", ""},
    {"dwave", "N,A"},
    {"dwaveloop", "N,A"},
    {"dwaveload", "N,A"},
    {"dwaveplay", "N"},
    {"dwaveplayloop", "N"},
    {"dwavestop", "N"},
    {"voicevol", "N"},
    {"defvoicevol", "N"},
    {"sevol", "N"},
    {"defsevol", "N"},
    {"bgmvol", "N"},
    {"mp3vol", "N"},
    {"defbgmvol", "N"},
    {"defmp3vol", "N"},
    {"chvol", "N,N"},
    {"getvoicevol", "%"},
    {"getsevol", "%"},
    {"getbgmvol", "%"},
    {"getmp3vol", "%"},
    {"delbgmvol", ""},
    {"bgmfadeout", "N"},
    {"mp3fadeout", "N"},
    {"bgmfadein", "N"},
    {"mp3fadein", "N"},
    {"cdfadeout", "N"},
    {"getcdvol", "%"},
    {"setcdvol", "N"},
    {"setcdrestorevol", "N"},
    {"resetcdrestorevol", ""},
    {"restorecdvol", ""},
    // save slots
    {"savegame", "N"},
    {"savegame2", "N,S"},
    {"loadgame", "N", nullptr, kStop},
    {"savefileexist", "%,N"},
    {"getsavestr", "$,N"},
    {"savetime", "N,%,%,%,%"},
    {"savetime2", "N,%,%,%,%,%"},
    {"saveon", ""},
    {"saveoff", ""},
    {"errorsave", ""},
    {"loadgosub", "L"},
    {"savedir", "S"},
    {"getscreenshot", "N,N"},
    {"savescreenshot", "S"},
    {"savescreenshot2", "S"},
    {"deletescreenshot", ""},
    {"savename", "S,S,S"},
    {"noloaderror", ""},
    // the right-click menu
    {"rmenu", "S,T{,S,T}"},
    {"roff", ""},
    {"rmode", "N"},
    {"systemcall", "T[,S]"},
    {"menusetwindow", "N,N,N,N,N,N[,C]"},
    {"menuselectcolor", "C,C,C"},
    {"menuselectvoice", "A,A,A,A,A,A,A"},
    // plug-ins
    {"exec_dll", "S"},
    {"setlayer", "N,N,S"},
    {"layermessage", "N,S"},
    {"bgmdownmode", "N"},
    {"soundpressplgin", "S"},
    {"dsound", ""},
    {"voltest", ""},
    // movies
    {"avi", "M,N"},
    {"mpegplay", "M,N"},
    {"mpegplay2", "%,M,N"},
    {"movie", nullptr, ReadMovie},
    {"swf", ""},
    // buttons
    {"btndef", nullptr, ReadBtndef},
    {"btn", "N,N,N,N,N,N,N"},
    {"spbtn", "N,N"},
    {"spbtn2", "N,N"},
    {"cellcheckspbtn", "N,N"},
    {"existspbtn", "N,N"},
    {"exbtn", "N,N,S"},
    {"cellcheckexbtn", "N,N,S"},
    {"exbtn_d", "S"},
    {"spstr", "S"},
    {"cselbtn", "N,N,N,N"},
    {"delbtn", "N"},
    {"btncancel", "N"},
    {"maskbtn", "N"},
    {"transbtn", ""},
    {"btnarea", "N"},
    {"btndown", "N"},
    {"btntime", "N"},
    {"btntimer", "N"},
    {"btntime2", "N"},
    {"getbtntimer", "%"},
    {"btnwait", "%"},
    {"btnwait2", "%"},
    {"textbtnwait", "%"},
    {"selectbtnwait", "%"},
    {"tbtnwait", "%"},
    {"textbtnoff", ""},
    {"textexbtn", "N,S"},
    {"erasetextbtn", ""},
    {"gettextbtnstr", "$,N"},
    // input
    {"input", "$,S,S,N,N[,N,N,N,N]"},
    {"inputnum", "%,S[,N,N,N,N]"},
    {"inputstr", "$,S,N,N[,N,N,N,N]"},
    {"textfield", "$,N,N,N,N,N,N,N"},
    // choices
    {"select", nullptr, ReadSelect, kBranch},
    {"selgosub", nullptr, ReadSelect},
    {"selnum", nullptr, ReadSelnum},
    {"csel", nullptr, ReadCsel, kBranch},
    {"cselgoto", "N", nullptr, kBranch},
    {"getcselnum", "%"},
    {"getcselstr", "$,N"},
    {"nextcsel", "%"},
    {"selectcolor", "C,C"},
    {"selectvoice", "A,A,A"},
    // traps
    {"trap", nullptr, ReadTrap},
    {"lr_trap", nullptr, ReadTrap},
    {"trap2", nullptr, ReadTrap},
    {"r_trap", nullptr, ReadTrap},
    {"lr_trap2", nullptr, ReadTrap},
    {"timertrap", nullptr, ReadTimertrap},
    {"lr_trap_value", nullptr, ReadLrTrapValue},
    // waits and modes
    {"click", ""},
    {"lrclick", ""},
    {"clickpos", "%,%"},
    {"clickclear", ""},
    {"wait", "N"},
    {"delay", "N"},
    {"spwait", "N"},
    {"resettimer", ""},
    {"waittimer", "N"},
    {"gettimer", "%"},
    {"autoclick", "N"},
    {"automode", ""},
    {"automode_time", "N"},
    {"automode_time2", "N,N,N"},
    {"skipoff", ""},
    {"isskip", "%"},
    {"kidokumode", "N"},
    {"kidokuskip", ""},
    {"mode_wave_demo", ""},
    {"clickvoice", "A,A"},
};

}  // namespace

const ArgumentShape* ArgumentShapes(int& count) {
  // The count is taken from the array itself, so a row added to the table needs no change here.
  // The returned rows are static and remain owned by the table.
  count = static_cast<int>(sizeof kShapes / sizeof kShapes[0]);
  return kShapes;
}
