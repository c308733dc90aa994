// The real window on a virtual X display: its size, the menu bar in a screenshot, and full screen and back.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "support/game_fixture.h"
#include "support/movie_files.h"

extern char** environ;

namespace {

bool Executable(const char* path) { return ::access(path, X_OK) == 0; }

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, int stdoutFd,
            const std::string& errFile) {
  std::vector<std::string> argStore = args;
  std::vector<char*> argv;
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  for (char** e = environ; *e; ++e) {
    bool replaced = false;
    for (const std::string& x : extraEnv) replaced |= std::strncmp(*e, x.c_str(), x.find('=') + 1) == 0;
    if (!replaced) envStore.push_back(*e);
  }
  envStore.insert(envStore.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> envp;
  for (std::string& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
  else posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  if (posix_spawn(&pid, argStore[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// A private X server for the test; it goes when the test ends.
class VirtualDisplay {
public:
  VirtualDisplay(const std::string& logFile) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    // -displayfd: the server picks a free display and writes its number, so parallel tests never collide.
    pid = Spawn({"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {}, fds[1],
                logFile);
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) name = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }
  std::string name;

private:
  pid_t pid = -1;
};

std::string RunTool(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

struct TopWindow {
  std::string id;
  std::string line;  // as xwininfo lists it, with the caption in quotes
  int width = 0;
  int height = 0;
};

// The engine's top-level window as xwininfo lists it: `0x200008 (has no name): ("quorin" "quorin")  640x500+...`.
bool FindEngineWindow(const std::string& display, TopWindow& found) {
  std::istringstream lines(RunTool("DISPLAY=" + display + " xwininfo -root -children 2>/dev/null"));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find("(\"quorin\"") == std::string::npos) continue;
    size_t start = line.find("0x");
    size_t end = line.find(' ', start);
    size_t size = line.find(")  ");
    if (start == std::string::npos || end == std::string::npos || size == std::string::npos) continue;
    found.id = line.substr(start, end - start);
    found.line = line;
    if (std::sscanf(line.c_str() + size + 3, "%dx%d", &found.width, &found.height) == 2) return true;
  }
  return false;
}

// What a window manager sends when the player clicks the close box: a WM_PROTOCOLS client message carrying
// WM_DELETE_WINDOW. Spoken in the X protocol itself over the display's socket, so no X library is needed here.
class RawXConnection {
public:
  explicit RawXConnection(const std::string& display) {
    fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "/tmp/.X11-unix/X%s", display.c_str() + 1);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return;
    // Little-endian client, protocol 11.0, no authorisation (a private Xvfb grants local clients).
    std::string setup = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::string head;
    if (!Send(setup) || !Receive(8, head) || head[0] != 1) return;
    std::string rest;
    connected = Receive(static_cast<size_t>(Little16(head, 6)) * 4, rest);
  }
  ~RawXConnection() {
    if (fd >= 0) ::close(fd);
  }

  bool SendDeleteWindow(uint32_t window) {
    uint32_t protocols = InternAtom("WM_PROTOCOLS");
    uint32_t deleteWindow = InternAtom("WM_DELETE_WINDOW");
    if (!connected || protocols == 0 || deleteWindow == 0) return false;
    std::string request = {25, 0};  // SendEvent, no propagation
    Put16(request, 11);
    Put32(request, window);
    Put32(request, 0);  // event mask: to the window's own client
    std::string event = {33, 32, 0, 0};  // ClientMessage, format 32
    Put32(event, window);
    Put32(event, protocols);
    Put32(event, deleteWindow);
    event.resize(32, 0);  // the rest of the data, and a timestamp of 0 (CurrentTime)
    request += event;
    // A request after it with a reply shows that the server has carried the event out.
    return Send(request) && InternAtom("WM_PROTOCOLS") == protocols;
  }

private:
  static uint16_t Little16(const std::string& d, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(d[at]) | static_cast<uint8_t>(d[at + 1]) << 8);
  }
  static void Put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
  }
  static void Put32(std::string& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xffff));
    Put16(out, static_cast<uint16_t>(v >> 16));
  }
  bool Send(const std::string& bytes) {
    return fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  bool Receive(size_t count, std::string& out) {
    out.assign(count, '\0');
    for (size_t done = 0; done < count;) {
      ssize_t n = ::read(fd, out.data() + done, count - done);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }
  // 0 when the server refuses.
  uint32_t InternAtom(const std::string& name) {
    std::string request = {16, 0};  // InternAtom, create when missing
    Put16(request, static_cast<uint16_t>(2 + (name.size() + 3) / 4));
    Put16(request, static_cast<uint16_t>(name.size()));
    Put16(request, 0);
    request += name;
    request.resize(8 + (name.size() + 3) / 4 * 4, '\0');
    std::string reply;
    if (!Send(request) || !Receive(32, reply) || reply[0] != 1) return 0;
    return static_cast<uint32_t>(Little16(reply, 8)) | static_cast<uint32_t>(Little16(reply, 10)) << 16;
  }

  int fd = -1;
  bool connected = false;
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, top row first
  uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

uint32_t BigEndian32(const std::string& d, size_t at) {
  return (uint32_t{static_cast<uint8_t>(d[at])} << 24) | (uint32_t{static_cast<uint8_t>(d[at + 1])} << 16) |
         (uint32_t{static_cast<uint8_t>(d[at + 2])} << 8) | static_cast<uint8_t>(d[at + 3]);
}

// An X window dump of a true-colour window (32 bits per pixel, as a 24-bit Xvfb screen writes it).
bool ReadXwd(const std::string& path, Picture& picture) {
  std::ifstream in(path, std::ios::binary);
  std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() < 100) return false;
  uint32_t headerSize = BigEndian32(d, 0), width = BigEndian32(d, 16), height = BigEndian32(d, 20);
  uint32_t byteOrder = BigEndian32(d, 28), bitsPerPixel = BigEndian32(d, 44), bytesPerLine = BigEndian32(d, 48);
  uint32_t colours = BigEndian32(d, 76);
  if (bitsPerPixel != 32 || width == 0 || height == 0) return false;
  size_t data = headerSize + size_t{colours} * 12;
  if (d.size() < data + size_t{bytesPerLine} * height) return false;
  picture.rgb.clear();
  picture.width = static_cast<int>(width);
  picture.height = static_cast<int>(height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      size_t at = data + size_t{y} * bytesPerLine + size_t{x} * 4;
      const uint8_t* p = reinterpret_cast<const uint8_t*>(d.data()) + at;
      uint32_t v = byteOrder == 0 ? uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 : BigEndian32(d, at);
      picture.rgb.push_back(v & 0xffffff);
    }
  }
  return true;
}

// The exit status, or -1 when the engine had to be killed after 30 s.
int WaitForExit(pid_t engine) {
  int status = -1;
  for (int i = 0; i < 3000; ++i) {
    if (::waitpid(engine, &status, WNOHANG) == engine) return status;
    ::usleep(10000);
  }
  ::kill(engine, SIGKILL);
  ::waitpid(engine, nullptr, 0);
  return -1;
}

// True until 14 s have passed since `start`, a second before the first timed event of either test.
bool BeforeFirstEvent(std::chrono::steady_clock::time_point start) {
  return std::chrono::steady_clock::now() - start < std::chrono::seconds(14);
}

bool ToolsInstalled() {
  return Executable("/usr/bin/Xvfb") && Executable("/usr/bin/xwd") && Executable("/usr/bin/xwininfo");
}

// D-Bus, fontconfig and the X drivers that SDL loads keep small allocations until the process ends; a sanitized
// build would count them as the engine's leaks. The engine's own code is leak-checked by the headless tests.
constexpr const char* kNoLeakCheck = "LSAN_OPTIONS=detect_leaks=0";

// The engine on the display, with the folder's events file, a 30 s limit and its stderr kept in the folder.
pid_t StartEngine(const GameFolder& game, const VirtualDisplay& display, const std::vector<std::string>& extraArgs = {}) {
  std::vector<std::string> args = {QUORIN_BINARY, "--events", game.Path(".run/events.txt"), "--time-limit", "30000"};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  args.push_back(game.dir());
  return Spawn(args,
               {"DISPLAY=" + display.name, "XDG_RUNTIME_DIR=" + game.Path(".run"), "TMPDIR=" + game.Path(".run"),
                "SDL_AUDIODRIVER=dummy", kNoLeakCheck},
               -1, game.Path(".run/stderr"));
}

// Screenshots until the first frame with the bar is up (a window that is mapped but not yet drawn is black).
// A loaded machine with a cold font cache can take seconds to get there: the first timed event leaves 15 s.
bool WaitForMenuBarDrawn(const std::string& display, const GameFolder& game, std::chrono::steady_clock::time_point start,
                         TopWindow& window, Picture& shot) {
  bool drawn = false;
  while (!drawn && BeforeFirstEvent(start)) {
    ::usleep(50000);
    if (!FindEngineWindow(display, window)) continue;
    RunTool("DISPLAY=" + display + " xwd -silent -id " + window.id + " -out " + game.Path(".run/window.xwd") +
            " 2>/dev/null");
    if (!ReadXwd(game.Path(".run/window.xwd"), shot)) continue;
    for (int x = 0; x < shot.width && !drawn; ++x) drawn = shot.At(x, 0) != 0;
  }
  return drawn;
}

size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

TEST(WindowUnderXvfb, ShowsTheGameSizeUnderTheMenuBarAndSwitchesFullScreen) {
  if (!ToolsInstalled()) {
    GTEST_SKIP() << "Xvfb, xwd or xwininfo is not installed (tools/setup-debian installs them)";
  }
  GameFolder game;
  VirtualDisplay display(game.Path(".run/xvfb.log"));
  ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
  // The script waits for clicks and records the full-screen state after each; the timed events switch full
  // screen and back through the menu and through Alt+Enter, well after the screenshot below.
  game.WriteScript("*define\ngame\n*start\nclick\nisfull %1\nclick\nisfull %2\nclick\nisfull %3\nend\n");
  game.WriteFile(".run/events.txt",
                 "after 15000 menu FULL\nafter 300 click\n"
                 "after 300 hold alt\nafter 0 key return\nafter 0 release alt\nafter 300 click\n"
                 "after 300 hold alt\nafter 0 key return\nafter 0 release alt\nafter 300 click\n");
  auto start = std::chrono::steady_clock::now();
  pid_t engine = StartEngine(game, display, {"--dump-vars", game.Path(".run/vars.txt")});
  ASSERT_GT(engine, 0);

  TopWindow window;
  Picture shot;
  bool drawn = WaitForMenuBarDrawn(display.name, game, start, window, shot);
  ASSERT_TRUE(drawn) << "no window with a menu bar appeared; last window " << window.id << " " << window.width << "x"
                     << window.height << ", screenshot " << shot.width << "x" << shot.height;

  // The client area: the game's 640 x 480 at the bottom, all black while no picture exists, under a bar.
  EXPECT_EQ(shot.width, 640);
  ASSERT_GT(shot.height, 480);
  EXPECT_LE(shot.height, 480 + 40);
  int barHeight = shot.height - 480;
  bool pictureBlack = true;
  for (int y = barHeight; y < shot.height && pictureBlack; ++y) {
    for (int x = 0; x < shot.width && pictureBlack; ++x) pictureBlack = shot.At(x, y) == 0;
  }
  EXPECT_TRUE(pictureBlack);
  std::set<uint32_t> barColours;
  int barPixelsNotBlack = 0;
  for (int y = 0; y < barHeight; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      barColours.insert(shot.At(x, y));
      barPixelsNotBlack += shot.At(x, y) != 0;
    }
  }
  // The bar's background fills it, and its item texts add further shades.
  EXPECT_GT(barPixelsNotBlack, shot.width * barHeight / 2);
  EXPECT_GE(barColours.size(), 3u);

  int status = WaitForExit(engine);
  ASSERT_NE(status, -1) << "the engine did not end";
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status) << "\n" << game.ReadFile(".run/stderr");
  EXPECT_EQ(WEXITSTATUS(status), 0) << game.ReadFile(".run/stderr");
  // Full screen after FULL, windowed after the first Alt+Enter, full screen after the second.
  EXPECT_EQ(game.ReadFile(".run/vars.txt"), "%1=1\n%3=1\n");
}

TEST(WindowUnderXvfb, DeletemenuLeavesTheWindowTheGameSizeWithTheScriptsCaption) {
  if (!ToolsInstalled()) GTEST_SKIP() << "Xvfb, xwd or xwininfo is not installed";
  GameFolder game;
  VirtualDisplay display(game.Path(".run/xvfb.log"));
  ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
  game.WriteScript(";mode400\n*define\ndeletemenu\ncaption \"題名 A\"\ngame\n*start\nclick\nend\n");
  game.WriteFile(".run/events.txt", "after 15000 click\n");
  auto start = std::chrono::steady_clock::now();
  pid_t engine = StartEngine(game, display);
  ASSERT_GT(engine, 0);
  // Shown at the size of the ;mode400 header, with no room for a bar.
  // The Shift-JIS caption reaches the window manager as UTF-8 (the define block sets it after the sizing).
  TopWindow window;
  bool sized = false;
  bool captioned = false;
  while (!(sized && captioned) && BeforeFirstEvent(start)) {
    ::usleep(50000);
    if (!FindEngineWindow(display.name, window)) continue;
    sized = window.width == 400 && window.height == 300;
    captioned = window.line.find("\"題名 A\"") != std::string::npos;
  }
  EXPECT_TRUE(sized) << window.width << "x" << window.height;
  EXPECT_TRUE(captioned) << window.line;
  int status = WaitForExit(engine);
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << game.ReadFile(".run/stderr");
  EXPECT_EQ(WEXITSTATUS(status), 0) << game.ReadFile(".run/stderr");
}

TEST(WindowUnderXvfb, TheTraceOfAWindowRunListsItsStatements) {
  if (!ToolsInstalled()) GTEST_SKIP() << "Xvfb, xwd or xwininfo is not installed";
  GameFolder game;
  VirtualDisplay display(game.Path(".run/xvfb.log"));
  ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
  game.WriteScript("*define\ngame\n*start\nmov %0,1\nclick\nend\n");
  game.WriteFile(".run/events.txt", "click\n");
  pid_t engine = StartEngine(game, display, {"--trace", game.Path("trace.txt")});
  ASSERT_GT(engine, 0);
  int status = WaitForExit(engine);
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << game.ReadFile(".run/stderr");
  EXPECT_EQ(WEXITSTATUS(status), 0) << game.ReadFile(".run/stderr");
  EXPECT_EQ(game.ReadFile("trace.txt"), "0.txt:2: game\n0.txt:4: mov %0,1\n0.txt:5: click\n0.txt:6: end\n");
}

TEST(WindowUnderXvfb, OneClickOnTheCloseBoxAsksOnce) {
  if (!ToolsInstalled()) GTEST_SKIP() << "Xvfb, xwd or xwininfo is not installed";
  GameFolder game;
  VirtualDisplay display(game.Path(".run/xvfb.log"));
  ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
  // The script never waits for the player, so the event lines are only taken by the close box: the first box is
  // answered No, and a second box would take the Yes it gets when no answer line is next.
  game.WriteScript("*define\ngame\n*start\n*loop\nwait 100\ngoto *loop\n");
  game.WriteFile(".run/events.txt", "answer no\nafter 1500 quit\n");
  auto start = std::chrono::steady_clock::now();
  pid_t engine = StartEngine(game, display);
  ASSERT_GT(engine, 0);
  TopWindow window;
  Picture shot;
  ASSERT_TRUE(WaitForMenuBarDrawn(display.name, game, start, window, shot)) << "no window appeared";
  RawXConnection x(display.name);
  ASSERT_TRUE(x.SendDeleteWindow(static_cast<uint32_t>(std::stoul(window.id, nullptr, 16))));
  int status = WaitForExit(engine);
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << game.ReadFile(".run/stderr");
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(CountOf(game.ReadFile(".run/stderr"), "終了確認\n終了しますか？\n"), 1u) << game.ReadFile(".run/stderr");
}

TEST(WindowUnderXvfb, AMovieIsDrawnInItsRectangleOverTheGamePicture) {
  if (!ToolsInstalled()) GTEST_SKIP() << "Xvfb, xwd or xwininfo is not installed";
  GameFolder game;
  VirtualDisplay display(game.Path(".run/xvfb.log"));
  ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
  AviSpec spec;
  spec.frames = {Solid(0xff0000)};
  game.WriteFile("m.avi", AviBytes(spec));
  // The movie loops while the script never waits for the player; the close box ends the run.
  game.WriteScript("*define\ngame\n*start\nbg white,1\nmovie \"m.avi\",async,loop,pos,100,100,200,100\n"
                   "*loop\nwait 100\ngoto *loop\n");
  game.WriteFile(".run/events.txt", "");
  auto start = std::chrono::steady_clock::now();
  pid_t engine = StartEngine(game, display);
  ASSERT_GT(engine, 0);
  TopWindow window;
  Picture shot;
  bool shown = false;
  int bar = 0;
  while (!shown && BeforeFirstEvent(start)) {
    ::usleep(50000);
    if (!FindEngineWindow(display.name, window)) continue;
    RunTool("DISPLAY=" + display.name + " xwd -silent -id " + window.id + " -out " + game.Path(".run/window.xwd") +
            " 2>/dev/null");
    if (!ReadXwd(game.Path(".run/window.xwd"), shot) || shot.height <= 480) continue;
    bar = shot.height - 480;
    shown = shot.At(200, bar + 150) == 0xff0000;
  }
  ASSERT_TRUE(shown) << "the movie did not appear; " << shot.width << "x" << shot.height;
  // Inside the rectangle the video, around it the game picture.
  EXPECT_EQ(shot.At(100, bar + 100), 0xff0000u);
  EXPECT_EQ(shot.At(299, bar + 199), 0xff0000u);
  EXPECT_EQ(shot.At(99, bar + 150), 0xffffffu);
  EXPECT_EQ(shot.At(300, bar + 150), 0xffffffu);
  EXPECT_EQ(shot.At(200, bar + 200), 0xffffffu);
  RawXConnection x(display.name);
  ASSERT_TRUE(x.SendDeleteWindow(static_cast<uint32_t>(std::stoul(window.id, nullptr, 16))));
  int status = WaitForExit(engine);
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << game.ReadFile(".run/stderr");
  EXPECT_EQ(WEXITSTATUS(status), 0) << game.ReadFile(".run/stderr");
}

}  // namespace
