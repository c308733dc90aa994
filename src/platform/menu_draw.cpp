// Dear ImGui drawing of the menu bar model.
#include "platform/menu_draw.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace {

constexpr const char* kOverflowText = "»";

MenuModel (*menuModelSource)() = nullptr;

void DrawItems(const std::vector<MenuItem>& items, int32_t& chosen) {
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    // Scripts may give two items the same text; the position keeps their identities apart.
    ImGui::PushID(static_cast<int>(i));
    if (item.submenu) {
      if (ImGui::BeginMenu(item.text.c_str())) {
        DrawItems(item.items, chosen);
        ImGui::EndMenu();
      }
    } else if (ImGui::MenuItem(item.text.c_str(), item.shortcut.empty() ? nullptr : item.shortcut.c_str(), item.checked,
                               item.enabled)) {
      chosen = item.command;
    }
    ImGui::PopID();
  }
}

void CollectTexts(const std::vector<MenuItem>& items, std::string& out) {
  for (const MenuItem& item : items) {
    out += item.text;
    out += item.shortcut;
    CollectTexts(item.items, out);
  }
}

// Room a header takes in the bar: its text and the spacing the bar puts on both sides.
float HeaderWidth(const MenuItem& item) {
  return ImGui::CalcTextSize(item.text.c_str()).x + ImGui::GetStyle().ItemSpacing.x * 2;
}

// How many headers from the first fit the bar's width, with room for the overflow header when some do not.
size_t HeadersThatFit(const std::vector<MenuItem>& bar, const char* overflowText) {
  float room = ImGui::GetWindowWidth() - ImGui::GetCursorPosX() - ImGui::GetStyle().WindowPadding.x;
  float total = 0;
  for (const MenuItem& item : bar) total += HeaderWidth(item);
  if (total <= room) return bar.size();
  room -= ImGui::CalcTextSize(overflowText).x + ImGui::GetStyle().ItemSpacing.x * 2;
  size_t fit = 0;
  for (float used = 0; fit < bar.size() && used + HeaderWidth(bar[fit]) <= room; ++fit) used += HeaderWidth(bar[fit]);
  return fit;
}

}  // namespace

void SetMenuModelSource(MenuModel (*source)()) { menuModelSource = source; }

MenuModel CurrentMenuModel() { return menuModelSource != nullptr ? menuModelSource() : MenuModel{}; }

int32_t DrawMenuBar(bool closeMenus, bool disabled) {
  if (closeMenus || disabled) ImGui::ClosePopupsOverWindow(nullptr, false);
  MenuModel model = CurrentMenuModel();
  int32_t chosen = kNoCommand;
  if (model.bar == nullptr || !ImGui::BeginMainMenuBar()) return chosen;
  if (disabled) ImGui::BeginDisabled();
  // A narrow window keeps every header within reach: those past its width are the items of an overflow menu.
  std::vector<MenuItem> bar = *model.bar;
  if (model.extra != nullptr) bar.insert(bar.end(), model.extra->begin(), model.extra->end());
  size_t fit = HeadersThatFit(bar, kOverflowText);
  if (fit == bar.size()) {
    DrawItems(bar, chosen);
  } else {
    DrawItems(std::vector<MenuItem>(bar.begin(), bar.begin() + static_cast<std::ptrdiff_t>(fit)), chosen);
    std::vector<MenuItem> rest(bar.begin() + static_cast<std::ptrdiff_t>(fit), bar.end());
    ImGui::PushID("overflow");
    if (ImGui::BeginMenu(kOverflowText)) {
      DrawItems(rest, chosen);
      ImGui::EndMenu();
    }
    ImGui::PopID();
  }
  if (disabled) ImGui::EndDisabled();
  ImGui::EndMainMenuBar();
  return chosen;
}

bool MenuBarMenuOpen() { return ImGui::GetCurrentContext() != nullptr && GImGui->OpenPopupStack.Size > 0; }

std::string MenuBarTexts() {
  MenuModel model = CurrentMenuModel();
  std::string out;
  if (model.bar != nullptr) CollectTexts(*model.bar, out);
  if (model.extra != nullptr) CollectTexts(*model.extra, out);
  if (model.moreTexts != nullptr) {
    for (const std::string& name : *model.moreTexts) out += name;
  }
  return out;
}
