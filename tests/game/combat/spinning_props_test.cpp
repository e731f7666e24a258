/*
 * Covers two props. rotate spins and bobs as frames pass, and is measured from one frame to the
 * next. offrigid holds a kinematic body in place until the player's vehicle enters its trigger,
 * then lets it fall and removes the object ten seconds later; the test calls OnTriggerEnter itself
 * and lets time run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/combat/offrigid.h"
#include "game/combat/rotate.h"
#include "game/flow/object_names.h"
#include "tests/support/world_fixture.h"

namespace firecity::test {
namespace {

using SpinningPropTest = fc::test::WorldFixture;

TEST_F(SpinningPropTest, SpinsADegreeAFrameAndTurnsItsBobOnFrames1_11_21) {
    auto* prop = MakeWith<rotate>("sign");
    prop->transform().setPosition({0, 3, 0});
    std::vector<int> flips;
    float lastY = 3.0f;
    float lastMove = 0.0f;
    for (int n = 0; n < 40; ++n) {
        // Read before the Step, so it is the number of the frame that the Step is about to run.
        const int frame = fc::Time::frameCount();
        const fc::Quaternion was = prop->transform().rotation();
        Step();
        if (n == 0) {
            // a holds the direction of the bob, and is already turned after the first Step if that
            // frame's number ends in 1.
            EXPECT_EQ(prop->a, frame % 10 == 1 ? -1.0f : 1.0f);
        }
        const float turned = fc::Quaternion::Angle(was, prop->transform().rotation());
        EXPECT_NEAR(turned, n == 0 ? 2.0f : 1.0f, 0.01f) << "frame " << frame;  // the first adds the start's degree
        const float y = prop->transform().position().y;
        const float move = y - lastY;
        EXPECT_NEAR(std::fabs(move), kFrame * rotate::kBobSpeed, 1e-5f);
        // A negative product means that two moves in a row went opposite ways; the first frame has
        // no move to compare with. A turn made at the end of frame 11 first shows in the move of
        // frame 12, hence the 1 taken off.
        if (n > 0 && move * lastMove < 0) flips.push_back(frame - 1);  // turned at the end of the frame before
        lastY = y;
        lastMove = move;
    }
    EXPECT_EQ(flips, (std::vector<int>{1, 11, 21, 31}));
}

TEST_F(SpinningPropTest, AFallingPropDropsWhenTheFireEngineTouchesItAndGoesTenSecondsLater) {
    fc::GameObject* sign = Make("hanging_sign");
    sign->transform().setPosition({0, 4, 0});
    sign->AddComponent<fc::BoxCollider>()->setSize({2, 1, 0.2f});
    auto* area = sign->AddComponent<fc::BoxCollider>();
    area->isTrigger = true;
    area->setSize({3, 3, 3});
    auto* body = sign->AddComponent<fc::Rigidbody>();
    // Kinematic, so gravity does not pull the sign down before it is touched.
    body->setIsKinematic(true);
    auto* prop = sign->AddComponent<offrigid>();
    Step();

    // Another car goes first: its touch must neither release the sign nor start the ten seconds.
    fc::GameObject* taxi = Make(Names::TrafficCar);
    prop->OnTriggerEnter(*taxi->AddComponent<fc::BoxCollider>());
    Step(30, 0.02f);
    EXPECT_TRUE(body->isKinematic()) << "only the player's vehicle knocks it down";
    EXPECT_FALSE(prop->fallen());

    fc::GameObject* engine = Make(Names::CarPlayer);
    auto* hull = engine->AddComponent<fc::BoxCollider>();
    prop->OnTriggerEnter(*hull);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(prop->fallen());
    // One second of free fall is nearly 5 m, so from a height of 4 the limit of 3.5 is easily
    // passed.
    Step(50, 0.02f);
    EXPECT_LT(sign->transform().position().y, 3.5f) << "falls under gravity";
    const fc::Ref<fc::GameObject> held = sign;
    // The times add up from the first touch: 1 + 5 + 3.8 = 9.8 s, still there, then 10.2 s, gone.
    // The second touch comes at 6 s; if it restarted the count, the sign would last until 16 s.
    StepSeconds(5.0f, 0.02f);
    prop->OnTriggerEnter(*hull);  // touched again as it lies there
    StepSeconds(3.8f, 0.02f);
    EXPECT_TRUE(held) << "still there just before ten seconds";
    StepSeconds(0.4f, 0.02f);
    EXPECT_FALSE(held) << "gone ten seconds after the first touch";
}

}  // namespace
}  // namespace firecity::test
