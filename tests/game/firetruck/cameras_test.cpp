/*
 * Checks four parts of the camera and vehicle code: a rig that follows an anchor, a map camera
 * moved by touches, a swipe detector and the random identity of a vehicle. Each test places its
 * objects or feeds in touches, steps frames or physics, and compares the result with a value
 * worked out by hand. Gestures are built from several frames, because the touch camera and the
 * swipe detector keep earlier points and judge movement against them. Screen size, time scale and
 * the random seed are global settings, so tests set them explicitly before relying on them.
 */
#include "game/firetruck/cameras.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/transform.h"
#include "game/firetruck/cam.h"
#include "game/firetruck/cam_swipe.h"
#include "game/firetruck/touch_camera.h"
#include "tests/game/firetruck/quiet_control.h"

namespace firecity::test {
namespace {

using fc::Quaternion;
using fc::Vector2;
using fc::Vector3;

// Compares axis by axis, so a failure names the component that is off. A tolerance of zero demands
// exact equality, which the paused rig is held to.
void ExpectNear(Vector3 got, Vector3 want, float eps, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, eps) << what;
    EXPECT_NEAR(got.y, want.y, eps) << what;
    EXPECT_NEAR(got.z, want.z, eps) << what;
}

// ---------------------------------------------------------------- follow camera

class CamTest : public FiretruckFixture {
protected:
    void SetUp() override {
        FiretruckFixture::SetUp();
        anchor = Make("anchor");
        rig = MakeWith<Cam>("rig");
        rig->target = &anchor->transform();
        // The rig gets through its start while the anchor is still at its initial pose, so later
        // changes are seen as movement.
        PhysicsStep();  // starts
    }
    fc::GameObject* anchor = nullptr;
    Cam* rig = nullptr;
};

TEST_F(CamTest, StuckToTheAnchorItJumpsEachFrameAndEasesTenPercentPerPhysicsStep) {
    anchor->transform().setPosition({5.0f, 1.0f, 2.0f});
    anchor->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    const Quaternion start = rig->transform().rotation();
    PhysicsStep();
    ExpectNear(rig->transform().position(), {5.0f, 1.0f, 2.0f}, 1e-5f, "position");
    // A tenth of the way from yaw 0 to yaw 90 is 9 degrees, the value checked below.
    const Quaternion once = Quaternion::Slerp(start, anchor->transform().rotation(), 0.1f);
    EXPECT_LT(Quaternion::Angle(rig->transform().rotation(), once), 0.01f);
    EXPECT_NEAR(rig->transform().eulerAngles().y, 9.0f, 0.01f);

    // A frame without a physics step moves the rig but does not turn it.
    anchor->transform().setPosition({6.0f, 1.0f, 2.0f});
    Step(1, 0.01f);
    ExpectNear(rig->transform().position(), {6.0f, 1.0f, 2.0f}, 1e-5f, "position without a step");
    EXPECT_LT(Quaternion::Angle(rig->transform().rotation(), once), 0.01f);
}

TEST_F(CamTest, TimeScaleZeroHoldsTheRigInBothModes) {
    for (const bool orbit : {false, true}) {
        // Switch selects the mode: false sticks the rig to the anchor, true lets it orbit.
        rig->Switch = orbit;
        const Vector3 before = rig->transform().position();
        fc::Time::setTimeScale(0.0f);
        // The anchor moves while time stands still, so a rig that ignored the time scale would be
        // caught following it.
        anchor->transform().setPosition(anchor->transform().position() + Vector3{3.0f, 0.0f, 0.0f});
        Step(3);
        ExpectNear(rig->transform().position(), before, 0.0f, orbit ? "orbit" : "stick");
        fc::Time::setTimeScale(1.0f);
        Step();
        // The rig must move once time runs again; without this check a rig that never moves would
        // also pass.
        EXPECT_NE(rig->transform().position(), before) << (orbit ? "orbit" : "stick");
    }
}

TEST_F(CamTest, OrbitSitsBehindAndAboveUnlessMaskedGeometryIsCloser) {
    constexpr int kWallLayer = 8;
    fc::GameObject* wall = Make("wall");
    wall->setLayer(kWallLayer);
    wall->transform().setPosition({0.0f, 5.0f, -2.5f});  // near face 2 units behind the pivot
    wall->AddComponent<fc::BoxCollider>()->setSize({10.0f, 10.0f, 1.0f});

    struct Case {
        int mask;
        float z;
        const char* what;
    };
    for (const Case& c : std::vector<Case>{
             {0, -5.0f, "empty mask"}, {1 << kWallLayer, -2.0f, "wall's layer"}, {1 << 9, -5.0f, "another layer"}}) {
        // The mask has one bit per layer: 1 << 8 includes the wall, 1 << 9 does not, and 0
        // includes nothing, so only the middle case pulls the rig in.
        rig->lineOfSightMask = c.mask;
        rig->Switch = true;
        // Each case starts again from a rig facing along z, so that behind it means straight along
        // -z.
        rig->transform().setRotation(Quaternion::identity());
        Step();
        ExpectNear(rig->transform().position(), {0.0f, 5.0f, c.z}, 1e-3f, c.what);
        // The method returns the free distance behind the pivot: 2 up to the wall's near face,
        // otherwise the full 5.
        EXPECT_NEAR(rig->AdjustLineOfSight({0.0f, 5.0f, 0.0f}, Vector3::back()), -c.z, 1e-3f) << c.what;
    }
}

// A trigger (the jet's reach, a fire's zone) is no wall: the orbit looks through it.
TEST_F(CamTest, TriggersOnTheMaskDoNotPullTheOrbitIn) {
    fc::GameObject* zone = Make("zone");
    zone->transform().setPosition({0.0f, 5.0f, -2.5f});
    auto* box = zone->AddComponent<fc::BoxCollider>();
    box->setSize({10.0f, 10.0f, 1.0f});
    box->isTrigger = true;
    // Every layer is in the mask, so only the trigger flag can make the ray pass this box, which
    // stands where the wall did.
    rig->lineOfSightMask = ~0;
    rig->Switch = true;
    rig->transform().setRotation(Quaternion::identity());
    PhysicsStep();
    Step();
    ExpectNear(rig->transform().position(), {0.0f, 5.0f, -5.0f}, 1e-3f, "through the trigger");
}

TEST_F(CamTest, OrbitSmoothsTowardTheAnchorsHeading) {
    rig->Switch = true;
    anchor->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    Step();
    const float first = rig->transform().eulerAngles().y;
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 90.0f);
    // The smoothing carries its speed from frame to frame in yVelocity, so after one frame the rig
    // is on its way but not there yet.
    EXPECT_GT(rig->yVelocity, 0.0f);
    // 300 frames are enough for the smoothing to die out, so the final heading can be checked
    // closely.
    Step(300);
    EXPECT_NEAR(rig->transform().eulerAngles().y, 90.0f, 0.05f);
    // Behind the anchor's heading: yaw 90 looks along +x, so the rig sits at -x.
    ExpectNear(rig->transform().position(), {-5.0f, 5.0f, 0.0f}, 0.01f, "settled orbit");
}

// ---------------------------------------------------------------- touch camera

class TouchCameraTest : public FiretruckFixture {
protected:
    void SetUp() override {
        FiretruckFixture::SetUp();
        // Orthographic size 10 is half the view height, so 1000 pixels cover 20 units and one
        // pixel is worth 0.02.
        fc::Screen::SetResolution(1600, 1000, false);
        cam = MakeWith<fc::Camera>("Map");
        cam->orthographic = true;
        cam->orthographicSize = 10.0f;
        cam->transform().setPosition({0.0f, 50.0f, 0.0f});
        // The camera looks straight down and is turned by 30 degrees, so its own axes differ from
        // the world's and a pan along world x or z would be noticed.
        cam->transform().setEulerAngles({90.0f, 30.0f, 0.0f});
        touch = cam->gameObject().AddComponent<TouchCamera>();
        Step();
    }
    // Takes the complete set of fingers for one frame and steps it. The index serves as finger id,
    // and an empty list means that all fingers are lifted.
    void Fingers(const std::vector<Vector2>& at) {
        std::vector<fc::Touch> touches;
        for (size_t i = 0; i < at.size(); ++i)
            touches.push_back(fc::Touch{static_cast<int>(i), at[i], {}, fc::TouchPhase::Moved, 1});
        fc::Input::SetTouches(touches);
        Step();
    }
    // The depth of 50 equals the camera's height, so the point returned lies on the ground at y =
    // 0.
    Vector3 WorldUnder(Vector2 screen) const { return cam->ScreenToWorldPoint({screen.x, screen.y, 50.0f}); }

    fc::Camera* cam = nullptr;
    TouchCamera* touch = nullptr;
};

TEST_F(TouchCameraTest, OneFingerPansAlongTheCamerasOwnAxes) {
    const Vector3 start = cam->transform().position();
    Fingers({{800.0f, 500.0f}});
    ExpectNear(cam->transform().position(), start, 1e-5f, "the first touch only anchors");
    Fingers({{700.0f, 500.0f}});
    // 100 px left at ortho 10 on a 1000 px screen: 2 units along the camera's right.
    ExpectNear(cam->transform().position(), start + cam->transform().right() * 2.0f, 1e-4f, "pan");
    // 50 pixels down at 0.02 units each move the camera one unit along its own up axis, on top of
    // the first pan.
    Fingers({{700.0f, 450.0f}});
    ExpectNear(cam->transform().position(), start + cam->transform().right() * 2.0f + cam->transform().up() * 1.0f,
               1e-4f, "pan up");
    Fingers({});
    EXPECT_FALSE(touch->oldTouchPositions[0].has_value());
    Fingers({{100.0f, 100.0f}});
    ExpectNear(cam->transform().position(), start + cam->transform().right() * 2.0f + cam->transform().up() * 1.0f,
               1e-4f, "a new touch after lifting only anchors");
}

TEST_F(TouchCameraTest, TwoFingersZoomAndTurnAboutTheirMidpoint) {
    struct Case {
        const char* what;
        Vector2 from0, from1, to0, to1;
        float ortho;
        float roll;  // signed degrees about the view axis
    };
    // The size scales with old distance over new: 10 * 200 / 400 = 5 and 10 * 400 / 200 = 20. In
    // the turn the fingers stay 200 pixels apart around (1100, 500), so the size holds and only
    // the roll changes.
    const std::vector<Case> cases = {
        {"apart from 200 to 400", {300, 400}, {500, 400}, {200, 400}, {600, 400}, 5.0f, 0.0f},
        {"together from 400 to 200", {200, 400}, {600, 400}, {300, 400}, {500, 400}, 20.0f, 0.0f},
        {"a quarter turn", {1000, 500}, {1200, 500}, {1100, 400}, {1100, 600}, 10.0f, -90.0f},
    };
    for (const Case& c : cases) {
        cam->orthographicSize = 10.0f;
        cam->transform().setEulerAngles({90.0f, 30.0f, 0.0f});
        // Lifting the fingers drops the points of the previous case; otherwise the new starting
        // pair would itself count as a zoom or turn.
        Fingers({});
        Fingers({c.from0, c.from1});
        const Vector2 midpoint = (c.from0 + c.from1) * 0.5f;
        // This ground point must still be under the fingers' midpoint after the gesture, which is
        // what ties zoom and turn to that spot.
        const Vector3 under = WorldUnder(midpoint);
        const Quaternion before = cam->transform().rotation();
        Fingers({c.to0, c.to1});
        EXPECT_NEAR(cam->orthographicSize, c.ortho, 1e-4f) << c.what;
        ExpectNear(WorldUnder((c.to0 + c.to1) * 0.5f), under, 1e-3f, c.what);
        // Taking out the old rotation on the left leaves the turn in the camera's own frame, where
        // z is the view axis. DeltaAngle then folds a reading of 270 into -90.
        const Quaternion turn = Quaternion::Inverse(before) * cam->transform().rotation();
        const float roll = fc::Mathf::DeltaAngle(0.0f, turn.eulerAngles().z);
        EXPECT_NEAR(roll, c.roll, 1e-2f) << c.what;
    }
}

TEST_F(TouchCameraTest, DroppingToOneFingerReanchorsWithoutAJump) {
    Fingers({{300, 400}, {500, 400}});
    Fingers({{200, 400}, {600, 400}});
    const Vector3 after = cam->transform().position();
    // The remaining finger is put far from both earlier points, so measuring it against either one
    // would make the camera jump.
    Fingers({{900, 900}});
    ExpectNear(cam->transform().position(), after, 1e-5f, "first one-finger frame");
    EXPECT_FALSE(touch->oldTouchPositions[1].has_value());
    Fingers({{800, 900}});
    // At size 5 a pixel is worth 0.01 units, so the 100 pixels move the camera by one unit instead
    // of two.
    const float ortho = cam->orthographicSize;  // 5 after the pinch
    ExpectNear(cam->transform().position(), after + cam->transform().right() * (100.0f * ortho / 1000.0f * 2.0f), 1e-4f,
               "then pans");
}

TEST_F(TouchCameraTest, FingersOnOneSpotDoNotBreakTheZoom) {
    // Fingers on one spot are zero pixels apart, and a ratio with that distance would yield zero,
    // infinity or no number at all.
    Fingers({{400, 400}, {400, 400}});
    Fingers({{300, 400}, {500, 400}});
    Fingers({{400, 400}, {400, 400}});
    EXPECT_TRUE(std::isfinite(cam->orthographicSize));
    EXPECT_GT(cam->orthographicSize, 0.0f);
    const Vector3 p = cam->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    Fingers({{300, 400}, {500, 400}});
    // The size is still 10 after closing and parting, so neither the drop to zero nor the first
    // distance after it was used as a ratio. From 200 to 400 pixels it then halves to 5.
    EXPECT_NEAR(cam->orthographicSize, 10.0f, 1e-4f) << "parting fingers only re-measure";
    Fingers({{200, 400}, {600, 400}});
    EXPECT_NEAR(cam->orthographicSize, 5.0f, 1e-4f) << "then the zoom goes on";
}

// ---------------------------------------------------------------- swipes

class CamSwipeTest : public FiretruckFixture {};

TEST_F(CamSwipeTest, SwipesLongerThanAFifthOfTheHeightAreLoggedByDirection) {
    struct Case {
        Vector2 travel;
        const char* logged;  // null: no swipe
    };
    // A swipe needs more than the limit on a single axis: 216 is too short and 217 is enough.
    // Travel of (200, -200) is about 283 long but stays below on both axes, so nothing is logged.
    // When both axes pass, the longer one names the direction.
    const std::vector<Case> cases = {
        {{300, 0}, "Right Swipe"}, {{150, 0}, nullptr},         {{-300, 0}, "Left Swipe"}, {{0, 300}, "Up Swipe"},
        {{0, -300}, "Down Swipe"}, {{300, 250}, "Right Swipe"}, {{-250, 300}, "Up Swipe"}, {{216, 0}, nullptr},
        {{217, 0}, "Right Swipe"}, {{200, -200}, nullptr},
    };
    fc::Screen::SetResolution(1920, 1080, false);
    auto* swipe = MakeWith<CamSwipe>("Swipe");
    Step();
    // A fifth of the 1080 pixel height is 216, and the table's border cases depend on it.
    ASSERT_EQ(swipe->dragDistance, 216.0f);
    for (const Case& c : cases) {
        // The log keeps growing over the cases, so only lines added after this mark are compared.
        const size_t seen = log().entries().size();
        const Vector2 from{900, 500};
        const auto at = [&](fc::TouchPhase phase, Vector2 p) {
            fc::Input::SetTouches({fc::Touch{0, p, {}, phase, 1}});
            Step();
        };
        at(fc::TouchPhase::Began, from);
        // Five moves at 0, 1/4, 1/2, 3/4 and the full travel give the detector a path to collect
        // before the finger is lifted.
        for (int i = 0; i <= 4; ++i) at(fc::TouchPhase::Moved, from + c.travel * (i / 4.0f));
        at(fc::TouchPhase::Ended, from + c.travel);
        fc::Input::SetTouches({});
        Step();
        std::vector<std::string> lines;
        for (size_t i = seen; i < log().entries().size(); ++i) lines.push_back(log().entries()[i].text);
        const std::vector<std::string> want =
            c.logged != nullptr ? std::vector<std::string>{c.logged} : std::vector<std::string>{};
        EXPECT_EQ(lines, want) << "travel " << c.travel.x << ", " << c.travel.y;
        // The collected points must be dropped at the end of a gesture, or the next one would be
        // measured from this one's start.
        EXPECT_TRUE(swipe->touchPositions.empty());
    }
}

TEST_F(CamSwipeTest, EachGestureIsJudgedOnItsOwnPoints) {
    fc::Screen::SetResolution(1920, 1080, false);
    auto* swipe = MakeWith<CamSwipe>("Swipe");
    Step();
    // A tap with no movement is ignored and leaves nothing behind.
    fc::Input::SetTouches({fc::Touch{0, {100, 100}, {}, fc::TouchPhase::Ended, 1}});
    Step();
    EXPECT_TRUE(log().entries().empty());
    // A long drag, then a short one far away: the short one is not a swipe.
    for (const float x : {100.0f, 500.0f}) {
        fc::Input::SetTouches({fc::Touch{0, {x, 100}, {}, fc::TouchPhase::Moved, 1}});
        Step();
    }
    fc::Input::SetTouches({fc::Touch{0, {500, 100}, {}, fc::TouchPhase::Ended, 1}});
    Step();
    EXPECT_EQ(log().Count("Right Swipe"), 1);
    // From x = 100 to x = 500 is 400 pixels to the right, well past the limit of 216.
    EXPECT_EQ(swipe->dv, (Vector2{400, 0}));
    // This drag covers only 100 pixels to the left. Measured from the first drag's start at 100 it
    // would seem to be 1300 to the right, so a second right swipe would betray leftover points.
    for (const float x : {1500.0f, 1400.0f}) {
        fc::Input::SetTouches({fc::Touch{0, {x, 100}, {}, fc::TouchPhase::Moved, 1}});
        Step();
    }
    fc::Input::SetTouches({fc::Touch{0, {1400, 100}, {}, fc::TouchPhase::Ended, 1}});
    Step();
    EXPECT_EQ(log().Count("Left Swipe"), 0);
    EXPECT_EQ(log().Count("Right Swipe"), 1);
}

// ---------------------------------------------------------------- vehicle identity

class CamerasTest : public FiretruckFixture {};

TEST_F(CamerasTest, IdentityIsOneRoundedDrawTakenOnce) {
    for (const uint32_t seed : {1u, 7u, 12345u}) {
        fc::Random::InitState(seed);
        const std::string expected = std::to_string(fc::Mathf::RoundToInt(fc::Random::Range(0.0f, 100.0f) * 100.0f));
        // The generator's state after a single draw is kept as a yardstick: one draw more or less
        // in the vehicle would leave a different state.
        const fc::Random::State afterOneDraw = fc::Random::state();

        RestartWorld();
        // The seed is set again after the restart, so nothing drawn in between can shift the
        // vehicle's number.
        fc::Random::InitState(seed);
        auto* car = MakeWith<Cameras>("Car_player");
        // The controller asks before the vehicle has started; the start keeps that identity.
        EXPECT_EQ(car->EnsureIdentity(), expected) << "seed " << seed;
        Step();
        EXPECT_EQ(car->name_car, expected) << "seed " << seed;
        EXPECT_EQ(car->EnsureIdentity(), expected);
        const fc::Random::State now = fc::Random::state();
        EXPECT_TRUE(std::equal(std::begin(now.s), std::end(now.s), std::begin(afterOneDraw.s)))
            << "exactly one draw, seed " << seed;
        const int value = std::stoi(car->name_car);
        // A draw from 0 to 100, times 100 and rounded, gives whole numbers from 0 to 10000.
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 10000);
    }
}

TEST_F(CamerasTest, StartDrawsWhenNobodyAskedFirst) {
    fc::Random::InitState(99);
    const std::string first = std::to_string(fc::Mathf::RoundToInt(fc::Random::Range(0.0f, 100.0f) * 100.0f));
    const std::string second = std::to_string(fc::Mathf::RoundToInt(fc::Random::Range(0.0f, 100.0f) * 100.0f));
    // Rewinding to the same seed makes the two vehicles repeat the two draws above.
    fc::Random::InitState(99);
    auto* a = MakeWith<Cameras>("car a");
    auto* b = MakeWith<Cameras>("car b");
    Step();
    // Both start within one step, and the vehicle made first also draws first, so the order of
    // creation decides which number each gets.
    EXPECT_EQ(a->name_car, first);
    EXPECT_EQ(b->name_car, second);
}

}  // namespace
}  // namespace firecity::test
