// The check mode's statement walk: each statement classified as the interpreter loop classifies it, a command's
// arguments read by the readers its shape names instead of by its handler, text read as the printer would get it.
#include "app/check_walk.h"

#include <cstring>

#include "archive/resources.h"
#include "graphics/image_tag.h"
#include "platform/codepage.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/labels.h"
#include "script/loader.h"
#include "script/shift_jis.h"
#include "script/variables.h"
#include "text/display_line.h"

// Everything the walk shares lives in this one object: the recorded statements, the findings, the
// shape table, the cache of resource lookups and the scratch fields of the command being read.
// WalkScript runs in two modes chosen by `reporting`: off, it only runs the readers of declaring
// commands; on, it records each statement and its findings. WalkCommand resets the scratch fields,
// the argument readers fill in flow, jumpTarget and bodyFollows while they move scriptCursor, and
// WalkCommand then turns the result into a statement record.
CheckWalk checkWalk;

namespace {

std::string Utf8(std::string_view sjis) { return SjisToUtf8(sjis); }

std::string EngineMessage(const ScriptError& error) {
  return Utf8(error.text) + " (" + Utf8(error.title) + ")";
}

std::string Quoted(std::string_view sjis) { return "\"" + Utf8(sjis) + "\""; }

// True when [start, end) is one quoted text or one identifier (an alias), with the blanks after it.
bool IsLiteralSpan(int32_t start, int32_t end) {
  const char* text = ScriptText();
  int32_t c = start;
  if (text[c] == '"') {
    ++c;
    while (text[c] != '"' && text[c] != '\n' && text[c] != '\0') ++c;
    // A text that the line end cuts off is not a literal.
    if (text[c] != '"') return false;
    ++c;
  } else if (IsTokenStart(text[c])) {
    while (IsTokenStart(text[c]) || IsDigit(text[c])) ++c;
  } else {
    return false;
  }
  while (IsBlank(text[c])) ++c;
  // The literal must reach exactly to where the reader stopped. If the reader went on, say through
  // a second operand after the quoted text, c falls short of end and the value counts as computed.
  return c == end;
}

bool FoundAsResource(const std::string& name) {
  // Misses are cached as well as hits, so each spelling of a name is looked up once however often
  // the script uses it.
  auto it = checkWalk.resourceFound.find(name);
  if (it != checkWalk.resourceFound.end()) return it->second;
  bool found = ResourceExists(name);
  checkWalk.resourceFound.emplace(name, found);
  return found;
}

std::string WhereNotFound() {
  return checkWalk.archivePlugins
             ? "is neither a file nor in the QRA archives (archives read by plug-ins are not searched)"
             : "is neither a file nor in the game's archives";
}

// Reads one argument for one shape letter. The value is thrown away; what counts is that the
// cursor moves on and that the reader throws or adds a finding when the argument is wrong.
void ReadElement(char element) {
  switch (element) {
    case 'N': ReadNumber(); return;
    case 'n': ReadNumberTerm(); return;
    case 'S': {
      StringBuffer value;
      ReadString(value);
      return;
    }
    case 'L': ReadLabelArg(true); return;
    case 'l': ReadLabelArg(false); return;
    case 'T': {
      TokenBuffer word;
      ReadToken(word);
      return;
    }
    case 'P': ReadPictureArg(true); return;
    case 'p': ReadPictureArg(false); return;
    case 'A': ReadSoundArg(); return;
    case 'M': ReadMovieArg(); return;
    case 'C':
      SkipBlanks();
      if (CursorByte() != '#') {
        AddFinding(scriptCursor, Severity::Error, CommandName() + ": a colour #rrggbb is needed here");
        // The finding is already added, so this type carries no message; WalkCommand catches it
        // and skips the rest of the statement.
        throw StatementAbandoned{};
      }
      ReadLiteralColor("構文エラー", "色は#rrggbbで指定してください。");
      return;
    case 'K':
      SkipBlanks();
      // Takes a single byte, whatever it is, but leaves a line feed or NUL in place so that the
      // walk still sees the end of the line.
      if (CursorByte() != '\0' && CursorByte() != '\n') ++scriptCursor;
      return;
    case '%': ReadVariableArg("%"); return;
    case '$': ReadVariableArg("$"); return;
    case 'X': ReadVariableArg("%$"); return;
    case 'V': ReadVariableArg("%?"); return;
    case 'Y': ReadVariableArg("%$?"); return;
    default: return;  // the shape test refuses unknown letters
  }
}

// Behind the group that starts at `s` (just after its opening bracket).
const char* GroupEnd(const char* s) {
  // Both kinds of bracket share one depth count, so nested groups are stepped over whole. For
  // "N[,S]]L" the result points at L. An unclosed group ends at the NUL, which also stops the
  // reader of the shape.
  int depth = 1;
  for (; *s != '\0'; ++s) {
    if (*s == '[' || *s == '{') ++depth;
    if ((*s == ']' || *s == '}') && --depth == 0) return s + 1;
  }
  return s;
}

// Reads arguments along the shape up to `close`. A comma in the shape is required, a [group] is
// read at most once and a {group} as long as a comma follows. With shape "N[,N]{,S}" and arguments
// 1,2,"a","b", N takes 1, the optional group takes ,2 and the repeated group runs twice.
void ReadShapeUntil(const char*& s, char close) {
  while (*s != '\0' && *s != close) {
    char e = *s++;
    if (e == ',') {
      ExpectComma();
    } else if (e == '[' || e == '{') {
      const char* group = s;
      // The shape pointer moves behind the group before anything is read, so an absent group is
      // simply passed over.
      s = GroupEnd(s);
      const char groupClose = e == '[' ? ']' : '}';
      do {
        SkipBlanks();
        if (CursorByte() != ',') break;
        // Each round starts from a fresh copy, because the recursive call moves the pointer it is
        // given.
        const char* g = group;
        ReadShapeUntil(g, groupClose);
      } while (e == '{');
    } else {
      ReadElement(e);
    }
  }
}

// From the cursor to the end of the statement: a line feed, a colon or a semicolon outside a quoted text.
void SkipStatement() {
  const char* text = ScriptText();
  int32_t c = scriptCursor;
  while (text[c] != '\n' && text[c] != '\0' && text[c] != ':' && text[c] != ';') {
    if (text[c] == '"') {
      ++c;
      while (text[c] != '"' && text[c] != '\n' && text[c] != '\0') ++c;
      // An unclosed text stops on the line feed or NUL; the increment below would step over it.
      if (text[c] != '"') break;
    }
    ++c;
  }
  scriptCursor = c;
}

void SkipToLineEnd() {
  const char* text = ScriptText();
  while (text[scriptCursor] != '\n' && text[scriptCursor] != '\0') ++scriptCursor;
}

// Bytes that look like one more argument: a command that stops before them leaves them to be shown as text.
bool LooksLikeArgument(char c) {
  return c == ',' || IsDigit(c) || c == '"' || c == '-' || c == '$' || c == '%' || c == '?' || c == '#';
}

// The voice shortcuts of the dispatcher: vNAME and dvNAME play voice\NAME.wav, mvNAME voice\NAME.mp3.
void CheckUnknownCommand(int32_t at, std::string_view name) {
  // Examples: vhello gives voice\hello.wav, dv12 gives voice\12.wav and mv01 gives voice\01.mp3.
  std::string voice;
  bool quiet = false;
  if (!name.empty() && name[0] == 'v') {
    voice = "voice\\" + std::string(name.substr(1)) + ".wav";
  } else if (name.size() >= 2 && name[1] == 'v' && (name[0] == 'd' || name[0] == 'm')) {
    voice = "voice\\" + std::string(name.substr(2)) + (name[0] == 'd' ? ".wav" : ".mp3");
    quiet = name[0] == 'd' && checkWalk.nodv;
  }
  if (voice.empty()) {
    AddFinding(at, Severity::Error, "unknown command " + Quoted(name));
    return;
  }
  if (!checkWalk.reporting || FoundAsResource(voice)) return;
  // A missing voice is only a warning when nodv is set for a dv name, or when plug-in archives
  // could still hold the file.
  AddFinding(at, quiet || checkWalk.archivePlugins ? Severity::Warning : Severity::Error,
             Quoted(name) + " is no command; as a voice it plays " + Quoted(voice) + ", which " + WhereNotFound());
}

size_t ShapeSlotOf(CommandHandler handler) {
  const uint64_t bits = reinterpret_cast<uintptr_t>(handler);
  // Multiplies the handler's address to spread it and keeps the low bits of the upper half. The
  // mask only works while the table size is a power of two, and the table must not be empty.
  return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (checkWalk.shapeSlots.size() - 1);
}

void EnterShapes() {
  int count;
  const ArgumentShape* shapes = ArgumentShapes(count);
  // The size doubles from 64 until it is at least four times the shape count: 100 shapes give 512
  // slots. The table therefore always keeps empty slots, which is what ends the probing in
  // ShapeOf.
  size_t slots = 64;
  while (slots < static_cast<size_t>(count) * 4) slots *= 2;
  checkWalk.shapeSlots.assign(slots, {});
  for (int i = 0; i < count; ++i) {
    CommandHandler handler = FindBuiltinCommand(shapes[i].command);
    if (handler == nullptr) continue;
    size_t at = ShapeSlotOf(handler);
    // Linear probing: go on to the next slot until this handler or an empty slot turns up. When
    // several command names share a handler, the first shape entered is kept.
    while (checkWalk.shapeSlots[at].handler != nullptr && checkWalk.shapeSlots[at].handler != handler) {
      at = (at + 1) & (slots - 1);
    }
    if (checkWalk.shapeSlots[at].handler == nullptr) checkWalk.shapeSlots[at] = {handler, &shapes[i]};
  }
}

const ArgumentShape* ShapeOf(CommandHandler handler) {
  if (handler == nullptr) return nullptr;
  for (size_t at = ShapeSlotOf(handler);; at = (at + 1) & (checkWalk.shapeSlots.size() - 1)) {
    const CheckWalk::ShapeSlot& slot = checkWalk.shapeSlots[at];
    if (slot.handler == handler) return slot.shape;
    if (slot.handler == nullptr) return nullptr;
  }
}

void PushStatement(int32_t offset, uint16_t flags, Flow flow = Flow::Next, int32_t target = -1) {
  checkWalk.statements.push_back({offset, target, flags, flow});
}

// A command statement; `conditional` is set for the rest of the line by if / notif.
void WalkCommand(bool& conditional, bool& strayFollows) {
  const int32_t at = scriptCursor;
  CheckWalk& w = checkWalk;
  w.statement = at;
  // Cleared for every command, or a target or flow left by the previous one would end up in this
  // record.
  w.jumpTarget = -1;
  w.flow = Flow::Next;
  w.bodyFollows = false;
  // Taken before this command can change `conditional`, so an if carries the flag only when it
  // stands behind another condition itself.
  uint16_t flags = kCommandStatement | (conditional ? kConditional : 0);
  TokenBuffer token;
  try {
    ReadToken(token);
  } catch (const ScriptError& error) {
    AddFinding(error.offset, Severity::Error, EngineMessage(error));
    SkipStatement();
    PushStatement(at, flags, Flow::Branch);
    return;
  }
  std::string_view name = token.view();
  // Stored before the underscore is removed, so commandName keeps the name as the script writes
  // it.
  w.commandName = name;
  const bool builtinOnly = !name.empty() && name[0] == '_';
  if (builtinOnly) name.remove_prefix(1);
  // A leading underscore bypasses the user's commands and reaches the built-in of the same name. A
  // user command's arguments are not read here, only skipped.
  if (!builtinOnly && !w.userCommands.empty() && w.userCommands.count(std::string(name))) {
    SkipStatement();
    PushStatement(at, flags);
    return;
  }
  // The token's hash belongs to the name with its underscore, so the shortened name is looked up
  // without it.
  CommandHandler handler = builtinOnly ? FindBuiltinCommand(name) : FindBuiltinCommand(name, token.hash);
  if (handler == nullptr) {
    CheckUnknownCommand(at, name);
    // A voice shortcut reads nothing; anything else is not read by anyone.
    if (name.empty() || (name[0] != 'v' && !(name.size() >= 2 && name[1] == 'v'))) SkipStatement();
    PushStatement(at, flags);
    return;
  }
  const ArgumentShape* shape = ShapeOf(handler);
  if (shape == nullptr) {
    SkipStatement();  // a command without a shape is not read
    PushStatement(at, flags);
    return;
  }
  // The shape gives the starting value; a reader may replace it while it runs, which is why w.flow
  // is read again at the end.
  w.flow = shape->flow;
  try {
    if (shape->read != nullptr) shape->read();
    else ReadShape(shape->shape);
    SkipBlanks();
    const char* text = ScriptText();
    int32_t before = scriptCursor;
    while (before > at && IsBlank(text[before - 1])) --before;
    // Steps back over blanks to the last byte read. If that is a line feed, the command took its
    // own line end and what follows is a new line, not a leftover. Otherwise a command that reads
    // only the 1 of "1,2" leaves the cursor on the comma, and the next text statement is marked as
    // following arguments.
    strayFollows = !w.bodyFollows && text[before - 1] != '\n' && LooksLikeArgument(CursorByte());
    if (strayFollows) w.strayCommand.assign(w.commandName);
  } catch (const ScriptError& error) {
    AddFinding(error.offset, Severity::Error, CommandName() + ": " + EngineMessage(error));
    SkipStatement();
  } catch (const StatementAbandoned&) {
    SkipStatement();
  }
  // Arguments that ran over a line feed end the line's condition. This must come before the
  // bodyFollows test, so that a condition spread over lines still marks its body.
  if (std::memchr(ScriptText() + at, '\n', static_cast<size_t>(scriptCursor - at)) != nullptr) conditional = false;
  if (w.bodyFollows) conditional = true;
  if (name == "for") flags |= kForStatement;
  if (name == "next") flags |= kNextStatement;
  Flow flow = w.flow;
  // A jump whose label is computed or does not exist has no known target, so it is recorded as a
  // branch.
  if (flow == Flow::Jump && w.jumpTarget < 0) flow = Flow::Branch;
  PushStatement(at, flags, flow, w.jumpTarget);
}

// A tag line as gettag leaves it: behind the closing bracket(s).
void SkipTag() {
  const char* text = ScriptText();
  // Starts behind the opening bracket. In "[a]]text" both closing brackets go and the cursor stops
  // on t; without a closing bracket it stops at the line end.
  int32_t c = scriptCursor + 1;
  while (text[c] != ']' && text[c] != '\n' && text[c] != '\0') ++c;
  while (text[c] == ']') ++c;
  scriptCursor = c;
}

bool AtZenkakko(int32_t c) {
  const char* text = ScriptText();
  // The casts are needed where char is signed, as 0x81 would compare as a negative number. Looking
  // one byte ahead stays inside the buffer, since a first byte of 0x81 is not the final NUL.
  return static_cast<unsigned char>(text[c]) == 0x81 && static_cast<unsigned char>(text[c + 1]) == 0x79;
}

// 【...】 with zenkakko: a tag up to the next 】 of the line.
void SkipZenkakkoTag() {
  const char* text = ScriptText();
  int32_t c = scriptCursor + 2;
  while (text[c] != '\n' && text[c] != '\0') {
    if (static_cast<unsigned char>(text[c]) == 0x81 && static_cast<unsigned char>(text[c + 1]) == 0x7A) {
      scriptCursor = c + 2;
      return;
    }
    // Two-byte characters are stepped over whole, so a second byte is never taken for the start of
    // the closing bracket. A lead byte right before the line end counts as one byte, which keeps
    // the scan from jumping over the end.
    c += IsSjisLeadByte(text[c]) && text[c + 1] != '\n' && text[c + 1] != '\0' ? 2 : 1;
  }
  scriptCursor = c;
}

void WalkText(bool conditional, bool stray) {
  const int32_t at = scriptCursor;
  uint16_t flags = kTextStatement | (conditional ? kConditional : 0) | (stray ? kAfterArguments : 0);
  // Keyed by the offset of the text, so the command that left it behind can be named later.
  if (stray) checkWalk.strayText[at] = checkWalk.strayCommand;
  try {
    if (checkWalk.pretextgosub && CursorByte() == '[') {
      SkipTag();
    } else if (checkWalk.pretextgosub && checkWalk.zenkakko && AtZenkakko(at)) {
      SkipZenkakkoTag();
    }
    SkimDisplayLine(checkWalk.textgosub);
  } catch (const ScriptError& error) {
    AddFinding(error.offset, Severity::Error, "text: " + EngineMessage(error));
    SkipToLineEnd();
  }
  if (scriptCursor == at) ++scriptCursor;  // a lone byte the display line cannot take (a NUL is the end)
  PushStatement(at, flags);
}

// The first pass: statement by statement as far as declarations go (a command at the start of a statement); the
// commands that declare are read, everything else is stepped over.
void GatherDeclarations() {
  const char* text = ScriptText();
  CheckWalk& w = checkWalk;
  scriptCursor = 0;
  for (;;) {
    const char c = text[scriptCursor];
    if (c == '\0') return;
    if (c == ' ' || c == '\t' || c == '\n' || c == ':' || c == '~') {
      ++scriptCursor;
      continue;
    }
    if (!IsTokenStart(c)) {
      SkipToLineEnd();  // a comment, a label line or text
      continue;
    }
    w.statement = scriptCursor;
    // Errors are dropped in this pass; the reporting walk reads the same statements again and
    // reports them.
    try {
      TokenBuffer token;
      ReadToken(token);
      std::string_view name = token.view();
      const ArgumentShape* shape = ShapeOf(FindBuiltinCommand(name, token.hash));
      if (shape != nullptr && shape->declares) {
        w.commandName = name;
        // Called without a null test: a shape marked as declaring must come with a read function.
        shape->read();
      }
    } catch (const ScriptError&) {
    } catch (const StatementAbandoned&) {
    }
    SkipStatement();
  }
}

}  // namespace

void AddFinding(int32_t offset, Severity severity, std::string text) {
  if (!checkWalk.reporting) return;
  checkWalk.findings.push_back({offset, severity, std::move(text)});
}

void ReadShape(const char* shape) { ReadShapeUntil(shape, '\0'); }

int32_t ReadLabelArg(bool checked) {
  SkipBlanks();
  const int32_t start = scriptCursor;
  const char first = CursorByte();
  StringBuffer label;
  ReadLabel(label);
  // Only a label written out, bare or as a single quoted text, can be checked; one held in a
  // variable is known only at run time.
  const bool literal = first == '*' || (first == '"' && IsLiteralSpan(start, scriptCursor));
  if (!literal || !checked || !checkWalk.reporting) return -1;
  int32_t offset = FindLabel(label.view());
  if (offset < 0 && checked) {
    AddFinding(start, Severity::Error, CommandName() + ": label *" + Utf8(label.view()) + " does not exist");
  }
  // The first label found becomes the jump target and later ones do not replace it. A missing
  // label leaves -1, so a following label can still take its place.
  if (checked && checkWalk.jumpTarget < 0) checkWalk.jumpTarget = offset;
  return offset;
}

std::string ReadStringArg(bool& literal) {
  SkipBlanks();
  // The blanks are skipped first so that start lies on the argument's first byte, where
  // IsLiteralSpan expects the quote or the alias.
  const int32_t start = scriptCursor;
  StringBuffer value;
  ReadString(value);
  literal = IsLiteralSpan(start, scriptCursor);
  return std::string(value.view());
}

int32_t ReadNumberArg(bool& fixed) {
  SkipBlanks();
  const int32_t start = scriptCursor;
  int32_t value = ReadNumber();
  const char* text = ScriptText();
  fixed = true;
  for (int32_t c = start; c < scriptCursor; ++c) {
    // A variable or array sign anywhere in the bytes read makes the number depend on run time:
    // 10+%3 is not fixed, 10+3 is.
    if (text[c] == '%' || text[c] == '?') fixed = false;
  }
  return value;
}

void ReadVariableArg(const char* signs) {
  SkipBlanks();
  const char c = CursorByte();
  // The NUL is tested on its own because strchr also finds the terminator of signs and would
  // accept the end of the script as a valid sign.
  if (c == '\0' || std::strchr(signs, c) == nullptr) {
    const char* wanted = std::strcmp(signs, "%") == 0   ? "a numeric variable (%n)"
                         : std::strcmp(signs, "$") == 0 ? "a string variable ($n)"
                         : std::strcmp(signs, "%$") == 0 ? "a numeric or string variable (%n or $n)"
                         : std::strcmp(signs, "%?") == 0 ? "a numeric variable or an array element (%n or ?n[i])"
                                                         : "a variable (%n, $n or ?n[i])";
    AddFinding(scriptCursor, Severity::Error, CommandName() + ": " + wanted + " is needed here");
    throw StatementAbandoned{};
  }
  ++scriptCursor;
  if (c == '?') ReadArrayRef(ArrayRefMode::Element);
  else ReadVariableNumber();
}

void ReadPictureArg(bool mustExist) {
  SkipBlanks();
  const int32_t at = scriptCursor;
  bool literal;
  std::string tag = ReadStringArg(literal);
  // A computed tag is left unchecked. mustExist only decides how severe a missing picture is.
  if (literal) CheckPictureTag(at, tag, mustExist ? Severity::Error : Severity::Warning);
}

void ReadSoundArg() {
  SkipBlanks();
  const int32_t at = scriptCursor;
  bool literal;
  std::string name = ReadStringArg(literal);
  // "" stops the sound; "*n" is a CD track.
  if (literal && !name.empty() && name[0] != '*') CheckResource(at, name, "sound", Severity::Error);
}

void ReadMovieArg() {
  SkipBlanks();
  const int32_t at = scriptCursor;
  bool literal;
  std::string name = ReadStringArg(literal);
  if (literal && !name.empty()) CheckResource(at, name, "movie", Severity::Error);
}

void CheckResource(int32_t offset, std::string_view nameSjis, const char* kind, Severity severity) {
  if (!checkWalk.reporting || FoundAsResource(std::string(nameSjis))) return;
  if (checkWalk.archivePlugins) severity = Severity::Warning;
  AddFinding(offset, severity,
             CommandName() + ": " + kind + " " + Quoted(nameSjis) + " " + WhereNotFound());
}

void CheckPictureTag(int32_t offset, std::string_view tagSjis, Severity severity, int depth) {
  if (!checkWalk.reporting || tagSjis.empty() || tagSjis[0] == '*') return;  // "*..." is drawn by a plug-in
  ImageTagParts parts;
  try {
    ParseImageTag(tagSjis, parts);
  } catch (const ScriptError& error) {
    // A tag that cannot be parsed is an error even where a missing picture would be just a
    // warning.
    AddFinding(offset, Severity::Error, CommandName() + ": " + EngineMessage(error));
    return;
  }
  if (parts.isText || parts.fileName.empty()) return;
  // A mask is a tag of its own and may name a further mask; the depth limit ends such a chain.
  if (parts.modeLetter == 'm' && depth < 4) CheckPictureTag(offset, parts.maskTag, severity, depth + 1);
  std::string file(parts.fileName);
  if (FoundAsResource(file)) return;
  // jpegmode tries the last ".bmp" of the tag as ".jpg".
  size_t bmp = file.rfind(".bmp");
  // The replacement changes `file` itself: bg.bmp becomes bg.jpg. The report below therefore uses
  // parts.fileName, the name as the script has it.
  if (checkWalk.jpegmode && bmp != std::string::npos && FoundAsResource(file.replace(bmp, 4, ".jpg"))) return;
  CheckResource(offset, parts.fileName, "picture", severity);
}

void WalkScript() {
  CheckWalk& w = checkWalk;
  w.statements.clear();
  w.strayText.clear();
  // The table depends only on the built-in commands, so it is built once and kept for later walks.
  // Both modes look shapes up, so it has to be ready before either starts.
  if (w.shapeSlots.empty()) EnterShapes();
  if (!w.reporting) {
    GatherDeclarations();
    return;
  }
  // One statement per 16 bytes is just a guess that saves regrowth; the vector still grows when
  // there are more.
  w.statements.reserve(static_cast<size_t>(script.length / 16));
  const char* text = ScriptText();
  scriptCursor = 0;
  bool conditional = false;
  bool strayFollows = false;
  for (;;) {
    const char c = text[scriptCursor];
    // The mark holds only for the statement right after the command, so it is taken and cleared
    // before each step.
    const bool stray = strayFollows;
    strayFollows = false;
    switch (c) {
      case '\0':
        // The buffer's own NUL ends it; one inside the script stops the engine there, and the label indexer too.
        if (scriptCursor < script.length) {
          AddFinding(scriptCursor, Severity::Error, "a NUL byte in the script: the engine reads no further");
        }
        return;
      case '\n':
        // A condition lasts to the end of the line. A colon does not clear it, so in "if %1=1 a :
        // b" both a and b are conditional.
        conditional = false;
        ++scriptCursor;
        continue;
      case ' ':
      case '\t':
      case ':':
      case '~':
        ++scriptCursor;
        continue;
      case ';':
        SkipToLineEnd();
        continue;
      case '*': {
        try {
          StringBuffer label;
          ReadLabel(label);
        } catch (const ScriptError&) {
          SkipToLineEnd();  // the label indexer has reported it
        }
        continue;
      }
      default:
        break;
    }
    // Both walkers must leave the cursor further on than they found it, or this loop would not
    // end.
    if (IsTokenStart(c)) WalkCommand(conditional, strayFollows);
    else WalkText(conditional, stray);
  }
}
