/*
 * Drives a slider and a toggle through their setters, and the toggle through simulated clicks too,
 * then checks the value, the graphic tied to it and what the listeners were told. A listener
 * appends what it gets to a local vector, so one comparison catches both missing and surplus
 * notifications. The silent setters must move the graphics and leave that vector alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

namespace fc {
namespace {

using Controls = test::UiFixture;

TEST_F(Controls, SliderValueIsClampedAndRoundedForWholeNumbers) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    const std::vector<Case> cases = {
        {0, 1, false, 0.5f, 0.5f}, {0, 1, false, -2, 0},     {0, 1, false, 7, 1},
        {0, 10, true, 3.4f, 3},    {0, 10, true, 3.6f, 4},   {0, 10, true, 2.5f, 2},  // halves go to even
        {0, 10, true, 11, 10},     {-5, 5, true, -7.2f, -5}, {0, 1, false, NAN, 0},
    };
    auto* slider = MakeWith<Slider>("Slider");
    // One slider serves all the cases, so rounding and range are set before the value; otherwise
    // the value would be fitted to the previous case's limits. NAN compares false with both
    // limits, so an ordinary clamp could let it through; the minimum, 0, is expected instead.
    for (const Case& c : cases) {
        slider->setWholeNumbers(c.whole);
        slider->setMinValue(c.min);
        slider->setMaxValue(c.max);
        slider->setValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
    }
}

TEST_F(Controls, SliderNotifiesOnlyOnRealChanges) {
    auto* slider = MakeWith<Slider>("Slider");
    auto* handle = MakeWith<RectTransform>("Handle");
    slider->handleRect = handle;
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&changes](float v) { changes.push_back(v); });

    slider->setMaxValue(4.0f);
    slider->setValue(3.0f);
    slider->setValue(3.0f);
    slider->setValue(9.0f);  // clamps to 4
    slider->setValue(5.0f);  // still 4: no change
    // Listeners hear nothing, but the handle still follows: 1 in a range of 0..4 puts its anchor
    // at 0.25.
    slider->SetValueWithoutNotify(1.0f);
    EXPECT_FLOAT_EQ(handle->anchorMin.x, 0.25f);
    slider->setMaxValue(0.5f);  // the range shrinks under the value
    EXPECT_EQ(changes, (std::vector<float>{3.0f, 4.0f, 0.5f}));
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f);
    EXPECT_FLOAT_EQ(handle->anchorMax.x, 1.0f);
}

TEST_F(Controls, ToggleRaisesOnValueChangedOnlyOnChange) {
    Canvas* canvas = MakeCanvas();
    auto* box = MakeElement<Image>(*canvas, "Sound", {0.5f, 0.5f}, {0, 0}, {40, 40});
    auto* toggle = box->gameObject().AddComponent<Toggle>();
    auto* check = MakeElement<Image>(*box, "Checkmark", {0.5f, 0.5f}, {0, 0}, {30, 30});
    toggle->graphic = check;
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&changes](bool on) { changes.push_back(on); });

    // The later steps count changes from the on state, so the test stops here if the toggle starts
    // off. Setting it to true again then adds no entry.
    ASSERT_TRUE(toggle->isOn());
    toggle->setIsOn(true);
    toggle->setIsOn(false);
    EXPECT_FLOAT_EQ(check->renderAlpha, 0.0f);
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_FLOAT_EQ(check->renderAlpha, 1.0f);
    EXPECT_EQ(changes, (std::vector<bool>{false}));

    // A click flips it, through the checkmark on top of it too.
    MouseFrame({400, 300}, true);
    MouseFrame({400, 300}, false);
    EXPECT_FALSE(toggle->isOn());
    // The click still lands on the toggle, but neither its state nor the list of changes may move.
    toggle->interactable = false;
    MouseFrame({400, 300}, true);
    MouseFrame({400, 300}, false);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes, (std::vector<bool>{false, false}));
}

}  // namespace
}  // namespace fc
