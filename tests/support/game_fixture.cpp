// Headless runs of the engine in a throw-away game folder.
#include "support/game_fixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/codepage.h"

// POSIX leaves it to the program to declare this; RunRaw copies the entries to build the child's
// environment.
extern char** environ;

namespace {

// A file that is missing or cannot be opened reads as an empty string, so a run that wrote no log
// or dump gives an empty textLog and no vars.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void RemoveTree(const std::string& path) {
  std::string command = "rm -rf '" + path + "'";
  if (std::system(command.c_str()) != 0) {
  }
}

// Splits at the first '=' only, so "$1=a=b" gives "$1" -> "a=b". Lines without '=' are skipped,
// and a name listed twice keeps its last value.
std::map<std::string, std::string> ParseDump(const std::string& text) {
  std::map<std::string, std::string> vars;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    size_t eq = line.find('=');
    if (eq != std::string::npos) vars[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return vars;
}

}  // namespace

std::string ToSjis(const std::string& utf8) { return Utf8ToSjis(utf8); }
std::string ToUtf8(const std::string& sjis) { return SjisToUtf8(sjis); }

// Empty lines are kept, but the final newline adds none: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> RunResult::TextLines() const {
  std::vector<std::string> lines;
  std::istringstream in(textLog);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::string RunResult::Var(const std::string& name) const {
  auto it = vars.find(name);
  if (it != vars.end()) return it->second;
  // The prefix picks the default: an unlisted "$1" reads as "", an unlisted "%3" as "0". The empty
  // name is tested before its first character is looked at.
  return name.empty() || name[0] == '$' ? "" : "0";
}

GameFolder::GameFolder() {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkdtemp overwrites the six X's in this string, so root can be
  // taken from it only after that call.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/quorin-test-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root = pattern;
  ::mkdir((root + "/.run").c_str(), 0700);
}

GameFolder::~GameFolder() { RemoveTree(root); }

void GameFolder::WriteScript(const std::string& utf8Text, const std::string& name) const {
  WriteFile(name, Utf8ToSjis(utf8Text));
}

void GameFolder::WriteFile(const std::string& name, const std::string& bytes) const {
  std::string path = Path(name);
  // Creates each parent directory in turn, outermost first: "a/b/c.txt" makes "a", then "a/b". The
  // search starts past the slash after root, which exists already. The mkdir result is not looked
  // at, since a directory left by an earlier write is normal.
  for (size_t slash = path.find('/', root.size() + 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), 0755);
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string GameFolder::ReadFile(const std::string& name) const { return Slurp(Path(name)); }

bool GameFolder::Exists(const std::string& name) const {
  struct stat st;
  return ::stat(Path(name).c_str(), &st) == 0;
}

// Output goes to files rather than pipes: the parent only polls for the exit, and a child that
// filled an unread pipe would block until the timeout.
RunResult GameFolder::RunRaw(const std::vector<std::string>& args, int timeoutMs) const {
  std::string outPath = root + "/.run/stdout";
  std::string errPath = root + "/.run/stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  std::vector<std::string> argStore;
  argStore.push_back(QUORIN_BINARY);
  argStore.insert(argStore.end(), args.begin(), args.end());
  // These pointers refer to the strings in argStore, which must therefore be complete before the
  // first is taken and must outlive the spawn. The null entry ends the list.
  std::vector<char*> argv;
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  // Each run gets its own lock and temporary directories, so tests can run side by side.
  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e) {
    // The lengths 16 and 7 include the '=', so only these exact names are dropped; their
    // replacements are added below.
    if (std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0 && std::strncmp(*e, "TMPDIR=", 7) != 0) envStore.push_back(*e);
  }
  envStore.push_back("XDG_RUNTIME_DIR=" + root + "/.run");
  envStore.push_back("TMPDIR=" + root + "/.run");
  std::vector<char*> envp;
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  char cwd[4096];
  std::string oldCwd = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
  // The child inherits the working directory at the moment of the spawn. The test process itself
  // moves into the folder for that moment and goes back straight after.
  if (::chdir(root.c_str()) != 0) throw std::runtime_error("chdir failed");
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, QUORIN_BINARY, &actions, nullptr, argv.data(), envp.data());
  if (::chdir(oldCwd.c_str()) != 0) {
  }
  posix_spawn_file_actions_destroy(&actions);
  RunResult result;
  if (spawned != 0) throw std::runtime_error("cannot start quorin");

  int status = 0;
  int waited = 0;
  for (;;) {
    // WNOHANG keeps the wait from blocking, so the time limit can be checked between sleeps of 2
    // ms. After a kill, a blocking waitpid still collects the child, so no zombie is left.
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (waited >= timeoutMs) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      status = -1;
      break;
    }
    ::usleep(2000);
    waited += 2;
  }
  // A run ended by a signal reports 128 plus its number, as shells do: signal 11 gives 139. A
  // timeout stays apart from these as -1.
  if (status == -1) result.status = -1;
  else if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  else result.status = 128 + WTERMSIG(status);
  // Read only now, when the child has ended and its output files are complete.
  result.out = Slurp(outPath);
  result.err = Slurp(errPath);
  return result;
}

RunResult GameFolder::Run(const std::string& events, const std::vector<std::string>& extraArgs) const {
  // Both files are removed before the run, so an engine that stops before writing them cannot pass
  // off the results of an earlier run in the same folder as its own.
  std::string logPath = root + "/.run/text.log";
  std::string dumpPath = root + "/.run/vars.txt";
  ::unlink(logPath.c_str());
  ::unlink(dumpPath.c_str());
  std::vector<std::string> args = {"--headless", "--text-log", logPath, "--dump-vars", dumpPath};
  if (!events.empty()) {
    WriteFile(".run/events.txt", events);
    args.push_back("--events");
    args.push_back(root + "/.run/events.txt");
  }
  // Extra arguments go after the standard options and before the folder, which stays last.
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  args.push_back(root);
  RunResult result = RunRaw(args);
  result.textLog = Slurp(logPath);
  result.vars = ParseDump(Slurp(dumpPath));
  return result;
}

// The folder is deleted on return; the result stays valid because it holds copies of the files'
// contents.
RunResult RunScript(const std::string& utf8Script, const std::string& events) {
  GameFolder game;
  game.WriteScript(utf8Script);
  return game.Run(events);
}

void ExpectScriptError(const RunResult& r, const std::string& title, const std::string& text,
                       const std::string& context) {
  EXPECT_EQ(r.status, 1) << context;
  // The title is a line of its own with the text on the next, so "エラー" never matches "構文エラー".
  const std::string report = title + "\n" + text;
  // A report counts at the very start of stderr or right after a newline. Only its beginning is
  // fixed: more may follow the expected text on its line.
  EXPECT_TRUE(r.err.rfind(report, 0) == 0 || r.err.find("\n" + report) != std::string::npos)
      << context << "\n" << r.err;
}
