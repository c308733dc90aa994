// Variable store operations: array references, limits and aliases.
#include "script/variables.h"

#include <algorithm>

#include "script/cursor.h"
#include "script/error.h"
#include "script/loader.h"

// Holds the script's variables in one global store and does the work on arrays, limits and
// aliases. An array access goes in two steps: ReadArrayRef parses the number and subscripts at the
// script cursor into an ArrayRef, then GetElement, SetElement, SetRow or DeclareArray applies it
// to the store. Limits are only recorded by SetLimits and take effect when ApplyLimits runs.
// ResetVariableDeclarations has to run before the first SetLimits, because the store starts with
// zeros where "no limits" is -1.
VariableStore variables;

ArrayRef ReadArrayRef(ArrayRefMode mode) {
  ArrayRef ref;
  ref.arrayNumber = ReadNumberTerm();
  SkipBlanks();
  while (CursorByte() == '[') {
    ++scriptCursor;
    int32_t subscript = ReadNumber();
    SkipBlanks();
    if (CursorByte() != ']') ReportError("エラー", "配列変数指定が間違っています。");
    ++scriptCursor;
    // Checked before the write, so at most kMaxDimensions subscripts are stored and the extra slot
    // stays free for the closing -1.
    if (ref.count == kMaxDimensions) ReportErrorF("エラー", "配列の次元が多すぎます（最大%d次元）", kMaxDimensions);
    ref.subscripts[ref.count++] = subscript;
  }
  ref.subscripts[ref.count] = -1;
  // In a declaration the subscripts are maxima of an array that does not exist yet, so there is
  // nothing to compare them with.
  if (mode == ArrayRefMode::Declare || readersCheckOnly) return ref;

  const ArrayRecord* record = FindArray(ref.arrayNumber);
  // A row leaves out the last subscript: with 3 dimensions it wants 2. An unknown array wants -1,
  // which no count equals, so it is reported before the record is used.
  int32_t wanted = record == nullptr ? -1 : record->dimensionCount - (mode == ArrayRefMode::Row ? 1 : 0);
  if (wanted != ref.count) ReportError("エラー", "配列の添字指定が間違っています。");
  for (int32_t d = 0; d < ref.count; ++d) {
    if (ref.subscripts[d] > record->maxIndex[d]) {
      ReportErrorF("エラー", "配列の添字が宣言された範囲を超えています（第%d次元 最大値%d 指定値%d）", d + 1,
                   record->maxIndex[d], ref.subscripts[d]);
    }
    // -1 ends a subscript list, so an explicit -1 reads as a list that is too short.
    if (ref.subscripts[d] == -1) ReportError("エラー", "配列の添字指定が間違っています。");
    if (ref.subscripts[d] < 0) {
      ReportErrorF("エラー", "配列の添字が負の値です（第%d次元 指定値%d）", d + 1, ref.subscripts[d]);
    }
  }
  return ref;
}

// The pointer leads into the vector of arrays, so the next DeclareArray may invalidate it.
ArrayRecord* FindArray(int32_t arrayNumber) {
  for (ArrayRecord& record : variables.arrays) {
    if (record.arrayNumber == arrayNumber) return &record;
  }
  return nullptr;
}

namespace {

// Row-major position, the last subscript running fastest: with maxima 2 and 3, subscripts 1 and 2
// give 1 * 4 + 2 = 6. Dimensions beyond count read as -1 and are reported as missing.
int64_t FlatIndex(const ArrayRecord& record, const int32_t* subscripts, int32_t count) {
  int64_t index = 0;
  for (int32_t d = 0; d < record.dimensionCount; ++d) {
    int32_t s = d < count ? subscripts[d] : -1;
    if (s == -1) ReportError("エラー", "配列の添字指定が間違っています。");
    if (s < 0 || s > record.maxIndex[d]) {
      ReportErrorF("エラー", "配列の添字が宣言された範囲を超えています（第%d次元 最大値%d 指定値%d）", d + 1,
                   record.maxIndex[d], s);
    }
    index = index * (record.maxIndex[d] + 1) + s;
  }
  return index;
}

ArrayRecord& RequireArray(int32_t arrayNumber) {
  ArrayRecord* record = FindArray(arrayNumber);
  if (record == nullptr) ReportError("エラー", "未宣言の配列変数を使いました。");
  return *record;
}

}  // namespace

int32_t GetElement(const ArrayRef& ref) {
  // While the readers only check, no array is looked up and 0 stands in for the value.
  if (readersCheckOnly) return 0;
  ArrayRecord& record = RequireArray(ref.arrayNumber);
  return record.data[static_cast<size_t>(FlatIndex(record, ref.subscripts, ref.count))];
}

void SetElement(const ArrayRef& ref, int32_t value) {
  ArrayRecord& record = RequireArray(ref.arrayNumber);
  record.data[static_cast<size_t>(FlatIndex(record, ref.subscripts, ref.count))] = value;
}

// Needs one leading subscript fewer than the array has dimensions, and as many values as the last
// dimension holds, its maximum plus one.
void SetRow(ArrayRecord& record, const ArrayRef& leading, const int32_t* values) {
  int32_t subscripts[kMaxDimensions + 1];
  std::copy(leading.subscripts, leading.subscripts + leading.count, subscripts);
  int32_t last = record.dimensionCount - 1;
  for (int32_t i = 0; i <= record.maxIndex[last]; ++i) {
    subscripts[last] = i;
    record.data[static_cast<size_t>(FlatIndex(record, subscripts, record.dimensionCount))] = values[i];
  }
}

void DeclareArray(const ArrayRef& maxima) {
  if (FindArray(maxima.arrayNumber) != nullptr) ReportError("エラー", "配列変数の二重宣言です。");
  if (static_cast<int>(variables.arrays.size()) >= kMaxArrays) {
    ReportErrorF("エラー", "配列変数が多すぎます（最大%d個）", kMaxArrays);
  }
  ArrayRecord record;
  record.arrayNumber = maxima.arrayNumber;
  record.dimensionCount = maxima.count;
  int64_t elements = 1;
  for (int32_t d = 0; d < maxima.count; ++d) {
    if (maxima.subscripts[d] < 0) {
      ReportErrorF("エラー", "配列の最大添字が負の値です（第%d次元 指定値%d）", d + 1, maxima.subscripts[d]);
    }
    record.maxIndex[d] = maxima.subscripts[d];
    // Maxima are inclusive, so 2 and 3 make 3 * 4 = 12 elements. The size test within the loop
    // keeps the product small enough that the next multiplication cannot overflow 64 bits.
    elements *= static_cast<int64_t>(maxima.subscripts[d]) + 1;
    if (elements > kMaxArrayElements) {
      ReportErrorF("エラー", "配列が大きすぎます（要素数は最大%d）", static_cast<int>(kMaxArrayElements));
    }
  }
  // The sum over all arrays is tested before anything is allocated or stored.
  int64_t total = elements;
  for (const ArrayRecord& other : variables.arrays) total += other.elementCount;
  if (total > kMaxTotalArrayElements) {
    ReportErrorF("エラー", "配列の要素数の合計が多すぎます（最大%d）", static_cast<int>(kMaxTotalArrayElements));
  }
  record.elementCount = static_cast<int32_t>(elements);
  record.data.assign(static_cast<size_t>(elements), 0);
  variables.arrays.push_back(std::move(record));
}

void SetLimits(int32_t variable, int32_t lower, int32_t upper) {
  // An upper limit of -1 alone means unlimited, whatever the lower one is. Only a change between
  // the two states touches the list, so a variable stands in it once and the list cannot outgrow
  // its array.
  bool wasLimited = variables.upperLimit[variable] != -1;
  variables.lowerLimit[variable] = lower;
  variables.upperLimit[variable] = upper;
  bool isLimited = upper != -1;
  if (isLimited && !wasLimited) {
    variables.limited[variables.limitedCount++] = variable;
  } else if (!isLimited && wasLimited) {
    int32_t* end = variables.limited + variables.limitedCount;
    int32_t* at = std::find(variables.limited, end, variable);
    if (at != end) {
      std::copy(at + 1, end, at);
      --variables.limitedCount;
    }
  }
}

void ApplyLimits() {
  for (int32_t i = 0; i < variables.limitedCount; ++i) {
    int32_t v = variables.limited[i];
    int32_t& value = variables.numeric[v];
    // The lower limit is applied last and wins if the two cross: with lower 10 and upper 5 the
    // value becomes 10.
    if (value > variables.upperLimit[v]) value = variables.upperLimit[v];
    if (value < variables.lowerLimit[v]) value = variables.lowerLimit[v];
  }
}

// Returns null for an unknown name; the pointer is good only until the next numeric alias is added
// or the table is cleared.
const NumericAlias* FindNumericAlias(std::string_view name) {
  auto it = variables.numericAliasIndex.find(name);
  return it == variables.numericAliasIndex.end() ? nullptr : &variables.numericAliases[it->second];
}

const StringAlias* FindStringAlias(std::string_view name) {
  auto it = variables.stringAliasIndex.find(name);
  return it == variables.stringAliasIndex.end() ? nullptr : &variables.stringAliases[it->second];
}

void AddNumericAlias(std::string_view name, int32_t value) {
  // The index takes the vector's size before the push, which is the position the new alias gets.
  // emplace keeps an existing key, so the first definition of a name is the one found.
  variables.numericAliasIndex.emplace(std::string(name), static_cast<int32_t>(variables.numericAliases.size()));
  variables.numericAliases.push_back({OwnedString(name), value});
}

void AddStringAlias(std::string_view name, std::string_view value) {
  variables.stringAliasIndex.emplace(std::string(name), static_cast<int32_t>(variables.stringAliases.size()));
  variables.stringAliases.push_back({OwnedString(name), OwnedString(value)});
}

void ResetVariableDeclarations() {
  variables.arrays.clear();
  std::fill(std::begin(variables.lowerLimit), std::end(variables.lowerLimit), -1);
  std::fill(std::begin(variables.upperLimit), std::end(variables.upperLimit), -1);
  variables.limitedCount = 0;
  // The indexes hold positions in these vectors, so all four are emptied together.
  variables.numericAliases.clear();
  variables.stringAliases.clear();
  variables.numericAliasIndex.clear();
  variables.stringAliasIndex.clear();
}

void ClearLocalVariables() {
  // The clamp keeps the border within the arrays: 0 or less clears nothing, 4096 or more clears
  // everything.
  int32_t border = std::clamp(globalBorder, 0, kVariableCount);
  std::fill(variables.numeric, variables.numeric + border, 0);
  for (int32_t i = 0; i < border; ++i) {
    if (!variables.text[i].empty()) variables.text[i].Assign({});
  }
}

// The other half of ClearLocalVariables: starts at the border and runs to the end of the store.
void ClearGlobalVariables() {
  int32_t border = std::clamp(globalBorder, 0, kVariableCount);
  std::fill(variables.numeric + border, variables.numeric + kVariableCount, 0);
  for (int32_t i = border; i < kVariableCount; ++i) {
    if (!variables.text[i].empty()) variables.text[i].Assign({});
  }
}
