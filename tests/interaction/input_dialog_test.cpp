// The input commands headless: what the event file's `input` lines and keys type, the checks and their messages,
// cancelling, Shift-JIS conversion, the field's limit, and textfield's ways out. The checks also in process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interaction/input_dialog.h"
#include "interaction_helpers.h"
#include "support/game_fixture.h"
#include "support/script_errors.h"

namespace {

// Describes one script run. `lines` has to end in a newline, because ExpectInputs puts its own
// commands straight after it.
struct InputCase {
  const char* what;
  std::string lines;
  std::string events;
  std::vector<std::pair<std::string, std::string>> vars;  // name, expected value (UTF-8)
  // Rows that leave this out check no messages, so a message they did not foresee does not fail
  // them.
  std::vector<std::string> messages = {};                   // texts that must appear on stderr
};

// Runs each row as its own script. The ASSERT leaves only this helper, so a run with a bad status
// skips the rows after it while the calling test goes on.
void ExpectInputs(const std::vector<InputCase>& cases) {
  for (const InputCase& c : cases) {
    // %99 is set by the line behind the dialog. Status 0 alone would not show that the dialog was
    // answered, since a run that ends inside it also exits with 0.
    RunResult r = RunPlay(c.lines + "mov %99,1\nend\n", c.events);
    ASSERT_EQ(r.status, 0) << c.what << "\n" << r.err;
    EXPECT_EQ(r.Var("%99"), "1") << c.what << ": the script went on after the dialog";
    for (const auto& [name, value] : c.vars) EXPECT_EQ(r.Var(name), value) << c.what << " " << name;
    for (const std::string& m : c.messages) EXPECT_NE(r.err.find(m), std::string::npos) << c.what << ": " << m;
  }
}

// A refused entry leaves the dialog open, so rows with a refusal need a second input line: `1-2`
// is turned down and 34 is what gets stored. The limit row instead accepts 99 and the variable
// clamps it to 10.
TEST(InputCommands, NumbersAreCheckedAndConverted) {
  // The row that types nothing sets %1 to 7 first; an unset variable already reads 0, so the 0
  // would otherwise prove nothing.
  const std::string ask = "inputnum %1,\"数は？\"\n";
  ExpectInputs({
      {"a minus sign and digits", ask, "input -12\n", {{"%1", "-12"}}},
      {"nothing typed gives 0", "mov %1,7\n" + ask, "input\n", {{"%1", "0"}}},
      {"a minus sign after a digit is refused", ask, "input 1-2\ninput 34\n", {{"%1", "34"}},
       {"数値入力\n数値を入力してください。"}},
      {"letters are refused", ask, "input 12a\ninput 5\n", {{"%1", "5"}}, {"数値を入力してください。"}},
      {"keys type into the prompt", ask, "key 4\nkey 2\nkey return\n", {{"%1", "42"}}},
      {"the variable's limits apply", "intlimit 1,0,10\n" + ask, "input 99\n", {{"%1", "10"}}},
  });
}

// The limit counts Shift-JIS bytes, not characters: four kana are 4 x 2 = 8 and pass, five are 10
// and are refused. The half-width katakana row stays far below its limit of 10, so only the
// full-width rule can refuse it.
TEST(InputCommands, LengthAndFullWidthChecks) {
  ExpectInputs({
      {"nine single-byte characters are too many for 8", "inputstr $1,\"名前\",8,0\n",
       "input abcdefghi\ninput abcdefgh\n", {{"$1", "abcdefgh"}}, {"文字列入力\n文字列が長すぎます。"}},
      {"four double-byte characters are 8 bytes", "inputstr $1,\"名前\",8,0\n", "input あいうえ\n",
       {{"$1", "あいうえ"}}},
      {"five are too many", "inputstr $1,\"名前\",8,0\n", "input あいうえお\ninput あ\n", {{"$1", "あ"}},
       {"文字列が長すぎます。"}},
      {"nothing typed is refused", "inputstr $1,\"名前\",8,0\n", "input\ninput x\n", {{"$1", "x"}},
       {"文字列を入力してください。"}},
      {"full width only refuses a half-width letter", "inputstr $1,\"名前\",10,1\n", "input あa\ninput 日本\n",
       {{"$1", "日本"}}, {"全て全角文字で入力してください。"}},
      {"half-width katakana is single-byte", "inputstr $1,\"名前\",10,1\n", "input ｱｲ\ninput アイ\n",
       {{"$1", "アイ"}}, {"全て全角文字で入力してください。"}},
      {"the layout values are taken", "inputstr $1,\"名前\",10,0,200,60,120,20\n", "input ok\n", {{"$1", "ok"}}},
  });
}

// Escape ends `input` with its default but leaves `inputstr` open, which is why that row still
// needs an input line. An input line replaces the field's content, so keys a, b, c followed by
// `input ab` give ab and not abcab.
TEST(InputCommands, CancellingGivesTheDefaultOrNothing) {
  ExpectInputs({
      {"input: Escape gives the default", "input $1,\"名前\",\"太郎\",10,0\n", "key escape\n", {{"$1", "太郎"}}},
      {"input: the default is in the field", "input $1,\"名前\",\"太郎\",10,0\n", "key return\n", {{"$1", "太郎"}}},
      {"input: typed after the default", "input $1,\"名前\",\"ab\",10,0\n", "key c\nkey return\n", {{"$1", "abc"}}},
      {"inputstr: Escape does nothing", "inputstr $1,\"名前\",10,0\n", "key escape\ninput 花子\n", {{"$1", "花子"}}},
      {"an input line replaces what keys typed", "inputstr $1,\"名前\",10,0\n", "key a\nkey b\nkey c\ninput ab\n",
       {{"$1", "ab"}}},
  });
}

TEST(InputCommands, TextIsStoredAsShiftJisOrRefused) {
  // With the leading x these kana fill the field exactly: 1 + 127 x 2 = 255 bytes. The cut has to
  // be measured after conversion, as the same text takes 1 + 127 x 3 = 382 bytes in UTF-8.
  std::string kana127;
  for (int i = 0; i < 127; ++i) kana127 += "あ";
  // The two rows with a limit of 1000 keep the length check out of the way, so the field itself
  // cuts the text, without a message. A character that cannot be converted refuses the whole line
  // instead of being dropped from it.
  ExpectInputs({
      {"Japanese arrives whole", "inputstr $1,\"名前\",20,0\n", "input 漢字かなカナ\n", {{"$1", "漢字かなカナ"}}},
      {"a character without a Shift-JIS form is refused", "inputstr $1,\"名前\",20,0\n", "input a😀b\ninput ab\n",
       {{"$1", "ab"}}, {"Shift-JISで表せない文字(U+1F600)は入力できません。"}},
      {"the field holds 255 bytes", "inputstr $1,\"名前\",1000,0\n", "input " + std::string(300, 'x') + "\n",
       {{"$1", std::string(255, 'x')}}},
      // 1 + 128 x 2 bytes: the last character would end past byte 255.
      {"cut at a character's end", "inputstr $1,\"名前\",1000,0\n", "input x" + kana127 + "あ\n",
       {{"$1", "x" + kana127}}},
  });
}

TEST(InputCommands, TextFieldEndsWithTabReturnEscapeOrAClick) {
  // `getret` comes directly after `textfield` to fetch how the field was left. The rows that leave
  // by Escape or a click check only the text, not this result.
  const std::string field = "mov $1,\"初め\"\ntextfield $1,10,10,200,40,16,16,0\ngetret %1\n";
  ExpectInputs({
      {"Tab gives 1", field, "key a\nkey tab\n", {{"$1", "初めa"}, {"%1", "1"}}},
      {"Return gives 0", field, "key return\n", {{"$1", "初め"}, {"%1", "0"}}},
      {"an input line is typed and entered", field, "input 新しい\n", {{"$1", "新しい"}, {"%1", "0"}}},
      {"Escape empties the field, a second one leaves it", field, "key escape\nkey escape\n", {{"$1", ""}}},
      {"a click anywhere leaves it", field, "click 400 400\n", {{"$1", "初め"}}},
      {"full width only asks again", "textfield $1,10,10,200,40,16,16,1\n", "input ab\ninput 全角\n",
       {{"$1", "全角"}}, {"全て全角文字で入力してください。"}},
  });
}

// When the events run out the run ends normally, but inputstr stores nothing and the line after it
// is not reached: $1 keeps its text and %1 stays 0.
TEST(InputCommands, WithoutAnAnswerTheRunEndsInTheDialog) {
  RunResult r = RunPlay("mov $1,\"keep\"\ninputstr $1,\"名前\",8,0\nmov %1,1\nend\n", "");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("$1"), "keep");
  EXPECT_EQ(r.Var("%1"), "0");
}

TEST(InputCommands, WrongTargetsAreReported) {
  const ScriptErrorCase cases[] = {
      {"inputstr %1,\"a\",8,0\n", "構文エラー", "inputstrの第一引数は文字変数です。"},
      {"input 1,\"a\",\"b\",8,0\n", "構文エラー", "inputの第一引数は文字変数です。"},
      {"inputnum $1,\"a\"\n", "構文エラー", "inputnumの第一引数は数字変数です。"},
      {"textfield %1,0,0,10,10,8,8,0\n", "エラー", "textfield命令の第一引数は文字列変数です"},
  };
  // No events are passed, so the wrong argument has to be reported without an answer to the
  // dialog. The script lines double as the context shown on failure.
  for (const ScriptErrorCase& c : cases) {
    ExpectScriptError(RunPlay(std::string(c.lines) + "end\n"), c.title, c.text, c.lines);
  }
}

TEST(InputChecks, EachRuleOnItsOwn) {
  InputRequest number;
  // This value stands in the place of a length and selects the number rules, under which empty
  // text is accepted.
  number.maxLength = kNumericInput;
  InputRequest text;
  text.maxLength = 4;
  // Copied after the limit is set, so it also allows 4 bytes: two kana fill it exactly, and the
  // mixed texts of 3 bytes can fail only on width.
  InputRequest wide = text;
  wide.fullWidthOnly = true;
  struct Case {
    const InputRequest* request;
    std::string sjis;
    const char* message;  // nullptr: accepted
  };
  // A minus sign counts only in first place and may stand alone. The literal before "a" is split
  // because a hex escape takes every hex digit that follows, and a is one.
  const Case cases[] = {
      {&number, "", nullptr},
      {&number, "-", nullptr},
      {&number, "-0123", nullptr},
      {&number, "--1", "数値を入力してください。"},
      {&number, " 1", "数値を入力してください。"},
      {&text, "", "文字列を入力してください。"},
      {&text, "abcd", nullptr},
      {&text, "abcde", "文字列が長すぎます。"},
      {&wide, "\x82\xa0\x82\xa2", nullptr},
      {&wide, "\x82\xa0" "a", "全て全角文字で入力してください。"},
      {&wide, "a\x82\xa0", "全て全角文字で入力してください。"},
  };
  for (const Case& c : cases) {
    InputCheck check = CheckInputText(*c.request, c.sjis);
    EXPECT_EQ(check.accepted, c.message == nullptr) << c.sjis;
    // The message is compared only for refusals; for accepted text its content is left open.
    if (c.message != nullptr) {
      EXPECT_STREQ(check.messageUtf8, c.message) << c.sjis;
    }
  }
}

}  // namespace
