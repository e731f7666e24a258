/*
 * Checks that a key and an on-screen pad bound to one named button act as a single hold. The
 * fixture builds a canvas with a pad carrying both a PedalButton and a ButtonHold, and maps the
 * space key to the same name. Tests set keys and touches, step frames so the components see them,
 * then compare the recorded onHold calls. Input must be set before the step that should notice it.
 */
#include "engine/kits/button_hold.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input.h"
#include "engine/kits/pedal_button.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/world_fixture.h"

namespace fc {
namespace {

class ButtonHoldTest : public test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Input::MapButtonKey("Water", KeyCode::Space);
        GameObject* root = Make("joy1");
        canvas = root->AddComponent<Canvas>();
        pad = Make("water_btn");
        pad->transform().SetParent(&root->transform(), false);
        auto* rt = pad->AddComponent<RectTransform>();
        // Both anchors sit at one corner of the parent, so the pad keeps a fixed size and offset
        // there, and the tests' touches at 100, 100 land on it.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = {100, 100};
        rt->sizeDelta = {100, 100};
        pad->AddComponent<Image>();
        pad->AddComponent<PedalButton>()->buttonName = "Water";
        pad->GetComponent<PedalButton>()->axisName.clear();
        hold = pad->AddComponent<ButtonHold>();
        hold->buttonName = "Water";
        // Stores each call in order, so a repeated or missing change shows up in the vector.
        hold->onHold = [this](bool on) { calls.push_back(on); };
        Step();
    }
    Canvas* canvas = nullptr;
    GameObject* pad = nullptr;
    ButtonHold* hold = nullptr;
    std::vector<bool> calls;
};

TEST_F(ButtonHoldTest, KeyAndPadHoldTheSameActionOncePerChange) {
    Input::SetKey(KeyCode::Space, true);
    // Three frames with the key down must still give one call, as only changes are reported.
    Step(3);
    // The touch begins while the key is down, so the two holds overlap and no release may be seen
    // between them.
    Input::SetTouches({Touch{1, {100, 100}, {}, TouchPhase::Began, 1}});
    Step();
    Input::SetKey(KeyCode::Space, false);
    Input::SetTouches({Touch{1, {100, 100}, {}, TouchPhase::Stationary, 1}});
    Step(2);
    EXPECT_EQ(calls, std::vector<bool>({true})) << "the pad still holds after the key lifts";
    Input::SetTouches({Touch{1, {100, 100}, {}, TouchPhase::Ended, 1}});
    Step();
    Input::SetTouches({});
    Step();
    EXPECT_EQ(calls, std::vector<bool>({true, false}));
}

TEST_F(ButtonHoldTest, AKeyHeldThroughAPauseStillHolds) {
    Input::SetKey(KeyCode::Space, true);
    Step();
    ASSERT_EQ(calls, std::vector<bool>({true}));
    // Paused: the canvas is hidden, the key stays down; nothing is let go.
    canvas->setEnabled(false);
    Step(5);
    canvas->setEnabled(true);
    Step();
    EXPECT_EQ(calls, std::vector<bool>({true}));
    EXPECT_TRUE(hold->held());

    // Let go while hidden: let go once it shows again.
    canvas->setEnabled(false);
    Input::SetKey(KeyCode::Space, false);
    Step(2);
    EXPECT_EQ(calls.size(), 1u) << "nothing is handed on while hidden";
    canvas->setEnabled(true);
    Step();
    EXPECT_EQ(calls, std::vector<bool>({true, false}));
}

}  // namespace
}  // namespace fc
