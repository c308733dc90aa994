// The input prompt and the in-window field: what the player types (in the window, or the event file's lines),
// converted to Shift-JIS, checked, and asked again with a message when a check fails.
#include "interaction/input_dialog.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "interaction/wait_hooks.h"
#include "platform/codepage.h"
#include "platform/input_dialogs.h"
#include "platform/window.h"
#include "script/engine_hooks.h"
#include "script/input.h"
#include "script/interpreter.h"
#include "script/shift_jis.h"

namespace {

constexpr uint32_t kDialogSleepMs = 10;
constexpr uint32_t kFieldSleepMs = 2;
// Layout values are points; the screen is taken at 96 pixels an inch.
constexpr double kPixelsPerPoint = 96.0 / 72.0;

constexpr const char* kStringCaption = "文字列入力";
constexpr const char* kNumberCaption = "数値入力";

enum class Answer { Given, Cancelled };
struct Typed {
  Answer answer = Answer::Cancelled;
  std::string utf8;
};

// The window opens no dialog when the event file answers them, or when there is no window.
bool Scripted() {
  return (engineHooks.eventsAnswerDialogs != nullptr && engineHooks.eventsAnswerDialogs()) || !MainWindowOpen();
}

bool TakeInputLine(std::string& utf8) {
  return engineHooks.takeInputLine != nullptr && engineHooks.takeInputLine(utf8);
}

// What a key typed into a field does to its text; false for the keys that leave the field (Return, Escape, Tab).
bool TypeIntoField(int32_t character, std::string& utf8) {
  if (character == '\r' || character == 27 || character == '\t') return false;
  if (character >= 0x20 && character < 0x7f) utf8 += static_cast<char>(character);
  return true;
}

// The characters the event file's keys typed since the last pass, taken out of the queue before the window
// procedure sees them, as a field with the keyboard focus takes them; the first key that leaves the field, or 0.
int32_t TakeTypedCharacters(std::string& utf8, bool everyMessage) {
  int32_t leaving = 0;
  for (auto it = messageQueue.begin(); it != messageQueue.end() && leaving == 0;) {
    const WindowMessage m = *it;
    // A close request is still the window's; a modal dialog takes every other message.
    if (m.kind == MessageKind::Close || (!everyMessage && m.kind != MessageKind::Char)) {
      ++it;
      continue;
    }
    it = messageQueue.erase(it);
    if (m.kind == MessageKind::Char && !TypeIntoField(m.param, utf8)) leaving = m.param;
  }
  return leaving;
}

// The prompt without a window: `input` lines, or the keys of the event file.
Typed AskScripted(const std::string& startUtf8) {
  Typed typed{Answer::Given, startUtf8};
  BeginPlayerWait();
  for (;;) {
    int32_t leaving = TakeTypedCharacters(typed.utf8, true);
    if (leaving == '\r') return typed;
    if (leaving == 27) {
      typed.answer = Answer::Cancelled;
      return typed;
    }
    std::string line;
    if (TakeInputLine(line)) return {Answer::Given, line};
    PumpMessages(kDialogSleepMs);
    if (WaitMustEnd()) {
      typed.answer = Answer::Cancelled;
      return typed;
    }
    OfferPlayerWait();
  }
}

InputDialogLayout LayoutInPixels(const InputRequest& r) {
  auto px = [](int32_t points) { return static_cast<int>(std::clamp(points * kPixelsPerPoint, 0.0, 16384.0)); };
  return {r.placed, px(r.dialogWidth), px(r.dialogHeight), px(r.fieldWidth), px(r.fieldHeight)};
}

Typed Ask(const InputRequest& r, const char* caption, const std::string& fieldUtf8) {
  if (Scripted() || !OpenInputDialog(caption, SjisToUtf8(r.prompt), fieldUtf8, LayoutInPixels(r))) {
    return AskScripted(fieldUtf8);
  }
  int answer = engineHooks.runModalDialog != nullptr ? engineHooks.runModalDialog() : 0;
  return {answer == 1 ? Answer::Given : Answer::Cancelled, InputDialogText()};
}

void ShowInputMessage(const char* captionUtf8, const std::string& textUtf8) {
  ShowMessageBox(Utf8ToSjis(captionUtf8), Utf8ToSjis(textUtf8), MessageBoxButtons::Ok, MessageBoxIcon::Stop);
}

// The typed text in Shift-JIS, cut to the field's 255 bytes at a character's end; a character without a Shift-JIS
// form is refused with a message.
bool ToFieldText(const std::string& utf8, const char* caption, std::string& sjis) {
  uint32_t missing = 0;
  if (!Utf8ToSjisExactly(utf8, sjis, missing)) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", missing);
    ShowInputMessage(caption, std::string("Shift-JISで表せない文字(") + code + ")は入力できません。");
    return false;
  }
  size_t end = 0;
  while (end < sjis.size()) {
    size_t next = end + (IsSjisLeadByte(sjis[end]) ? 2 : 1);
    if (next > kInputTextLimit) break;
    end = next;
  }
  sjis.resize(std::min(end, sjis.size()));
  return true;
}

bool HasSingleByteCharacter(const std::string& sjis) {
  for (size_t i = 0; i < sjis.size(); i += IsSjisLeadByte(sjis[i]) ? 2 : 1) {
    if (!IsSjisLeadByte(sjis[i])) return true;
  }
  return false;
}

}  // namespace

InputCheck CheckInputText(const InputRequest& request, const std::string& sjis) {
  if (request.maxLength == kNumericInput) {
    for (size_t i = 0; i < sjis.size(); ++i) {
      const char c = sjis[i];
      if (!((c >= '0' && c <= '9') || (c == '-' && i == 0))) return {false, kNumberCaption, "数値を入力してください。"};
    }
    return {};
  }
  if (sjis.empty()) return {false, kStringCaption, "文字列を入力してください。"};
  if (static_cast<int64_t>(sjis.size()) > request.maxLength) return {false, kStringCaption, "文字列が長すぎます。"};
  if (request.fullWidthOnly) {
    for (size_t i = 0; i < sjis.size(); i += 2) {
      if (!IsSjisLeadByte(sjis[i])) return {false, kStringCaption, "全て全角文字で入力してください。"};
    }
  }
  return {};
}

std::string AskForInput(const InputRequest& request) {
  const char* caption = request.maxLength == kNumericInput ? kNumberCaption : kStringCaption;
  std::string fieldUtf8 = SjisToUtf8(request.defaultText);
  for (;;) {
    Typed typed = Ask(request, caption, fieldUtf8);
    if (WaitMustEnd()) return request.defaultText;
    fieldUtf8 = typed.utf8;
    // Cancelling gives the default text, and does nothing when there is none.
    if (typed.answer == Answer::Cancelled) {
      if (!request.defaultText.empty()) return request.defaultText;
      continue;
    }
    std::string sjis;
    if (!ToFieldText(typed.utf8, caption, sjis)) continue;
    InputCheck check = CheckInputText(request, sjis);
    if (check.accepted) return sjis;
    ShowInputMessage(check.captionUtf8, check.messageUtf8);
  }
}

bool AskForPlainText(std::string_view promptSjis, std::string& sjisAnswer) {
  InputRequest request;
  request.prompt.assign(promptSjis);
  request.maxLength = static_cast<int32_t>(kInputTextLimit);
  std::string fieldUtf8;
  for (;;) {
    Typed typed = Ask(request, kStringCaption, fieldUtf8);
    if (typed.answer == Answer::Cancelled || WaitMustEnd()) return false;
    fieldUtf8 = typed.utf8;
    if (ToFieldText(typed.utf8, kStringCaption, sjisAnswer)) return true;
  }
}

std::string RunTextField(const TextFieldRequest& request, bool& leftWithTab) {
  leftWithTab = false;
  const bool scripted = Scripted();
  std::string fieldUtf8 = SjisToUtf8(request.text);
  const int64_t width = int64_t{request.x2} - request.x1 + 1, height = int64_t{request.y2} - request.y1 + 1;
  if (!scripted) {
    OpenTextField(request.x1, request.y1, static_cast<int>(std::clamp<int64_t>(width, 1, 16384)),
                  static_cast<int>(std::clamp<int64_t>(height, 1, 16384)), request.fontHeight, fieldUtf8);
  }
  input.clickFlag = false;
  BeginPlayerWait();
  std::string sjis;
  for (;;) {
    int32_t key = 0;
    if (scripted) {
      key = TakeTypedCharacters(fieldUtf8, false);
      std::string line;
      if (key == 0 && TakeInputLine(line)) {
        fieldUtf8 = line;
        key = '\r';
      }
    } else {
      TextFieldKey k = TakeTextFieldKey();
      key = k == TextFieldKey::Tab ? '\t' : k == TextFieldKey::Return ? '\r' : k == TextFieldKey::Escape ? 27 : 0;
      fieldUtf8 = TextFieldText();
    }
    if (key == '\t') leftWithTab = true;
    if (key == '\t' || key == '\r') input.clickFlag = true;
    if (key == 27) {
      // Escape leaves an empty field and empties one that holds text.
      if (fieldUtf8.empty()) input.clickFlag = true;
      fieldUtf8.clear();
      if (!scripted) SetTextFieldText({});
    }
    PumpMessages(kFieldSleepMs);
    AdvanceWaitAnimations();
    if (WaitMustEnd()) {
      ToFieldText(fieldUtf8, kStringCaption, sjis);
      break;
    }
    if (input.clickFlag) {
      input.clickFlag = false;
      if (!scripted) fieldUtf8 = TextFieldText();
      bool refused = !ToFieldText(fieldUtf8, kStringCaption, sjis);
      if (!refused && request.fullWidthOnly && HasSingleByteCharacter(sjis)) {
        ShowInputMessage(kStringCaption, "全て全角文字で入力してください。");
        refused = true;
      }
      if (!refused) break;
      if (!scripted) FocusTextField();
      BeginPlayerWait();
      continue;
    }
    OfferPlayerWait();
  }
  CloseTextField();
  return sjis;
}
