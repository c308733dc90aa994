// Message boxes: the contents of the box dialog (icon, wrapped text, buttons), and SDL's desktop box.
#include "platform/message_boxes.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/end_signals.h"
#include "platform/modal_dialog.h"

namespace {

constexpr int kAnswerYes = 1;
constexpr int kAnswerNo = 0;

std::vector<DialogButton> ButtonsOf(MessageBoxButtons buttons) {
  switch (buttons) {
    case MessageBoxButtons::YesNo: return {{"はい", kAnswerYes}, {"いいえ", kAnswerNo}};
    case MessageBoxButtons::OkCancel: return {{"OK", kAnswerYes}, {"キャンセル", kAnswerNo}};
    case MessageBoxButtons::Ok: break;
  }
  return {{"OK", kAnswerYes}};
}

// A round icon with its sign, drawn in the text's line: i for information, ? for a question, x for a stop.
void DrawIcon(MessageBoxIcon icon) {
  float size = ImGui::GetFontSize() * 2;
  ImVec2 corner = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(size, size));
  ImDrawList* draw = ImGui::GetWindowDrawList();
  ImVec2 centre(corner.x + size / 2, corner.y + size / 2);
  ImU32 colour = icon == MessageBoxIcon::Stop ? IM_COL32(200, 40, 40, 255) : IM_COL32(40, 100, 200, 255);
  draw->AddCircleFilled(centre, size / 2, colour, 24);
  ImU32 white = IM_COL32(255, 255, 255, 255);
  float arm = size / 5;
  if (icon == MessageBoxIcon::Stop) {
    draw->AddLine(ImVec2(centre.x - arm, centre.y - arm), ImVec2(centre.x + arm, centre.y + arm), white, 3);
    draw->AddLine(ImVec2(centre.x - arm, centre.y + arm), ImVec2(centre.x + arm, centre.y - arm), white, 3);
    return;
  }
  const char* sign = icon == MessageBoxIcon::Question ? "?" : "i";
  ImVec2 signSize = ImGui::CalcTextSize(sign);
  draw->AddText(ImVec2(centre.x - signSize.x / 2, centre.y - signSize.y / 2), white, sign);
}

struct BoxContents {
  std::string text;
  MessageBoxIcon icon;
  std::vector<DialogButton> buttons;
  int escapeAnswer;
  int focused = 0;

  int operator()() {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    float fontSize = ImGui::GetFontSize();
    // Lines wrap at 30 full-width characters, or earlier in a small window.
    float wrap = std::clamp(viewport->Size.x - fontSize * 6, fontSize * 8, fontSize * 30);
    ImGui::Dummy(ImVec2(0, fontSize / 4));
    DrawIcon(icon);
    ImGui::SameLine(0, fontSize);
    // A text shorter than the icon is centred on it.
    float iconSize = fontSize * 2;
    float textHeight = ImGui::CalcTextSize(text.c_str(), nullptr, false, wrap).y;
    if (textHeight < iconSize) ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (iconSize - textHeight) / 2);
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrap);
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopTextWrapPos();
    ImGui::SameLine(0, 0);
    ImGui::Dummy(ImVec2(fontSize, 0));  // room after the text's end
    // A box is at least twelve characters wide, as a desktop's boxes are.
    ImGui::Dummy(ImVec2(fontSize * 12, fontSize / 2));
    return DialogButtonRow(buttons, escapeAnswer, focused);
  }
};

}  // namespace

bool OpenMessageBoxDialog(std::string_view titleUtf8, std::string_view textUtf8, MessageBoxButtons buttons,
                          MessageBoxIcon icon) {
  BoxContents contents{std::string(textUtf8), icon, ButtonsOf(buttons),
                       buttons == MessageBoxButtons::Ok ? kAnswerYes : kAnswerNo};
  std::string texts = contents.text;
  for (const DialogButton& b : contents.buttons) texts += b.textUtf8;
  return OpenModalDialog({std::string(titleUtf8), texts, contents});
}

bool ShowDesktopMessageBox(std::string_view titleUtf8, std::string_view textUtf8, MessageBoxButtons buttons,
                           MessageBoxIcon icon) {
  std::string title(titleUtf8);
  std::string text(textUtf8);
  std::vector<SDL_MessageBoxButtonData> choices;
  switch (buttons) {
    case MessageBoxButtons::Ok: choices = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "OK"}}; break;
    case MessageBoxButtons::YesNo:
      choices = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "はい"}, {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "いいえ"}};
      break;
    case MessageBoxButtons::OkCancel:
      choices = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "OK"}, {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "キャンセル"}};
      break;
  }
  uint32_t flags = icon == MessageBoxIcon::Stop ? SDL_MESSAGEBOX_ERROR
                   : icon == MessageBoxIcon::Question ? SDL_MESSAGEBOX_WARNING
                                                      : SDL_MESSAGEBOX_INFORMATION;
  SDL_MessageBoxData box{flags, nullptr, title.c_str(), text.c_str(), static_cast<int>(choices.size()),
                         choices.data(), nullptr};
  int chosen = 1;
  // SDL's box runs a loop of its own that the engine cannot look into: a signal ends the process at once meanwhile.
  EndSignalsEndAtOnce(true);
  if (SDL_ShowMessageBox(&box, &chosen) != 0) chosen = 1;  // no display for the box: its default stands
  EndSignalsEndAtOnce(false);
  return chosen == 1;
}
