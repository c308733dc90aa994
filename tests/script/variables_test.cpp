// Variables, arrays, limits and aliases: the mov family, movl, dim, intlimit, numalias, stralias.
#include <gtest/gtest.h>

#include <string>

#include "script/variables.h"
#include "script_cases.h"
#include "support/script_errors.h"

namespace {

// Runs small scripts to pin down how variables, arrays, limits and aliases store, clamp and refuse
// values, and what survives a restart. Most tests are tables handed to CheckScriptCase, each row a
// run of its own. The last three call the variable functions directly and share one global table
// in this process, so they clear the declarations before relying on them.
TEST(Variables, CommandsStoreWhatTheyRead) {
  // An array subscript in dim is the highest index, not a size: ?1[2][3] has 3 * 4 = 12 elements,
  // and a movl into one of its rows takes four values. In the nested loop, element [1][2] gets
  // 1*10+2+1 = 13, so two elements sharing a place would show up as a wrong number. For the range
  // 10 to 3, the value 7 must end at 10; applying the lower bound first and the upper one after it
  // would give 3.
  const ScriptCase cases[] = {
      {"mov number", "mov %0 ,5\nmov %1, 6\nmov %2,%0*%1", {{"%0", "5"}, {"%1", "6"}, {"%2", "30"}}},
      {"mov indirect", "mov %3,7\nmov %%3,9", {{"%7", "9"}}},
      {"mov string", "mov $2,\"x\"\nmov $1,\"a\"+$2+\"b\"", {{"$1", "axb"}}},
      {"mov3", "mov3 %10,1,2,3", {{"%10", "1"}, {"%11", "2"}, {"%12", "3"}, {"%13", "0"}}},
      {"mov10", "mov10 %20,1,2,3,4,5,6,7,8,9,10", {{"%20", "1"}, {"%25", "6"}, {"%29", "10"}, {"%30", "0"}}},
      {"intlimit clamps on the next store", "intlimit 5,0,10\nmov %5,20\nmov %6,%5\nmov %5,-3",
       {{"%5", "0"}, {"%6", "10"}}},
      {"intlimit does not clamp at once", "mov %5,20\nintlimit 5,0,10", {{"%5", "20"}}},
      {"intlimit upper -1 is no limit", "intlimit 5,0,-1\nmov %5,50\nmov %6,-9", {{"%5", "50"}}},
      // Every store that applies limits brings every limited variable into range, not only its own target.
      {"a store into another variable clamps", "mov %5,20\nintlimit 5,0,10\nmov %6,1", {{"%5", "10"}}},
      {"a store without limits clamps nothing", "mov %5,20\nintlimit 5,0,10\nlen %6,\"ab\"", {{"%5", "20"}}},
      {"a second intlimit replaces the first", "intlimit 5,0,10\nintlimit 5,0,20\nmov %5,50", {{"%5", "20"}}},
      {"upper -1 lifts a limit and keeps the others", "intlimit 4,0,1\nintlimit 5,0,1\nintlimit 6,0,1\n"
       "intlimit 5,0,-1\nmov3 %4,7,7,7", {{"%4", "1"}, {"%5", "7"}, {"%6", "1"}}},
      {"lower above upper ends at lower", "intlimit 5,10,3\nmov %5,7", {{"%5", "10"}}},
      {"mov3 applies limits once at the end", "intlimit 11,0,1\nmov3 %10,5,6,7", {{"%10", "5"}, {"%11", "1"}}},
      {"array of two dimensions", "dim ?1[2][3]\nmov ?1[2][3],7\nmov ?1[0][1],5\nmov %0,?1[2][3]+?1[0][1]",
       {{"?1[2][3]", "7"}, {"?1[0][1]", "5"}, {"%0", "12"}}},
      {"array subscripts are expressions", "dim ?2[4]\nmov %1,2\nmov ?2[%1*2],9", {{"?2[4]", "9"}}},
      {"zero-dimensional array", "dim ?3\nmov ?3,4\nmov %0,?3+1", {{"%0", "5"}}},
      // Row-major: the last subscript varies fastest, and each of the 12 elements is a place of its own.
      {"every element of two dimensions", "dim ?1[2][3]\nfor %1=0 to 2\nfor %2=0 to 3\nmov ?1[%1][%2],%1*10+%2+1\nnext\nnext",
       {{"?1[0][0]", "1"}, {"?1[0][1]", "2"}, {"?1[0][2]", "3"}, {"?1[0][3]", "4"},
        {"?1[1][0]", "11"}, {"?1[1][1]", "12"}, {"?1[1][2]", "13"}, {"?1[1][3]", "14"},
        {"?1[2][0]", "21"}, {"?1[2][1]", "22"}, {"?1[2][2]", "23"}, {"?1[2][3]", "24"}}},
      {"movl of one dimension", "dim ?4[2]\nmovl ?4,7,8,9", {{"?4[0]", "7"}, {"?4[1]", "8"}, {"?4[2]", "9"}}},
      {"movl fills a row", "dim ?1[2][3]\nmovl ?1[2],1,2,3,4",
       {{"?1[2][0]", "1"}, {"?1[2][1]", "2"}, {"?1[2][2]", "3"}, {"?1[2][3]", "4"}, {"?1[1][3]", "0"}}},
      {"array elements ignore limits", "intlimit 1,0,1\ndim ?1[1]\nmov ?1[1],50", {{"?1[1]", "50"}}},
      {"numeric alias names a variable", "mov %chara,3\nmov %1,chara", {{"%5", "3"}, {"%1", "5"}}, nullptr, nullptr,
       "numalias chara,5"},
      {"aliases are lower-cased", "mov %0,CHARA", {{"%0", "5"}}, nullptr, nullptr, "numalias Chara,5"},
      {"string alias", "mov $1,greeting+\"!\"", {{"$1", "hello!"}}, nullptr, nullptr, "stralias greeting,\"hello\""},
  };
  for (const ScriptCase& c : cases) CheckScriptCase(c);
}

TEST(Variables, ErrorsOfTheCommands) {
  // In the dimension row, 21 dimensions of two elements make 2097152, below the element maximum,
  // so it is the dimension count that is refused. In the size row, 65536 * 65536 is 4294967296,
  // which would wrap to 0 in 32 bits and must still be refused. A subscript of -1 gets the
  // wrong-subscripts error, while -2 gets the negative-subscript one. The alias rows have empty
  // bodies because their error already arises in the define block.
  const ScriptCase cases[] = {
      {"mov target", "mov 5,1", {}, "movの第一引数は数字／文字変数／配列です。", "構文エラー"},
      {"mov3 target", "mov3 $1,1,2,3", {}, "mov3の第一引数は数字変数です。", "構文エラー"},
      {"mov10 target", "mov10 5,1", {}, "mov10の第一引数は数字変数です。", "構文エラー"},
      {"movl target", "movl %1,1", {}, "movlの第一引数は?数字です。", "エラー"},
      {"dim target", "dim %1[2]", {}, "Dim文の第一引数は~数字です。", "エラー"},
      {"missing comma", "mov %0 5", {}, "コンマが必要なところにコンマが有りません。", "構文エラー"},
      {"unclosed subscript", "dim ?1[2]\nmov ?1[1,2", {}, "配列変数指定が間違っています。", "エラー"},
      {"too few subscripts", "dim ?1[2][3]\nmov ?1[1],7", {}, "配列の添字指定が間違っています。", "エラー"},
      {"undeclared array counts as wrong subscripts", "mov ?9[1],7", {}, "配列の添字指定が間違っています。", "エラー"},
      {"subscript above the range", "dim ?1[2][3]\nmov ?1[3][0],7", {},
       "配列の添字が宣言された範囲を超えています（第1次元 最大値2 指定値3）", "エラー"},
      {"second subscript above the range", "dim ?1[2][3]\nmov %0,?1[0][4]", {},
       "配列の添字が宣言された範囲を超えています（第2次元 最大値3 指定値4）", "エラー"},
      {"movl with too few values", "dim ?1[1][2]\nmovl ?1[0],1,2", {}, "コンマが必要なところにコンマが有りません。",
       "構文エラー"},
      {"movl of a zero-dimensional array has no row", "dim ?3\nmovl ?3,1", {}, "配列の添字指定が間違っています。", "エラー"},
      {"movl of an undeclared array", "movl ?8[0],1", {}, "配列の添字指定が間違っています。", "エラー"},
      {"declared twice", "dim ?1[2]\ndim ?1[2]", {}, "配列変数の二重宣言です。", "エラー"},
      {"duplicate numeric alias", "", {}, "数字エイリアスcharaが二重定義されています。", "エラー",
       "numalias chara,5\nnumalias Chara,6"},
      {"duplicate string alias", "", {}, "文字列エイリアスnameが二重定義されています。", "エラー",
       "stralias name,\"a\"\nstralias NAME,\"b\""},
      // Refusals the engine adds where the tables end.
      {"variable number too large", "mov %4096,1", {}, "変数番号4096は範囲外です（0～4095）", "エラー"},
      {"negative variable number", "mov $-1,\"a\"", {}, "変数番号-1は範囲外です（0～4095）", "エラー"},
      {"mov3 running past the last variable", "mov3 %4094,1,2,3", {}, "変数番号4096は範囲外です（0～4095）",
       "エラー"},
      {"intlimit of a variable outside the table", "intlimit 5000,0,1", {}, "変数番号5000は範囲外です（0～4095）",
       "エラー"},
      {"negative maximum index", "dim ?1[-1]", {}, "配列の最大添字が負の値です（第1次元 指定値-1）", "エラー"},
      {"negative subscript", "dim ?1[3]\nmov ?1[-2],1", {}, "配列の添字が負の値です（第1次元 指定値-2）", "エラー"},
      {"explicit -1 subscript", "dim ?1[3]\nmov ?1[-1],1", {}, "配列の添字指定が間違っています。", "エラー"},
      {"more than 20 dimensions", "dim ?1[1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1][1]", {},
       "配列の次元が多すぎます（最大20次元）", "エラー"},
      {"array too large", "dim ?1[65535][65535]", {}, "配列が大きすぎます（要素数は最大16777216）", "エラー"},
  };
  for (const ScriptCase& c : cases) CheckScriptCase(c);
}

// The alias tables hold 10000 names each; the check comes before the name is read.
TEST(Variables, AliasTablesRefuseTheTenThousandAndFirst) {
  for (const char* command : {"numalias", "stralias"}) {
    SCOPED_TRACE(command);
    std::string define;
    bool numeric = std::string(command) == "numalias";
    // Fills the table exactly, with a0 to a9999, so the run below must still succeed and the
    // declaration appended after it is the first one too many.
    for (int i = 0; i < 10000; ++i) {
      define += std::string(command) + " a" + std::to_string(i) + (numeric ? ",1\n" : ",\"v\"\n");
    }
    // Using the last alias shows that entry 10000 was not just accepted but can be looked up.
    RunResult full = RunStartBody(numeric ? "mov %0,a9999" : "mov $0,a9999", define);
    EXPECT_EQ(full.status, 0) << full.err;
    define += std::string(command) + " 5";  // not even a name: the count is checked first
    RunResult over = RunStartBody("", define);
    EXPECT_EQ(over.status, 1);
    std::string report = numeric ? "エラー\n数字エイリアスが多すぎます。\n" : "エラー\n文字列エイリアスが多すぎます。\n";
    EXPECT_EQ(over.err.rfind(report, 0), 0u) << over.err;
  }
}

TEST(Variables, ResetClearsLocalsAndKeepsGlobals) {
  // %201 counts the passes because it survives reset: the first pass makes it 1, sets the
  // variables and resets, the second makes it 2 and jumps to *after. If reset cleared it, the
  // script would loop. The pairs 199 and 200 sit on either side of the border: 199 is cleared and
  // 200 kept, for numbers and strings alike.
  RunResult r = RunStartBody(
      "add %201,1\nif %201>=2 goto *after\nmov %199,1\nmov %200,5\nmov $199,\"l\"\nmov $200,\"g\"\nreset\n*after");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%201"), "2");
  EXPECT_EQ(r.Var("%199"), "0");
  EXPECT_EQ(r.Var("%200"), "5");
  EXPECT_EQ(r.Var("$199"), "");
  EXPECT_EQ(r.Var("$200"), "g");
}

// Arrays, limits and aliases declared in *define outlive `reset`; a new start-up pass (`definereset`) clears
// them, so the define block declares them again without a duplicate and the array starts from zeros.
TEST(Variables, DeclarationsOutliveResetAndStartAgainAfterDefinereset) {
  const char* define = "dim ?1[2]\nintlimit 5,0,10\nnumalias chara,44\nstralias s,\"x\"";
  // Both scripts run their body twice and set ?1[1] to 7 only in the first pass, so %10 tells
  // whether the array was kept (7) or made anew (0). The first counts passes in %201, the second
  // leaves a marker file, which it finds on its second pass. Storing 50 in %5 must give 10 in
  // both, which proves that the limit is in force.
  const ScriptCase cases[] = {
      {"reset keeps them and the array's values",
       "add %201,1\nif %201==1 mov ?1[1],7:reset\nmov %10,?1[1]\nmov %5,50\nmov %6,chara\nmov $1,s",
       {{"%10", "7"}, {"%5", "10"}, {"%6", "44"}, {"$1", "x"}}, nullptr, nullptr, define},
      {"definereset declares them anew",
       "fileexist %1,\"mark\"\nif %1==0 mov ?1[1],7:filecreate \"mark\":definereset\n"
       "mov %10,?1[1]\nmov %5,50\nmov %6,chara\nmov $1,s",
       {{"%1", "1"}, {"%10", "0"}, {"%5", "10"}, {"%6", "44"}, {"$1", "x"}}, nullptr, nullptr, define},
  };
  for (const ScriptCase& c : cases) CheckScriptCase(c);
}

// A record looked up directly (as saved games and plug-ins do) reports an undeclared array.
TEST(Variables, ElementOfAnUndeclaredArrayIsAnError) {
  // Empties the declarations so that array 42 is surely undeclared, whatever ran before in this
  // process.
  ResetVariableDeclarations();
  ArrayRef ref;
  ref.arrayNumber = 42;
  for (bool store : {false, true}) {
    // Reading and storing must both report the error. The cast to void gives the two arms of the
    // conditional the same type.
    ScriptErrorText e = CatchScriptError([&] { store ? SetElement(ref, 1) : (void)GetElement(ref); });
    EXPECT_EQ(e.title, "エラー");
    EXPECT_EQ(e.text, "未宣言の配列変数を使いました。");
  }
}

// The table holds 4096 arrays; the next declaration is refused and nothing is added.
TEST(Variables, ArrayTableRefusesTheFourThousandNinetySeventh) {
  ResetVariableDeclarations();
  ArrayRef maxima;
  // Numbers 0 to kMaxArrays - 1 fill every place; a refusal in this loop would surface as an
  // uncaught ScriptError.
  for (int32_t n = 0; n < kMaxArrays; ++n) {
    maxima.arrayNumber = n;
    DeclareArray(maxima);
  }
  // A number not used so far, so the refusal cannot be the double-declaration error.
  maxima.arrayNumber = kMaxArrays;
  ScriptErrorText e = CatchScriptError([&] { DeclareArray(maxima); });
  EXPECT_EQ(e.title, "エラー");
  EXPECT_EQ(e.text, "配列変数が多すぎます（最大4096個）");
  EXPECT_EQ(variables.arrays.size(), static_cast<size_t>(kMaxArrays));
  ResetVariableDeclarations();
}

// Each array holds at most 16777216 elements and all of them together twice that, so declarations in a loop
// end with a report instead of exhausting memory.
TEST(Variables, ArraysTogetherHoldAtMostTwiceTheLargestArray) {
  ResetVariableDeclarations();
  ArrayRef maxima;
  maxima.count = 1;
  // The subscript is the highest index, so one less than the maximum gives an array of exactly the
  // largest allowed size, 16777216 elements.
  maxima.subscripts[0] = static_cast<int32_t>(kMaxArrayElements - 1);
  maxima.subscripts[1] = -1;
  // Two such arrays reach the total of 33554432 exactly, and both must be accepted.
  for (int32_t n = 1; n <= 2; ++n) {
    maxima.arrayNumber = n;
    DeclareArray(maxima);
  }
  maxima.arrayNumber = 3;
  // A highest index of 0 asks for a single element, the smallest step past the total. The array
  // itself is far below its own maximum, so only the sum can refuse it.
  maxima.subscripts[0] = 0;
  ScriptErrorText e = CatchScriptError([&] { DeclareArray(maxima); });
  EXPECT_EQ(e.title, "エラー");
  EXPECT_EQ(e.text, "配列の要素数の合計が多すぎます（最大33554432）");
  // The refused array must not be left behind as an entry, or a later lookup would find it.
  EXPECT_EQ(FindArray(3), nullptr);
  // Drops the two huge arrays so that later tests in this process start without them.
  ResetVariableDeclarations();
}

}  // namespace
