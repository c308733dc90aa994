// ReadNumber: tokenizer, infix-to-postfix converter with two precedence levels, and a stack evaluator.
// Everything lives in fixed arrays on the stack: nothing is allocated per expression.
#include "script/expression.h"

#include <climits>

#include "script/cursor.h"
#include "script/debug_trace.h"
#include "script/error.h"
#include "script/operand_cache.h"
#include "script/statement_cache.h"
#include "script/variables.h"

namespace {

enum class Kind : uint8_t { Operand, Operator, Paren };

struct ExprToken {
  int32_t value;
  char symbol;  // + - * / % ( )
  Kind kind;
};

struct TokenList {
  ExprToken items[kExpressionTokenLimit];
  int count = 0;
  void Push(ExprToken t) {
    if (count == kExpressionTokenLimit) ReportErrorF("エラー", "式が長すぎます（最大%d項）", kExpressionTokenLimit);
    items[count++] = t;
  }
};

[[noreturn]] void WrongExpression() { ReportError("エラー", "式が間違っています"); }

// `mod` in any case followed by a blank or a line feed.
inline bool IsModOperator(const char* at) {
  return (at[0] == 'm' || at[0] == 'M') && (at[1] == 'o' || at[1] == 'O') && (at[2] == 'd' || at[2] == 'D') &&
         (at[3] == ' ' || at[3] == '\t' || at[3] == '\n');
}

// The bytes that continue an expression after a complete operand.
inline bool ContinuesExpression(const char* at) {
  char c = *at;
  return c == '(' || c == ')' || c == '*' || c == '+' || c == '/' || c == '-' ||
         ((c == 'm' || c == 'M') && IsModOperator(at));
}

// Appends tokens until the expression ends; `operandLast` tells whether the list already ends with an operand.
void Tokenize(TokenList& tokens, bool operandLast) {
  int depth = 0;
  for (;;) {
    SkipBlanks();
    const char* text = ScriptText();
    char c = text[scriptCursor];
    if (c == '\0') return;
    if (c == '(' || c == ')') {
      depth += c == '(' ? 1 : -1;
      tokens.Push({0, c, Kind::Paren});
      ++scriptCursor;
      continue;
    }
    if (c == '*' || c == '+' || c == '/') {
      if (!operandLast) WrongExpression();
      operandLast = false;
      tokens.Push({0, c, Kind::Operator});
      ++scriptCursor;
      continue;
    }
    if (c == '-') {
      if (!operandLast) tokens.Push({0, 0, Kind::Operand});
      tokens.Push({0, '-', Kind::Operator});
      operandLast = false;
      ++scriptCursor;
      continue;
    }
    if (IsModOperator(text + scriptCursor)) {
      if (!operandLast) WrongExpression();
      operandLast = false;
      tokens.Push({0, '%', Kind::Operator});
      scriptCursor += 4;
      continue;
    }
    if (operandLast) {
      if (depth != 0) ReportError("エラー", "式のカッコの対応が間違っています");
      return;
    }
    tokens.Push({ReadNumberTerm(), 0, Kind::Operand});
    operandLast = true;
  }
}

// Converts tokens [begin, end) to postfix order, appending to out.
void ToPostfix(const TokenList& in, int begin, int end, TokenList& out) {
  char pendingAdd = 0;
  char pendingMul = 0;
  for (int i = begin; i < end; ++i) {
    const ExprToken& t = in.items[i];
    if (t.kind == Kind::Operator) {
      if (t.symbol == '*' || t.symbol == '/' || t.symbol == '%') {
        pendingMul = t.symbol;
      } else {
        if (pendingAdd) out.Push({0, pendingAdd, Kind::Operator});
        pendingAdd = t.symbol;
        pendingMul = 0;
      }
    } else if (t.kind == Kind::Operand) {
      out.Push(t);
      if (pendingMul) out.Push({0, pendingMul, Kind::Operator});
    } else if (t.symbol == '(') {
      int nested = 1;
      int close = i + 1;
      for (; close < end; ++close) {
        if (in.items[close].kind != Kind::Paren) continue;
        nested += in.items[close].symbol == '(' ? 1 : -1;
        if (nested == 0) break;
      }
      if (close >= end) ReportError("エラー", "式のカッコの対応が間違っています");
      ToPostfix(in, i + 1, close, out);
      if (pendingMul) out.Push({0, pendingMul, Kind::Operator});
      i = close;
    } else {
      WrongExpression();
    }
  }
  if (pendingAdd) out.Push({0, pendingAdd, Kind::Operator});
}

int32_t Evaluate(const TokenList& postfix) {
  int32_t stack[kExpressionTokenLimit];
  int depth = 0;
  for (int i = 0; i < postfix.count; ++i) {
    const ExprToken& t = postfix.items[i];
    if (t.kind == Kind::Operand) {
      stack[depth++] = t.value;
      continue;
    }
    if (depth < 2) WrongExpression();
    uint32_t b = static_cast<uint32_t>(stack[--depth]);
    uint32_t a = static_cast<uint32_t>(stack[depth - 1]);
    int32_t result;
    switch (t.symbol) {
      case '+': result = static_cast<int32_t>(a + b); break;
      case '-': result = static_cast<int32_t>(a - b); break;
      case '*': result = static_cast<int32_t>(a * b); break;
      case '/': result = DivideOrReport(static_cast<int32_t>(a), static_cast<int32_t>(b)); break;
      default: result = RemainderOrReport(static_cast<int32_t>(a), static_cast<int32_t>(b)); break;
    }
    stack[depth - 1] = result;
  }
  if (depth != 1) WrongExpression();
  return stack[0];
}

}  // namespace

int32_t DivideOrReport(int32_t a, int32_t b) {
  if (b == 0 && readersCheckOnly) return 0;
  if (b == 0) ReportError("０除算エラー", "０で除算しました。");
  if (a == INT32_MIN && b == -1) return INT32_MIN;
  return a / b;
}

int32_t RemainderOrReport(int32_t a, int32_t b) {
  if (b == 0 && readersCheckOnly) return 0;
  if (b == 0) ReportError("０除算エラー", "０で剰余演算しました。");
  if (b == -1) return 0;
  return a % b;
}

namespace {

// The whole three-stage evaluation, for expressions with operators or parentheses.
[[gnu::noinline]] int32_t ReadExpression(const ExprToken* firstOperand) {
  TokenList tokens;
  if (firstOperand != nullptr) tokens.Push(*firstOperand);
  Tokenize(tokens, firstOperand != nullptr);
  TokenList postfix;
  ToPostfix(tokens, 0, tokens.count, postfix);
  return Evaluate(postfix);
}

}  // namespace

OperandCache operandCache;

CompiledStatements compiledStatements;

void ForgetCachedOperands() {
  operandCache = OperandCache{};
  compiledStatements = CompiledStatements{};
}

int32_t ReadNumber() {
  CachedOperand simple;
  return ReadNumber(simple);
}

int32_t ReadNumber(CachedOperand& read) {
  const int32_t begin = scriptCursor;
  CachedOperand& cached = OperandSlot(operandCache.numbers, begin);
  read.offset = -1;
  if (cached.offset == begin) {
    read = cached;
    scriptCursor = cached.end;
    if (!cached.variable) return cached.payload;
    if (debugTrace.active) [[unlikely]] TraceNumericRead(cached.payload, variables.numeric[cached.payload]);
    return variables.numeric[cached.payload];
  }
  // A lone operand is by far the most common argument: it is read without building the lists. The tokenizer
  // would see exactly the same: an operand, then a byte that cannot continue the expression.
  SkipBlanks();
  const char* text = ScriptText();
  char c = text[scriptCursor];
  int32_t value;
  CachedOperand simple{begin};
  if (IsDigit(c)) {
    value = ReadDecimalDigits();
    simple.payload = value;
  } else if (c == '%' && IsDigit(text[scriptCursor + 1])) {
    // %n with a literal n, read as ReadNumberTerm would.
    ++scriptCursor;
    int32_t number = ReadDecimalDigits();
    CheckVariableNumber(number);
    value = variables.numeric[number];
    if (debugTrace.active) [[unlikely]] TraceNumericRead(number, value);
    simple.payload = number;
    simple.variable = true;
  } else if (c == '\0' || ContinuesExpression(text + scriptCursor)) {
    return ReadExpression(nullptr);
  } else {
    value = ReadNumberTerm();
    simple.offset = -1;  // an alias or an array element is read again each time
  }
  SkipBlanks();
  if (!ContinuesExpression(ScriptText() + scriptCursor)) {
    if (simple.offset >= 0) {
      simple.end = scriptCursor;
      cached = simple;
      read = simple;
    }
    return value;
  }
  ExprToken first{value, 0, Kind::Operand};
  return ReadExpression(&first);
}
