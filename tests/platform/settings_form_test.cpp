// The settings dialogs' keyboard: sliders and the list move as a desktop dialog's do, the focus goes round the
// controls a player can reach, and Return, Escape and Space close the dialog as its buttons say.
#include <gtest/gtest.h>

#include "platform/keys.h"
#include "platform/settings_form.h"

namespace {

SettingsForm OneSlider(int32_t minimum, int32_t maximum, int32_t position) {
  SettingsForm form;
  FormSlider s;
  s.minimum = minimum, s.maximum = maximum, s.position = position;
  form.sliders.push_back(s);
  return form;
}

TEST(SettingsForm, ASliderMovesByOneByAFifthOfItsRangeAndToItsEnds) {
  struct Case {
    int32_t key;
    int32_t position;  // from 50 in 10 to 100
    bool changed;
  } cases[] = {
      {kKeyLeft, 49, true},      {kKeyUp, 49, true},      {kKeyRight, 51, true}, {kKeyDown, 51, true},
      {kKeyPageUp, 32, true},    {kKeyPageDown, 68, true}, {kKeyHome, 10, true}, {kKeyEnd, 100, true},
      {kKeyA, 50, false},
  };
  for (const Case& c : cases) {
    SettingsForm form = OneSlider(10, 100, 50);
    FormKeyResult r = PressFormKey(form, c.key);
    EXPECT_EQ(form.sliders[0].position, c.position) << c.key;
    EXPECT_EQ(r.changed, c.changed) << c.key;
    EXPECT_EQ(r.answer, kFormStillOpen) << c.key;
  }
  // At an end the slider stays, and nothing is reported as changed.
  SettingsForm form = OneSlider(10, 100, 98);
  EXPECT_TRUE(PressFormKey(form, kKeyPageDown).changed);
  EXPECT_EQ(form.sliders[0].position, 100);
  EXPECT_FALSE(PressFormKey(form, kKeyRight).changed);
  // A range narrower than five steps still pages by one.
  form = OneSlider(0, 3, 0);
  PressFormKey(form, kKeyPageDown);
  EXPECT_EQ(form.sliders[0].position, 1);
}

TEST(SettingsForm, TabGoesRoundTheControlsThePlayerCanReach) {
  SettingsForm form;
  for (int i = 0; i < 3; ++i) form.sliders.push_back(FormSlider{});
  form.sliders[2].shown = false;  // cut off by a narrowed dialog
  form.sliders[2].enabled = false;
  PressFormKey(form, kKeyTab);
  PressFormKey(form, kKeyEnd);
  PressFormKey(form, kKeyTab);
  PressFormKey(form, kKeyEnd);  // back on the first slider
  EXPECT_EQ(form.sliders[0].position, 100);
  EXPECT_EQ(form.sliders[1].position, 100);
  EXPECT_EQ(form.sliders[2].position, 0);
  PressFormKey(form, kKeyTab, true);  // Shift+Tab goes back to the second
  PressFormKey(form, kKeyHome);
  EXPECT_EQ(form.sliders[1].position, 0);
}

TEST(SettingsForm, ReturnEscapeAndSpaceAnswerAsTheButtonsSay) {
  SettingsForm list;
  list.choices = {"a", "b", "c"};
  list.okCancel = true;
  EXPECT_TRUE(PressFormKey(list, kKeyDown).changed);
  PressFormKey(list, kKeyEnd);
  EXPECT_EQ(list.chosen, 2);
  EXPECT_FALSE(PressFormKey(list, kKeyDown).changed);
  EXPECT_EQ(PressFormKey(list, kKeyReturn).answer, kFormOk);
  EXPECT_EQ(PressFormKey(list, kKeyEscape).answer, kFormCancel);
  EXPECT_EQ(PressFormKey(list, kKeySpace).answer, kFormStillOpen);  // the list has the focus
  PressFormKey(list, kKeyTab);
  EXPECT_EQ(PressFormKey(list, kKeySpace).answer, kFormOk);
  PressFormKey(list, kKeyTab);
  EXPECT_EQ(PressFormKey(list, kKeySpace).answer, kFormCancel);
  EXPECT_EQ(PressFormKey(list, kKeyReturn).answer, kFormCancel);  // the focus is on Cancel
  // A dialog without buttons closes as cancelled either way.
  SettingsForm slider = OneSlider(0, 100, 0);
  EXPECT_EQ(PressFormKey(slider, kKeyReturn).answer, kFormCancel);
  EXPECT_EQ(PressFormKey(slider, kKeyEscape).answer, kFormCancel);
}

}  // namespace
