// The modal dialog in the game window: one Dear ImGui window centred over the picture, with a title bar, that
// cannot be moved or resized and grows to its contents.
#include "platform/modal_dialog.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "platform/ui_fonts.h"
#include "platform/window.h"
#include "platform/window_ui.h"

namespace {

constexpr int kDialogKeyCount = 13;

struct DialogState {
  bool open = false;
  ModalDialog dialog;
  int answer = kDialogOpen;
  bool keys[kDialogKeyCount] = {};
  // Each dialog is a window of its own identity, so that it measures its own contents from its first frame (a
  // window that is used again keeps its last size for a while). Dear ImGui compacts the windows no longer drawn.
  unsigned serial = 0;
};
DialogState dialogState;

bool& KeySlot(DialogKey key) { return dialogState.keys[static_cast<int>(key)]; }

}  // namespace

bool OpenModalDialog(ModalDialog dialog) {
  if (!MainWindowOpen() || dialogState.open) return false;
  dialogState.open = true;
  dialogState.dialog = std::move(dialog);
  dialogState.answer = kDialogOpen;
  ++dialogState.serial;
  ClearDialogKeys();
  ShowMainWindowForDialog();
  RequestInterfaceFrames();
  return true;
}

bool ModalDialogOpen() { return dialogState.open; }

int ModalDialogAnswer() { return dialogState.open ? kDialogOpen : dialogState.answer; }

void CloseModalDialog(int answer) {
  if (!dialogState.open) return;
  dialogState.open = false;
  dialogState.answer = answer;
  dialogState.dialog = ModalDialog{};
  RequestInterfaceFrames();
}

bool DialogKeyPressed(DialogKey key) { return KeySlot(key); }

void NoteDialogKey(DialogKey key) {
  KeySlot(key) = true;
  RequestInterfaceFrames();
}

void ClearDialogKeys() { std::fill(std::begin(dialogState.keys), std::end(dialogState.keys), false); }

std::string ModalDialogTexts() {
  return dialogState.open ? dialogState.dialog.titleUtf8 + dialogState.dialog.textsUtf8 : std::string();
}

void ForgetModalDialog() { dialogState = DialogState{}; }

void DrawModalDialogFrame() {
  if (!dialogState.open) return;
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  // The largest a dialog may grow: the window less a margin; its contents wrap within that.
  ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(std::max(viewport->Size.x - 16, 64.0f),
                                                           std::max(viewport->Size.y - 16, 48.0f)));
  // The dialog takes the focus back every frame, except while a press on another window (the debug panel, which
  // stays usable under the step mode's box) is held: taking the focus then would cancel that press.
  if (GImGui->ActiveId == 0) ImGui::SetNextWindowFocus();
  if (DialogFont() != nullptr) ImGui::PushFont(DialogFont());
  std::string id = dialogState.dialog.titleUtf8 + "###quorin-dialog-" + std::to_string(dialogState.serial);
  constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                      ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize |
                                      ImGuiWindowFlags_NoSavedSettings;
  int answer = kDialogOpen;
  bool stayOpen = true;
  bool* closeBox = dialogState.dialog.closeBoxAnswer != kDialogOpen ? &stayOpen : nullptr;
  if (ImGui::Begin(id.c_str(), closeBox, kFlags)) answer = dialogState.dialog.contents();
  ImGui::End();
  if (!stayOpen && answer == kDialogOpen) answer = dialogState.dialog.closeBoxAnswer;
  if (DialogFont() != nullptr) ImGui::PopFont();
  if (answer != kDialogOpen) CloseModalDialog(answer);
}

int DialogButtonRow(const std::vector<DialogButton>& buttons, int escapeAnswer, int& focused) {
  int count = static_cast<int>(buttons.size());
  if (count == 0) return DialogKeyPressed(DialogKey::Escape) || DialogKeyPressed(DialogKey::Return) ? escapeAnswer
                                                                                                     : kDialogOpen;
  focused = std::clamp(focused, 0, count - 1);
  // In a dialog with a text field that has the focus, the arrows and Space are the field's.
  bool typing = ImGui::GetIO().WantTextInput;
  if (DialogKeyPressed(DialogKey::Tab) || (!typing && DialogKeyPressed(DialogKey::Right))) {
    focused = (focused + 1) % count;
  }
  if (DialogKeyPressed(DialogKey::BackTab) || (!typing && DialogKeyPressed(DialogKey::Left))) {
    focused = (focused + count - 1) % count;
  }
  if (DialogKeyPressed(DialogKey::Return) || (!typing && DialogKeyPressed(DialogKey::Space))) {
    return buttons[focused].answer;
  }
  if (DialogKeyPressed(DialogKey::Escape)) return escapeAnswer;

  const ImGuiStyle& style = ImGui::GetStyle();
  float buttonWidth = ImGui::GetFontSize() * 5;
  for (const DialogButton& b : buttons) {
    buttonWidth = std::max(buttonWidth, ImGui::CalcTextSize(b.textUtf8.c_str()).x + style.FramePadding.x * 4);
  }
  float rowWidth = buttonWidth * count + style.ItemSpacing.x * (count - 1);
  float left = (ImGui::GetWindowContentRegionMax().x - ImGui::GetWindowContentRegionMin().x - rowWidth) / 2;
  ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(left, 0.0f));
  int clicked = kDialogOpen;
  for (int i = 0; i < count; ++i) {
    if (i > 0) ImGui::SameLine();
    bool isDefault = i == focused;
    // The default button is drawn in the active colour with a frame around it, as a desktop box marks it.
    if (isDefault) {
      ImGui::PushStyleColor(ImGuiCol_Button, style.Colors[ImGuiCol_ButtonActive]);
      ImGui::PushStyleColor(ImGuiCol_Border, style.Colors[ImGuiCol_Text]);
      ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    }
    ImGui::PushID(i);
    if (ImGui::Button(buttons[i].textUtf8.c_str(), ImVec2(buttonWidth, 0))) clicked = buttons[i].answer;
    ImGui::PopID();
    if (isDefault) {
      ImGui::PopStyleVar();
      ImGui::PopStyleColor(2);
    }
  }
  return clicked;
}
