// The input prompt as contents of the window's modal dialog, and the text field drawn over the game picture, both
// with Dear ImGui; the window system's text input (and so an input method) types into them.
#include "platform/input_dialogs.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cstring>

#include "platform/modal_dialog.h"
#include "platform/ui_fonts.h"
#include "platform/window.h"
#include "platform/window_ui.h"

namespace {

// Room for 255 Shift-JIS bytes in UTF-8 (three bytes for each two), with a margin the caller cuts back.
constexpr size_t kTextCapacity = 1024;
constexpr int kAnswerGiven = 1;
constexpr int kAnswerCancelled = 0;

struct PromptState {
  char text[kTextCapacity] = {};
  int focusFrames = 0;  // frames that still ask for the field's keyboard focus (the dialog appears first)
};
PromptState prompt;

struct TextFieldState {
  bool open = false;
  int x = 0, y = 0, width = 0, height = 0, fontHeight = 0;  // game pixels
  char text[kTextCapacity] = {};
  int focusFrames = 0;
  TextFieldKey key = TextFieldKey::None;
  bool active = false;          // the field was being edited in the last frame
  bool caretToEnd = false;      // once it has the focus, the caret goes after the text, nothing selected
  bool replacePending = false;  // `replacement` goes into the field at its next frame
  std::string replacement;
  ImVec2 windowMin{0, 0}, windowMax{0, 0};  // where the last frame drew it, in window pixels
};
TextFieldState field;

void CopyText(char (&to)[kTextCapacity], std::string_view from) {
  size_t n = std::min(from.size(), kTextCapacity - 1);
  std::memcpy(to, from.data(), n);
  to[n] = '\0';
}

// While the field is edited the editor holds the text: a new text goes in through it. A field that takes the focus
// gets its caret after the text instead of the whole text selected.
int UpdateEditedField(ImGuiInputTextCallbackData* data) {
  auto& f = *static_cast<TextFieldState*>(data->UserData);
  if (f.replacePending) {
    data->DeleteChars(0, data->BufTextLen);
    data->InsertChars(0, f.replacement.c_str());
    f.replacePending = false;
    f.caretToEnd = true;
  }
  if (f.caretToEnd) {
    data->CursorPos = data->SelectionStart = data->SelectionEnd = data->BufTextLen;
    f.caretToEnd = false;
  }
  return 0;
}

// The input method's window goes below the field being typed into.
void PlaceInputMethodAtItem() {
  ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  SDL_Rect r{static_cast<int>(min.x), static_cast<int>(min.y), static_cast<int>(max.x - min.x),
             static_cast<int>(max.y - min.y)};
  SDL_SetTextInputRect(&r);
}

struct PromptContents {
  std::string label;
  InputDialogLayout layout;

  int operator()() {
    const ImGuiStyle& style = ImGui::GetStyle();
    const float font = ImGui::GetFontSize();
    const float fieldWidth = layout.placed ? static_cast<float>(std::max(layout.fieldWidth, 8)) : font * 16;
    const float fieldHeight = layout.placed ? static_cast<float>(std::max(layout.fieldHeight, 8)) : 0;
    const float buttonWidth = std::max(font * 4, ImGui::CalcTextSize("決定").x + style.FramePadding.x * 2);
    if (layout.placed) ImGui::PushTextWrapPos(std::max(static_cast<float>(layout.dialogWidth) - font, font * 4));
    ImGui::TextUnformatted(label.c_str());
    if (layout.placed) ImGui::PopTextWrapPos();
    const bool tall = fieldHeight > font + 2;
    if (tall) ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(style.FramePadding.x, (fieldHeight - font) / 2));
    const float fieldTop = ImGui::GetCursorPosY();
    ImGui::SetNextItemWidth(fieldWidth);
    if (prompt.focusFrames > 0) {
      ImGui::SetKeyboardFocusHere();
      --prompt.focusFrames;
      RequestInterfaceFrames();  // the focus arrives in a later frame: frames must follow
    }
    ImGui::InputText("##text", prompt.text, sizeof prompt.text);
    PlaceInputMethodAtItem();
    // A placed dialog has its button at the right: the dialog's width less the button's, 20 points and 1.
    if (layout.placed) {
      ImGui::SameLine(std::max(static_cast<float>(layout.dialogWidth) - buttonWidth - 20 * 96.0f / 72 - 1,
                               fieldWidth + style.ItemSpacing.x));
      ImGui::SetCursorPosY(fieldTop);
    } else {
      ImGui::SameLine();
    }
    const bool pressed = ImGui::Button("決定", ImVec2(buttonWidth, tall ? fieldHeight : 0));
    if (tall) ImGui::PopStyleVar();
    if (layout.placed) {
      // The contents make the dialog its given size (it grows to them).
      float room = static_cast<float>(layout.dialogHeight) - ImGui::GetCursorPosY() - style.WindowPadding.y;
      ImGui::Dummy(ImVec2(std::max(static_cast<float>(layout.dialogWidth) - 2 * style.WindowPadding.x, 1.0f),
                          std::max(room, 0.0f)));
    }
    if (pressed || DialogKeyPressed(DialogKey::Return)) return kAnswerGiven;
    if (DialogKeyPressed(DialogKey::Escape)) return kAnswerCancelled;
    return kDialogOpen;
  }
};

}  // namespace

bool OpenInputDialog(std::string_view titleUtf8, std::string_view promptUtf8, std::string_view textUtf8,
                     const InputDialogLayout& layout) {
  CopyText(prompt.text, textUtf8);
  prompt.focusFrames = 3;
  PromptContents contents{std::string(promptUtf8), layout};
  return OpenModalDialog({std::string(titleUtf8), std::string(promptUtf8) + "決定", contents});
}

std::string InputDialogText() { return prompt.text; }

void OpenTextField(int x, int y, int width, int height, int fontHeight, std::string_view textUtf8) {
  if (!MainWindowOpen()) return;
  field = TextFieldState{};
  field.open = true;
  field.x = x, field.y = y, field.width = std::max(width, 1), field.height = std::max(height, 1);
  field.fontHeight = std::max(fontHeight, 1);
  CopyText(field.text, textUtf8);
  field.focusFrames = 3;
  RequestInterfaceFrames();
}

bool TextFieldOpen() { return field.open; }
std::string TextFieldText() { return field.replacePending ? field.replacement : std::string(field.text); }

void SetTextFieldText(std::string_view textUtf8) {
  field.replacement.assign(textUtf8);
  field.replacePending = true;
  RequestInterfaceFrames();
}

void FocusTextField() {
  field.focusFrames = 3;
  RequestInterfaceFrames();
}

TextFieldKey TakeTextFieldKey() {
  TextFieldKey key = field.key;
  field.key = TextFieldKey::None;
  return key;
}

void CloseTextField() {
  if (!field.open) return;
  field = TextFieldState{};
  RequestInterfaceFrames();
}

void DrawTextFieldFrame(int pictureX, int pictureY, int pictureWidth, int pictureHeight, int gameWidth,
                        int gameHeight) {
  if (!field.open || gameWidth <= 0 || gameHeight <= 0) return;
  const float sx = static_cast<float>(pictureWidth) / gameWidth, sy = static_cast<float>(pictureHeight) / gameHeight;
  const ImVec2 place(pictureX + field.x * sx, pictureY + field.y * sy);
  const ImVec2 size(field.width * sx, field.height * sy);
  ImGui::SetNextWindowPos(place, ImGuiCond_Always);
  ImGui::SetNextWindowSize(size, ImGuiCond_Always);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
  constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                      ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
                                      ImGuiWindowFlags_NoNav;
  if (DialogFont() != nullptr) ImGui::PushFont(DialogFont());
  if (ImGui::Begin("##quorin-text-field", nullptr, kFlags)) {
    // The letters are the asked height on the screen; the frame fills the field.
    ImGui::SetWindowFontScale(std::max(field.fontHeight * sy, 4.0f) / ImGui::GetFontSize());
    const float font = ImGui::GetFontSize();
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(2, std::max((size.y - font) / 2, 0.0f)));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 0.0f);
    ImGui::SetNextItemWidth(size.x);
    if (field.replacePending && !field.active) {
      CopyText(field.text, field.replacement);
      field.replacePending = false;
    }
    if (field.focusFrames > 0) {
      ImGui::SetKeyboardFocusHere();
      --field.focusFrames;
      field.caretToEnd = true;
    }
    // Drawn as an edit control: black letters on white in a thin frame.
    ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(255, 255, 255, 255));
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(0, 0, 0, 255));
    ImGui::PushStyleColor(ImGuiCol_Border, IM_COL32(96, 96, 96, 255));
    ImGui::PushStyleColor(ImGuiCol_TextSelectedBg, IM_COL32(150, 190, 255, 255));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    ImGui::InputText("##field", field.text, sizeof field.text, ImGuiInputTextFlags_CallbackAlways, UpdateEditedField,
                     &field);
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(4);
    field.active = ImGui::IsItemActive();
    // An edit control keeps the focus: the editor lets go after Escape and Return, and takes it again here.
    if (!field.active && field.focusFrames == 0 && !ModalDialogOpen()) field.focusFrames = 1;
    if (field.replacePending || field.focusFrames > 0) RequestInterfaceFrames();
    PlaceInputMethodAtItem();
    ImGui::PopStyleVar(2);
  }
  field.windowMin = place;
  field.windowMax = ImVec2(place.x + size.x, place.y + size.y);
  ImGui::End();
  if (DialogFont() != nullptr) ImGui::PopFont();
  ImGui::PopStyleVar(3);
}

bool TextFieldTakesKey(int sdlKeyCode, bool down) {
  if (!field.open || ModalDialogOpen()) return false;
  TextFieldKey key = sdlKeyCode == SDLK_TAB                                   ? TextFieldKey::Tab
                     : sdlKeyCode == SDLK_RETURN || sdlKeyCode == SDLK_KP_ENTER ? TextFieldKey::Return
                     : sdlKeyCode == SDLK_ESCAPE                                ? TextFieldKey::Escape
                                                                                : TextFieldKey::None;
  if (down && key != TextFieldKey::None && field.key == TextFieldKey::None) field.key = key;
  RequestInterfaceFrames();
  return true;  // an edit field with the focus takes every key
}

bool TextFieldTakesPointer(int windowX, int windowY) {
  return field.open && windowX >= field.windowMin.x && windowX < field.windowMax.x && windowY >= field.windowMin.y &&
         windowY < field.windowMax.y;
}

std::string TypedTexts() {
  std::string texts = ModalDialogOpen() ? prompt.text : "";
  if (field.open) texts += field.text;
  return texts;
}

void ForgetTextInput() {
  prompt = PromptState{};
  field = TextFieldState{};
}
