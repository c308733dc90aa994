// Control flow: jumps, subroutines, for loops, if/notif, skip, ~ jump points, tablegoto, getparam, getret, rgosub.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "script/input.h"
#include "platform/clock.h"
#include "app/command_families.h"
#include "script/commands.h"
#include "script/cursor.h"
#include "script/interpreter.h"
#include "script/labels.h"
#include "script/right_click.h"
#include "script/variables.h"
#include "script_cases.h"
#include "support/script_errors.h"

namespace {

// Every row runs a small script body and compares the variables left at the end. A finished loop
// leaves its variable one step past the end value: 1 to 3 leaves 4, and 0 to 10 by 2*2 passes 0, 4
// and 8 and leaves 12. An empty range leaves the start value in place and goes on behind the first
// next in the text, even one that belongs to an inner loop, which is why add %4,1 runs in the row
// about skipping.
TEST(Flow, ForLoops) {
  // In the limits row %1 is held to 0..7, so the start value 9 is stored as 7, the body runs once
  // and the step down leaves 6. In the rows at the 32-bit edges the variable itself does wrap,
  // from 2147483647 to -2147483648, yet the loop must end after two passes. The break at %2>5 only
  // keeps a loop that wrongly continues from running for ever.
  const ScriptCase cases[] = {
      {"three passes", "for %1=1 to 3\nadd %2,1\nnext", {{"%1", "4"}, {"%2", "3"}}},
      {"counting down", "for %1=3 to 1 step -1\nadd %2,%1\nnext", {{"%1", "0"}, {"%2", "6"}}},
      {"step expression", "for %1 = 0 to 10 step 2*2\nadd %2,1\nnext", {{"%1", "12"}, {"%2", "3"}}},
      {"empty range skips to next", "for %1=1 to 0\nadd %2,1\nnext\nmov %3,1", {{"%1", "1"}, {"%2", "0"}, {"%3", "1"}}},
      {"start equal to end runs once", "for %1=5 to 5\nadd %2,1\nnext", {{"%1", "6"}, {"%2", "1"}}},
      {"end is read once", "mov %5,3\nfor %1=1 to %5\nmov %5,10\nadd %2,1\nnext", {{"%2", "3"}}},
      {"nested", "for %1=1 to 3\nfor %2=1 to 2\nadd %3,1\nnext\nnext", {{"%3", "6"}, {"%2", "3"}}},
      {"skipping stops at the first next", "for %1=1 to 0\nfor %2=1 to 5\nadd %3,1\nnext\nadd %4,1\nend\nnext",
       {{"%3", "0"}, {"%4", "1"}}},
      {"loop on one line", "for %1=1 to 4:add %2,%1:next", {{"%2", "10"}}},
      {"step 0 runs until break", "for %1=5 to 1 step 0\nadd %2,1\nif %2==3 break\nnext", {{"%2", "3"}}},
      {"break continues after next", "for %1=1 to 10\nif %1==3 break\nadd %2,1\nnext\nmov %3,%1",
       {{"%2", "2"}, {"%3", "3"}}},
      {"break to a label", "for %1=1 to 10\nif %1==2 break *out\nnext\nmov %4,1\n*out\nmov %3,%1",
       {{"%3", "2"}, {"%4", "0"}}},
      {"limits apply to the loop variable", "intlimit 1,0,7\nfor %1=9 to 7 step -1\nadd %2,1\nnext",
       {{"%1", "6"}, {"%2", "1"}}},
      // A step that carries the variable beyond 32 bits ends the loop instead of wrapping round to run again.
      {"up to the largest value", "for %1=2147483646 to 2147483647\nadd %2,1\nif %2>5 break\nnext",
       {{"%1", "-2147483648"}, {"%2", "2"}}},
      {"down to the smallest value", "for %1=-2147483647 to -2147483647-1 step -1\nadd %2,1\nif %2>5 break\nnext",
       {{"%1", "2147483647"}, {"%2", "2"}}},
      {"a step past the largest value", "for %1=0 to 2147483647 step 1500000000\nadd %2,1\nif %2>5 break\nnext",
       {{"%2", "2"}}},
  };
  for (const ScriptCase& c : cases) CheckScriptCase(c);
}

// A plain return resumes right behind the argument of the gosub, on the same line if a statement
// follows there. A return with a label takes the entry off the stack and goes to the label
// instead, so the statement after the gosub is not run. noreturn takes the entry off without
// moving.
TEST(Flow, SubroutinesAndJumps) {
  // tablegoto counts from 0, so index 2 picks *c, and a negative index picks the first label. The
  // ~ searches look at the text and not at statements: a ~ in a comment is a valid target, and
  // running resumes directly behind it. skip counts lines from its own line, so skip 2 passes over
  // exactly one line, skip -1 repeats the line above, and skip 0 carries on behind itself.
  const ScriptCase cases[] = {
      {"gosub and return", "gosub *s\nmov %1,%2+1\nend\n*s\nmov %2,1\nreturn", {{"%1", "2"}, {"%2", "1"}}},
      {"return continues behind the label argument", "gosub *s:mov %1,1\nend\n*s\nreturn", {{"%1", "1"}}},
      {"return before a comment", "gosub *s\nmov %1,1\nend\n*s\nreturn ;back", {{"%1", "1"}}},
      {"return to a label drops the entry", "gosub *s\nmov %1,1\n*after\nmov %3,1\nend\n*s\nreturn *after",
       {{"%1", "0"}, {"%3", "1"}}},
      {"nested subroutines", "gosub *a\nmov %9,%1\nend\n*a\ngosub *b\nadd %1,10\nreturn\n*b\nadd %1,1\nreturn",
       {{"%9", "11"}}},
      {"goto", "goto *t\nmov %1,1\n*t\nmov %2,1", {{"%1", "0"}, {"%2", "1"}}},
      {"tablegoto picks by index", "tablegoto 2,*a,*b,*c\n*a\nmov %1,1\n*b\nmov %2,1\n*c\nmov %3,1",
       {{"%1", "0"}, {"%2", "0"}, {"%3", "1"}}},
      {"tablegoto 0", "tablegoto 0,*a,*b\nend\n*a\nmov %1,1\nend\n*b\nmov %2,1", {{"%1", "1"}, {"%2", "0"}}},
      {"tablegoto negative", "tablegoto -5,*a,*b\nend\n*a\nmov %1,1\nend\n*b\nmov %2,1", {{"%1", "1"}}},
      {"jumpf", "jumpf\nmov %1,1\n~mov %2,1", {{"%1", "0"}, {"%2", "1"}}},
      {"jumpf to a ~ inside a line", "jumpf:mov %1,1\nmov %2,1 ;~\nmov %3,1", {{"%1", "0"}, {"%2", "0"}, {"%3", "1"}}},
      {"jumpb", "~add %1,1\nif %1<3 jumpb\nmov %2,%1", {{"%2", "3"}}},
      // The second byte of ミ is the ~ byte; the searches take the character whole.
      {"jumpf over a double-byte character", "jumpf:mov %2,1 ;ミ\nmov %3,1\n~mov %1,1",
       {{"%1", "1"}, {"%2", "0"}, {"%3", "0"}}},
      {"jumpb over a double-byte character", "~add %1,1\n;ミ\nadd %2,1\nif %2<3 jumpb", {{"%1", "3"}, {"%2", "3"}}},
      {"jumpb to the nearest ~ on its own line", "~add %1,1:~add %2,1:if %2<3 jumpb", {{"%1", "1"}, {"%2", "3"}}},
      {"skip forward", "skip 2\nmov %1,1\nmov %2,1\nmov %3,1", {{"%1", "0"}, {"%2", "1"}, {"%3", "1"}}},
      {"skip back", "add %1,1\nif %1<3 skip -1\nmov %2,%1", {{"%2", "3"}}},
      {"skip 0", "skip 0:mov %1,1", {{"%1", "1"}}},
      {"noreturn then goto", "gosub *s\nend\n*s\nnoreturn\ngoto *t\n*t\nmov %1,1", {{"%1", "1"}}},
  };
  for (const ScriptCase& c : cases) CheckScriptCase(c);
}

// When a condition does not let the line run, the whole rest of the line is dropped, including
// statements behind a colon. if needs every condition to hold and stops at the first that fails;
// notif needs every one to fail and stops at the first that holds.
TEST(Flow, Conditions) {
  // In the operators row each comparison adds its own power of two, so a wrong total tells which
  // operator failed: the eight true ones sum to 255 in %1 and the false ones must leave %2 at 0.
  // In the lone ! row, 5! repeats the result before it, and with nothing before it counts as
  // false. The row with "x" == 5 would raise an error if that condition were read. The alias row
  // needs its capitals: the same kind of alias in small letters, foo, is refused in the error
  // table below.
  const ScriptCase cases[] = {
      {"both hold", "mov %1,1\nmov %2,4\nif %1==1 && %2>3 mov %3,1:mov %4,1", {{"%3", "1"}, {"%4", "1"}}},
      {"one fails", "mov %1,1\nmov %2,3\nif %1==1 && %2>3 mov %3,1:mov %4,1\nmov %5,1",
       {{"%3", "0"}, {"%4", "0"}, {"%5", "1"}}},
      {"notif runs when all fail", "notif %1==1 & %2==1 goto *a\nend\n*a\nmov %3,1", {{"%3", "1"}}},
      {"notif skips on the first that holds", "mov %2,1\nnotif %1==1 & %2==1 mov %3,1\nmov %4,1",
       {{"%3", "0"}, {"%4", "1"}}},
      {"string equality", "mov $1,\"abc\"\nif $1==\"abc\" goto *a\nend\n*a\nmov %1,1", {{"%1", "1"}}},
      {"string order", "if \"b\">\"a\" mov %1,1\nif \"ab\"<\"b\" mov %2,1\nif \"あ\">\"z\" mov %3,1",
       {{"%1", "1"}, {"%2", "1"}, {"%3", "1"}}},
      {"operators",
       "if 2=2 add %1,1\nif 2==2 add %1,2\nif 1!=2 add %1,4\nif 1<>2 add %1,8\nif 3>2 add %1,16\n"
       "if 2>=2 add %1,32\nif 1<2 add %1,64\nif 2<=2 add %1,128\n"
       "if 2=3 add %2,1\nif 2!=2 add %2,2\nif 2<>2 add %2,4\nif 2>2 add %2,8\nif 1>=2 add %2,16\n"
       "if 2<2 add %2,32\nif 3<=2 add %2,64",
       {{"%1", "255"}, {"%2", "0"}}},
      {"expressions on both sides", "mov %1,3\nif %1*2+1 == 7 mov %2,1", {{"%2", "1"}}},
      {"a lone ! takes the previous result", "if 1==1 & 5! mov %1,1\nif 5! mov %2,1\nnotif 1==2 & 5! mov %3,1",
       {{"%1", "1"}, {"%2", "0"}, {"%3", "1"}}},
      {"later conditions are not read after the deciding one", "if 1==2 && \"x\" == 5 mov %1,1\nmov %2,1",
       {{"%1", "0"}, {"%2", "1"}}},
      {"fchk of a file never shown", "if fchk \"cg/bg1.bmp\" mov %1,1\nnotif fchk \"cg/bg1.bmp\" mov %2,1",
       {{"%1", "0"}, {"%2", "1"}}},
      {"lchk", "goto *x\n*x\nif lchk *x mov %1,1\nif lchk *never mov %2,1", {{"%1", "1"}, {"%2", "0"}}},
      {"an alias written with a capital F or L is a number", "if Flag==5 mov %1,1\nif Lives>2 mov %2,1",
       {{"%1", "1"}, {"%2", "1"}}, nullptr, nullptr, "numalias flag,5\nnumalias lives,3"},
  };
  for (const ScriptCase& c : cases) CheckScriptCase(c);
}

TEST(Flow, UserCommandArguments) {
  // Each defsub name is also the label that the command runs, so the names here must match the
  // labels in subs.
  const char* define = "defsub mycmd\ndefsub refs\ndefsub three\ndefsub limited";
  // This text is appended to every body. The leading end stops the body before it can fall into
  // the subroutines, where getparam would have no caller to read from.
  const char* subs =
      "\nend\n*mycmd\ngetparam %5,$5\nreturn\n"
      "*refs\ngetparam i%5,s%6\nreturn\n"
      "*three\ngetparam %1,$2,%3\nreturn\n"
      "*limited\ngetparam %20\nreturn\n";
  // Bodies may use %7 after the call to show that return resumes behind the arguments getparam has
  // read. The i and s forms store the number of the variable passed and not its content, so refs
  // %10,$11 gives 10 and 11.
  struct {
    const char* name;
    std::string body;
    std::map<std::string, std::string> vars;
  } cases[] = {
      {"number and string", "mycmd 1,\"x\":mov %7,%5+1", {{"%5", "1"}, {"$5", "x"}, {"%7", "2"}}},
      {"expressions and joined strings", "mov $1,\"b\"\nmycmd 2*3 , \"a\"+$1", {{"%5", "6"}, {"$5", "ab"}}},
      {"label argument", "mycmd 0,*somewhere", {{"$5", "*somewhere"}}},
      {"by reference", "refs %10,$11", {{"%5", "10"}, {"%6", "11"}}},
      {"three in order", "three %9+1,\"s\",-4", {{"%1", "1"}, {"$2", "s"}, {"%3", "-4"}}},
      // %20 is limited to 0..3; getparam stores 9 and nothing after it applies limits.
      {"getparam ignores limits", "intlimit 20,0,3\nlimited 9", {{"%20", "9"}}},
  };
  for (const auto& c : cases) {
    // The row name is attached to any failure in this pass of the loop, since the checks below
    // report only a status or a variable.
    SCOPED_TRACE(c.name);
    RunResult r = RunStartBody(c.body + subs, define);
    EXPECT_EQ(r.status, 0) << r.err;
    for (const auto& [name, value] : c.vars) EXPECT_EQ(r.Var(name), value) << name;
  }
}

// Rows give the expected message first and the error title second; a sixth field holds text for
// the define block. The fchk and lchk rows leave the body empty because the error must already
// arise there.
TEST(Flow, Errors) {
  // The overflow rows jump back to *s without ever returning, so entries pile up until the stack
  // is full. With both for and gosub in the round, it is the for that must be refused first. In
  // the getparam rows the fault may lie in the caller's text: mycmd 1 offers a single argument, so
  // asking for %1,%2 finds no comma there. In the last row the step of 100000000 is far larger
  // than the script, so it cannot be a position in it.
  const ScriptCase cases[] = {
      {"gosub overflow", "*s\ngosub *s", {}, "gosub文のせいでスタックが溢れました。", "スタックエラー"},
      {"for overflow", "*s\nfor %1=1 to 2\ngosub *s", {}, "for文のせいでスタックが溢れました。", "スタックエラー"},
      {"return without gosub", "return", {}, "returnとgosub文が正しく対応していません。", "スタックエラー"},
      {"return after noreturn", "gosub *s\nend\n*s\nnoreturn\nreturn", {},
       "returnとgosub文が正しく対応していません。", "スタックエラー"},
      {"noreturn without gosub", "noreturn", {}, "noreturnとgosub文が正しく対応していません。", "スタックエラー"},
      {"return inside a for body", "gosub *s\nend\n*s\nfor %1=1 to 2\nreturn", {},
       "おそらくfor文中からreturnしています。for文中からreturnでループの外に出ないようにしてください。", "スタックエラー"},
      {"next without for", "next", {}, "next文とfor文が正しく対応していません。", "スタックエラー"},
      {"next after gosub", "for %1=1 to 2\ngosub *s\nend\n*s\nnext", {}, "next文とfor文が正しく対応していません。",
       "スタックエラー"},
      {"break without for", "break", {}, "break文とfor文が正しく対応していません。", "スタックエラー"},
      {"break to a label removes the frame", "for %1=1 to 3\nbreak *out\n*out\nnext", {},
       "next文とfor文が正しく対応していません。", "スタックエラー"},
      {"for without %", "for 1=1 to 3", {}, "for文の書式が違います。for %変数番号=数字 to 数字 (step 数字)です。",
       "構文エラー"},
      {"for without =", "for %1 1 to 3", {}, "for文の書式が違います。for %変数番号=数字 to 数字 (step 数字)です。",
       "構文エラー"},
      {"for without to", "for %1=1 till 3", {}, "for文の書式が違います。for %変数番号=数字 to 数字 (step 数字)です。",
       "構文エラー"},
      {"for with a wrong step", "for %1=1 to 3 stride 2", {},
       "for文の書式が違います。for %変数番号=数字 to 数字 (step 数字)です。", "構文エラー"},
      {"wrong comparison", "if %1 mov %2,1", {}, "if条件式が間違っています。", "エラー"},
      {"alias starting with f", "if foo==1 mov %2,1", {}, "if条件式が間違っています。", "エラー", "numalias foo,1"},
      {"fchk in define", "", {}, "fchk条件式は、定義ブロックでは使えません。", "エラー", "if fchk \"a.bmp\" mov %1,1"},
      {"lchk in define", "", {}, "lchk条件式は、定義ブロックでは使えません。", "エラー", "if lchk *start mov %1,1"},
      {"skip past the end", "skip 1000", {}, "SKIPがスクリプトの範囲を飛び出しました。", "構文エラー"},
      {"skip before the start", "skip -100", {}, "SKIPがスクリプトの範囲を飛び出しました。", "構文エラー"},
      {"jumpf without ~", "jumpf", {}, "jumpf命令が~を見つけられませんでした。", "エラー"},
      {"jumpb without ~", "jumpb", {}, "jumpb命令が~を見つけられませんでした。", "エラー"},
      {"tablegoto with too few labels", "tablegoto 3,*a,*b\n*a\n*b", {}, "コンマが必要なところにコンマが有りません。",
       "構文エラー"},
      {"getret target", "getret 5", {}, "getretの第一引数は数字／文字変数／配列です。", "構文エラー"},
      {"getparam target", "mycmd 1\nend\n*mycmd\ngetparam x", {}, "getparam指定が間違っています。", "エラー",
       "defsub mycmd"},
      {"getparam i without %", "mycmd 1\nend\n*mycmd\ngetparam i5", {}, "getparam指定が間違っています。", "エラー",
       "defsub mycmd"},
      {"getparam by reference needs %", "mycmd 1\nend\n*mycmd\ngetparam i%5", {},
       "数字変数があるべきところで数字変数がありません", "エラー", "defsub mycmd"},
      {"getparam by reference needs $", "mycmd %1\nend\n*mycmd\ngetparam s%5", {},
       "文字変数があるべきところで数字変数がありません", "エラー", "defsub mycmd"},
      {"getparam missing caller comma", "mycmd 1\nend\n*mycmd\ngetparam %1,%2", {},
       "コンマが必要なところにコンマが有りません。", "構文エラー", "defsub mycmd"},
      {"getparam outside a subroutine", "getparam %1", {}, "getparamがサブルーチンの外で使われました。",
       "スタックエラー"},
      // A return label leaves the rest of a for frame behind; what the stack then holds is refused, not used.
      {"return label out of a loop", "gosub *s\nend\n*s\nfor %1=1 to 2 step 100000000\nreturn *t\n*t\nreturn", {},
       "returnの戻り先がスクリプトの範囲外です。", "スタックエラー"},
  };
  for (const ScriptCase& c : cases) CheckScriptCase(c);
}

// Here the entries left behind look like a for frame whose variable number is a script offset beyond 4095.
TEST(Flow, MixedUpStackIsNotUsedAsALoop) {
  // The comment line is 5002 bytes long and stands before all the labels, which pushes every later
  // script offset beyond 4095, the highest variable number.
  std::string padding = ";" + std::string(5000, 'x') + "\n";
  // The body stays null here because it is put together at run time and filled in on a copy below.
  const ScriptCase c = {"return label out of a counting-down loop",
                        nullptr, {}, "for文のスタック情報が壊れています。", "スタックエラー"};
  // The error must come from next. return *t leaves the loop through its label form, which is let
  // through, and next then finds leftovers on the stack in place of a whole for frame.
  std::string body = padding + "gosub *s\nend\n*s\nfor %1=9 to 1 step -1\nreturn *t\n*t\nnext";
  ScriptCase withBody = c;
  // The case only points into the local string, so body must stay alive and unchanged until the
  // check has run.
  withBody.body = body.c_str();
  CheckScriptCase(withBody);
}

// The same statement runs the built-in inc first and, once defsub has declared inc, the user command.
TEST(Flow, UserCommandDeclaredLaterHidesABuiltinAlreadyRunAtThatStatement) {
  // First pass: the built-in raises %9 to 1, then defsub declares inc and the script goes back.
  // Second pass: the same statement calls *inc, which reads %9 as its argument, so %7 becomes 1
  // and %9 stays as it was. %1 is then 2 and the script leaves for *done.
  RunResult r = RunStartBody(
      "*again\ninc %9\nadd %1,1\nif %1==2 goto *done\ndefsub inc\ngoto *again\n"
      "*inc\ngetparam %7\nadd %8,1\nreturn\n*done");
  EXPECT_EQ(r.status, 0) << r.err;
  // A value of 2 would mean that the built-in ran again after the declaration.
  EXPECT_EQ(r.Var("%9"), "1");
  EXPECT_EQ(r.Var("%8"), "1");
  EXPECT_EQ(r.Var("%7"), "1");
}

// These tests call commands directly in the test process, so they share global state with whatever
// ran before them. SetUp puts back the command table, the variable declarations, the call stack
// and the right-click state. Everything else, such as the script text, the cursor, the input flags
// and the plugin results, has to be set by the test that uses it.
class FlowInProcess : public ::testing::Test {
protected:
  void SetUp() override {
    BuildCommandTable();
    ResetVariableDeclarations();
    callStack.depth = 0;
    rightClick = RightClickAction{};
  }
};

TEST_F(FlowInProcess, GetretCopiesThePluginResults) {
  resultNumber = 42;
  std::strcpy(resultString, "plug");
  UseScriptText("%3\n");
  DispatchCommand("getret");
  EXPECT_EQ(variables.numeric[3], 42);
  // A numeric store goes through the limits.
  SetLimits(3, 0, 10);
  // The target is read from the script at the cursor, and the previous getret has moved past it,
  // so the text is set again before each call.
  UseScriptText("%3\n");
  DispatchCommand("getret");
  // The result is still 42, and the upper limit of 10 cuts it down.
  EXPECT_EQ(variables.numeric[3], 10);
  ResetVariableDeclarations();
  // The kind of target decides which result is copied: a % variable takes the number and a $
  // variable takes the string.
  UseScriptText("$4\n");
  DispatchCommand("getret");
  EXPECT_EQ(variables.text[4].view(), "plug");
  // A result string that fills the whole buffer is still read within it.
  std::memset(resultString, 'r', sizeof resultString);
  UseScriptText("$4\n");
  DispatchCommand("getret");
  // The buffer now holds no closing NUL, so the length has to come from the buffer's size. A
  // shorter or longer value would mean that bytes were lost or that the read ran on behind it.
  EXPECT_EQ(variables.text[4].size(), sizeof resultString);
}

// `mod` takes the byte after it along, so this condition ends on the buffer's closing NUL; the operator that
// should follow is looked for without reading past it (the buffer holds exactly the text).
TEST_F(FlowInProcess, ConditionEndingTheScriptIsRefusedWithinTheBuffer) {
  script = ScriptBuffer{};
  // The 20 blanks bring the text to 26 bytes, more than common std::string versions keep inside
  // the object, so it gets a heap block of its own. Together with the request to drop spare
  // capacity, this lets a memory checker notice a read behind the closing NUL.
  script.text = std::string(20, ' ') + "1 mod\n";
  script.text.shrink_to_fit();
  script.length = static_cast<int32_t>(script.text.size());
  // The command name is handed to DispatchCommand, so the text holds only what follows the word if
  // and the cursor starts at its beginning.
  scriptCursor = 0;
  EXPECT_EQ(CatchScriptError([] { DispatchCommand("if"); }).text, "if条件式が間違っています。");
}

TEST_F(FlowInProcess, RgosubStoresTheLabelAndTheMode) {
  UseScriptText("*RMenu\n");
  DispatchCommand("rgosub");
  EXPECT_EQ(input.rightClickMode, kRightClickSubroutine);
  // The label is kept without its star and in small letters, so *RMenu becomes rmenu.
  EXPECT_EQ(rightClick.subroutineLabel.view(), "rmenu");
}

TEST_F(FlowInProcess, ReturnFromARightClickSubroutineClearsItsMark) {
  UseScriptText("return\nafter\n");
  // Offset 6 is the line feed right behind the word return, where the cursor would stand once that
  // word had been read.
  scriptCursor = 6;
  // Offset 7 is the first byte of the line "after", the place the subroutine has to return to.
  PushCallStack(7);
  rightClick.subroutineCallMarked = true;
  // The wait shown again passes at once in skip mode.
  UseVirtualClock(true);
  input.skipMode = true;
  DispatchCommand("return");
  // The input state is global and SetUp does not touch it, so skip mode is switched off here to
  // keep it out of later tests.
  input.skipMode = false;
  EXPECT_EQ(scriptCursor, 7);
  EXPECT_FALSE(rightClick.subroutineCallMarked);
}

}  // namespace
