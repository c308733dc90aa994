// Translation of window messages into input flags; menu commands and the close confirmation.
#include "app/window_proc.h"

#include "app/menu_commands.h"
#include "app/shutdown.h"
#include "audio/sound_system.h"
#include "interaction/traps.h"
#include "interaction/wait_settings.h"
#include "interaction/message_box.h"
#include "platform/codepage.h"

bool closeConfirmedByEvent = false;

namespace {

void RecordPosition(const WindowMessage& m) {
  input.lastParam = m.x;
  input.lastParam2 = m.y;
  input.lastClickX = m.x;
  input.lastClickY = m.y;
}

void HandleClose() {
  bool confirmed = closeConfirmedByEvent ||
                   ShowMessageBox(Utf8ToSjis("終了確認"), Utf8ToSjis("終了しますか？"), MessageBoxButtons::YesNo,
                                  MessageBoxIcon::Question);
  closeConfirmedByEvent = false;
  if (!confirmed) return;
  input.autoMode = input.skipMode = false;
  EndEngine(0);
}

}  // namespace

void WindowProcedure(const WindowMessage& m) {
  input.lastMessage = m.kind;
  switch (m.kind) {
    case MessageKind::MouseMove:
      input.pointerX = m.x, input.pointerY = m.y;
      input.lastParam = m.x, input.lastParam2 = m.y;
      break;
    case MessageKind::LeftDown:
      input.leftButtonDown = true;
      RecordPosition(m);
      break;
    case MessageKind::RightDown: RecordPosition(m); break;
    case MessageKind::LeftUp:
      input.leftButtonDown = false;
      if (input.autoMode || input.skipMode) {
        input.autoMode = input.skipMode = false;
        break;
      }
      input.clickFlag = true;
      AnswerLrTrapValue(1);
      RecordPosition(m);
      SoundOnClick();
      break;
    case MessageKind::RightUp:
      if (input.autoMode || input.skipMode) {
        input.autoMode = input.skipMode = false;
        break;
      }
      input.cancelFlag = true;
      AnswerLrTrapValue(-1);
      RecordPosition(m);
      break;
    case MessageKind::Wheel: input.lastParam = m.param; break;
    case MessageKind::KeyDown:
      if (m.key >= 0 && m.key < 256) input.keyDown[m.key] = true;
      break;
    case MessageKind::KeyUp:
      if (m.key >= 0 && m.key < 256) input.keyDown[m.key] = false;
      break;
    case MessageKind::Char:
      input.skipMode = false;
      input.lastParam = m.param;
      if (m.param == ' ' || m.param == '\r') input.clickFlag = true;
      break;
    case MessageKind::Command:
      if (m.param == kMenuSkip) SwitchSkipModeOn();
      if (m.param == kMenuAuto) SwitchAutoModeOn();
      break;
    case MessageKind::Close: HandleClose(); break;
    case MessageKind::Timer: break;
  }
}
