// Command-line parsing; the options and their meaning are a contract with authors' tests.
#include "app/command_line.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cctype>

#include "build_settings.h"
#include "platform/process.h"

namespace {

// Turns the argument list into a CommandLineResult, and supplies the help text, the version text
// and a fallback game folder. ParseCommandLine makes one pass and fills the options as it goes; a
// help or version request or the first error ends the pass at once, so later arguments are not
// looked at. It does not call DefaultGameDir itself when no folder is named.
bool ParseNumber(const std::string& text, int64_t lo, int64_t hi, int64_t& out) {
  if (text.empty()) return false;
  // strtoll reports overflow through errno but never clears it, so a value left by an earlier call
  // would reject a good number.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  // The end test refuses trailing text: "12ms" stops at 'm'. On failure `out` keeps its old value.
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool IsFile(const std::string& path) {
  struct stat st;
  // stat follows symbolic links, so a link to a plain file counts, while a folder or pipe of that
  // name does not.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool FolderHoldsScript(const std::string& dir) {
  // An empty name means the current directory; adding the slash to it would search the root
  // instead.
  std::string prefix = dir.empty() ? std::string() : dir + "/";
  if (IsFile(prefix + "qscript.dat") || IsFile(prefix + "qscript.zat")) return true;
  for (int i = 0; i < 100; ++i) {
    if (IsFile(prefix + std::to_string(i) + ".txt")) return true;
    // Single digits may also carry a leading zero: 7 tries "7.txt" and then "07.txt", but 12 tries
    // only "12.txt".
    if (i < 10 && IsFile(prefix + "0" + std::to_string(i) + ".txt")) return true;
  }
  return false;
}

std::string DefaultGameDir() {
  if (FolderHoldsScript(".")) return ".";
  std::string bin = ExecutableDirectory();
  // With no executable directory the path stays empty, as joining would make it start at the root.
  std::string installed = bin.empty() ? std::string() : bin + "/" + build_settings::installedDemoDir;
  if (!installed.empty() && FolderHoldsScript(installed)) return installed;
  // The last resort is returned without checking that it holds a script.
  return build_settings::demoDir;
}

std::string UsageText() {
  return "Usage: quorin [OPTIONS] [GAME_DIR]\n"
         "Plays the game in GAME_DIR (default: the current directory when it holds a script, else the demo).\n"
         "\n"
         "  --headless          no window and no sound device; virtual clock; message boxes on stderr\n"
         "  --events FILE       carry out the input events in FILE ('-' for standard input)\n"
         "  --text-log FILE     write every text handed to the text printer, one line each (UTF-8)\n"
         "  --dump-vars FILE    write the non-zero variables when the run ends\n"
         "  --screenshot FILE   save the displayed picture when the run ends (.png or .bmp)\n"
         "  --audio-out FILE    write the sound the run plays as a wave file (44.1 kHz 16-bit stereo)\n"
         "  --speech-log FILE   write what self-voicing says, one utterance a line, instead of speaking it\n"
         "  --save-dir DIR      where save slots and files kept across runs go\n"
         "  --debug-log FILE    open the debug window at start and write all it shows into FILE (UTF-8;\n"
         "                      '-' for standard output)\n"
         "  --time-limit MS     end the run after MS milliseconds of engine time (exit status 4)\n"
         "  --check             report what would stop or mislead the game, without playing it\n"
         "  --trace FILE        write each statement run as FILE:LINE: TEXT, one line each (UTF-8;\n"
         "                      '-' for standard output)\n"
         "  --fullscreen        start full screen\n"
         "  --scale N           open the window N times the game's size\n"
         "  --version           print the version and the build settings\n"
         "  --help              print this help\n"
         "\n"
         "Exit status: 0 the game ended, 1 a script or resource error, 2 a bad command line,\n"
         "3 the engine refused to start (another engine runs), 4 the time limit.\n"
         "With --check: 0 when nothing stops the game (warnings aside), 1 when an error was found.\n";
}

std::string VersionText() {
  char text[512];
  std::snprintf(text, sizeof text,
                "quorin %s\n"
                "qscript.dat key: 0x%02X (also the key of scrambled data files)\n"
                "qscript.zat key: 0x%02X\n"
                "debug marker file: %s\n"
                "chkdbg marker file: %s\n",
                build_settings::version, build_settings::keyDat, build_settings::keyZat,
                build_settings::debugMarker, build_settings::chkdbgMarker);
  return text;
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLineResult result;
  RunOptions& o = result.options;
  bool gameDirGiven = false;
  // Returns a copy of the result, which still carries the options read before the error.
  auto fail = [&](const std::string& message) {
    result.action = CommandLineAction::UsageError;
    result.error = message;
    return result;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool inlineValue = false;
    if (arg.rfind("--", 0) == 0) {
      // Splits at the first '=' only, so "--events=a=b" gives the value "a=b".
      size_t eq = arg.find('=');
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        inlineValue = true;
      }
    }
    auto takeValue = [&]() -> bool {
      if (inlineValue) return true;
      if (i + 1 >= args.size()) return false;
      // Advancing the loop's index keeps the value from being parsed as an argument of its own. It
      // is taken even when it starts with '-', which lets "-" name a standard stream.
      value = args[++i];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      result.action = CommandLineAction::ShowHelp;
      return result;
    }
    if (arg == "--version") {
      result.action = CommandLineAction::ShowVersion;
      return result;
    }
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--check") {
      o.check = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--events" || arg == "--text-log" || arg == "--dump-vars" || arg == "--screenshot" ||
               arg == "--save-dir" || arg == "--audio-out" || arg == "--trace" || arg == "--debug-log" ||
               arg == "--speech-log") {
      if (!takeValue() || value.empty()) return fail(arg + " needs a value");
      // The final else stands for --save-dir, so an option added to the condition above needs its
      // own branch here or its value lands in saveDir.
      if (arg == "--events") o.eventsFile = value;
      else if (arg == "--trace") o.traceFile = value;
      else if (arg == "--text-log") o.textLogFile = value;
      else if (arg == "--dump-vars") o.dumpVarsFile = value;
      else if (arg == "--screenshot") o.screenshotFile = value;
      else if (arg == "--audio-out") o.audioOutFile = value;
      else if (arg == "--debug-log") o.debugLogFile = value;
      else if (arg == "--speech-log") o.speechLogFile = value;
      else o.saveDir = value;
    } else if (arg == "--time-limit") {
      int64_t ms;
      // The upper bound is 2^40 milliseconds, about 34 years; 0 is accepted.
      if (!takeValue() || !ParseNumber(value, 0, INT64_C(1) << 40, ms)) return fail("--time-limit needs a number of milliseconds");
      o.timeLimitMs = ms;
    } else if (arg == "--scale") {
      int64_t n;
      if (!takeValue() || !ParseNumber(value, 1, 16, n)) return fail("--scale needs a whole number from 1 to 16");
      // The range check has already limited the number to 1 to 16, so the narrowing loses nothing.
      o.scale = static_cast<int>(n);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return fail("unknown option " + arg);
    } else {
      if (gameDirGiven) return fail("only one GAME_DIR may be given");
      o.gameDir = arg;
      gameDirGiven = true;
    }
  }
  if (!o.screenshotFile.empty()) {
    // The length test keeps the subtraction from wrapping below zero; a name such as "a.b" gets an
    // empty ending and is refused.
    std::string ending = o.screenshotFile.size() >= 4 ? o.screenshotFile.substr(o.screenshotFile.size() - 4) : "";
    // Makes "shot.PNG" pass. The cast to unsigned char is needed because tolower is undefined for
    // negative values other than EOF, which bytes above 127 can become.
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ending != ".png" && ending != ".bmp") return fail("--screenshot needs a name ending in .png or .bmp");
  }
  return result;
}
