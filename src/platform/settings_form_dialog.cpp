// The settings dialogs drawn with Dear ImGui as the window's modal dialog: vertical sliders side by side with their
// labels under them, or one horizontal slider between its end labels, or a drop-down list with OK and Cancel.
#include <imgui.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/modal_dialog.h"
#include "platform/settings_form.h"

namespace {

// Draws a SettingsForm with Dear ImGui and feeds it the keyboard. OpenSettingsFormDialog wraps the
// form in a FormContents, whose call operator handles one frame: TakeKeys first passes pressed
// keys to PressFormKey, then the sliders, the list and the buttons are drawn. Keys and pointer
// write to the same form, including its focus index, which counts positions in FocusOrder. A
// result other than kFormStillOpen is the dialog's answer.
struct KeyOfDialog {
  DialogKey dialogKey;
  int32_t key;
  bool shift;
};
const KeyOfDialog kKeys[] = {
    {DialogKey::Return, kKeyReturn, false}, {DialogKey::Escape, kKeyEscape, false},
    {DialogKey::Tab, kKeyTab, false},       {DialogKey::BackTab, kKeyTab, true},
    {DialogKey::Left, kKeyLeft, false},     {DialogKey::Right, kKeyRight, false},
    {DialogKey::Up, kKeyUp, false},         {DialogKey::Down, kKeyDown, false},
    {DialogKey::Home, kKeyHome, false},     {DialogKey::End, kKeyEnd, false},
    {DialogKey::PageUp, kKeyPageUp, false}, {DialogKey::PageDown, kKeyPageDown, false},
    {DialogKey::Space, kKeySpace, false},
};

struct FormContents {
  SettingsForm* form;
  std::function<void()> changed;

  // The focused control gets a frame in the text colour; a control the pointer takes gets the focus.
  void MarkFocus(int index) {
    // These ImGui queries refer to the item submitted last, so MarkFocus has to follow its control
    // directly, before a label or another control is drawn.
    if (ImGui::IsItemActivated()) form->focus = index;
    if (form->focus != index) return;
    ImVec2 margin(2, 2);
    ImVec2 low = ImGui::GetItemRectMin(), high = ImGui::GetItemRectMax();
    ImGui::GetWindowDrawList()->AddRect(ImVec2(low.x - margin.x, low.y - margin.y),
                                        ImVec2(high.x + margin.x, high.y + margin.y),
                                        ImGui::GetColorU32(ImGuiCol_Text));
  }

  // Translates a control into its place in the focus order, which skips hidden and disabled
  // sliders: with three sliders, the second disabled, and no list, slider 2 has index 1 and OK has
  // index 2. A control outside the order gives -1. The default slider value matches the one
  // FocusOrder leaves in the list and the buttons.
  int FocusIndexOf(FormControlKind kind, int slider = -1) const {
    std::vector<FormControl> order = FocusOrder(*form);
    for (int i = 0; i < static_cast<int>(order.size()); ++i) {
      if (order[i].kind == kind && order[i].slider == slider) return i;
    }
    return -1;
  }

  int TakeKeys() {
    // Keys pressed in the same frame are handled in table order, not in the order of pressing;
    // Return and Escape come first, so their answer leaves the loop before an arrow could still
    // move a value.
    for (const KeyOfDialog& k : kKeys) {
      if (!DialogKeyPressed(k.dialogKey)) continue;
      FormKeyResult r = PressFormKey(*form, k.key, k.shift);
      if (r.changed && changed) changed();
      if (r.answer != kFormStillOpen) return r.answer;
    }
    return kFormStillOpen;
  }

  void DrawVerticalSliders() {
    float font = ImGui::GetFontSize();
    bool first = true;
    for (int i = 0; i < static_cast<int>(form->sliders.size()); ++i) {
      FormSlider& s = form->sliders[i];
      if (!s.shown || !s.vertical) continue;
      // Each slider and its label form one group, so SameLine puts the next column to the right of
      // both; the first column has nothing to stand beside.
      if (!first) ImGui::SameLine(0, font * 1.5f);
      first = false;
      ImGui::BeginGroup();
      // The sliders share the label "##slider", so the index pushed here is what keeps their ImGui
      // IDs apart.
      ImGui::PushID(i);
      ImGui::BeginDisabled(!s.enabled);
      // The range is given top first, so that the minimum (the loudest volume) is at the top.
      float width = ImGui::CalcTextSize(s.labelUtf8.c_str()).x;
      // A short label still leaves the slider two and a half font sizes wide; a longer one widens
      // it to the text.
      if (width < font * 2.5f) width = font * 2.5f;
      if (ImGui::VSliderInt("##slider", ImVec2(width, font * 10), &s.position, s.maximum, s.minimum, "%d") &&
          changed) {
        changed();
      }
      MarkFocus(FocusIndexOf(FormControlKind::Slider, i));
      ImGui::TextUnformatted(s.labelUtf8.c_str());
      ImGui::EndDisabled();
      ImGui::PopID();
      ImGui::EndGroup();
    }
  }

  void DrawHorizontalSliders() {
    float font = ImGui::GetFontSize();
    if (!form->headingUtf8.empty()) ImGui::TextUnformatted(form->headingUtf8.c_str());
    for (int i = 0; i < static_cast<int>(form->sliders.size()); ++i) {
      FormSlider& s = form->sliders[i];
      if (!s.shown || s.vertical) continue;
      ImGui::PushID(i);
      ImGui::BeginDisabled(!s.enabled);
      ImGui::TextUnformatted(form->minimumEndUtf8.c_str());
      ImGui::SameLine();
      ImGui::SetNextItemWidth(font * 16);
      if (ImGui::SliderInt("##slider", &s.position, s.minimum, s.maximum, "%d") && changed) changed();
      MarkFocus(FocusIndexOf(FormControlKind::Slider, i));
      ImGui::SameLine();
      ImGui::TextUnformatted(form->maximumEndUtf8.c_str());
      ImGui::EndDisabled();
      ImGui::PopID();
    }
  }

  int DrawListAndButtons() {
    float font = ImGui::GetFontSize();
    if (!form->choices.empty()) {
      ImGui::SetNextItemWidth(font * 12);
      // The index is within the list here because the call operator has already reset one that was
      // out of range.
      const char* current = form->choices[static_cast<size_t>(form->chosen)].c_str();
      if (ImGui::BeginCombo("##list", current)) {
        for (int i = 0; i < static_cast<int>(form->choices.size()); ++i) {
          // Selectable also reports a click on the entry already chosen; the second test keeps
          // that from counting as a change.
          if (ImGui::Selectable(form->choices[static_cast<size_t>(i)].c_str(), i == form->chosen) &&
              i != form->chosen) {
            form->chosen = i;
            if (changed) changed();
          }
        }
        ImGui::EndCombo();
      }
      MarkFocus(FocusIndexOf(FormControlKind::List));
    }
    if (!form->okCancel) return kFormStillOpen;
    ImGui::Dummy(ImVec2(0, font / 2));
    // The answer is held until both buttons are drawn, so a click on OK does not drop Cancel from
    // that frame.
    int answer = kFormStillOpen;
    if (ImGui::Button("OK", ImVec2(font * 6, 0))) answer = kFormOk;
    MarkFocus(FocusIndexOf(FormControlKind::Ok));
    ImGui::SameLine(0, font);
    if (ImGui::Button("キャンセル", ImVec2(font * 6, 0))) answer = kFormCancel;
    MarkFocus(FocusIndexOf(FormControlKind::Cancel));
    return answer;
  }

  int operator()() {
    // Keys come before drawing, so the frame already shows what they changed, and a key that
    // closes the dialog returns with nothing drawn.
    int answer = TakeKeys();
    if (answer != kFormStillOpen) return answer;
    // Falls back to the first entry without calling changed, since the player chose nothing.
    if (!form->choices.empty() && (form->chosen < 0 || form->chosen >= static_cast<int>(form->choices.size()))) {
      form->chosen = 0;
    }
    DrawVerticalSliders();
    DrawHorizontalSliders();
    return DrawListAndButtons();
  }
};

// Gathers the wording of the controls, including the fixed button texts, into one string for the
// dialog; a text newly drawn above belongs here too.
std::string TextsOf(const SettingsForm& form) {
  std::string texts = form.headingUtf8 + form.minimumEndUtf8 + form.maximumEndUtf8 + "OKキャンセル";
  for (const FormSlider& s : form.sliders) texts += s.labelUtf8;
  for (const std::string& c : form.choices) texts += c;
  return texts;
}

}  // namespace

bool OpenSettingsFormDialog(SettingsForm& form, std::function<void()> changed) {
  ModalDialog dialog;
  dialog.titleUtf8 = form.captionUtf8;
  dialog.textsUtf8 = TextsOf(form);
  // The form is held by pointer, so positions, choice and focus are written straight into the
  // caller's object while the dialog is open.
  dialog.contents = FormContents{&form, std::move(changed)};
  dialog.closeBoxAnswer = kFormCancel;
  return OpenModalDialog(std::move(dialog));
}
