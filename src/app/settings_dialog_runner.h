// The settings dialogs of the menu bar, shown modally: in the game window for the player, or, in headless runs and
// under an event file, answered by the event file. There the dialog is a wait for the player: its `key` lines
// work the dialog as the keyboard does in the window (Tab, the arrows, Page Up and Down, Home, End, Return,
// Escape), and an `answer ok` or `answer cancel` line closes it with OK or Cancel.
#pragma once

#include "platform/settings_form.h"

// Shows the form; `changed` runs whenever a control moves. Returns kFormOk or kFormCancel.
int RunSettingsForm(SettingsForm& form, const std::function<void()>& changed);

// The menu commands 40020, 40024, 40030 and 40031.
void OpenCdDriveDialog();
void OpenVolumeDialog();
void OpenTextSpeedDialog();
void OpenAutoSpeedDialog();
