/*
 * Puts mouse positions and touches into the input, steps the frame and checks which UI objects
 * were told, in what order and how often. Buttons count their clicks in an int the test hands
 * over; where order matters, a Recorder on the element writes a log that is compared whole. Hits
 * follow from the layout: the canvas centre is at (400, 300), so a 160 by 60 button there covers x
 * 320..480 and y 270..330. The last test exercises UIEvent alone, without canvas or input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/event_system.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_driver.h"
#include "tests/engine/ui/ui_fixture.h"

namespace fc {
namespace {

// Writes every pointer event it gets into a shared log as "<object>.<event>".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // Not owned, and must be set before the first event, since Write uses it unchecked. Two
    // recorders may share one log, which keeps the order of events between their objects.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { Write("down"); }
    void OnPointerUp(PointerEventData&) override { Write("up"); }
    void OnPointerClick(PointerEventData&) override { Write("click"); }
    void OnPointerEnter(PointerEventData&) override { Write("enter"); }
    void OnPointerExit(PointerEventData&) override { Write("exit"); }
    void OnBeginDrag(PointerEventData&) override { Write("begindrag"); }
    void OnDrag(PointerEventData&) override { Write("drag"); }
    void OnEndDrag(PointerEventData&) override { Write("enddrag"); }

private:
    void Write(const char* what) { log->push_back(name() + "." + what); }
};

// Notes, during Update, what the UI had already done this frame.
class UpdateProbe : public Component {
public:
    // Points at the test's counter and must be set before the first Update, which reads it
    // unchecked.
    const int* clicks = nullptr;
    // Starts at -1 so that an Update that never ran cannot pass for one that saw no clicks.
    int clicksSeen = -1;
    bool overUi = false;
    void Update() override {
        clicksSeen = *clicks;
        overUi = EventSystem::current().IsPointerOverGameObject();
    }
};

class Events : public test::UiFixture {
protected:
    // The base fixture is set up first, because the canvas is made with its help.
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
    }
    Canvas* canvas = nullptr;
    const Vector2 centre{400, 300};
};

TEST_F(Events, ClickThroughRealInputRaisesOnClickExactlyOnce) {
    int clicks = 0;
    MakeButton(*canvas, "Play", centre, {160, 60}, &clicks);
    // The button is held for three frames in one place and then let go. The count must stay at 0
    // until the release frame, and frames with the button up must add nothing after it.
    MouseFrame(centre, true);
    EXPECT_EQ(clicks, 0) << "a press alone is no click";
    MouseFrame(centre, true);
    MouseFrame(centre, true);
    MouseFrame(centre, false);
    EXPECT_EQ(clicks, 1);
    Step(3);
    MouseFrame(centre, false);
    EXPECT_EQ(clicks, 1) << "no repeat while the button stays up";
}

TEST_F(Events, ClickNeedsPressAndReleaseOverTheSameButton) {
    struct Case {
        const char* name;
        // Needs at least one entry, or the case would have no press at all.
        std::vector<Vector2> held;  // mouse positions while the button is down, the first is the press
        Vector2 release;
        int clicks;
    };
    // Well outside the button on both axes.
    const Vector2 off{700, 550};
    // The click is decided by where the press and the release land, not by the path between them:
    // leaving and coming back still counts. The third case moves and releases in the same frame,
    // so the target has to be looked up again at the release. The last one goes from (460, 320) to
    // (330, 275), both inside.
    const std::vector<Case> cases = {
        {"press and release on it", {centre}, centre, 1},
        {"leaves before release", {centre, off}, off, 0},
        {"released off it without moving first", {centre}, off, 0},
        {"pressed elsewhere, released on it", {off, centre}, centre, 0},
        {"leaves and comes back", {centre, off, centre}, centre, 1},
        {"slides within it", {centre, centre + Vector2{60, 20}}, centre - Vector2{70, 25}, 1},
    };
    int clicks = 0;
    MakeButton(*canvas, "Play", centre, {160, 60}, &clicks);
    // The same button and event system serve every case, so each one ends with the mouse button
    // up; a press left over would spoil the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        for (Vector2 p : c.held) MouseFrame(p, true);
        MouseFrame(c.release, false);
        EXPECT_EQ(clicks, c.clicks);
    }
}

// Front covers x 350..450 and Back x 300..500, so a click at x 480 misses Front and hits Back.
// Other is larger than both, so sorting order alone keeps it from the first clicks.
TEST_F(Events, TopmostTargetTakesTheClick) {
    int back = 0, front = 0, other = 0;
    MakeButton(*canvas, "Back", centre, {200, 100}, &back);
    MakeButton(*canvas, "Front", centre, {100, 50}, &front);  // later sibling: drawn and hit on top
    Canvas* below = MakeCanvas("Below", -1);                  // newer, but sorted under the first canvas
    Button* otherButton = MakeButton(*below, "Other", centre, {300, 200}, &other);

    const auto click = [this](Vector2 p) {
        MouseFrame(p, true);
        MouseFrame(p, false);
    };
    click(centre);
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    EXPECT_EQ(other, 0);
    click(centre + Vector2{80, 0});  // outside Front, inside Back
    EXPECT_EQ(back, 1);

    // Changed after the canvases were already in use, so the new order must count from the next
    // click on.
    below->sortingOrder = 5;
    click(centre);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(front, 1);

    // A button that cannot be used still covers what is behind it.
    otherButton->interactable = false;
    // The click is swallowed: Other refuses it, and Front below must not get it instead.
    click(centre);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(front, 1);

    // Without a raycast target it lets the pointer through.
    otherButton->GetComponent<Image>()->raycastTarget = false;
    click(centre);
    EXPECT_EQ(front, 2);
    EXPECT_EQ(other, 1);
}

// The pointer stays at the centre throughout, so what changes the outcome is the state of the
// canvas or the button, not a move.
TEST_F(Events, DisabledCanvasOrInactiveElementGetsNoEvents) {
    int clicks = 0;
    Button* button = MakeButton(*canvas, "Play", centre, {160, 60}, &clicks);
    const auto click = [this] {
        MouseFrame(centre, true);
        MouseFrame(centre, false);
    };

    // With the canvas off the pointer must also count as not over the UI, since game code may ask
    // that before it uses a click itself.
    canvas->setEnabled(false);
    click();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(EventSystem::current().IsPointerOverGameObject());

    canvas->setEnabled(true);
    click();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(EventSystem::current().IsPointerOverGameObject());

    button->gameObject().SetActive(false);
    click();
    EXPECT_EQ(clicks, 1);

    // Switched off between press and release: the release is no click.
    button->gameObject().SetActive(true);
    // The canvas comes back only after the release. The extra step then shows that the press was
    // dropped and not kept for a late click.
    MouseFrame(centre, true);
    canvas->setEnabled(false);
    MouseFrame(centre, false);
    canvas->setEnabled(true);
    Step();
    EXPECT_EQ(clicks, 1);
}

// The probe copies the counter in its own Update. Seeing 1 there after the release frame means the
// click handler had already run in that same step; had the UI run after Update, the probe would
// have seen 0.
TEST_F(Events, HandlersRunBeforeUpdateInTheFrameOfTheInput) {
    int clicks = 0;
    MakeButton(*canvas, "Play", centre, {160, 60}, &clicks);
    auto* probe = MakeWith<UpdateProbe>("Probe");
    probe->clicks = &clicks;
    MouseFrame(centre, true);
    EXPECT_TRUE(probe->overUi);
    MouseFrame(centre, false);
    EXPECT_EQ(probe->clicksSeen, 1);
    // The mouse has left the button, and Update must see that in the same frame too.
    MouseFrame({10, 10}, false);
    EXPECT_FALSE(probe->overUi);
}

TEST_F(Events, EnterDownDragUpSequence) {
    std::vector<std::string> log;
    auto* pad = MakeElement<Image>(*canvas, "Pad", {0.5f, 0.5f}, {0, 0}, {200, 200});
    pad->gameObject().AddComponent<Recorder>()->log = &log;
    // Starts the pointer off the pad, so that the enter comes in the same frame as the press.
    MouseFrame({0, 0}, false);
    MouseFrame(centre, true);                   // enter, then down
    MouseFrame(centre + Vector2{4, 0}, true);   // under the drag threshold
    MouseFrame(centre + Vector2{30, 0}, true);  // drag begins
    MouseFrame({750, 300}, true);               // off the pad, still dragging
    MouseFrame({750, 300}, false);              // released off it: no click
    // Within one frame the order is fixed: begindrag is followed at once by the first drag, exit
    // comes before the drag that left the pad, and up comes before enddrag. The 4 unit move leaves
    // no entry.
    const std::vector<std::string> expected = {"Pad.enter", "Pad.down", "Pad.begindrag", "Pad.drag",
                                               "Pad.exit",  "Pad.drag", "Pad.up",        "Pad.enddrag"};
    EXPECT_EQ(log, expected);
}

// What lies under a resting mouse is not necessarily looked up in each frame, so a change may take
// up to kStillMouseFrames steps to show. The loops wait that long, and a press must not wait.
TEST_F(Events, StillMouseNoticesWhatOpensAndClosesBeneathIt) {
    std::vector<std::string> log;
    auto* panel = MakeElement<Image>(*canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {200, 200});
    panel->gameObject().AddComponent<Recorder>()->log = &log;
    panel->gameObject().SetActive(false);
    // Brings the mouse to its place while the panel is closed, so that no later move can cause the
    // enter.
    MouseFrame(centre, false);
    panel->gameObject().SetActive(true);  // opens under the resting mouse
    for (int i = 0; i < EventSystem::kStillMouseFrames; ++i) MouseFrame(centre, false);
    EXPECT_EQ(log, std::vector<std::string>{"Panel.enter"}) << "within a few frames, without a move";
    EXPECT_TRUE(EventSystem::current().IsPointerOverGameObject());
    panel->gameObject().SetActive(false);
    for (int i = 0; i < EventSystem::kStillMouseFrames; ++i) MouseFrame(centre, false);
    EXPECT_FALSE(EventSystem::current().IsPointerOverGameObject());
    panel->gameObject().SetActive(true);
    // Drops what closing the panel logged; only the events of the press are compared below.
    log.clear();
    MouseFrame(centre, true);  // a press looks at once
    EXPECT_EQ(log, (std::vector<std::string>{"Panel.enter", "Panel.down"}));
}

// The button takes the press, so List logs no down or up, but as its parent it is entered and gets
// the drag. A move of 40 passes the threshold, and from then on the press belongs to the drag: the
// release is back over the button and still no click.
TEST_F(Events, DraggingTheParentCancelsTheButtonsClick) {
    std::vector<std::string> log;
    auto* list = MakeElement<Image>(*canvas, "List", {0.5f, 0.5f}, {0, 0}, {400, 400});
    list->gameObject().AddComponent<Recorder>()->log = &log;
    int clicks = 0;
    MakeButton(*list, "Item", {200, 200}, {160, 60}, &clicks);  // centre of the list
    MouseFrame(centre, true);
    MouseFrame(centre + Vector2{0, 40}, true);
    MouseFrame(centre, true);
    MouseFrame(centre, false);
    EXPECT_EQ(clicks, 0);
    const std::vector<std::string> expected = {"List.enter", "List.begindrag", "List.drag", "List.drag",
                                               "List.enddrag"};
    EXPECT_EQ(log, expected);
}

TEST_F(Events, FingersAreSeparatePointers) {
    int left = 0, right = 0;
    MakeButton(*canvas, "Left", {200, 300}, {100, 100}, &left);
    MakeButton(*canvas, "Right", {600, 300}, {100, 100}, &right);
    // Replaces the whole set of touches and runs one frame with it, so a finger left out of the
    // list has vanished.
    const auto touches = [this](std::vector<Touch> t) {
        Input::SetTouches(std::move(t));
        Step();
    };
    touches({{0, {200, 300}, {}, TouchPhase::Began, 1}, {1, {600, 300}, {}, TouchPhase::Began, 1}});
    EXPECT_TRUE(EventSystem::current().IsPointerOverGameObject(0));
    EXPECT_TRUE(EventSystem::current().IsPointerOverGameObject(1));
    // Finger 1 slides up to y 450, off Right, which ends at y 350. Its lift there is no click,
    // while finger 0 moves by 10 inside Left and clicks.
    touches({{0, {200, 300}, {}, TouchPhase::Stationary, 1}, {1, {600, 450}, {}, TouchPhase::Moved, 1}});
    EXPECT_FALSE(EventSystem::current().IsPointerOverGameObject(1));
    touches({{0, {210, 310}, {}, TouchPhase::Ended, 1}, {1, {600, 450}, {}, TouchPhase::Ended, 1}});
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);
    // Lifted fingers left in the list for another frame do not click again.
    touches({{0, {210, 310}, {}, TouchPhase::Ended, 1}});
    touches({});
    EXPECT_EQ(left, 1);

    // A finger that vanishes without lifting is cancelled.
    touches({{4, {600, 300}, {}, TouchPhase::Began, 1}});
    // Finger 4 was over Right when it disappeared; taken for a lift, this would have counted as a
    // click.
    touches({});
    EXPECT_EQ(right, 0);
}

TEST_F(Events, AFingerHeldStillNoticesWhatChangesBeneathItAndLiftsAtOnce) {
    std::vector<std::string> log;
    auto* pedal = MakeElement<Image>(*canvas, "Pedal", {0.5f, 0.5f}, {0, 0}, {200, 200});
    pedal->gameObject().AddComponent<Recorder>()->log = &log;
    // Made after Pedal, so it lies on top and hides it completely once it is active.
    auto* cover = MakeElement<Image>(*canvas, "Cover", {0.5f, 0.5f}, {0, 0}, {300, 300});
    cover->gameObject().AddComponent<Recorder>()->log = &log;
    cover->gameObject().SetActive(false);
    // Sends the same finger again in each frame, in the same spot; only its phase differs between
    // calls.
    const auto finger = [this](TouchPhase phase, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Input::SetTouches({{7, centre, {}, phase, 1}});
            Step();
        }
    };
    finger(TouchPhase::Began);
    finger(TouchPhase::Stationary, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"Pedal.enter", "Pedal.down"}));
    cover->gameObject().SetActive(true);  // a panel opens over the held pedal
    // The hover moves to Cover, but the press stays with Pedal: no up is logged until the finger
    // lifts.
    finger(TouchPhase::Stationary, EventSystem::kStillMouseFrames);
    EXPECT_EQ(log, (std::vector<std::string>{"Pedal.enter", "Pedal.down", "Pedal.exit", "Cover.enter"}));
    log.clear();
    finger(TouchPhase::Ended);  // the lift is seen the frame it happens
    // The up goes to Pedal, which took the press, without a click because the finger is now over
    // Cover. The lifted finger then leaves Cover, as a touch that has ended hovers over nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"Pedal.up", "Cover.exit"}));
}

TEST_F(Events, DriverClicksThroughInputWithMouseOrAsAnExtraFinger) {
    int clicks = 0;
    Button* button = MakeButton(*canvas, "Play", centre, {160, 60}, &clicks);
    auto* label = MakeElement<Text>(*button, "Label", {0.5f, 0.5f}, {0, 0}, {160, 60});
    label->text = "PLAY NOW";

    // FindText matches part of a text and gives null when nothing matches.
    ASSERT_EQ(UiDriver::FindText("NOW"), label);
    EXPECT_EQ(UiDriver::FindText("QUIT"), nullptr);
    // The call only queues the click. The first step presses, the second releases and clicks, and
    // after that nothing is pending.
    ASSERT_TRUE(UiDriver::ClickText("PLAY"));  // the label's parent button takes the click
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Input::GetMouseButton(0));  // it went through the mouse
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(UiDriver::pending(), 0);

    // A held joystick finger would hide the mouse; the driver adds a finger instead.
    const Touch stick{3, {50, 50}, {}, TouchPhase::Stationary, 1};
    Input::SetTouches({stick});
    UiDriver::Press(button->gameObject());
    // The touches were set just once, so over three frames the driver must keep both the stick and
    // its own finger in the list.
    Step(3);
    EXPECT_EQ(Input::touchCount(), 2);
    UiDriver::Release(button->gameObject());
    // The click comes in the step of the release; the driver's finger is gone one step later, and
    // the stick must remain with its own id.
    Step();
    EXPECT_EQ(clicks, 2);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);

    // A text on an inactive object is not found, so a script cannot press what is not shown.
    label->gameObject().SetActive(false);
    EXPECT_EQ(UiDriver::FindText("PLAY"), nullptr);
}

TEST_F(Events, PressedButtonDestroyedBeforeReleaseIsSafe) {
    int clicks = 0;
    Button* button = MakeButton(*canvas, "Play", centre, {160, 60}, &clicks);
    MouseFrame(centre, true);
    // The button goes while it is the pressed target. One held frame and the release follow, and
    // neither may reach it or count as a click.
    Destroy(button->gameObject());
    MouseFrame(centre, true);
    MouseFrame(centre, false);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(EventSystem::current().IsPointerOverGameObject());
}

// The value is the pointer's share of the track's width: 350 gives 50 / 200 = 0.25 and 352 gives
// 0.26.
TEST_F(Events, SliderFollowsTheDraggedPointer) {
    // 200 units wide around the centre: screen x 300..500.
    auto* track = MakeElement<Image>(*canvas, "Slider", {0.5f, 0.5f}, {0, 0}, {200, 20});
    auto* slider = track->gameObject().AddComponent<Slider>();
    auto* fill = MakeElement<Image>(*track, "Fill", {0, 0}, {0, 0}, {0, 0});
    // The slider moves the right anchor of this child, so the fill's share of the track equals the
    // normalized value.
    slider->fillRect = &fill->rectTransform();
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&changes](float v) { changes.push_back(v); });

    MouseFrame({350, 300}, true);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    MouseFrame({352, 300}, true);  // tiny moves count: no drag threshold on a slider
    EXPECT_FLOAT_EQ(slider->value(), 0.26f);
    MouseFrame({450, 340}, true);  // off the track vertically still drags
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    EXPECT_FLOAT_EQ(fill->rectTransform().anchorMax.x, 0.75f);
    // Past the right end, where the share would be 3, the value stops at 1.
    MouseFrame({900, 300}, true);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    MouseFrame({900, 300}, false);
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.26f, 0.75f, 1.0f}));

    slider->setMaxValue(10.0f);
    slider->setWholeNumbers(true);
    // 66 / 200 is 0.33, which makes 3.3 on the new range and rounds to 3.
    MouseFrame({366, 300}, true);  // 33 % of 10
    MouseFrame({366, 300}, false);
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
}

TEST(UIEventTest, ListenersChangingTheListDuringInvoke) {
    UIEvent<int> event;
    std::vector<std::string> calls;
    // Declared before the listener so that the lambda can refer to it; the id is filled in when
    // AddListener returns, before the first Invoke.
    int selfId = 0;
    selfId = event.AddListener([&](int v) {
        calls.push_back("once" + std::to_string(v));
        // The listener removes itself and then goes on using its captures, so the event must keep
        // the running function alive until it returns.
        event.RemoveListener(selfId);
        event.AddListener([&](int w) { calls.push_back("added" + std::to_string(w)); });
    });
    const int second = event.AddListener([&](int v) { calls.push_back("second" + std::to_string(v)); });
    event.Invoke(1);
    // The listener added during this call waits for the next one. The two left are the second and
    // the added one, in that order.
    EXPECT_EQ(calls, (std::vector<std::string>{"once1", "second1"}));
    EXPECT_EQ(event.listenerCount(), 2);
    calls.clear();
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"second2", "added2"}));

    // Removing a later listener from an earlier one stops it at once.
    calls.clear();
    event.RemoveAllListeners();
    // The first listener reads this by reference, so it sees the real id, which is assigned only
    // after that listener was added.
    int victim = 0;
    event.AddListener([&](int) { event.RemoveListener(victim); });
    victim = event.AddListener([&](int) { calls.push_back("victim"); });
    event.Invoke(3);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(event.listenerCount(), 1);
    (void)second;
}

}  // namespace
}  // namespace fc
