// Commands: variables, arrays and aliases (mov family, movl, dim, intlimit, numalias, stralias).
#include <string>
#include <vector>

#include "script/commands.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/expression.h"
#include "script/statement_cache.h"
#include "script/variables.h"

namespace {

void CmdMov() {
  // Taken before blanks are skipped: FindCompiled and CompiledAt must be given the same offset, or
  // the kept statement is not found on the next visit.
  const int32_t begin = scriptCursor;
  // A kept assignment skips parsing: the operand's value is looked up anew, limits are applied as
  // in the full path, and the cursor moves to the recorded end.
  if (const CompiledStatement* compiled = FindCompiled(begin, CompiledForm::NumericAssign)) {
    variables.numeric[compiled->target] = compiled->a.Value();
    ApplyLimits();
    scriptCursor = compiled->end;
    return;
  }
  SkipBlanks();
  char c = CursorByte();
  if (c == '%') {
    ++scriptCursor;
    int32_t number = ReadVariableNumber();
    ExpectComma();
    CachedOperand read;
    variables.numeric[number] = ReadNumber(read);
    ApplyLimits();
    if (IsSimple(read)) {
      CompiledAt(begin) = {begin, CompiledForm::NumericAssign, 0, scriptCursor, 0, number, AsSimple(read), {}};
    }
  } else if (c == '?') {
    ++scriptCursor;
    ArrayRef ref = ReadArrayRef(ArrayRefMode::Element);
    ExpectComma();
    SetElement(ref, ReadNumber());
  } else if (c == '$') {
    ++scriptCursor;
    int32_t number = ReadVariableNumber();
    ExpectComma();
    StringBuffer value;
    ReadString(value);
    variables.text[number].Assign(value.view());
  } else {
    ReportError("構文エラー", "movの第一引数は数字／文字変数／配列です。");
  }
}

// mov3 ... mov10 store into consecutive numeric variables.
template <int Count>
void CmdMovN() {
  SkipBlanks();
  if (CursorByte() != '%') {
    std::string text = "mov" + std::to_string(Count) + "の第一引数は数字変数です。";
    ReportError("構文エラー", text.c_str());
  }
  ++scriptCursor;
  int32_t first = ReadVariableNumber();
  // Each value is stored before the next is read, so later arguments see earlier stores: mov3
  // %1,5,%1,7 sets %1 to 5, %2 to 5 and %3 to 7. The range check is repeated because the run may
  // pass the last variable.
  for (int i = 0; i < Count; ++i) {
    ExpectComma();
    int32_t value = ReadNumber();
    CheckVariableNumber(first + i);
    variables.numeric[first + i] = value;
  }
  ApplyLimits();
}

void CmdMovl() {
  SkipBlanks();
  if (CursorByte() != '?') ReportError("エラー", "movlの第一引数は?数字です。");
  ++scriptCursor;
  ArrayRef leading = ReadArrayRef(ArrayRefMode::Row);
  ArrayRecord* record = FindArray(leading.arrayNumber);
  // The whole last dimension is filled: a highest index of 4 there asks for 5 values.
  int32_t count = record->maxIndex[record->dimensionCount - 1] + 1;
  // Values are gathered first, so an argument that reads this row sees its old contents, and an
  // error part way leaves the row unchanged.
  std::vector<int32_t> values(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    ExpectComma();
    values[static_cast<size_t>(i)] = ReadNumber();
  }
  SetRow(*record, leading, values.data());
}

void CmdDim() {
  SkipBlanks();
  if (CursorByte() != '?') ReportError("エラー", "Dim文の第一引数は~数字です。");
  ++scriptCursor;
  DeclareArray(ReadArrayRef(ArrayRefMode::Declare));
}

void CmdIntlimit() {
  // The variable is given as a bare number: 5 limits variable 5, while %5 limits the variable
  // whose number variable 5 holds. ReadNumberTerm does no range check, hence the next line.
  int32_t number = ReadNumberTerm();
  CheckVariableNumber(number);
  ExpectComma();
  int32_t lower = ReadNumber();
  ExpectComma();
  int32_t upper = ReadNumber();
  SetLimits(number, lower, upper);
}

void CmdNumalias() {
  if (static_cast<int>(variables.numericAliases.size()) >= kMaxAliases) {
    ReportError("エラー", "数字エイリアスが多すぎます。");
  }
  TokenBuffer name;
  ReadToken(name);
  // ReadToken lowers the letters, so names that differ only in case collide here.
  if (FindNumericAlias(name.view())) ReportErrorF("エラー", "数字エイリアス%sが二重定義されています。", name.text);
  ExpectComma();
  AddNumericAlias(name.view(), ReadNumber());
}

// String aliases have their own list and duplicate check, so a name already used as a numeric
// alias is accepted.
void CmdStralias() {
  if (static_cast<int>(variables.stringAliases.size()) >= kMaxAliases) {
    ReportError("エラー", "文字列エイリアスが多すぎます。");
  }
  TokenBuffer name;
  ReadToken(name);
  if (FindStringAlias(name.view())) ReportErrorF("エラー", "文字列エイリアス%sが二重定義されています。", name.text);
  ExpectComma();
  StringBuffer value;
  ReadString(value);
  AddStringAlias(name.view(), value.view());
}

const CommandEntry kCommands[] = {
    {"mov", CmdMov},           {"mov3", CmdMovN<3>}, {"mov4", CmdMovN<4>}, {"mov5", CmdMovN<5>},
    {"mov6", CmdMovN<6>},      {"mov7", CmdMovN<7>}, {"mov8", CmdMovN<8>}, {"mov9", CmdMovN<9>},
    {"mov10", CmdMovN<10>},    {"movl", CmdMovl},    {"dim", CmdDim},      {"intlimit", CmdIntlimit},
    {"numalias", CmdNumalias}, {"stralias", CmdStralias},
};

}  // namespace

QUORIN_COMMAND_FAMILY(variableCommands, kCommands);
