// Test fixtures: a game folder made in the test, and a headless run of the quorin executable on it.
#pragma once

#include <map>
#include <string>
#include <vector>

struct RunResult {
  int status = -1;           // exit status, or -1 when the run had to be killed
  std::string out;           // stdout
  std::string err;           // stderr (UTF-8)
  std::string textLog;       // the --text-log file
  std::map<std::string, std::string> vars;  // the --dump-vars file: "%3" -> "-45", "$1" -> "abc", "?1[2]" -> "7"
  std::vector<std::string> TextLines() const;
  // The variable's value in the dump ("0" for numbers and "" for strings it does not list).
  std::string Var(const std::string& name) const;
};

class GameFolder {
public:
  GameFolder();
  ~GameFolder();
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  const std::string& dir() const { return root; }
  std::string Path(const std::string& name) const { return root + "/" + name; }
  // Writes a script file, converting the UTF-8 text of the test to Shift-JIS.
  void WriteScript(const std::string& utf8Text, const std::string& name = "0.txt") const;
  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;
  bool Exists(const std::string& name) const;

  // Runs `quorin --headless` on the folder with a text log and a variable dump; events are written to a file.
  RunResult Run(const std::string& events = "", const std::vector<std::string>& extraArgs = {}) const;
  // Runs quorin with exactly these arguments (no --headless added), in the folder.
  RunResult RunRaw(const std::vector<std::string>& args, int timeoutMs = 60000) const;

private:
  std::string root;
};

// Shorthand for tests that only need one script: *define / game / *start are not added.
RunResult RunScript(const std::string& utf8Script, const std::string& events = "");

// One row of a table of script errors: the script lines that cause it, and the title and text of its report.
struct ScriptErrorCase {
  const char* lines;
  const char* title;
  const char* text;
};

// The run ended with a script error (status 1) whose report shows this title as a line of its own with this text on the next; context labels failures.
void ExpectScriptError(const RunResult& r, const std::string& title, const std::string& text,
                       const std::string& context);

std::string ToSjis(const std::string& utf8);
std::string ToUtf8(const std::string& sjis);
