/*
 * Runs immediate-mode GUI code from a script's OnGUI and checks both the calls recorded for the
 * frame and the answers the controls give. Draw installs a callback that is run again in later
 * frames, so a test changes the input or queues a press, steps, and reads its own variables or
 * last(). GUI rects count y down from the top and input points count it up from the bottom of a
 * 600 high screen, so the pointer tests turn one into the other.
 */
#include "engine/ui/gui.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "tests/engine/ui/ui_fixture.h"

namespace fc {
namespace {

class GuiScript : public Component {
public:
    // Must be set before the first OnGUI, as calling an empty std::function throws. Draw sets it
    // right after making the script.
    std::function<void()> gui;
    void OnGUI() override { gui(); }
};

class Icon : public Texture {
public:
    // The name stands in for a label: PressButton("icon") finds a button that has only this
    // texture.
    Icon() : Texture(8, 8) { setName("icon"); }
};

class Gui : public test::UiFixture {
protected:
    // The callback stays installed, so what it captures by reference must live for as long as the
    // test steps.
    void Draw(std::function<void()> gui) { MakeWith<GuiScript>("Script")->gui = std::move(gui); }
    const GuiFrame& last() { return GuiSystem::Get().lastFrame(); }
    // Rotated corners come from sines and cosines, so they are compared with a small tolerance.
    static void ExpectNear(Vector2 a, Vector2 b) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
    }
};

TEST_F(Gui, RecordsCallsWithGroupOffsetsRotationAndState) {
    const auto icon = std::make_shared<Icon>();
    Draw([icon] {
        GUI::Label({10, 20, 100, 30}, "Score: 5");
        GUI::BeginGroup({100, 50, 300, 200});
        // Nothing sets the color back to white in the callback, so white on the first label of the
        // second frame can come only from a reset between frames.
        GUI::setColor(Color::red());
        GUI::Box({10, 10, 50, 50}, "inner");
        GUI::BeginGroup({20, 30, 400, 400});
        GUI::Label({1, 2, 3, 4}, "deep");
        GUI::EndGroup();
        GUI::EndGroup();
        // Called after both groups have ended, so the pivot (200, 200) is a plain screen position,
        // the middle of the texture's rect.
        GUIUtility::RotateAroundPivot(90, {200, 200});
        GUI::DrawTexture({150, 150, 100, 100}, icon);
        GUI::setMatrix({});
        GUI::Label({0, 0, 10, 10}, "after");
    });
    // Two frames, because a single one could not show state leaking into the next.
    Step(2);
    const GuiFrame& f = last();
    EXPECT_EQ(f.frame, Time::frameCount() - 1);
    ASSERT_EQ(f.calls.size(), 5u);

    const GuiCall& score = f.calls[0];
    EXPECT_EQ(score.kind, GuiCallKind::Label);
    EXPECT_EQ(score.text, "Score: 5");
    EXPECT_EQ(score.rect, Rect(10, 20, 100, 30));
    EXPECT_EQ(score.color, Color::white()) << "state starts from the defaults every frame";
    EXPECT_TRUE(score.style.wordWrap) << "the skin's label style";

    const GuiCall* inner = f.Find(GuiCallKind::Box, "inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->rect, Rect(110, 60, 50, 50));
    EXPECT_EQ(inner->color, Color::red());
    EXPECT_EQ(inner->style.alignment, TextAnchor::UpperCenter);

    const GuiCall* deep = f.Find("deep");
    ASSERT_NE(deep, nullptr);
    // The group offsets add up: 100 + 20 + 1 = 121 and 50 + 30 + 2 = 82.
    EXPECT_EQ(deep->rect, Rect(121, 82, 3, 4));
    // The inner group alone would reach to (520, 480). The outer one ends at (400, 250), which
    // leaves 280 by 170 from (120, 80).
    EXPECT_EQ(deep->clip, Rect(120, 80, 280, 170)) << "inside both groups";

    const GuiCall& turned = f.calls[3];
    EXPECT_EQ(turned.kind, GuiCallKind::DrawTexture);
    EXPECT_EQ(turned.texture, icon);
    EXPECT_NEAR(turned.rotation, 90.0f, 1e-3f);
    ExpectNear(turned.pivot, {200, 200});
    // A quarter turn clockwise about (200, 200): the top-left corner goes to the top-right.
    const std::vector<Vector2> corners = turned.ScreenCorners();
    // Relative to the pivot, with y down, (-50, -50) turns into (50, -50), which is (250, 150).
    ExpectNear(corners[0], {250, 150});
    ExpectNear(corners[2], {150, 250});

    EXPECT_TRUE(f.calls[4].matrix.isIdentity());
    EXPECT_EQ(f.calls[4].rotation, 0.0f);
}

// Two buttons share the label Start to show that one press is used up by the first. A disabled
// control counts as missed, just like a label that is not drawn at all.
TEST_F(Gui, PressButtonPressesTheNextFramesFirstMatchingControl) {
    std::vector<std::string> fired;
    bool sound = true;
    const auto icon = std::make_shared<Icon>();
    Draw([&] {
        if (GUI::Button({0, 0, 100, 40}, "Start")) fired.push_back("Start 1");
        if (GUI::Button({0, 50, 100, 40}, "Start")) fired.push_back("Start 2");
        if (GUI::Button({0, 100, 100, 40}, icon)) fired.push_back("icon");
        // The toggle returns its new state, so the result has to be stored, or the press would be
        // lost in the next frame.
        sound = GUI::Toggle({0, 150, 100, 40}, sound, "Sound");
        GUI::setEnabled(false);
        if (GUI::Button({0, 200, 100, 40}, "Locked")) fired.push_back("Locked");
    });
    Step();
    GuiSystem& gui = GuiSystem::Get();
    for (const char* label : {"Start", "icon", "Sound", "Locked", "Missing"}) gui.PressButton(label);
    EXPECT_TRUE(fired.empty()) << "nothing happens before the next frame";
    Step();
    EXPECT_EQ(fired, (std::vector<std::string>{"Start 1", "icon"}));
    EXPECT_FALSE(sound);
    EXPECT_EQ(gui.missedPresses(), (std::vector<std::string>{"Locked", "Missing"}));
    EXPECT_TRUE(last().Find(GuiCallKind::Button, "Start")->fired);
    // Both the presses and the list of misses last for one frame; a press still queued would fire
    // again or flip the sound back.
    Step(2);
    EXPECT_EQ(fired.size(), 2u) << "one press, one frame";
    EXPECT_FALSE(sound);
    EXPECT_TRUE(gui.missedPresses().empty());
}

TEST_F(Gui, ButtonsAnswerToTheRealMouseAndFirstTouch) {
    // GUI rects run from the top-left; the input model's points from the bottom-left (600 high).
    int plain = 0, grouped = 0, turned = 0;
    Draw([&] {
        if (GUI::Button({100, 50, 200, 80}, "Plain")) ++plain;  // screen x 100..300, y 470..550
        GUI::BeginGroup({400, 300, 200, 200});
        if (GUI::Button({0, 0, 100, 50}, "Grouped")) ++grouped;  // screen x 400..500, y 250..300
        GUI::EndGroup();
        // Comes last in the callback, so the turn affects only the button after it. (0, 0) goes to
        // (800, 600), which puts that button in the bottom right corner of the screen.
        GUIUtility::RotateAroundPivot(180, {400, 300});
        if (GUI::Button({0, 0, 100, 50}, "Turned")) ++turned;  // half a turn about the centre: x 700..800, y 0..50
    });
    struct Case {
        const char* name;
        Vector2 press, release;
        bool touch;
        std::vector<int> counts;  // plain, grouped, turned
    };
    const std::vector<Case> cases = {
        {"press and release inside", {200, 510}, {210, 500}, false, {1, 0, 0}},
        {"released outside", {200, 510}, {200, 300}, false, {0, 0, 0}},
        {"pressed outside", {200, 300}, {200, 510}, false, {0, 0, 0}},
        {"inside a group", {450, 275}, {450, 275}, false, {0, 1, 0}},
        {"through the matrix", {750, 25}, {750, 25}, false, {0, 0, 1}},
        {"where it would be unturned", {50, 575}, {50, 575}, false, {0, 0, 0}},
        {"first touch", {200, 510}, {200, 510}, true, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counters are shared by the cases, so they start from zero in each.
        plain = grouped = turned = 0;
        if (c.touch) {
            Input::SetTouches({{0, c.press, {}, TouchPhase::Began, 1}});
            Step();
            Input::SetTouches({{0, c.release, {}, TouchPhase::Ended, 1}});
            Step();
            // The list is emptied so that no lifted finger stays in the input when the next case
            // uses the mouse.
            Input::SetTouches({});
        } else {
            MouseFrame(c.press, true);
            MouseFrame(c.release, true);
            MouseFrame(c.release, false);
        }
        // One more frame with the pointer up, so that a second firing of the same click would show
        // in the counts.
        Step();
        EXPECT_EQ((std::vector<int>{plain, grouped, turned}), c.counts);
    }
}

TEST_F(Gui, SliderAndRepeatButtonFollowTheHeldPointer) {
    float volume = 0.5f;
    int repeats = 0;
    Draw([&] {
        volume = GUI::HorizontalSlider({100, 100, 200, 20}, volume, 0.0f, 10.0f);  // screen y 480..500
        if (GUI::RepeatButton({500, 100, 50, 50}, "Fire")) ++repeats;              // screen y 450..500
    });
    Step();
    MouseFrame({150, 490}, true);
    // 50 of the 200 units from the left edge, on a range of 10, is 2.5.
    EXPECT_FLOAT_EQ(volume, 2.5f);
    MouseFrame({400, 300}, true);  // dragged past the end
    EXPECT_FLOAT_EQ(volume, 10.0f);
    MouseFrame({400, 300}, false);
    // Passes over the middle of the slider, which would give 5 if a press were not needed.
    MouseFrame({200, 300}, false);
    EXPECT_FLOAT_EQ(volume, 10.0f) << "moves without a press leave it";

    // The repeat button returns true in each of the three held frames and not in the release
    // frame.
    MouseFrame({525, 475}, true);
    MouseFrame({525, 475}, true);
    MouseFrame({525, 475}, true);
    MouseFrame({525, 475}, false);
    EXPECT_EQ(repeats, 3);
}

}  // namespace
}  // namespace fc
