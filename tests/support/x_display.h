// Tests of the real window: a private Xvfb display (optionally with a window manager), the engine started on it,
// screenshots of its window, pointer and key input through xdotool, and the close request a window manager sends.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class GameFolder;

// Starts a program with extra environment entries (replacing those of the same name); its stdout goes to
// `stdoutFd` (or nowhere), its stderr into `errFile`.
pid_t SpawnProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, int stdoutFd,
                   const std::string& errFile);

// A private X server for the test; it goes when the test ends, with the window manager when one was asked for.
class VirtualDisplay {
public:
  explicit VirtualDisplay(const std::string& logFile, bool withWindowManager = false,
                          const std::string& homeForWindowManager = "");
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  std::string name;  // ":N", empty when the server did not start

private:
  pid_t server = -1;
  pid_t windowManager = -1;
};

// The output of a shell command.
std::string RunCommand(const std::string& command);

struct TopWindow {
  std::string id;
  std::string line;  // as xwininfo lists it, with the caption in quotes
  int width = 0;
  int height = 0;
};
// The engine's window as xwininfo lists it (under a window manager's frame too).
bool FindEngineWindow(const std::string& display, TopWindow& found);

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, top row first
  uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};
// A screenshot of the window through xwd.
bool ShootWindow(const std::string& display, const TopWindow& window, const std::string& xwdFile, Picture& shot);

// xdotool on the display: moves the pointer to (x, y) of the window and clicks there, or types a key (by its
// X name) into the window that has the keyboard focus.
void ClickInWindow(const std::string& display, const TopWindow& window, int x, int y);
void MovePointerInWindow(const std::string& display, const TopWindow& window, int x, int y);
void PressKey(const std::string& display, const std::string& keyName);

// Binds keysyms (0x01000000 + code point for a Unicode character) to spare keycodes for good, so that PressKey can
// type characters the keyboard lacks without rebinding a key around each keystroke.
bool MapSpareKeys(const std::string& display, const std::vector<uint32_t>& keysyms);

// What a window manager sends when the player clicks the close box, spoken in the X protocol itself.
bool SendDeleteWindow(const std::string& display, const TopWindow& window);

// The exit status, or -1 when the engine had to be killed after `limit`.
int WaitForExit(pid_t engine, std::chrono::milliseconds limit = std::chrono::seconds(30));

bool XToolsInstalled();
bool XdotoolInstalled();
bool WindowManagerInstalled();

// D-Bus, fontconfig and the X drivers that SDL loads keep small allocations until the process ends; a sanitized
// build would count them as the engine's leaks. The engine's own code is leak-checked by the headless tests.
inline constexpr const char* kNoLeakCheck = "LSAN_OPTIONS=detect_leaks=0";

// The engine on the display with `args` before the game folder; its stderr in the folder's .run/stderr, its lock
// and temporary files in .run.
// `extraEnv` entries replace the defaults (SDL_AUDIODRIVER=dummy among them).
pid_t StartEngineOnDisplay(const GameFolder& game, const VirtualDisplay& display, const std::vector<std::string>& args,
                           const std::vector<std::string>& extraEnv = {});

// A rectangle of a screenshot, its edges included; empty when right < left.
struct ShotRect {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool Empty() const { return right < left || bottom < top; }
  int Height() const { return bottom - top + 1; }
};
// The smallest rectangle holding the pixels of `area` that are not `colour` (empty when there are none).
ShotRect PixelsOtherThan(const Picture& shot, uint32_t colour, ShotRect area);

// The engine on its own display, watched through screenshots of a game whose picture is one colour: the window is
// found again for each (a window manager may have moved it), and the menu bar is the band of rows at the top that
// are not the picture's colour.
class WindowSession {
public:
  // Everything a loaded machine may take to show a window or a change in it.
  static constexpr std::chrono::seconds kShowLimit{45};

  WindowSession(GameFolder& game, uint32_t pictureColour, bool windowManager = false);
  bool Start(const std::vector<std::string>& args, const std::vector<std::string>& env = {});

  // Screenshots until `done` holds, for at most kShowLimit.
  template <typename Done>
  bool Poll(Done done) {
    auto end = std::chrono::steady_clock::now() + kShowLimit;
    while (std::chrono::steady_clock::now() < end) {
      if (Shoot() && done()) return true;
      Pause();
    }
    return false;
  }
  // Until the picture shows under the bar.
  bool WaitForPicture();
  ShotRect PictureArea() const { return {0, bar, shot.width - 1, shot.height - 1}; }
  // The pixels of the picture's area that are not its colour: what is drawn over it.
  ShotRect OverPicture(ShotRect area) const { return PixelsOtherThan(shot, pictureColour, area); }
  // Ends the run as SIGTERM does; its exit status, or -1 when it had to be killed.
  int Stop();

  GameFolder& game;
  VirtualDisplay display;
  const uint32_t pictureColour;
  pid_t engine = -1;
  TopWindow window;
  Picture shot;
  int bar = 0;

private:
  bool Shoot();
  static void Pause();
};
