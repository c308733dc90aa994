// The check mode: two walks over the script (the first gathers what the script declares, the second reads every
// statement against it), the paths that can be followed after them, and the report.
#include "app/check_mode.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "app/command_families.h"
#include "app/script_lines.h"
#include "archive/archive_set.h"
#include "platform/codepage.h"
#include "script/cursor.h"
#include "script/error.h"
#include "script/labels.h"
#include "script/loader.h"
#include "script/variables.h"

namespace {

ScriptLines checkLines;

// The readers read without values for as long as the check runs.
class CheckOnlyReading {
public:
  CheckOnlyReading() { readersCheckOnly = true; }
  ~CheckOnlyReading() { readersCheckOnly = false; }
  CheckOnlyReading(const CheckOnlyReading&) = delete;
  CheckOnlyReading& operator=(const CheckOnlyReading&) = delete;
};

// Where a label's line is: its entry holds where execution continues, behind the line feed of a label alone.
int32_t LabelLine(int32_t entryOffset) {
  return entryOffset > 0 && ByteAt(entryOffset - 1) == '\n' ? entryOffset - 1 : entryOffset;
}

void NoteDuplicateLabel(void* context, std::string_view name, int32_t offset, int32_t firstOffset) {
  auto& findings = *static_cast<std::vector<Finding>*>(context);
  findings.push_back({offset, Severity::Error,
                      "label *" + SjisToUtf8(name) + " is defined twice (first at " + PlaceOf(LabelLine(firstOffset)) +
                          "); the engine refuses the script"});
}

void NoteTooManyLabels(void* context, int32_t offset) {
  auto& findings = *static_cast<std::vector<Finding>*>(context);
  findings.push_back({offset, Severity::Error,
                      "more than " + std::to_string(kMaxLabels) + " labels; the engine refuses the script"});
}

// The archives as the define block sets them up, so that resources are looked up where the game finds them.
void MountArchivesAsDeclared() {
  ClearArchiveSet();
  const CheckWalk& w = checkWalk;
  archiveSet.archiveMode = w.archiveMode;
  archiveSet.prefixOneByte = w.prefixOneByte;
  archiveSet.prefixTwoBytes = w.prefixTwoBytes;
  archiveSet.archiveDirectory.Assign(w.archiveDirectory);
  archiveSet.extraArchiveDirectory.Assign(w.extraArchiveDirectory);
  if (archiveSet.archiveMode) MountArchives();
}

size_t StatementIndexAt(int32_t offset) {
  const auto& s = checkWalk.statements;
  return static_cast<size_t>(
      std::lower_bound(s.begin(), s.end(), offset, [](const StatementRecord& r, int32_t o) { return r.offset < o; }) -
      s.begin());
}

enum class PathEnd { Found, Stops, Lost, ScriptEnd };

struct PathResult {
  PathEnd end;
  size_t at;
};

// Follows the statements from `from` in the order they run, through jumps to literal labels, until `visit`
// says it has found what it looks for, the path stops (end, return, game), or it goes where the check cannot
// follow (a choice, a computed jump). Statements behind an if run only sometimes: they neither end the path nor
// are followed.
template <typename Visit>
PathResult FollowPath(size_t from, Visit&& visit) {
  constexpr size_t kStepLimit = 1000000;
  const auto& s = checkWalk.statements;
  std::unordered_set<size_t> jumpedTo;
  size_t steps = 0;
  for (size_t i = from; i < s.size();) {
    if (++steps > kStepLimit) return {PathEnd::Lost, i};
    const StatementRecord& r = s[i];
    if (visit(r)) return {PathEnd::Found, i};
    if ((r.flags & kConditional) == 0) {
      if (r.flow == Flow::Stop) return {PathEnd::Stops, i};
      if (r.flow == Flow::Branch) return {PathEnd::Lost, i};
      if (r.flow == Flow::Jump) {
        size_t j = StatementIndexAt(r.target);
        if (!jumpedTo.insert(j).second) return {PathEnd::Lost, i};
        i = j;
        continue;
      }
    }
    ++i;
  }
  return {PathEnd::ScriptEnd, s.size()};
}

void CheckDefineBlock(std::unordered_set<int32_t>& reported) {
  int32_t define = FindLabel("define");
  if (define < 0) return;
  FollowPath(StatementIndexAt(define), [&](const StatementRecord& r) {
    if ((r.flags & kTextStatement) && reported.insert(r.offset).second) {
      checkWalk.findings.push_back({r.offset, Severity::Error, "display line inside the *define block"});
    }
    return false;
  });
}

void CheckForLoops() {
  const auto& s = checkWalk.statements;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((s[i].flags & kForStatement) == 0 || (s[i].flags & kConditional)) continue;
    int depth = 1;
    PathResult path = FollowPath(i + 1, [&](const StatementRecord& r) {
      if ((r.flags & kForStatement) && !(r.flags & kConditional)) ++depth;
      if (r.flags & kNextStatement) {
        if (r.flags & kConditional) return depth == 1;
        return --depth == 0;
      }
      return false;
    });
    if (path.end == PathEnd::Stops) {
      checkWalk.findings.push_back(
          {s[i].offset, Severity::Error, "for: no next on the path after it, which ends at " + PlaceOf(s[path.at].offset)});
    } else if (path.end == PathEnd::ScriptEnd) {
      checkWalk.findings.push_back(
          {s[i].offset, Severity::Error, "for: no next on the path after it, which runs to the end of the script"});
    }
  }
}

void CheckStrayText(const std::unordered_set<int32_t>& reported) {
  for (const StatementRecord& r : checkWalk.statements) {
    if (!(r.flags & kAfterArguments) || reported.count(r.offset)) continue;
    checkWalk.findings.push_back({r.offset, Severity::Warning,
                                  checkWalk.strayText[r.offset] +
                                      " reads no more arguments: what follows it is shown as text"});
  }
}

void CheckRequiredLabels() {
  if (FindLabel("define") < 0) {
    checkWalk.findings.push_back({0, Severity::Error, "the script has no *define label: the engine cannot start it"});
  }
  if (FindLabel("start") < 0) {
    checkWalk.findings.push_back({0, Severity::Error, "the script has no *start label: play cannot begin"});
  }
}

}  // namespace

std::string PlaceOf(int32_t offset) {
  ScriptPlace place = LocateLine(checkLines, offset);
  return *place.file + ":" + std::to_string(place.line);
}

CheckReport CheckGame() {
  CheckOnlyReading checkOnly;
  checkWalk = CheckWalk{};
  ResetVariableDeclarations();
  ClearArchiveSet();
  BuildCommandTable();
  LoadScript();
  BuildScriptLines(checkLines);

  std::vector<Finding>& findings = checkWalk.findings;
  // Room for as many labels as there are '*' bytes, so the name table is never rebuilt while it fills.
  const size_t stars = static_cast<size_t>(std::count(script.text.begin(), script.text.end(), '*'));
  labelIndex.byName.reserve(stars);
  labelIndex.entries.reserve(stars);
  LabelIndexFaults faults{&findings, NoteDuplicateLabel, NoteTooManyLabels};
  try {
    BuildLabelIndex(&faults);
  } catch (const ScriptError& error) {
    // A label the indexer cannot read stops the engine before anything runs; nothing after it is indexed.
    findings.push_back({error.offset, Severity::Error, SjisToUtf8(error.text) + " (" + SjisToUtf8(error.title) + ")"});
  }

  checkWalk.reporting = false;
  WalkScript();
  MountArchivesAsDeclared();
  checkWalk.reporting = true;
  WalkScript();

  std::unordered_set<int32_t> reported;
  CheckRequiredLabels();
  CheckDefineBlock(reported);
  CheckForLoops();
  CheckStrayText(reported);

  CheckReport report;
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding& a, const Finding& b) { return a.offset < b.offset; });
  for (Finding& f : findings) {
    if (!report.findings.empty() && report.findings.back().offset == f.offset && report.findings.back().text == f.text) {
      continue;
    }
    (f.severity == Severity::Error ? report.errors : report.warnings) += 1;
    report.findings.push_back(std::move(f));
  }
  findings.clear();
  ClearArchiveSet();
  return report;
}

std::string FormatFinding(const Finding& finding) {
  return PlaceOf(finding.offset) + (finding.severity == Severity::Error ? ": error: " : ": warning: ") + finding.text;
}

int RunCheck() {
  CheckReport report = CheckGame();
  for (const Finding& f : report.findings) std::printf("%s\n", FormatFinding(f).c_str());
  std::printf("%d error%s, %d warning%s\n", report.errors, report.errors == 1 ? "" : "s", report.warnings,
              report.warnings == 1 ? "" : "s");
  std::fflush(stdout);
  return report.errors == 0 ? 0 : 1;
}
