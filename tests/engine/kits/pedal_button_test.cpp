/*
 * Presses on-screen pedals and checks the input axis and button they hold. A press reaches a pedal
 * by a direct pointer call, by SetHeld, or as a touch that the event system routes to it. Each
 * pedal feeds its axis as a source of its own, so letting go removes its value and leaves other
 * sources in place. Much of the checking is about ways a hold can end without a normal release,
 * since a pedal left down would keep the car driving.
 */
#include "engine/kits/pedal_button.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/world_fixture.h"

namespace fc {
namespace {

class PedalButtonTest : public test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        hud = Make("hud");
        hud->AddComponent<Canvas>();
    }

    PedalButton* MakePedal(Vector2 at, std::string axis, float value) {
        GameObject* go = Make("pedal");
        go->transform().SetParent(&hud->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        // Both anchors sit in one corner, so anchoredPosition is measured from there and sizeDelta
        // is the full size of the pedal. This lets a touch at {100, 100} land on a pedal placed at
        // the same numbers.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = at;
        rt->sizeDelta = {80, 120};
        go->AddComponent<Image>();
        auto* pedal = go->AddComponent<PedalButton>();
        pedal->axisName = std::move(axis);
        pedal->pressedValue = value;
        return pedal;
    }

    // The pedal tells fingers apart by this id, so the other event fields can stay at their
    // defaults.
    static PointerEventData Pointer(int id) {
        PointerEventData d;
        d.pointerId = id;
        return d;
    }

    GameObject* hud = nullptr;
};

TEST_F(PedalButtonTest, HoldsItsAxisAndButtonWhilePressed) {
    PedalButton* brake = MakePedal({100, 100}, "Brake", 1.0f);
    brake->buttonName = "Handbrake";
    Step();
    PointerEventData p = Pointer(0);
    brake->OnPointerDown(p);
    EXPECT_TRUE(brake->pressed());
    EXPECT_EQ(Input::GetAxis("Brake"), 1.0f);
    EXPECT_TRUE(Input::GetButton("Handbrake"));
    Step(5);
    EXPECT_EQ(Input::GetAxis("Brake"), 1.0f) << "held over frames";
    brake->OnPointerUp(p);
    // Read without a step in between: the release takes effect inside the call.
    EXPECT_EQ(Input::GetAxis("Brake"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Handbrake"));
}

TEST_F(PedalButtonTest, PedalsOnOneAxisAreSeparateSources) {
    PedalButton* gas = MakePedal({100, 100}, "Vertical", 1.0f);
    PedalButton* reverse = MakePedal({300, 100}, "Vertical", -0.5f);
    Step();
    Input::SetAxis("Vertical", 0.25f);  // keys or the autopilot feeding the same axis
    PointerEventData a = Pointer(0), b = Pointer(1);
    reverse->OnPointerDown(b);
    // One source is read, not the sum, which would be 0.25 - 0.5 = -0.25 here and 0.75 with the
    // gas pedal added.
    EXPECT_EQ(Input::GetAxis("Vertical"), -0.5f);
    gas->OnPointerDown(a);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    gas->OnPointerUp(a);
    EXPECT_EQ(Input::GetAxis("Vertical"), -0.5f) << "the other pedal still holds";
    reverse->OnPointerUp(b);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.25f) << "the keys' value is left alone";
}

TEST_F(PedalButtonTest, LiftsWithTheLastFinger) {
    PedalButton* gas = MakePedal({100, 100}, "Vertical", 1.0f);
    Step();
    PointerEventData a = Pointer(0), b = Pointer(1);
    gas->OnPointerDown(a);
    gas->OnPointerDown(b);
    // The second finger is still down, so the pedal must not lift yet; a plain pressed flag
    // cleared by either finger would fail here.
    gas->OnPointerUp(a);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    gas->OnPointerUp(b);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(PedalButtonTest, LetsGoWhenDisabledOrMadeNotInteractable) {
    PedalButton* gas = MakePedal({100, 100}, "Vertical", 1.0f);
    Step();
    PointerEventData p = Pointer(0);
    gas->OnPointerDown(p);
    gas->gameObject().SetActive(false);
    // No step has run, so the axis must be released by the deactivation itself.
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    gas->gameObject().SetActive(true);

    gas->OnPointerDown(p);
    gas->interactable = false;
    // Unlike deactivation, a change of interactable is only noticed at the next update, hence the
    // step before the checks.
    Step();
    EXPECT_FALSE(gas->pressed());
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    gas->OnPointerDown(p);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f) << "not interactable takes no press";

    gas->interactable = true;
    // Held from code with no pointer involved, so no pointer release will come and destruction has
    // to clear the axis.
    gas->SetHeld(true);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    Destroy(gas->gameObject());
    Step();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f) << "destroyed while held";
}

TEST_F(PedalButtonTest, PressedByATouchThroughTheEventSystem) {
    MakePedal({100, 100}, "Vertical", 1.0f);
    Step();
    Input::SetTouches({Touch{2, {100, 100}, {}, TouchPhase::Began, 1}});
    Step();
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    // Sliding off the pedal keeps it down until the finger lifts.
    Input::SetTouches({Touch{2, {400, 400}, {}, TouchPhase::Moved, 1}});
    // The finger is now far outside the pedal, yet the release still has to reach it when the
    // touch ends there.
    Step();
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    Input::SetTouches({Touch{2, {400, 400}, {}, TouchPhase::Ended, 1}});
    Step();
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(PedalButtonTest, AFingerHeldWhileThePedalIsHiddenHoldsAgainWhenItShows) {
    GameObject* dashboard = Make("dashboard");
    dashboard->transform().SetParent(&hud->transform(), false);
    PedalButton* gas = MakePedal({100, 100}, "Vertical", 1.0f);
    // The pedal moves under the dashboard, so hiding the dashboard makes it inactive through its
    // parent and leaves its own active flag alone.
    gas->transform().SetParent(&dashboard->transform(), false);
    Step();
    Input::SetTouches({Touch{2, {100, 100}, {}, TouchPhase::Began, 1}});
    Step();
    ASSERT_EQ(Input::GetAxis("Vertical"), 1.0f);

    // A pause hides the dashboard under the held finger, and play goes on.
    dashboard->SetActive(false);
    Input::SetTouches({Touch{2, {100, 100}, {}, TouchPhase::Stationary, 1}});
    // The touch is now Stationary, so no new Began will arrive later. When it is shown again, the
    // pedal has to take up the hold from a touch already down.
    Step(3);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f) << "a hidden pedal holds nothing";
    dashboard->SetActive(true);
    Step();
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f) << "the same finger still holds it";

    // Lifted while hidden: shown again, the pedal is up.
    dashboard->SetActive(false);
    Input::SetTouches({Touch{2, {100, 100}, {}, TouchPhase::Ended, 1}});
    Step();
    // The ended touch is removed as well, so no finger is down by the time the dashboard is shown
    // and the earlier hold must not come back.
    Input::SetTouches({});
    Step();
    dashboard->SetActive(true);
    Step();
    EXPECT_FALSE(gas->pressed());
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

}  // namespace
}  // namespace fc
