// The settings dialogs' controls and how they answer the keyboard, shared by the dialog drawn in the game window
// and the one an event file drives: sliders between two ends, a drop-down list, and OK and Cancel. A slider
// follows the keys as a desktop slider does: the arrows move it by one, Page Up and Page Down by a fifth of its
// range, Home and End to its ends; Tab moves the focus on, Return presses the default button, Escape cancels.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

inline constexpr int kFormCancel = 0;
inline constexpr int kFormOk = 1;
inline constexpr int kFormStillOpen = -1;

struct FormSlider {
  std::string labelUtf8;  // drawn under a vertical slider
  int32_t minimum = 0;    // minimum <= maximum
  int32_t maximum = 100;
  int32_t position = 0;
  bool vertical = false;  // a vertical slider has its minimum at the top
  bool shown = true;      // false: cut off by a narrowed dialog
  bool enabled = true;
};

struct SettingsForm {
  std::string captionUtf8;
  std::string headingUtf8;                       // above a horizontal slider
  std::string minimumEndUtf8, maximumEndUtf8;    // beside a horizontal slider's two ends
  std::vector<FormSlider> sliders;
  std::vector<std::string> choices;              // a drop-down list, when not empty
  int32_t chosen = 0;
  bool okCancel = false;  // OK and Cancel buttons; without them the dialog closes with its close box (Cancel)
  int focus = 0;          // in focus order: the shown, enabled sliders, the list, OK, Cancel
};

enum class FormControlKind : uint8_t { Slider, List, Ok, Cancel };
struct FormControl {
  FormControlKind kind;
  int slider = -1;
};
std::vector<FormControl> FocusOrder(const SettingsForm& form);

struct FormKeyResult {
  bool changed = false;             // a slider's position or the list's choice changed
  int answer = kFormStillOpen;      // kFormOk or kFormCancel when the key closes the dialog
};
// A key (platform/keys.h) pressed in the dialog; `shift` turns Tab back.
FormKeyResult PressFormKey(SettingsForm& form, int32_t key, bool shift = false);

// The form as the window's modal dialog: `changed` runs whenever the player moves a slider or changes the list,
// and the dialog's answer (platform/modal_dialog.h) is kFormOk or kFormCancel. The form must outlive the dialog.
// False without a window.
bool OpenSettingsFormDialog(SettingsForm& form, std::function<void()> changed);
