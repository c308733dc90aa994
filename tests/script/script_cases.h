// Table-driven headless runs of small scripts: expected variables, display lines or a reported error.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/game_fixture.h"
#include "support/script_errors.h"

struct ScriptCase {
  const char* name;
  const char* body;  // runs after *start; `end` is appended
  std::map<std::string, std::string> vars;  // "%3" -> "7"; names not listed are not checked
  const char* errorText = nullptr;          // when set: the run must end with this error text (and title)
  const char* errorTitle = nullptr;
  const char* define = "";                  // lines run in *define before `game`
};

// Runs the case as *define / game / *start / body / end and checks its expectations with gtest.
void CheckScriptCase(const ScriptCase& c);
// The same script layout, for tests that inspect more than variables.
RunResult RunStartBody(const std::string& body, const std::string& define = "", const std::string& events = "");

// In-process: runs f and returns the error it reported (a test failure when none).
ScriptErrorText CatchScriptError(const std::function<void()>& f);
