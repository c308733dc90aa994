// Dear ImGui drawing of the menu bar model.
#include "platform/menu_draw.h"

#include <imgui.h>

namespace {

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
    } else if (ImGui::MenuItem(item.text.c_str(), nullptr, item.checked)) {
      chosen = item.command;
    }
    ImGui::PopID();
  }
}

void CollectTexts(const std::vector<MenuItem>& items, std::string& out) {
  for (const MenuItem& item : items) {
    out += item.text;
    CollectTexts(item.items, out);
  }
}

}  // namespace

void SetMenuModelSource(MenuModel (*source)()) { menuModelSource = source; }

MenuModel CurrentMenuModel() { return menuModelSource != nullptr ? menuModelSource() : MenuModel{}; }

int32_t DrawMenuBar() {
  MenuModel model = CurrentMenuModel();
  int32_t chosen = kNoCommand;
  if (model.bar == nullptr || !ImGui::BeginMainMenuBar()) return chosen;
  DrawItems(*model.bar, chosen);
  ImGui::EndMainMenuBar();
  return chosen;
}

std::string MenuBarTexts() {
  MenuModel model = CurrentMenuModel();
  std::string out;
  if (model.bar != nullptr) CollectTexts(*model.bar, out);
  if (model.moreTexts != nullptr) {
    for (const std::string& name : *model.moreTexts) out += name;
  }
  return out;
}
