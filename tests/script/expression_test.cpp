// The expression reader: precedence, unary minus, mod, parentheses, where an expression ends, and its errors.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "script/cursor.h"
#include "script/expression.h"
#include "script/variables.h"
#include "script_cases.h"
#include "support/script_errors.h"

namespace {

// One row for the reader: the text, its value, and the byte that follows the expression. The last
// one matters because commands go on reading their arguments from there.
struct ValueCase {
  const char* text;
  int32_t value;
  char stopsAt;  // the byte the cursor is left on
};

class ExpressionTest : public ::testing::Test {
protected:
  // Variables are shared by the whole process, so they are set anew before each test. The rows
  // below count on %1=4, %3=1 and %5=-7; for example %%3 is %1 and gives 4.
  void SetUp() override {
    ResetVariableDeclarations();
    variables.numeric[1] = 4;
    variables.numeric[3] = 1;
    variables.numeric[5] = -7;
  }
  // Returns the value and leaves the cursor where the expression ended, so a test can look at
  // CursorByte afterwards.
  int32_t Evaluate(const char* text) {
    UseScriptText(text);
    return ReadNumber();
  }
};

TEST_F(ExpressionTest, ValuesFollowTwoPrecedenceLevelsLeftToRight) {
  // A leading minus is read as 0 minus what follows, with no precedence of its own. So -2*3 is
  // 0-(2*3)=-6, but 2*-3 is (2*0)-3=-3. mod ranks with * and /, and it must be a whole word: "5
  // modulo" ends at the m. Blanks after the last operand are skipped, so "3 to 9" stops on the t.
  const ValueCase cases[] = {
      {"1+2*3\n", 7, '\n'},        {"(1+2)*3\n", 9, '\n'},     {"10-2-3\n", 5, '\n'},
      {"8/2/2\n", 2, '\n'},        {"7 mod 3\n", 1, '\n'},     {"-7 mod 3\n", -1, '\n'},
      {"7 MOD 3\n", 1, '\n'},      {"7 Mod\t3\n", 1, '\n'},    {"-5\n", -5, '\n'},
      {"2*-3\n", -3, '\n'},        {"-(2+3)\n", -5, '\n'},     {"-2*3\n", -6, '\n'},
      {"%1 *2\n", 8, '\n'},        {" ( %1 + 1 ) * ( 2 ) \n", 10, '\n'},
      {"%%3\n", 4, '\n'},          {"%5/2\n", -3, '\n'},
      {"((2))*((3+1))\n", 8, '\n'}, {"2*3-4*5+6/2\n", -11, '\n'}, {"1-2*3*4-5\n", -28, '\n'},
      {"2147483647+1\n", INT32_MIN, '\n'}, {"65536*65536\n", 0, '\n'},
      {"123456789012345678\n", INT32_MAX, '\n'},
      // The expression ends at the first byte after an operand that cannot continue it.
      {"1,2\n", 1, ','},           {"5 modulo\n", 5, 'm'},     {"3 to 9\n", 3, 't'},
      {"4:mov\n", 4, ':'},         {"(2)3\n", 2, '3'},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Evaluate(c.text), c.value);
    EXPECT_EQ(CursorByte(), c.stopsAt);
  }
}

TEST_F(ExpressionTest, SmallestValueDividedByMinusOneWraps) {
  // The divisor is written (0-1), since a bare -1 after the operator would be read as 0 and then
  // -1. In C++ this division overflows and is undefined, so the reader has to treat it apart from
  // the others.
  variables.numeric[7] = INT32_MIN;
  EXPECT_EQ(Evaluate("%7/(0-1)\n"), INT32_MIN);
  EXPECT_EQ(Evaluate("%7 mod (0-1)\n"), 0);
}

TEST_F(ExpressionTest, ZeroDivisorsAndMalformedExpressionsReportTheirErrors) {
  // Zero divisors have a title of their own. Misplaced operators and unbalanced parentheses are
  // reported as a faulty expression, a missing operand as a syntax error. A number of 18 digits is
  // still accepted and held at the largest value; this one has 19 and is refused.
  struct {
    const char* text;
    const char* title;
    const char* error;
  } cases[] = {
      {"1/0\n", "０除算エラー", "０で除算しました。"},
      {"10/-2\n", "０除算エラー", "０で除算しました。"},  // read as (10/0)-2
      {"1 mod 0\n", "０除算エラー", "０で剰余演算しました。"},
      {"%1/(%3-1)\n", "０除算エラー", "０で除算しました。"},
      {"%5 mod -3\n", "０除算エラー", "０で剰余演算しました。"},  // read as (%5 mod 0)-3
      {"1++2\n", "エラー", "式が間違っています"},
      {"*2\n", "エラー", "式が間違っています"},
      {"mod 2\n", "エラー", "式が間違っています"},
      {"1 mod mod 2\n", "エラー", "式が間違っています"},
      {"1)\n", "エラー", "式のカッコの対応が間違っています"},
      {"(1))+(2\n", "エラー", "式が間違っています"},  // balanced in count, but a ) comes before its (
      {"(1+2,3\n", "エラー", "式のカッコの対応が間違っています"},
      {"(1+2\n", "エラー", "式のカッコの対応が間違っています"},
      {"1+\n", "構文エラー", "数字がくるべきところに数字がありません。"},
      {"\"a\"\n", "構文エラー", "数字がくるべきところに数字がありません。"},
      {"1234567890123456789\n", "構文エラー", "数字が長すぎます。:1234567890123456789"},
      {"%4096\n", "エラー", "変数番号4096は範囲外です（0～4095）"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ScriptErrorText e = CatchScriptError([&] { Evaluate(c.text); });
    EXPECT_EQ(e.title, c.title);
    EXPECT_EQ(e.text, c.error);
  }
}

TEST_F(ExpressionTest, NumericAliasesAndArrayElementsAreOperands) {
  AddNumericAlias("chara", 5);
  ArrayRef maxima;
  // The declared subscript is the highest valid one, so element 2 below is the last of the array
  // and not one past it.
  maxima.arrayNumber = 1;
  maxima.subscripts[0] = 2;
  maxima.subscripts[1] = -1;
  maxima.count = 1;
  DeclareArray(maxima);
  ArrayRef element = maxima;
  element.subscripts[0] = 2;
  SetElement(element, 30);
  // The alias works as a plain number, 5*2+30=40, and also as a variable number: %chara is %5. The
  // subscript is an expression itself.
  EXPECT_EQ(Evaluate("chara*2+?1[1+1]\n"), 40);
  EXPECT_EQ(Evaluate("%chara\n"), -7);
}

// A valid expression has an odd number of tokens: 511 are evaluated, 513 are refused before any list overflows.
TEST_F(ExpressionTest, ExpressionsOfMoreThan512TokensAreRefused) {
  std::string sum = "1";
  for (int i = 0; i < 255; ++i) sum += "+1";
  EXPECT_EQ(Evaluate((sum + "\n").c_str()), 256);  // 256 operands and 255 operators
  // The same sum in parentheses has 511+2=513 tokens, as each parenthesis counts as one. Its value
  // would be no different; the length alone makes it fail.
  ScriptErrorText e = CatchScriptError([&] { Evaluate(("(" + sum + ")\n").c_str()); });
  EXPECT_EQ(e.title, "エラー");
  EXPECT_EQ(e.text, "式が長すぎます（最大512項）");
}

// Operands nest through %%..., array subscripts and conditional strings; 100 levels are accepted.
TEST_F(ExpressionTest, DeeplyNestedOperandsAreRefusedBeforeTheStackRunsOut) {
  // With %0 holding 0, each further % reads %0 again, so a chain of any length would give 0 and
  // only the depth limit can make one fail.
  variables.numeric[0] = 0;
  EXPECT_EQ(Evaluate((std::string(100, '%') + "0\n").c_str()), 0);
  // Two ways to nest: a variable number read from a variable, and a subscript inside a subscript.
  // The depth is checked on the way in, before the missing array could be noticed.
  const std::string tooDeep[] = {
      std::string(5000, '%') + "0\n",
      [] {
        std::string s;
        for (int i = 0; i < 5000; ++i) s += "?1[";
        return s + "0" + std::string(5000, ']') + "\n";
      }(),
  };
  for (const std::string& text : tooDeep) {
    EXPECT_EQ(CatchScriptError([&] { Evaluate(text.c_str()); }).text, "引数の入れ子が深すぎます（最大100段）");
  }
  // Conditional strings nest through the string reader instead of the number reader, so it needs
  // the same limit. The depth error must come before the missing closing parentheses are noticed.
  UseScriptText(std::string(5000, '(') + "\"a\")\"b\"\"c\"\n");
  StringBuffer out;
  EXPECT_EQ(CatchScriptError([&] { ReadString(out); }).text, "引数の入れ子が深すぎます（最大100段）");
}

// End to end: the expression ends at a comma, so `mov %0,1,2` stores 1 and the rest is a display line.
TEST(ExpressionRun, MovStopsTheExpressionAtTheFirstComma) {
  // In the second line * and mod rank alike and go from left to right: (1+2)*3 is 9, and 9 mod 5
  // is 4. Taking mod first would give 9.
  RunResult r = RunStartBody("mov %0,1,2\nmov %1,(%0+2)*3 mod 5\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%0"), "1");
  EXPECT_EQ(r.Var("%1"), "4");
  EXPECT_EQ(r.TextLines(), std::vector<std::string>{",2"});
}

// The same errors as above, now through a whole run, to show that title and text come out of the
// runner unchanged.
TEST(ExpressionRun, ErrorsReachTheHeadlessRunner) {
  const ScriptCase cases[] = {
      {"plus plus", "mov %0,1++2", {}, "式が間違っています", "エラー"},
      {"open paren", "mov %0,(1+2,3", {}, "式のカッコの対応が間違っています", "エラー"},
      {"divide", "mov %0,5/0", {}, "０で除算しました。", "０除算エラー"},
      {"remainder", "mov %0,5 mod 0", {}, "０で剰余演算しました。", "０除算エラー"},
  };
  for (const ScriptCase& c : cases) CheckScriptCase(c);
}

}  // namespace
