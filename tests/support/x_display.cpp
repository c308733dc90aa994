// The real window's test helpers: Xvfb, xwininfo, xwd, xdotool and a raw X connection.
#include "support/x_display.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "support/game_fixture.h"

extern char** environ;

namespace {

bool Executable(const char* path) { return ::access(path, X_OK) == 0; }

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
    connected = Receive(static_cast<size_t>(Little16(head, 6)) * 4, rest) && rest.size() >= 28;
    if (connected) {
      minKeycode = static_cast<uint8_t>(rest[26]);
      maxKeycode = static_cast<uint8_t>(rest[27]);
    }
  }
  ~RawXConnection() {
    if (fd >= 0) ::close(fd);
  }
  bool Connected() const { return connected; }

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

  // Binds each keysym to a keycode that has none, on every shift level, and leaves it bound: a client that reads
  // the new map late still finds it, unlike a binding made and undone around one keystroke.
  bool MapSpareKeys(const std::vector<uint32_t>& keysyms) {
    if (!connected || maxKeycode < minKeycode) return false;
    uint8_t count = static_cast<uint8_t>(maxKeycode - minKeycode + 1);
    std::string request = {101, 0};  // GetKeyboardMapping
    Put16(request, 2);
    request += static_cast<char>(minKeycode);
    request += static_cast<char>(count);
    Put16(request, 0);
    std::string reply, map;
    if (!Send(request) || !ReceiveReply(reply)) return false;
    uint8_t perKeycode = static_cast<uint8_t>(reply[1]);
    uint32_t words = Little16(reply, 4) | static_cast<uint32_t>(Little16(reply, 6)) << 16;
    if (perKeycode == 0 || words != uint32_t{count} * perKeycode || !Receive(size_t{words} * 4, map)) return false;
    size_t next = 0;
    for (uint32_t keysym : keysyms) {
      auto empty = [&](size_t key) {
        for (size_t level = 0; level < perKeycode; ++level) {
          if (Little16(map, (key * perKeycode + level) * 4) | Little16(map, (key * perKeycode + level) * 4 + 2)) {
            return false;
          }
        }
        return true;
      };
      while (next < count && !empty(next)) ++next;
      if (next == count) return false;
      std::string change = {100, 1};  // ChangeKeyboardMapping, one keycode
      Put16(change, static_cast<uint16_t>(2 + perKeycode));
      change += static_cast<char>(minKeycode + next);
      change += static_cast<char>(perKeycode);
      Put16(change, 0);
      for (size_t level = 0; level < perKeycode; ++level) Put32(change, keysym);
      if (!Send(change)) return false;
      ++next;
    }
    // A request with a reply after the changes shows the server has made them (or refused them).
    request.resize(4);
    request += static_cast<char>(minKeycode);
    request += static_cast<char>(1);
    Put16(request, 0);
    return Send(request) && ReceiveReply(reply) && Receive(static_cast<size_t>(Little16(reply, 4)) * 4, map);
  }

private:
  // The next reply's first 32 bytes, past the events the server sends every client (MappingNotify); false on an
  // error.
  bool ReceiveReply(std::string& reply) {
    while (Receive(32, reply)) {
      if (reply[0] == 1) return true;
      if (reply[0] == 0) return false;
    }
    return false;
  }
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
  uint8_t minKeycode = 0;
  uint8_t maxKeycode = 0;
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

}  // namespace

pid_t SpawnProgram(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, int stdoutFd,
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

VirtualDisplay::VirtualDisplay(const std::string& logFile, bool withWindowManager,
                               const std::string& homeForWindowManager) {
  // A server on its way out removes its socket after its lock: a new server that took the freed number in between
  // has lost its socket before any client came. Such a server is replaced.
  for (int attempt = 0; attempt < 5 && name.empty(); ++attempt) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    // -displayfd: the server picks a free display and writes its number, so parallel tests never collide.
    server = SpawnProgram({"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {},
                          fds[1], logFile);
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) return;
    if (RawXConnection(":" + number).Connected()) {
      name = ":" + number;
    } else {
      std::fprintf(stderr, "x_display: display :%s takes no connection; another server replaces it\n", number.c_str());
      ::kill(server, SIGTERM);
      ::waitpid(server, nullptr, 0);
      server = -1;
    }
  }
  if (name.empty()) return;
  if (!withWindowManager) return;
  windowManager = SpawnProgram({"/usr/bin/openbox", "--sm-disable"},
                               {"DISPLAY=" + name, "HOME=" + homeForWindowManager, kNoLeakCheck}, -1,
                               logFile + ".wm");
  // The manager is up once it has put its check window on the root window (a loaded machine may take seconds).
  for (int i = 0; i < 200; ++i) {
    if (RunCommand("DISPLAY=" + name + " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") !=
        std::string::npos) {
      return;
    }
    ::usleep(50000);
  }
}

VirtualDisplay::~VirtualDisplay() {
  for (pid_t pid : {windowManager, server}) {
    if (pid <= 0) continue;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }
}

std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// The engine's window as xwininfo lists it: `0x200008 "caption": ("quorin" "quorin")  640x500+...`; under a
// window manager it is a child of the manager's frame, so the whole tree is searched.
bool FindEngineWindow(const std::string& display, TopWindow& found) {
  std::istringstream lines(RunCommand("DISPLAY=" + display + " xwininfo -root -tree 2>/dev/null"));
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

bool ShootWindow(const std::string& display, const TopWindow& window, const std::string& xwdFile, Picture& shot) {
  RunCommand("DISPLAY=" + display + " xwd -silent -id " + window.id + " -out '" + xwdFile + "' 2>/dev/null");
  return ReadXwd(xwdFile, shot);
}

void MovePointerInWindow(const std::string& display, const TopWindow& window, int x, int y) {
  RunCommand("DISPLAY=" + display + " xdotool mousemove --sync --window " + window.id + " " + std::to_string(x) +
             " " + std::to_string(y) + " 2>/dev/null");
}

void ClickInWindow(const std::string& display, const TopWindow& window, int x, int y) {
  MovePointerInWindow(display, window, x, y);
  RunCommand("DISPLAY=" + display + " xdotool click 1 2>/dev/null");
}

void PressKey(const std::string& display, const std::string& keyName) {
  RunCommand("DISPLAY=" + display + " xdotool key " + keyName + " 2>/dev/null");
}

bool MapSpareKeys(const std::string& display, const std::vector<uint32_t>& keysyms) {
  RawXConnection x(display);
  return x.MapSpareKeys(keysyms);
}

bool SendDeleteWindow(const std::string& display, const TopWindow& window) {
  RawXConnection x(display);
  return x.SendDeleteWindow(static_cast<uint32_t>(std::stoul(window.id, nullptr, 16)));
}

int WaitForExit(pid_t engine, std::chrono::milliseconds limit) {
  int status = -1;
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (::waitpid(engine, &status, WNOHANG) == engine) return status;
    ::usleep(10000);
  }
  ::kill(engine, SIGKILL);
  ::waitpid(engine, nullptr, 0);
  return -1;
}

bool XToolsInstalled() {
  return Executable("/usr/bin/Xvfb") && Executable("/usr/bin/xwd") && Executable("/usr/bin/xwininfo");
}
bool XdotoolInstalled() { return Executable("/usr/bin/xdotool"); }
bool WindowManagerInstalled() { return Executable("/usr/bin/openbox") && Executable("/usr/bin/xprop"); }

pid_t StartEngineOnDisplay(const GameFolder& game, const VirtualDisplay& display, const std::vector<std::string>& args,
                           const std::vector<std::string>& extraEnv) {
  std::vector<std::string> all = {QUORIN_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  all.push_back(game.dir());
  std::vector<std::string> env = {"DISPLAY=" + display.name, "XDG_RUNTIME_DIR=" + game.Path(".run"),
                                  "TMPDIR=" + game.Path(".run"), "SDL_AUDIODRIVER=dummy", kNoLeakCheck};
  for (const std::string& entry : extraEnv) {
    std::string key = entry.substr(0, entry.find('=') + 1);
    std::erase_if(env, [&](const std::string& e) { return e.compare(0, key.size(), key) == 0; });
    env.push_back(entry);
  }
  return SpawnProgram(all, env, -1, game.Path(".run/stderr"));
}

ShotRect PixelsOtherThan(const Picture& shot, uint32_t colour, ShotRect area) {
  ShotRect found{shot.width, shot.height, -1, -1};
  for (int y = std::max(area.top, 0); y <= std::min(area.bottom, shot.height - 1); ++y) {
    for (int x = std::max(area.left, 0); x <= std::min(area.right, shot.width - 1); ++x) {
      if (shot.At(x, y) == colour) continue;
      found.left = std::min(found.left, x), found.right = std::max(found.right, x);
      found.top = std::min(found.top, y), found.bottom = std::max(found.bottom, y);
    }
  }
  return found;
}

WindowSession::WindowSession(GameFolder& game, uint32_t pictureColour, bool windowManager)
    : game(game), display(game.Path(".run/xvfb.log"), windowManager, game.Path(".run")), pictureColour(pictureColour) {}

bool WindowSession::Start(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  if (display.name.empty()) return false;
  engine = StartEngineOnDisplay(game, display, args, env);
  return engine > 0;
}

bool WindowSession::Shoot() {
  if (!FindEngineWindow(display.name, window) || !ShootWindow(display.name, window, game.Path(".run/w.xwd"), shot)) {
    return false;
  }
  bar = 0;
  while (bar < shot.height && bar < 40 && shot.At(shot.width / 2, bar) != pictureColour) ++bar;
  return true;
}

void WindowSession::Pause() { ::usleep(50000); }

bool WindowSession::WaitForPicture() {
  return Poll([&] { return bar > 0 && shot.At(shot.width / 2, bar + (shot.height - bar) / 2) == pictureColour; });
}

int WindowSession::Stop() {
  ::kill(engine, SIGTERM);
  int status = WaitForExit(engine);
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
