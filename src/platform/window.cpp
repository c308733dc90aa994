// The main window with SDL: one streaming texture for the game picture, scaled with its aspect kept, the Dear ImGui
// menu bar above it (over it in full screen) and a modal dialog over both. Pointer positions are mapped back to
// game pixels; frames are drawn only when something in them changed.
#include "platform/window.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/codepage.h"
#include "platform/keys.h"
#include "platform/menu_draw.h"
#include "platform/modal_dialog.h"
#include "platform/ui_fonts.h"
#include "platform/window_ui.h"

namespace {

// Frames are drawn only when something in them changed, and at most this often.
constexpr uint32_t kFrameIntervalMs = 16;
// After an input, the frames Dear ImGui needs to act on it and to show the outcome; more follow while its state
// still changes.
constexpr int kInputFrames = 2;
// While a text field has the focus its caret blinks.
constexpr uint32_t kCaretFrameMs = 250;

// Who a press belongs to, decided where it lands; its release goes to the same.
enum class PressOwner : uint8_t { None, Game, Interface };

// What of the menu bar and the dialogs a frame shows; a frame whose state differs from the last one's is followed
// by another.
struct InterfaceState {
  ImGuiID hovered = 0;
  ImGuiID active = 0;
  int openPopups = 0;
  const void* hoveredWindow = nullptr;
  bool dialogOpen = false;
  bool operator==(const InterfaceState&) const = default;
};

struct MainWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* picture = nullptr;
  SDL_Texture* overlay = nullptr;
  SDL_Rect overlayPlace{0, 0, 0, 0};  // in game pixels
  bool overlayShown = false;
  int gameWidth = 0;
  int gameHeight = 0;
  int scale = 1;
  bool fullScreen = false;
  bool pictureDirty = true;    // the picture, its place or the window changed since the last frame
  int interfaceFrames = 0;     // frames still due for the menu bar or a dialog
  InterfaceState lastInterface;
  uint32_t lastFrame = 0;
  SDL_Rect pictureRect{0, 0, 0, 0};
  std::string checkedTexts;    // the texts the font atlas was last checked against
  bool closeMenus = false;     // Escape: the next frame closes the open menu
  PressOwner leftPress = PressOwner::None;
  PressOwner rightPress = PressOwner::None;
  // The pointer as the window's events last placed it, in window coordinates; Dear ImGui is given this rather than
  // a query of the display's pointer, which some servers (Xvfb driven by XTEST) leave stale.
  bool pointerInside = false;
  int pointerX = 0, pointerY = 0;
  std::vector<PlatformEvent> pending;  // reported at the next poll (a menu item can be chosen in any frame)
};
MainWindow mainWindow;

bool MenuBarTakesRoom() { return !mainWindow.fullScreen && !CurrentMenuModel().removed; }

bool MenuBarShown() {
  MenuModel model = CurrentMenuModel();
  if (model.removed) return false;
  return !mainWindow.fullScreen || !model.detached;
}

void Post(const PlatformEvent& e) { mainWindow.pending.push_back(e); }

void WindowedSize(int& width, int& height) {
  width = mainWindow.gameWidth * mainWindow.scale;
  height = mainWindow.gameHeight * mainWindow.scale + (MenuBarTakesRoom() ? kMenuBarPixels : 0);
}

void PlacePicture() {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(mainWindow.renderer, &width, &height);
  int top = MenuBarTakesRoom() ? kMenuBarPixels : 0;
  PictureRect r = FitPicture(width, height, top, mainWindow.gameWidth, mainWindow.gameHeight);
  mainWindow.pictureRect = {r.x, r.y, r.width, r.height};
}

// Window coordinates as SDL reports them to game pixels (the renderer's output may have more pixels).
void ToGamePixels(int windowX, int windowY, int32_t& x, int32_t& y) {
  int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
  SDL_GetWindowSize(mainWindow.window, &windowWidth, &windowHeight);
  SDL_GetRendererOutputSize(mainWindow.renderer, &outputWidth, &outputHeight);
  int px = windowWidth > 0 ? static_cast<int>(int64_t{windowX} * outputWidth / windowWidth) : windowX;
  int py = windowHeight > 0 ? static_cast<int>(int64_t{windowY} * outputHeight / windowHeight) : windowY;
  const SDL_Rect& r = mainWindow.pictureRect;
  WindowToGamePixels({r.x, r.y, r.w, r.h}, mainWindow.gameWidth, mainWindow.gameHeight, px, py, x, y);
}

bool CreatePictureTexture() {
  if (mainWindow.picture) SDL_DestroyTexture(mainWindow.picture);
  mainWindow.picture = SDL_CreateTexture(mainWindow.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                         mainWindow.gameWidth, mainWindow.gameHeight);
  if (!mainWindow.picture) return false;
  // Black until the first picture arrives.
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(mainWindow.picture, nullptr, &pixels, &pitch) == 0) {
    for (int row = 0; row < mainWindow.gameHeight; ++row) {
      std::fill_n(static_cast<uint8_t*>(pixels) + static_cast<size_t>(row) * pitch, static_cast<size_t>(mainWindow.gameWidth) * 4, 0);
    }
    SDL_UnlockTexture(mainWindow.picture);
  }
  return true;
}

void SetUpImGui() {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of the menu's layout is written into the game folder
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  ImGuiStyle& style = ImGui::GetStyle();
  style.FramePadding.y = (kMenuBarPixels - kMenuFontPixels) / 2;
  // Narrow spacing, so that the whole built-in bar fits the width of the smallest games.
  style.ItemSpacing.x = 4;
  LoadUiFonts(MenuBarTexts(), std::string());
  ImGui_ImplSDL2_InitForSDLRenderer(mainWindow.window);
  ImGui_ImplSDLRenderer_Init(mainWindow.renderer);
}

// Texts added to the menu later (insertmenu, the font list) and a dialog's texts may hold characters the atlas
// lacks: it is built again, between frames, with them.
void RefreshFonts() {
  std::string menuTexts = MenuBarTexts();
  std::string dialogTexts = ModalDialogTexts();
  std::string texts = menuTexts + dialogTexts;
  if (texts == mainWindow.checkedTexts) return;
  mainWindow.checkedTexts = texts;
  RefreshUiFonts(menuTexts, dialogTexts);
}

InterfaceState CurrentInterfaceState() {
  const ImGuiContext& g = *GImGui;
  return {g.HoveredId, g.ActiveId, g.OpenPopupStack.Size, g.HoveredWindow, ModalDialogOpen()};
}

// A window Dear ImGui is still measuring (a menu just opened, a dialog fitting its contents) takes its final
// shape only in a later frame.
bool InterfaceStillSettling() {
  for (const ImGuiWindow* w : GImGui->Windows) {
    if (!w->Active) continue;
    if (w->HiddenFramesCanSkipItems > 0 || w->HiddenFramesCannotSkipItems > 0) return true;
    if (w->AutoFitFramesX > 0 || w->AutoFitFramesY > 0) return true;
  }
  return false;
}

// The overlay's place in the renderer's pixels, scaled and moved like the game picture.
SDL_Rect OverlayWindowRect() {
  const SDL_Rect& r = mainWindow.pictureRect;
  const SDL_Rect& o = mainWindow.overlayPlace;
  if (mainWindow.gameWidth <= 0 || mainWindow.gameHeight <= 0) return {0, 0, 0, 0};
  auto mapX = [&](int x) { return r.x + static_cast<int>(int64_t{x} * r.w / mainWindow.gameWidth); };
  auto mapY = [&](int y) { return r.y + static_cast<int>(int64_t{y} * r.h / mainWindow.gameHeight); };
  int left = mapX(o.x), top = mapY(o.y);
  return {left, top, mapX(o.x + o.w) - left, mapY(o.y + o.h) - top};
}

void DrawFrame() {
  PlacePicture();
  RefreshFonts();
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::GetIO().MousePos = mainWindow.pointerInside ? ImVec2(static_cast<float>(mainWindow.pointerX),
                                                              static_cast<float>(mainWindow.pointerY))
                                                     : ImVec2(-FLT_MAX, -FLT_MAX);
  ImGui::NewFrame();
  if (MenuBarShown()) {
    int32_t chosen = DrawMenuBar(mainWindow.closeMenus, ModalDialogOpen());
    if (chosen != kNoCommand) Post({PlatformEventKind::Command, 0, 0, 0, chosen});
  } else if (MenuBarMenuOpen()) {
    ImGui::ClosePopupsOverWindow(nullptr, false);  // a bar that went away takes its open menu along
  }
  mainWindow.closeMenus = false;
  DrawDebugPanelFrame();
  DrawModalDialogFrame();
  ClearDialogKeys();
  ImGui::Render();
  SDL_SetRenderDrawColor(mainWindow.renderer, 0, 0, 0, 255);
  SDL_RenderClear(mainWindow.renderer);
  if (mainWindow.picture) SDL_RenderCopy(mainWindow.renderer, mainWindow.picture, nullptr, &mainWindow.pictureRect);
  if (mainWindow.overlay && mainWindow.overlayShown) {
    SDL_Rect place = OverlayWindowRect();
    SDL_RenderCopy(mainWindow.renderer, mainWindow.overlay, nullptr, &place);
  }
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  SDL_RenderPresent(mainWindow.renderer);
  mainWindow.pictureDirty = false;
  mainWindow.lastFrame = SDL_GetTicks();
  InterfaceState now = CurrentInterfaceState();
  if (mainWindow.interfaceFrames > 0) --mainWindow.interfaceFrames;
  if (!(now == mainWindow.lastInterface) || InterfaceStillSettling()) {
    mainWindow.interfaceFrames = std::max(mainWindow.interfaceFrames, 1);
  }
  mainWindow.lastInterface = now;
}

bool FrameDue(uint32_t now) {
  if (now - mainWindow.lastFrame < kFrameIntervalMs) return false;
  if (mainWindow.pictureDirty || mainWindow.interfaceFrames > 0) return true;
  return ImGui::GetIO().WantTextInput && now - mainWindow.lastFrame >= kCaretFrameMs;
}

struct KeyMapping {
  SDL_Keycode sdl;
  int32_t key;
};

const KeyMapping kKeyMappings[] = {
    {SDLK_BACKSPACE, kKeyBackspace}, {SDLK_TAB, kKeyTab},       {SDLK_RETURN, kKeyReturn},
    {SDLK_KP_ENTER, kKeyReturn},     {SDLK_LSHIFT, kKeyShift},  {SDLK_RSHIFT, kKeyShift},
    {SDLK_LCTRL, kKeyCtrl},          {SDLK_RCTRL, kKeyCtrl},    {SDLK_LALT, kKeyAlt},
    {SDLK_RALT, kKeyAlt},            {SDLK_ESCAPE, kKeyEscape}, {SDLK_SPACE, kKeySpace},
    {SDLK_PAGEUP, kKeyPageUp},       {SDLK_PAGEDOWN, kKeyPageDown}, {SDLK_END, kKeyEnd},
    {SDLK_HOME, kKeyHome},           {SDLK_LEFT, kKeyLeft},     {SDLK_UP, kKeyUp},
    {SDLK_RIGHT, kKeyRight},         {SDLK_DOWN, kKeyDown},     {SDLK_INSERT, kKeyInsert},
    {SDLK_DELETE, kKeyDelete},
};

int32_t KeyCodeOf(SDL_Keycode sdl) {
  if (sdl >= SDLK_a && sdl <= SDLK_z) return kKeyA + (sdl - SDLK_a);
  if (sdl >= SDLK_0 && sdl <= SDLK_9) return kKey0 + (sdl - SDLK_0);
  if (sdl >= SDLK_F1 && sdl <= SDLK_F12) return kKeyF1 + (sdl - SDLK_F1);
  for (const KeyMapping& m : kKeyMappings) {
    if (m.sdl == sdl) return m.key;
  }
  return -1;
}

// Keys whose character a text-input event does not carry.
int32_t ControlCharacterOf(int32_t key) {
  switch (key) {
    case kKeyReturn: case kKeyEscape: case kKeyBackspace: case kKeyTab: return key;
    default: return 0;
  }
}

void PostMouse(PlatformEventKind kind, int windowX, int windowY, int32_t param = 0) {
  PlatformEvent m{kind};
  ToGamePixels(windowX, windowY, m.x, m.y);
  m.param = param;
  Post(m);
}

// Where a pointer event lands decides whose it is: an open dialog takes every one; an open menu every one too (a
// press outside it closes it); the menu bar and the debug panel the ones inside their rectangles. Decided on the
// event itself, not on what the last frame saw, so a press on a header never reaches the game however quickly it
// follows a move.
bool InterfaceTakesPointer(int windowX, int windowY) {
  if (ModalDialogOpen() || MenuBarMenuOpen() || DebugPanelContains(windowX, windowY)) return true;
  return MenuBarShown() && windowY >= 0 && windowY < kMenuBarPixels;
}

// A pointer event needs frames when it concerns the bar or a dialog, or when something is lit that it may unlight.
void RequestFramesForPointer(int windowX, int windowY) {
  if (InterfaceTakesPointer(windowX, windowY) || mainWindow.lastInterface.hovered != 0 ||
      mainWindow.lastInterface.hoveredWindow != nullptr) {
    RequestInterfaceFrames();
  }
}

struct DialogKeyMapping {
  SDL_Keycode sdl;
  DialogKey key;
};
const DialogKeyMapping kDialogKeys[] = {
    {SDLK_RETURN, DialogKey::Return}, {SDLK_KP_ENTER, DialogKey::Return}, {SDLK_ESCAPE, DialogKey::Escape},
    {SDLK_TAB, DialogKey::Tab},       {SDLK_LEFT, DialogKey::Left},       {SDLK_RIGHT, DialogKey::Right},
    {SDLK_SPACE, DialogKey::Space},   {SDLK_UP, DialogKey::Up},           {SDLK_DOWN, DialogKey::Down},
    {SDLK_HOME, DialogKey::Home},     {SDLK_END, DialogKey::End},         {SDLK_PAGEUP, DialogKey::PageUp},
    {SDLK_PAGEDOWN, DialogKey::PageDown},
};

void NoteKeyForDialog(const SDL_KeyboardEvent& k) {
  for (const DialogKeyMapping& m : kDialogKeys) {
    if (m.sdl != k.keysym.sym) continue;
    bool back = m.key == DialogKey::Tab && (k.keysym.mod & KMOD_SHIFT) != 0;
    NoteDialogKey(back ? DialogKey::BackTab : m.key);
  }
}

void TranslateMouseButton(const SDL_MouseButtonEvent& b) {
  bool down = b.type == SDL_MOUSEBUTTONDOWN;
  bool left = b.button == SDL_BUTTON_LEFT;
  if (!left && b.button != SDL_BUTTON_RIGHT) return;
  PressOwner& owner = left ? mainWindow.leftPress : mainWindow.rightPress;
  RequestFramesForPointer(b.x, b.y);
  if (down) owner = InterfaceTakesPointer(b.x, b.y) ? PressOwner::Interface : PressOwner::Game;
  // A release goes where its press went: a press on the picture ends there even over the bar.
  bool toGame = owner == PressOwner::Game;
  if (!down) owner = PressOwner::None;
  if (!toGame) return;
  PlatformEventKind kind = left ? (down ? PlatformEventKind::LeftDown : PlatformEventKind::LeftUp)
                                : (down ? PlatformEventKind::RightDown : PlatformEventKind::RightUp);
  PostMouse(kind, b.x, b.y);
}

// Presses go to an open dialog or menu; releases always reach the game, so that a key held when a box opened
// (Ctrl skipping, say) is not held for ever.
void TranslateKey(const SDL_KeyboardEvent& k) {
  bool down = k.type == SDL_KEYDOWN;
  int32_t key = KeyCodeOf(k.keysym.sym);
  if (!down) {
    if (key >= 0) Post({PlatformEventKind::KeyUp, 0, 0, key, 0});
    return;
  }
  if (ModalDialogOpen()) {
    NoteKeyForDialog(k);
    return;
  }
  if (MenuBarMenuOpen()) {
    if (k.keysym.sym == SDLK_ESCAPE) mainWindow.closeMenus = true;
    RequestInterfaceFrames();
    return;
  }
  if (key < 0) return;
  Post({PlatformEventKind::KeyDown, 0, 0, key, 0});
  // Keys typed with Alt held are the accelerators' and give no character, as in the event file.
  bool alt = (SDL_GetModState() & KMOD_ALT) != 0;
  if (!alt && ControlCharacterOf(key)) Post({PlatformEventKind::Char, 0, 0, key, ControlCharacterOf(key)});
}

void TrackPointer(const SDL_Event& e) {
  if (e.type == SDL_MOUSEMOTION) {
    mainWindow.pointerInside = true;
    mainWindow.pointerX = e.motion.x, mainWindow.pointerY = e.motion.y;
  } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
    mainWindow.pointerInside = true;
    mainWindow.pointerX = e.button.x, mainWindow.pointerY = e.button.y;
  } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_LEAVE) {
    mainWindow.pointerInside = false;
  }
}

void TranslateEvent(const SDL_Event& e) {
  ImGui_ImplSDL2_ProcessEvent(&e);
  TrackPointer(e);
  switch (e.type) {
    case SDL_QUIT: if (!ModalDialogOpen()) Post({PlatformEventKind::Close}); break;
    case SDL_WINDOWEVENT:
      // A close request while a dialog is open waits for the dialog, as the desktop's own boxes make it.
      if (e.window.event == SDL_WINDOWEVENT_CLOSE && !ModalDialogOpen()) Post({PlatformEventKind::Close});
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Post({PlatformEventKind::FocusGained});
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Post({PlatformEventKind::FocusLost});
      mainWindow.pictureDirty = true;
      RequestInterfaceFrames();
      break;
    case SDL_MOUSEMOTION:
      RequestFramesForPointer(e.motion.x, e.motion.y);
      // Over the bar or an open menu the pointer is the menu's, so a full-screen bar is not taken away while the
      // player moves into one of its menus; a drag that began on the picture stays the game's.
      if (!InterfaceTakesPointer(e.motion.x, e.motion.y) || mainWindow.leftPress == PressOwner::Game) {
        PostMouse(PlatformEventKind::MouseMove, e.motion.x, e.motion.y);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: TranslateMouseButton(e.button); break;
    case SDL_MOUSEWHEEL: {
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      RequestFramesForPointer(x, y);
      if (InterfaceTakesPointer(x, y) || e.wheel.y == 0) break;
      int32_t step = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      PostMouse(PlatformEventKind::Wheel, x, y, step * 120);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: TranslateKey(e.key); break;
    case SDL_TEXTINPUT: {
      if (ModalDialogOpen() || MenuBarMenuOpen()) break;
      unsigned char c = static_cast<unsigned char>(e.text.text[0]);
      // Single-byte characters only: the engine's keys are ASCII.
      if (c >= 0x20 && c < 0x7f && e.text.text[1] == '\0' && (SDL_GetModState() & KMOD_ALT) == 0) {
        int32_t key = c >= 'a' && c <= 'z' ? kKeyA + (c - 'a') : (c >= 'A' && c <= 'Z' ? c : 0);
        Post({PlatformEventKind::Char, 0, 0, key, c});
      }
      break;
    }
    default: break;
  }
}

}  // namespace

PictureRect FitPicture(int areaWidth, int areaHeight, int top, int gameWidth, int gameHeight) {
  int height = areaHeight - top;
  if (areaWidth <= 0 || height <= 0 || gameWidth <= 0 || gameHeight <= 0) return {0, top, 0, 0};
  int64_t fitWidth = areaWidth;
  int64_t fitHeight = fitWidth * gameHeight / gameWidth;
  if (fitHeight > height) {
    fitHeight = height;
    fitWidth = fitHeight * gameWidth / gameHeight;
  }
  return {static_cast<int>((areaWidth - fitWidth) / 2), top + static_cast<int>((height - fitHeight) / 2),
          static_cast<int>(fitWidth), static_cast<int>(fitHeight)};
}

void WindowToGamePixels(const PictureRect& r, int gameWidth, int gameHeight, int px, int py, int32_t& x,
                        int32_t& y) {
  if (r.width <= 0 || r.height <= 0) {
    x = px, y = py;
    return;
  }
  int64_t gx = int64_t{px - r.x} * gameWidth;
  int64_t gy = int64_t{py - r.y} * gameHeight;
  // Floor division, so that a pointer left of or above the picture is negative.
  x = static_cast<int32_t>(gx >= 0 ? gx / r.width : -((-gx + r.width - 1) / r.width));
  y = static_cast<int32_t>(gy >= 0 ? gy / r.height : -((-gy + r.height - 1) / r.height));
}

namespace {

// A window of SDL's own drivers that draw nowhere (offscreen, dummy) is no window for a player: without a display
// the engine says so instead of running unseen. SDL is let try only the display the environment names (so a
// missing X server does not also bring a Wayland library's complaint); a driver the user names in
// SDL_VIDEODRIVER is taken as meant.
bool DisplayUsable(std::string& failure) {
  const char* named = std::getenv("SDL_VIDEODRIVER");
  if (named != nullptr && *named != '\0') return true;
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  bool haveX = x != nullptr && *x != '\0';
  bool haveWayland = wayland != nullptr && *wayland != '\0';
  if (!haveX && !haveWayland) {
    failure = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
  }
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, haveX && haveWayland ? "x11,wayland" : (haveX ? "x11" : "wayland"),
                          SDL_HINT_OVERRIDE);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) return true;
  failure = std::string("the display ") + (haveX ? x : wayland) + " cannot be opened (" + SDL_GetError() + ")";
  return false;
}

void FailOpening(std::string& failure) {
  failure = SDL_GetError();
  CloseMainWindow();
  SDL_Quit();
}

}  // namespace

bool OpenMainWindow(int width, int height, int scale, std::string& failure) {
  if (mainWindow.window) return true;
  if (!DisplayUsable(failure)) return false;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    failure = SDL_GetError();
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // SDL would follow the close request of its last window with a quit event of its own: one click on the close
  // box would then ask "終了しますか？" twice.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  mainWindow.gameWidth = width;
  mainWindow.gameHeight = height;
  mainWindow.scale = scale < 1 ? 1 : scale;
  int windowWidth = 0, windowHeight = 0;
  WindowedSize(windowWidth, windowHeight);
  mainWindow.window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth, windowHeight,
                                       SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!mainWindow.window) {
    FailOpening(failure);
    return false;
  }
  mainWindow.renderer = SDL_CreateRenderer(mainWindow.window, -1, 0);
  if (!mainWindow.renderer || !CreatePictureTexture()) {
    FailOpening(failure);
    return false;
  }
  SetUpImGui();
  SDL_StartTextInput();
  return true;
}

bool MainWindowOpen() { return mainWindow.window != nullptr; }

int DisplayBitsPerPixel() {
  if (!mainWindow.window) return 0;
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(mainWindow.window);
  if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0) return 0;
  return SDL_BITSPERPIXEL(mode.format);
}

void ShowMainWindow() {
  if (!mainWindow.window) return;
  SDL_ShowWindow(mainWindow.window);
  SDL_RaiseWindow(mainWindow.window);
  DrawFrame();
}

void ShowMainWindowForDialog() {
  if (!mainWindow.window || (SDL_GetWindowFlags(mainWindow.window) & SDL_WINDOW_HIDDEN) == 0) return;
  SDL_ShowWindow(mainWindow.window);
  SDL_RaiseWindow(mainWindow.window);
  mainWindow.pictureDirty = true;
}

void RequestInterfaceFrames() { mainWindow.interfaceFrames = std::max(mainWindow.interfaceFrames, kInputFrames); }

void CloseMainWindow() {
  if (!mainWindow.window) return;
  ForgetModalDialog();
  ForgetDebugPanel();
  if (mainWindow.renderer && ImGui::GetCurrentContext()) {
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    ForgetUiFonts();
  }
  if (mainWindow.fullScreen) SDL_SetWindowFullscreen(mainWindow.window, 0);
  if (mainWindow.picture) SDL_DestroyTexture(mainWindow.picture);
  if (mainWindow.overlay) SDL_DestroyTexture(mainWindow.overlay);
  if (mainWindow.renderer) SDL_DestroyRenderer(mainWindow.renderer);
  SDL_DestroyWindow(mainWindow.window);
  mainWindow = MainWindow{};
  SDL_Quit();
}

void PollPlatformEvents(std::vector<PlatformEvent>& events) {
  if (!mainWindow.window) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) TranslateEvent(e);
  // A frame only when the picture, the window, the menu bar or a dialog changed: a page that waits for the player
  // costs no drawing at all.
  if (FrameDue(SDL_GetTicks())) DrawFrame();
  events.insert(events.end(), mainWindow.pending.begin(), mainWindow.pending.end());
  mainWindow.pending.clear();
}

void SetWindowCaption(std::string_view sjis) {
  if (mainWindow.window) SDL_SetWindowTitle(mainWindow.window, SjisToUtf8(sjis).c_str());
}

void SetWindowCaptionUtf8(std::string_view utf8) {
  if (mainWindow.window) SDL_SetWindowTitle(mainWindow.window, std::string(utf8).c_str());
}

void ResizeMainWindow(int width, int height) {
  if (!mainWindow.window) return;
  if (width != mainWindow.gameWidth || height != mainWindow.gameHeight) {
    mainWindow.gameWidth = width;
    mainWindow.gameHeight = height;
    CreatePictureTexture();
  }
  if (!mainWindow.fullScreen) {
    int windowWidth = 0, windowHeight = 0;
    WindowedSize(windowWidth, windowHeight);
    SDL_SetWindowSize(mainWindow.window, windowWidth, windowHeight);
    SDL_SetWindowPosition(mainWindow.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  mainWindow.pictureDirty = true;
}

bool SetWindowFullScreen(bool on) {
  if (!mainWindow.window) return true;
  if (SDL_SetWindowFullscreen(mainWindow.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    std::fprintf(stderr, "quorin: %s\n", SDL_GetError());
    return false;
  }
  mainWindow.fullScreen = on;
  if (!on) ResizeMainWindow(mainWindow.gameWidth, mainWindow.gameHeight);
  mainWindow.pictureDirty = true;
  return true;
}

void MinimizeMainWindow() {
  if (mainWindow.window) SDL_MinimizeWindow(mainWindow.window);
}

void RepaintMainWindow() {
  mainWindow.pictureDirty = true;
  RequestInterfaceFrames();  // the bar may have come or gone
}

void WarpPointerToGamePixel(int32_t x, int32_t y) {
  if (!mainWindow.window || mainWindow.gameWidth <= 0 || mainWindow.gameHeight <= 0) return;
  int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
  SDL_GetWindowSize(mainWindow.window, &windowWidth, &windowHeight);
  SDL_GetRendererOutputSize(mainWindow.renderer, &outputWidth, &outputHeight);
  if (outputWidth <= 0 || outputHeight <= 0) return;
  const SDL_Rect& r = mainWindow.pictureRect;
  // The centre of the game pixel, in output pixels, then in window coordinates.
  int64_t px = r.x + (int64_t{x} * 2 + 1) * r.w / (2 * int64_t{mainWindow.gameWidth});
  int64_t py = r.y + (int64_t{y} * 2 + 1) * r.h / (2 * int64_t{mainWindow.gameHeight});
  SDL_WarpMouseInWindow(mainWindow.window, static_cast<int>(px * windowWidth / outputWidth),
                        static_cast<int>(py * windowHeight / outputHeight));
}

void PresentScreenPicture(const uint8_t* bgrBottomUp, int width, int height) {
  if (!mainWindow.picture || width != mainWindow.gameWidth || height != mainWindow.gameHeight) return;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(mainWindow.picture, nullptr, &pixels, &pitch) != 0) return;
  ConvertPictureForTexture(bgrBottomUp, width, height, static_cast<uint8_t*>(pixels), pitch);
  SDL_UnlockTexture(mainWindow.picture);
  mainWindow.pictureDirty = true;
}

void PresentOverlayPicture(const uint8_t* bgrBottomUp, int width, int height, int x, int y) {
  if (!mainWindow.renderer || width <= 0 || height <= 0) return;
  int textureWidth = 0, textureHeight = 0;
  if (mainWindow.overlay) SDL_QueryTexture(mainWindow.overlay, nullptr, nullptr, &textureWidth, &textureHeight);
  if (!mainWindow.overlay || textureWidth != width || textureHeight != height) {
    if (mainWindow.overlay) SDL_DestroyTexture(mainWindow.overlay);
    mainWindow.overlay = SDL_CreateTexture(mainWindow.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                           width, height);
    if (!mainWindow.overlay) return;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(mainWindow.overlay, nullptr, &pixels, &pitch) != 0) return;
  ConvertPictureForTexture(bgrBottomUp, width, height, static_cast<uint8_t*>(pixels), pitch);
  SDL_UnlockTexture(mainWindow.overlay);
  mainWindow.overlayPlace = {x, y, width, height};
  mainWindow.overlayShown = true;
  mainWindow.pictureDirty = true;
}

void HideOverlayPicture() {
  if (!mainWindow.overlayShown) return;
  mainWindow.overlayShown = false;
  mainWindow.pictureDirty = true;
}

void ConvertPictureForTexture(const uint8_t* bgrBottomUp, int width, int height, uint8_t* target, int targetPitch) {
  size_t sourceStride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  for (int row = 0; row < height; ++row) {
    const uint8_t* source = bgrBottomUp + static_cast<size_t>(height - 1 - row) * sourceStride;
    uint32_t* pixel = reinterpret_cast<uint32_t*>(target + static_cast<size_t>(row) * targetPitch);
    for (int x = 0; x < width; ++x, source += 3) {
      pixel[x] = (uint32_t{source[2]} << 16) | (uint32_t{source[1]} << 8) | source[0];
    }
  }
}
