// The label index, jumps through it, labelexist and the label log.
#include <gtest/gtest.h>

#include <string>

#include "script/play_logs.h"
#include "script/cursor.h"
#include "script/labels.h"
#include "script_cases.h"
#include "support/script_errors.h"

namespace {

// Checks labels first at the index, then through whole script runs. The in-process tests load a
// text with UseScriptText, build the index from it and only then look up or jump, since the
// lookups answer from that index. The headless tests cover goto, labelexist, the error reports and
// the label log that lchk reads. Names match without regard to case throughout.
struct OffsetCase {
  const char* script;
  const char* label;
  const char* continuesWith;  // the text at the label's offset
};

TEST(LabelIndex, OffsetsPointWhereExecutionContinues) {
  const OffsetCase cases[] = {
      {"*abc\nnext line\n", "abc", "next line\n"},
      {"*abc mov %0,1\n", "abc", "mov %0,1\n"},
      {"*abc  \t\nnext\n", "abc", "next\n"},
      {"x\n  \t*Indented\nbody\n", "indented", "body\n"},
      {"\n\n*first\n*second\nend\n", "first", "*second\nend\n"},
      {"*MiXeD\nz\n", "MIXED", "z\n"},
  };
  for (const OffsetCase& c : cases) {
    SCOPED_TRACE(c.script);
    UseScriptText(c.script);
    BuildLabelIndex();
    int32_t offset = FindLabel(c.label);
    ASSERT_GE(offset, 0);
    // Compares all the text from the offset to the end, so one byte too few or too many fails. For
    // "*abc  \t\nnext\n" the offset is 8: past the name, the trailing blanks and the line break.
    EXPECT_EQ(std::string(ScriptText() + offset), c.continuesWith);
  }
}

TEST(LabelIndex, OnlyALineStartingWithAStarIsALabel) {
  UseScriptText("mov %0,1:*inline\ntext *intext\n;*comment\n*real\n");
  BuildLabelIndex();
  EXPECT_EQ(FindLabel("inline"), -1);
  EXPECT_EQ(FindLabel("intext"), -1);
  EXPECT_EQ(FindLabel("comment"), -1);
  EXPECT_GE(FindLabel("real"), 0);
  // The count shows that the three rejected stars were not stored under some other name either.
  EXPECT_EQ(labelIndex.entries.size(), 1u);
}

TEST(Labels, JumpsAndLabelexist) {
  // The %0 expectations of 0 show that the line between the goto and its label was jumped over. In
  // the limits case %1 has the range 5 to 9, so a store that applied limits would leave 5 instead
  // of 1.
  const ScriptCase cases[] = {
      {"case does not matter", "goto *START2\nmov %0,9\n*Start2\nmov %1,1", {{"%0", "0"}, {"%1", "1"}}},
      {"code after the name runs", "goto *abc\n*abc mov %0,1:mov %1,2", {{"%0", "1"}, {"%1", "2"}}},
      {"label at the end of its line", "goto *abc\nmov %0,5\n*abc\nmov %1,1", {{"%0", "0"}, {"%1", "1"}}},
      {"indented label", "goto *abc\nmov %0,5\n   *abc\nmov %1,1", {{"%0", "0"}, {"%1", "1"}}},
      {"label from a string", "mov $1,\"*ABC\"\ngoto $1\nmov %0,5\n*abc\nmov %1,1", {{"%0", "0"}, {"%1", "1"}}},
      {"labelexist", "labelexist %1, *start\nlabelexist %2,*nothing\nlabelexist %3,\"*START\"",
       {{"%1", "1"}, {"%2", "0"}, {"%3", "1"}}},
      {"labelexist ignores limits", "intlimit 1,5,9\nlabelexist %1,*start", {{"%1", "1"}}},
  };
  for (const ScriptCase& c : cases) CheckScriptCase(c);
}

TEST(Labels, Errors) {
  // A missing label is reported as the script wrote it, but a duplicate in lower case: *ABC after
  // *abc names *abc. A bare star counts as a label with an empty name, so two of them collide.
  // Where no title is given, only the text line is checked.
  const ScriptCase cases[] = {
      {"missing label", "goto *nowhere", {}, "ラベル*nowhereは存在しません", "ラベルエラー"},
      {"missing label keeps its given case", "goto \"*NoWhere\"", {}, "ラベル*NoWhereは存在しません", "ラベルエラー"},
      {"label inside a line defines nothing", "mov %0,1:*abc\ngoto *abc", {}, "ラベル*abcは存在しません"},
      {"duplicate", "*abc\n*ABC", {}, "ラベル*abcの多重定義です。", "エラー"},
      {"two empty names", "*\n*", {}, "ラベル*の多重定義です。", "エラー"},
      {"labelexist target", "labelexist 5,*start", {}, "labelexistの第一引数は数字変数です。", "エラー"},
      {"string without a star", "goto \"abc\"", {},
       "ラベル名を指定すべきところで文字列が代わりに指定されましたが、文字列の先頭が*ではありません。", "実行時エラー"},
      {"no label at all", "goto 5", {}, "ラベル名が来るべきところにラベル名が来ませんでした。", "構文エラー"},
  };
  for (const ScriptCase& c : cases) CheckScriptCase(c);
}

TEST(Labels, MoreThanTenThousandLabelsAreRefused) {
  std::string labels;
  for (int i = 0; i < 9997; ++i) labels += "*l" + std::to_string(i) + "\n";  // with define, start and the last
  RunResult fits = RunStartBody("goto *last\n" + labels + "*last\n");
  EXPECT_EQ(fits.status, 0) << fits.err;
  // One label more than the run above makes 10001, and the run must fail although its goto target
  // exists.
  RunResult over = RunStartBody("goto *last\n" + labels + "*one_more\n*last\n");
  EXPECT_EQ(over.status, 1);
  EXPECT_EQ(over.err.rfind("エラー\nラベルが5000を超えました。\n", 0), 0u) << over.err;
}

// Jumps and label lines the play passes go into the label log, whether or not `labellog` is given.
TEST(Labels, PassedLabelsAreInTheLabelLog) {
  // The goto passes over *skipped, lands on *jumped and then runs on through *fallen, so the first
  // must be absent from the log and the other two present. The bracketed form picks its first
  // string for a logged label and its second otherwise.
  RunResult r = RunStartBody(
      "goto *jumped\n*skipped\nmov %9,1\n*jumped\n*fallen\n"
      "if lchk *jumped mov %1,1\nif lchk *FALLEN mov %2,1\nif lchk *skipped mov %3,1\n"
      "mov $1,[*jumped]\"seen\"\"new\"\nmov $2,[*skipped]\"seen\"\"new\"");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.Var("%1"), "1");
  EXPECT_EQ(r.Var("%2"), "1");
  EXPECT_EQ(r.Var("%3"), "0");
  EXPECT_EQ(r.Var("$1"), "seen");
  EXPECT_EQ(r.Var("$2"), "new");
}

TEST(LabelLog, JumpToLabelRecordsTheLabel) {
  UseScriptText("*Alpha\nx\n*beta\ny\n");
  BuildLabelIndex();
  // The log is shared state in this process; emptying it first means alpha can only come from the
  // jump below.
  ClearNameLog(playLogs.labels);
  JumpToLabel("ALPHA");
  EXPECT_EQ(std::string(ScriptText() + scriptCursor), "x\n*beta\ny\n");
  EXPECT_TRUE(LabelLogHolds("alpha"));
  EXPECT_FALSE(LabelLogHolds("beta"));
  // The failing jump must report the name with its capital G, not the lower-cased form used for
  // matching.
  ScriptErrorText e = CatchScriptError([] { JumpToLabel("Gamma"); });
  EXPECT_EQ(e.title, "ラベルエラー");
  EXPECT_EQ(e.text, "ラベル*Gammaは存在しません");
}

}  // namespace
