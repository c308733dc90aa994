// The game's cursor through SDL. Dear ImGui sets the pointer in every frame it draws; over the picture it is told
// not to, and the game's cursor is set instead.
#include "platform/window_cursor.h"

#include <SDL.h>
#include <imgui.h>

#include "platform/window.h"

namespace {

struct GameCursor {
  SDL_Cursor* cursor = nullptr;
  bool interfaceHasPointer = false;  // as the last frame found it
};
GameCursor gameCursor;

void FreeCursor() {
  if (gameCursor.cursor == nullptr) return;
  SDL_FreeCursor(gameCursor.cursor);
  gameCursor.cursor = nullptr;
}

}  // namespace

bool UseGameCursor(const uint8_t* rgba, int width, int height, int hotX, int hotY) {
  if (!MainWindowOpen() || width <= 0 || height <= 0) return false;
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (picture == nullptr) return false;
  SDL_Cursor* cursor = SDL_CreateColorCursor(picture, hotX, hotY);
  SDL_FreeSurface(picture);
  if (cursor == nullptr) return false;
  // The old cursor is freed only once the new one is current.
  SDL_SetCursor(cursor);
  FreeCursor();
  gameCursor.cursor = cursor;
  RepaintMainWindow();
  return true;
}

void UseStandardCursor() {
  if (gameCursor.cursor == nullptr) return;
  SDL_SetCursor(SDL_GetDefaultCursor());
  FreeCursor();
  RepaintMainWindow();
}

void KeepGameCursor() {
  if (gameCursor.cursor == nullptr || gameCursor.interfaceHasPointer) return;
  if (SDL_GetCursor() != gameCursor.cursor) SDL_SetCursor(gameCursor.cursor);
}

void ChooseFrameCursor(bool interfaceHasPointer) {
  gameCursor.interfaceHasPointer = interfaceHasPointer;
  ImGuiIO& io = ImGui::GetIO();
  if (gameCursor.cursor != nullptr && !interfaceHasPointer) {
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    KeepGameCursor();
  } else {
    io.ConfigFlags &= ~ImGuiConfigFlags_NoMouseCursorChange;
  }
}

void ForgetGameCursor() {
  SDL_SetCursor(SDL_GetDefaultCursor());
  FreeCursor();
}
