// Running a settings dialog: the window's modal dialog, or the event file's keys.
#include "app/settings_dialog_runner.h"

#include <vector>

#include "app/event_runner.h"
#include "app/pump.h"
#include "app/run_options.h"
#include "app/window_proc.h"
#include "audio/sound_thread.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "script/engine_hooks.h"
#include "script/input.h"
#include "script/run_end.h"
#include "sysmenu/settings_dialogs.h"

namespace {

constexpr uint32_t kScriptedDialogSleepMs = 10;

void NoteKeyState(const WindowMessage& m) {
  if (m.kind != MessageKind::KeyDown && m.kind != MessageKind::KeyUp) return;
  if (m.key >= 0 && m.key < 256) input.keyDown[m.key] = m.kind == MessageKind::KeyDown;
}

// The dialog has every input: keys work it, and nothing else reaches the game. A close request ends the dialog as
// cancelled and stays queued for the window procedure. The character and the release of the key that closes the
// dialog are the dialog's too: the Return that presses OK must not also end the game's click wait.
int TakeQueuedInput(SettingsForm& form, const std::function<void()>& changed) {
  while (!messageQueue.empty()) {
    WindowMessage m = messageQueue.front();
    if (m.kind == MessageKind::Close) return kFormCancel;
    messageQueue.pop_front();
    NoteKeyState(m);
    if (m.kind != MessageKind::KeyDown) continue;
    FormKeyResult r = PressFormKey(form, m.key, IsKeyDown(kKeyShift));
    if (r.changed && changed) changed();
    if (r.answer == kFormStillOpen) continue;
    auto sameKeyPress = [&](const WindowMessage& next) {
      return next.kind == MessageKind::Char || (next.kind == MessageKind::KeyUp && next.key == m.key);
    };
    while (!messageQueue.empty() && sameKeyPress(messageQueue.front())) {
      NoteKeyState(messageQueue.front());
      messageQueue.pop_front();
    }
    return r.answer;
  }
  return kFormStillOpen;
}

// A window under an event file is still drawn while its dialog waits for the file; what the player does in it
// meanwhile is dropped, as while any dialog is open.
void KeepWindowDrawn() {
  std::vector<PlatformEvent> events;
  PollPlatformEvents(events);
}

int RunScriptedForm(SettingsForm& form, const std::function<void()>& changed) {
  BeginPlayerWait();
  for (;;) {
    int answer = TakeQueuedInput(form, changed);
    if (answer != kFormStillOpen) return answer;
    BoxAnswer line;
    if (TakeAnswerLine(line)) return line == BoxAnswer::Ok || line == BoxAnswer::Yes ? kFormOk : kFormCancel;
    OfferPlayerWait();
    if (!messageQueue.empty()) continue;
    SleepMs(kScriptedDialogSleepMs);
    KeepWindowDrawn();
    AdvanceSound();
    CheckTimeLimit();
    EndRunOnSignal();
    RunDueTimedEvents();
  }
}

void ShowSettingsDialog(const SettingsDialog& dialog) {
  SettingsForm form = dialog.open();
  std::function<void()> changed;
  if (dialog.changed != nullptr) changed = [&] { dialog.changed(form); };
  dialog.closed(form, RunSettingsForm(form, changed));
}

}  // namespace

int RunSettingsForm(SettingsForm& form, const std::function<void()>& changed) {
  if (runOptions.headless || EventRunnerActive()) return RunScriptedForm(form, changed);
  if (!OpenSettingsFormDialog(form, changed)) return kFormCancel;
  return RunModalDialog() == kFormOk ? kFormOk : kFormCancel;
}

void OpenCdDriveDialog() { ShowSettingsDialog(cdDriveDialog); }
void OpenVolumeDialog() { ShowSettingsDialog(volumeDialog); }
void OpenTextSpeedDialog() { ShowSettingsDialog(textSpeedDialog); }
void OpenAutoSpeedDialog() { ShowSettingsDialog(autoSpeedDialog); }
