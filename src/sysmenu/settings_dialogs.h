// The menu bar's four settings dialogs: what each one shows when it opens, what its controls change while it is
// open, and what it leaves when it closes. The host shows the form (app/settings_dialog_runner.h); the settings
// themselves stay in the records of the subsystems that own them, where the environment file finds them.
#pragma once

#include "platform/settings_form.h"

struct SettingsDialog {
  SettingsForm (*open)();
  void (*changed)(const SettingsForm& form);        // a control moved while the dialog is open; may be null
  void (*closed)(const SettingsForm& form, int answer);  // kFormOk or kFormCancel
};

// "ＣＤドライブ選択": the drive the CD tracks play from.
extern const SettingsDialog cdDriveDialog;
// "ボリュームの設定": the voice, effect and music volumes, applied while the sliders move.
extern const SettingsDialog volumeDialog;
// "文字表示設定": the text speed within the script's range.
extern const SettingsDialog textSpeedDialog;
// "オートモード速度設定": the automatic mode's delay within the script's range.
extern const SettingsDialog autoSpeedDialog;
