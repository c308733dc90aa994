// The variable store: numeric and string variables, arrays, per-variable limits and the two alias tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/owned_string.h"

inline constexpr int kVariableCount = 4096;
inline constexpr int kMaxArrays = 4096;
inline constexpr int kMaxDimensions = 20;
inline constexpr int kMaxAliases = 10000;
// Declared arrays are refused above this many elements, so a typo cannot ask for gigabytes.
inline constexpr int64_t kMaxArrayElements = 16 * 1024 * 1024;
// All arrays together: a loop of large declarations is refused before memory runs out.
inline constexpr int64_t kMaxTotalArrayElements = 2 * kMaxArrayElements;

struct ArrayRecord {
  std::vector<int32_t> data;
  int32_t elementCount = 0;
  int32_t dimensionCount = 0;
  int32_t arrayNumber = 0;
  int32_t maxIndex[kMaxDimensions] = {};
};

struct NumericAlias {
  OwnedString name;
  int32_t value = 0;
};

struct StringAlias {
  OwnedString name;
  OwnedString value;
};

struct VariableStore {
  int32_t numeric[kVariableCount] = {};
  OwnedString text[kVariableCount];
  int32_t lowerLimit[kVariableCount] = {};
  int32_t upperLimit[kVariableCount] = {};  // -1: no limits
  // Variables that have limits, so ApplyLimits does not walk all 4096.
  int32_t limited[kVariableCount] = {};
  int32_t limitedCount = 0;
  std::vector<ArrayRecord> arrays;  // at most kMaxArrays, in declaration order
  std::vector<NumericAlias> numericAliases;
  std::vector<StringAlias> stringAliases;
  std::unordered_map<std::string, int32_t, NameHash, std::equal_to<>> numericAliasIndex;
  std::unordered_map<std::string, int32_t, NameHash, std::equal_to<>> stringAliasIndex;
};

extern VariableStore variables;

// Subscripts read by ReadArrayRef; the list ends with -1 as the engine's array operations expect.
struct ArrayRef {
  int32_t arrayNumber = 0;
  int32_t subscripts[kMaxDimensions + 1] = {-1};
  int32_t count = 0;
};

enum class ArrayRefMode { Declare = 0, Element = 1, Row = 2 };

// The '?' has been consumed by the caller.
ArrayRef ReadArrayRef(ArrayRefMode mode);
ArrayRecord* FindArray(int32_t arrayNumber);
int32_t GetElement(const ArrayRef& ref);
void SetElement(const ArrayRef& ref, int32_t value);
void SetRow(ArrayRecord& record, const ArrayRef& leading, const int32_t* values);
void DeclareArray(const ArrayRef& maxima);

void SetLimits(int32_t variable, int32_t lower, int32_t upper);
void ApplyLimits();

const NumericAlias* FindNumericAlias(std::string_view name);
const StringAlias* FindStringAlias(std::string_view name);
void AddNumericAlias(std::string_view name, int32_t value);
void AddStringAlias(std::string_view name, std::string_view value);

// Start of every start-up pass: no arrays, no limits, no aliases.
void ResetVariableDeclarations();
// Clears the local variables below globalBorder (ResetToStart and start-up).
void ClearLocalVariables();
// Clears every variable (globals when no global file exists).
void ClearGlobalVariables();
