// Headless runs behind the table-driven script tests.
#include "script_cases.h"

#include <gtest/gtest.h>

#include "script/error.h"

// Wraps a script body in the *define and *start layout, runs it headless and compares status,
// stderr and variables with the case. Line breaks are added only where a part lacks one, so a
// fragment may end either way. In-process errors take a separate path, caught as ScriptError and
// converted to UTF-8.
RunResult RunStartBody(const std::string& body, const std::string& define, const std::string& events) {
  std::string script = "*define\n" + define + (define.empty() || define.back() == '\n' ? "" : "\n") + "game\n*start\n" +
                       body + (body.empty() || body.back() == '\n' ? "" : "\n") + "end\n";
  return RunScript(script, events);
}

void CheckScriptCase(const ScriptCase& c) {
  SCOPED_TRACE(c.name);
  RunResult r = RunStartBody(c.body, c.define);
  if (c.errorText != nullptr) {
    EXPECT_EQ(r.status, 1) << r.err;
    // The report is the title line, then the text line, exactly.
    std::string text = std::string("\n") + c.errorText + "\n";
    EXPECT_NE(r.err.find(text), std::string::npos) << "stderr: " << r.err;
    if (c.errorTitle != nullptr) {
      // Position 0 as the only start makes the title the very first output.
      EXPECT_EQ(r.err.rfind(c.errorTitle + text, 0), 0u) << "stderr: " << r.err;
    }
  } else {
    EXPECT_EQ(r.status, 0) << r.err;
  }
  // Checked after failed runs too, so an error case may also list variables.
  for (const auto& [name, value] : c.vars) EXPECT_EQ(r.Var(name), value) << name;
}

ScriptErrorText CatchScriptError(const std::function<void()>& f) {
  try {
    f();
  } catch (const ScriptError& thrown) {
    return InUtf8(thrown);
  }
  // Does not stop the test; the caller goes on with empty title and text.
  ADD_FAILURE() << "no script error was reported";
  return {};
}
