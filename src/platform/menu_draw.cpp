// Dear ImGui drawing of the menu bar record.
#include "platform/menu_draw.h"

#include <imgui.h>

#include <vector>

#include "app/menu_bar.h"
#include "script/input.h"

namespace {

void DrawItems(const std::vector<MenuItem>& items) {
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    // Scripts may give two items the same text; the position keeps their identities apart.
    ImGui::PushID(static_cast<int>(i));
    if (item.submenu) {
      if (ImGui::BeginMenu(item.text.c_str())) {
        DrawItems(item.items);
        ImGui::EndMenu();
      }
    } else if (ImGui::MenuItem(item.text.c_str(), nullptr, item.checked)) {
      PostWindowMessage({MessageKind::Command, 0, 0, 0, item.command});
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

void DrawMenuBar() {
  if (!ImGui::BeginMainMenuBar()) return;
  DrawItems(menuBar.bar);
  ImGui::EndMainMenuBar();
}

std::string MenuBarTexts() {
  std::string out;
  CollectTexts(menuBar.bar, out);
  for (const std::string& name : menuBar.fontList) out += name;
  return out;
}
