// The settings dialogs' keyboard: focus order and what each key does to the focused control.
#include "platform/settings_form.h"

#include <algorithm>

#include "platform/keys.h"

std::vector<FormControl> FocusOrder(const SettingsForm& form) {
  std::vector<FormControl> order;
  for (int i = 0; i < static_cast<int>(form.sliders.size()); ++i) {
    if (form.sliders[i].shown && form.sliders[i].enabled) order.push_back({FormControlKind::Slider, i});
  }
  if (!form.choices.empty()) order.push_back({FormControlKind::List});
  if (form.okCancel) {
    order.push_back({FormControlKind::Ok});
    order.push_back({FormControlKind::Cancel});
  }
  return order;
}

namespace {

// Moves a value between lo and hi by a key: by one, by a page, or to an end.
bool MoveByKey(int32_t& value, int32_t lo, int32_t hi, int32_t key) {
  int64_t page = std::max<int64_t>(1, (int64_t{hi} - lo) / 5);
  int64_t target = value;
  switch (key) {
    case kKeyLeft: case kKeyUp: target -= 1; break;
    case kKeyRight: case kKeyDown: target += 1; break;
    case kKeyPageUp: target -= page; break;
    case kKeyPageDown: target += page; break;
    case kKeyHome: target = lo; break;
    case kKeyEnd: target = hi; break;
    default: return false;
  }
  target = std::clamp<int64_t>(target, lo, hi);
  bool moved = target != value;
  value = static_cast<int32_t>(target);
  return moved;
}

}  // namespace

FormKeyResult PressFormKey(SettingsForm& form, int32_t key, bool shift) {
  FormKeyResult result;
  std::vector<FormControl> order = FocusOrder(form);
  int count = static_cast<int>(order.size());
  if (count > 0) form.focus = std::clamp(form.focus, 0, count - 1);
  const FormControl* focused = count > 0 ? &order[form.focus] : nullptr;
  switch (key) {
    case kKeyEscape: result.answer = kFormCancel; return result;
    case kKeyReturn:
      // The default button is OK, unless the focus is on Cancel; a dialog without buttons closes as cancelled.
      result.answer = form.okCancel && !(focused && focused->kind == FormControlKind::Cancel) ? kFormOk : kFormCancel;
      return result;
    case kKeySpace:
      if (focused && focused->kind == FormControlKind::Ok) result.answer = kFormOk;
      if (focused && focused->kind == FormControlKind::Cancel) result.answer = kFormCancel;
      return result;
    case kKeyTab:
      if (count > 0) form.focus = (form.focus + (shift ? count - 1 : 1)) % count;
      return result;
    default: break;
  }
  if (focused == nullptr) return result;
  if (focused->kind == FormControlKind::Slider) {
    FormSlider& s = form.sliders[focused->slider];
    result.changed = MoveByKey(s.position, s.minimum, s.maximum, key);
  } else if (focused->kind == FormControlKind::List) {
    result.changed = MoveByKey(form.chosen, 0, static_cast<int32_t>(form.choices.size()) - 1, key);
  }
  return result;
}
