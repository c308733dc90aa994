// The debug panel: a movable Dear ImGui window placed first along the bottom of the game window.
#include "platform/debug_panel.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "platform/ui_fonts.h"
#include "platform/window.h"
#include "platform/window_ui.h"

namespace {

constexpr float kPanelWidth = 480;
constexpr float kPanelHeight = 150;

struct DebugPanel {
  bool open = false;
  bool placed = false;  // the first frame places it; the player may move it afterwards
  bool stepTicked = false;
  std::string text;
  ImVec2 position{0, 0};  // where the last frame drew it, in window coordinates
  ImVec2 size{0, 0};
};
DebugPanel panel;

}  // namespace

bool OpenDebugPanel() {
  if (!MainWindowOpen()) return false;
  if (!panel.open) {
    panel = DebugPanel{};
    panel.open = true;
  }
  RequestInterfaceFrames();
  return true;
}

bool DebugPanelOpen() { return panel.open; }

void CloseDebugPanel() {
  if (!panel.open) return;
  panel = DebugPanel{};
  RequestInterfaceFrames();
}

void SetDebugPanelText(std::string_view utf8) {
  if (!panel.open || panel.text == utf8) return;
  panel.text.assign(utf8);
  RequestInterfaceFrames();
}

bool DebugPanelStepTicked() { return panel.open && panel.stepTicked; }

bool DebugPanelContains(int x, int y) {
  return panel.open && x >= panel.position.x && y >= panel.position.y && x < panel.position.x + panel.size.x &&
         y < panel.position.y + panel.size.y;
}

void ForgetDebugPanel() { panel = DebugPanel{}; }

void DrawDebugPanelFrame() {
  if (!panel.open) return;
  if (!panel.placed) {
    // Along the bottom edge of the window, from its left edge, as far as the window allows.
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImVec2 size(std::min(kPanelWidth, viewport->Size.x), std::min(kPanelHeight, viewport->Size.y / 2));
    ImGui::SetNextWindowPos(ImVec2(viewport->Pos.x, viewport->Pos.y + viewport->Size.y - size.y));
    ImGui::SetNextWindowSize(size);
    panel.placed = true;
  }
  if (MenuFont() != nullptr) ImGui::PushFont(MenuFont());
  bool stayOpen = true;
  if (ImGui::Begin("デバッグ###quorin-debug-panel", &stayOpen,
                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings)) {
    ImGui::Checkbox("ステップ実行", &panel.stepTicked);
    ImGui::BeginChild("trace", ImVec2(0, 0), true, ImGuiWindowFlags_HorizontalScrollbar);
    ImGui::TextUnformatted(panel.text.data(), panel.text.data() + panel.text.size());
    ImGui::EndChild();
  }
  panel.position = ImGui::GetWindowPos();
  panel.size = ImGui::GetWindowSize();
  ImGui::End();
  if (MenuFont() != nullptr) ImGui::PopFont();
  if (!stayOpen) CloseDebugPanel();
}
