// Hotkeys press their on-screen control in the frame the key goes down; of
// several shown controls on one key the highest priority, then the last made,
// takes it.
#include "engine/ui/hotkey.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/hold_button.h"
#include "tests/engine/ui/ui_fixture.h"

namespace fc {
namespace {

class HotkeyTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
        // A Hotkey refers to a button by name, so the names used by the tests are tied to keys
        // here.
        Input::MapButtonKey("Pause", KeyCode::P);
        Input::MapButtonKey("Water", KeyCode::Space);
    }
    // Adds the hotkey to the button's own object, so that hiding or destroying the object affects
    // both. The name is one of those mapped in SetUp.
    Hotkey* Keyed(Button* button, const char* name, int priority = 0, Hotkey::Mode mode = Hotkey::Mode::Click) {
        auto* key = button->gameObject().AddComponent<Hotkey>();
        key->button = name;
        key->priority = priority;
        key->mode = mode;
        return key;
    }
    // The key held for this frame, as the window would set it before the step.
    void Key(KeyCode key, bool down) {
        // The state is kept by the input until it is set again. Calling Key twice with true
        // therefore means one press held over two frames, not two presses.
        Input::SetKey(key, down);
        Step();
    }
    Canvas* canvas = nullptr;
};

// The count reaches 1 in the step of the press. The held frame and the release add nothing.
TEST_F(HotkeyTest, ClicksInTheFrameTheKeyGoesDownAndOnlyThen) {
    int clicks = 0;
    Keyed(MakeButton(*canvas, "pause_btn", {100, 100}, {80, 40}, &clicks), "Pause");
    Key(KeyCode::P, true);
    EXPECT_EQ(clicks, 1);
    Key(KeyCode::P, true);  // still held
    Key(KeyCode::P, false);
    EXPECT_EQ(clicks, 1);
}

TEST_F(HotkeyTest, OfSeveralShownTheHighestPriorityThenTheLastMadeTakesTheKey) {
    struct Case {
        const char* what;
        int priorityA, priorityB;
        bool hideB;
        int expectA, expectB;
    };
    // B is made last, so it wins a tie. In the last case B has the higher priority, 5 against 0,
    // and still loses because it is hidden.
    const Case cases[] = {
        {"equal: the one made last", 0, 0, false, 0, 1},
        {"the higher priority", 2, 0, false, 1, 0},
        {"a hidden control takes nothing", 0, 5, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int a = 0, b = 0;
        Button* first = MakeButton(*canvas, "a", {100, 100}, {80, 40}, &a);
        Button* second = MakeButton(*canvas, "b", {300, 100}, {80, 40}, &b);
        Keyed(first, "Pause", c.priorityA);
        Keyed(second, "Pause", c.priorityB);
        if (c.hideB) second->gameObject().SetActive(false);
        Step();
        Key(KeyCode::P, true);
        Key(KeyCode::P, false);
        EXPECT_EQ(a, c.expectA);
        EXPECT_EQ(b, c.expectB);
        // Both buttons go before the next case; otherwise they would compete with the new pair for
        // the same key.
        Destroy(first->gameObject());
        Destroy(second->gameObject());
        Step();
    }
}

TEST_F(HotkeyTest, ABlockTakesTheKeyAndPressesNothing) {
    int below = 0, panel = 0;
    Keyed(MakeButton(*canvas, "shop", {100, 100}, {80, 40}, &below), "Pause");
    // The block wins by priority, 1 against 0, and uses up the key. It sits on a button with its
    // own counter, which shows that even its own control is not pressed.
    Keyed(MakeButton(*canvas, "close", {300, 100}, {80, 40}, &panel), "Pause", 1, Hotkey::Mode::Block);
    Key(KeyCode::P, true);
    EXPECT_EQ(below, 0);
    EXPECT_EQ(panel, 0);
}

TEST_F(HotkeyTest, AHoldPressesWhileTheKeyIsDownAndEndsWithTheControl) {
    int clicks = 0;
    Button* pad = MakeButton(*canvas, "water_btn", {100, 100}, {80, 40}, &clicks);
    auto* hold = pad->gameObject().AddComponent<HoldButton>();
    bool held = false;
    int changes = 0;
    // Counting the calls as well as storing the state shows a repeated start, which the flag alone
    // would hide.
    hold->onHold = [&](bool on) {
        held = on;
        ++changes;
    };
    Hotkey* key = Keyed(pad, "Water", 0, Hotkey::Mode::Hold);
    Key(KeyCode::Space, true);
    EXPECT_TRUE(held);
    Key(KeyCode::Space, true);
    // The second held frame must not report the start again, so there has been one change so far.
    EXPECT_EQ(changes, 1);
    Key(KeyCode::Space, false);
    EXPECT_FALSE(held);
    EXPECT_EQ(clicks, 0) << "a hold is no click";

    // The key is never released from here on: hiding the control alone has to end the hold, or it
    // would stay held with nothing on screen.
    Key(KeyCode::Space, true);
    pad->gameObject().SetActive(false);
    Step();
    EXPECT_FALSE(key->held()) << "the press ended with the control";
}

}  // namespace
}  // namespace fc
