// The quorin executable: command line, game folder, then the engine.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/check_mode.h"
#include "app/command_line.h"
#include "app/event_runner.h"
#include "app/run_options.h"
#include "app/startup.h"
#include "app/trace.h"
#include "platform/clock.h"


namespace {

// Output files named on the command line are relative to where quorin was started, not to the game folder.
void MakeAbsolute(std::string& path, const std::string& base) {
  // With base `/work`, `out/log.txt` becomes `/work/out/log.txt`. An empty path means the option
  // was not given, and `-` is a standard stream, so both stay as they are.
  if (!path.empty() && path != "-" && path[0] != '/') path = base + "/" + path;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  CommandLineResult parsed = ParseCommandLine(args);
  switch (parsed.action) {
    case CommandLineAction::ShowHelp: std::fputs(UsageText().c_str(), stdout); return 0;
    case CommandLineAction::ShowVersion: std::fputs(VersionText().c_str(), stdout); return 0;
    case CommandLineAction::UsageError:
      std::fprintf(stderr, "quorin: %s\n\n%s", parsed.error.c_str(), UsageText().c_str());
      return kExitUsage;
    case CommandLineAction::Run: break;
  }
  runOptions = parsed.options;
  char cwd[PATH_MAX];
  std::string base = ::getcwd(cwd, sizeof cwd) ? cwd : ".";
  // gameDir is left out on purpose: chdir below still resolves it from the starting folder.
  for (std::string* p : {&runOptions.eventsFile, &runOptions.textLogFile, &runOptions.dumpVarsFile,
                         &runOptions.screenshotFile, &runOptions.saveDir, &runOptions.traceFile,
                         &runOptions.debugLogFile, &runOptions.audioOutFile, &runOptions.speechLogFile}) {
    MakeAbsolute(*p, base);
  }
  // Check mode neither opens the trace nor reads the events, so it leaves the trace file and
  // standard input alone.
  if (!runOptions.traceFile.empty() && !runOptions.check && !OpenTrace(runOptions.traceFile)) {
    std::fprintf(stderr, "quorin: cannot write the trace %s\n", runOptions.traceFile.c_str());
    return kExitUsage;
  }

  EventParseResult events;
  if (!runOptions.eventsFile.empty() && !runOptions.check) {
    // Parsed before the engine starts, so a bad line ends the program with the usage status and no
    // part of the game has run.
    events = ReadEventFile(runOptions.eventsFile);
    if (!events.error.empty()) {
      std::fprintf(stderr, "quorin: %s\n", events.error.c_str());
      return kExitUsage;
    }
  }

  if (runOptions.gameDir.empty()) runOptions.gameDir = DefaultGameDir();
  if (::chdir(runOptions.gameDir.c_str()) != 0) {
    std::fprintf(stderr, "quorin: cannot enter the game folder %s\n", runOptions.gameDir.c_str());
    return kExitUsage;
  }

  if (runOptions.check) return RunCheck();
  // The clock must be chosen before StartEventRunner, which stores the current time as the point
  // the first `after` line counts from.
  UseVirtualClock(runOptions.headless);
  // A negative limit means that none was set.
  if (runOptions.timeLimitMs >= 0) SetVirtualClockLimit(static_cast<uint64_t>(runOptions.timeLimitMs));
  // A headless run without an event file still gets a runner, with an empty list: it then ends the
  // run at the first player wait that does not end by itself.
  if (runOptions.headless || !runOptions.eventsFile.empty()) StartEventRunner(std::move(events.lines));
  return RunEngine();
}
