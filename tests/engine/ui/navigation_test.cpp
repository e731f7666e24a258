#include <gtest/gtest.h>

#include "engine/ui/menu_navigation.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

namespace fc {
namespace {

// A menu of two columns (PLAY over OPTIONS on the left, SHOP over QUIT on the
// right), a volume slider and a fullscreen toggle below, keys fed by hand.
class Navigation : public test::UiFixture {
protected:
    MenuNavigation* nav = nullptr;
    Button *play = nullptr, *options = nullptr, *shop = nullptr, *quit = nullptr;
    Slider* volume = nullptr;
    Toggle* fullscreen = nullptr;
    int plays = 0, quits = 0, backs = 0;

    void Build() {
        Canvas* canvas = MakeCanvas();
        world().BeginBuild();
        nav = canvas->gameObject().AddComponent<MenuNavigation>();
        nav->onCancel.AddListener([this] { ++backs; });
        play = MakeButton(*canvas, "PLAY", {300, 500}, {160, 60}, &plays);
        options = MakeButton(*canvas, "OPTIONS", {300, 400}, {160, 60}, nullptr);
        shop = MakeButton(*canvas, "SHOP", {500, 500}, {160, 60}, nullptr);
        quit = MakeButton(*canvas, "QUIT", {500, 400}, {160, 60}, &quits);
        volume =
            MakeElement<Image>(*canvas, "volume", {0, 0}, {220, 260}, {360, 30})->gameObject().AddComponent<Slider>();
        volume->setValue(0.5f);
        fullscreen = MakeElement<Image>(*canvas, "fullscreen", {0, 0}, {380, 150}, {40, 40})
                         ->gameObject()
                         .AddComponent<Toggle>();
        fullscreen->SetIsOnWithoutNotify(false);
        world().EndBuild();
        Step();
    }
    void Key(const char* axis, float value) {
        Input::SetAxis(axis, value, "keys");
        Step();
        Input::SetAxis(axis, 0, "keys");
        Step();
    }
    void Press(const char* button) {
        Input::SetButton(button, true, "keys");
        Step();
        Input::SetButton(button, false, "keys");
        Step();
    }
    std::string Focused() const { return nav->focused() ? nav->focused()->name() : "none"; }
};

TEST_F(Navigation, ArrowsMoveTheFocusToTheNearestControlThatWay) {
    Build();
    EXPECT_EQ(Focused(), "none");
    Key("Vertical", -1);  // the first key only shows the focus
    EXPECT_EQ(Focused(), "PLAY");
    EXPECT_EQ(plays, 0);
    const struct {
        const char* axis;
        float value;
        const char* expected;
    } moves[] = {
        {"Horizontal", 1, "SHOP"},  {"Vertical", -1, "QUIT"},       {"Horizontal", -1, "OPTIONS"},
        {"Vertical", -1, "volume"}, {"Vertical", -1, "fullscreen"}, {"Vertical", -1, "fullscreen"},  // the edge
        {"Vertical", 1, "volume"},  {"Vertical", 1, "OPTIONS"},     {"Vertical", 1, "PLAY"},
    };
    for (const auto& m : moves) {
        Key(m.axis, m.value);
        EXPECT_EQ(Focused(), m.expected) << m.axis << " " << m.value;
    }
}

TEST_F(Navigation, SubmitPressesTheFocusedControlAndCancelGoesBack) {
    Build();
    Press("Submit");  // shows the focus on PLAY, presses nothing
    EXPECT_EQ(plays, 0);
    Press("Submit");
    EXPECT_EQ(plays, 1);
    nav->Focus(fullscreen);
    Press("Submit");
    EXPECT_TRUE(fullscreen->isOn());
    nav->Focus(volume);
    Key("Horizontal", 1);  // a slider takes left and right as steps
    EXPECT_FLOAT_EQ(volume->value(), 0.6f);
    Key("Horizontal", -1);
    Key("Horizontal", -1);
    EXPECT_FLOAT_EQ(volume->value(), 0.4f);
    EXPECT_EQ(Focused(), "volume");
    Press("Cancel");
    EXPECT_EQ(backs, 1);
}

TEST_F(Navigation, AHeldDirectionRepeatsAfterAPause) {
    Build();
    nav->Focus(volume);
    Key("Horizontal", 1);  // a key makes the frame show; the next one counts
    Input::SetAxis("Horizontal", 1, "keys");
    Step();  // one step at once
    EXPECT_NEAR(volume->value(), 0.6f, 1e-5);
    StepSeconds(0.4f);  // still inside the repeat delay
    EXPECT_NEAR(volume->value(), 0.6f, 1e-5);
    StepSeconds(0.25f);  // past it: 0.45 s, then one more every 0.15 s
    EXPECT_NEAR(volume->value(), 0.8f, 1e-5);
    Input::SetAxis("Horizontal", 0, "keys");
    Step();
}

TEST_F(Navigation, AHiddenPageHandsTheFocusToWhatIsLeft) {
    Build();
    play->onClick.AddListener([this] {
        play->gameObject().SetActive(false);
        options->gameObject().SetActive(false);
    });
    Press("Submit");
    Press("Submit");
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(Focused(), "SHOP");  // the first of what is still shown, without waiting for a key
    shop->interactable = false;
    Step();
    EXPECT_EQ(Focused(), "QUIT");
}

TEST_F(Navigation, TheLastNavigationOpenedTakesTheKeys) {
    Build();
    Canvas* overlay = MakeCanvas("Overlay", 5);
    int overlayBacks = 0, ok = 0;
    world().BeginBuild();
    auto* top = overlay->gameObject().AddComponent<MenuNavigation>();
    top->onCancel.AddListener([&] { ++overlayBacks; });
    MakeButton(*overlay, "OK", {400, 300}, {100, 50}, &ok);
    world().EndBuild();
    Step();
    Press("Cancel");
    EXPECT_EQ(overlayBacks, 1);
    EXPECT_EQ(backs, 0);
    Press("Submit");
    Press("Submit");
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(plays, 0);
    overlay->gameObject().SetActive(false);  // closed: the menu below listens again
    Press("Cancel");
    EXPECT_EQ(backs, 1);
}

TEST_F(Navigation, TheKeyThatOpensAMenuDoesNotActInIt) {
    Build();
    Canvas* overlay = MakeCanvas("Overlay", 5);
    int overlayBacks = 0;
    world().BeginBuild();
    auto* top = overlay->gameObject().AddComponent<MenuNavigation>();
    top->onCancel.AddListener([&] { ++overlayBacks; });
    world().EndBuild();
    overlay->gameObject().SetActive(false);
    Step();
    // A key opens the overlay (as P opens the pause panel) and is still down in that frame.
    Input::SetButton("Cancel", true, "keys");
    overlay->gameObject().SetActive(true);
    Step();
    Input::SetButton("Cancel", false, "keys");
    Step();
    EXPECT_EQ(overlayBacks, 0);
    EXPECT_EQ(backs, 0);
    Press("Cancel");  // the next press is the overlay's
    EXPECT_EQ(overlayBacks, 1);
}

TEST_F(Navigation, TheMouseHidesTheFrame) {
    Build();
    Key("Vertical", -1);
    ASSERT_NE(nav->focused(), nullptr);
    const GameObject* frame = nullptr;
    for (Transform* child : play->transform().children())
        if (child->gameObject().name() == "focus frame") frame = &child->gameObject();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->activeSelf());
    MouseFrame({10, 10}, false);
    EXPECT_FALSE(frame->activeSelf());
    Key("Vertical", -1);  // back from the mouse: the first key shows the frame where it was
    EXPECT_TRUE(frame->activeSelf());
    EXPECT_EQ(Focused(), "PLAY");
}

}  // namespace
}  // namespace fc
