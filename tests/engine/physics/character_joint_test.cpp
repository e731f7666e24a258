#include "engine/physics/character_joint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/world.h"
#include "tests/engine/physics/physics_fixture.h"

namespace fc {
namespace {

class Joints : public test::PhysicsFixture {
protected:
    // A kinematic post at height 5 and a 1 m bar sticking out of it along +x,
    // joined at the post's face.
    void MakeBar(Vector3 swingAxis, float swing1, float swing2) {
        post = MakeBody("post", {0, 5, 0}, 1, {0.2f, 0.2f, 0.2f});
        post->setIsKinematic(true);
        bar = MakeBody("bar", {0.6f, 5, 0}, 2, {1.0f, 0.1f, 0.1f});
        joint = bar->gameObject().AddComponent<CharacterJoint>();
        joint->connectedBody = post;
        joint->anchor = {-0.5f, 0, 0};
        joint->axis = {1, 0, 0};
        joint->swingAxis = swingAxis;
        joint->swing1Limit = swing1;
        joint->swing2Limit = swing2;
        joint->twistLimit = 5;
    }
    // How far the bar's far end has dropped below the level, in degrees.
    float Droop() const {
        const Vector3 along = bar->transform().TransformDirection({1, 0, 0});
        return std::asin(std::clamp(-along.y, -1.0f, 1.0f)) * 180.0f / 3.14159265f;
    }
    // The joint's anchor as each body carries it, apart.
    float AnchorGap() const {
        const Vector3 onBar = bar->transform().TransformPoint({-0.5f, 0, 0});
        const Vector3 onPost = post->transform().TransformPoint({0.1f, 0, 0});
        return (onBar - onPost).magnitude();
    }
    Rigidbody* post = nullptr;
    Rigidbody* bar = nullptr;
    CharacterJoint* joint = nullptr;
};

TEST_F(Joints, AFreeBodyHangsFromItsAnchorAndSwingsNoFurtherThanItsLimit) {
    // The bar sticks out level; gravity swings it down about the axis square
    // to the bar and to the up direction. Which limit holds it depends on the
    // swing axis: the limit about that axis is swing1, the other swing2.
    struct Case {
        Vector3 swingAxis;
        float swing1, swing2;
        float lowest, highest;  // droop after settling, degrees
    };
    const Case cases[] = {
        {{0, 1, 0}, 80, 20, 12, 30},  // falls about the third axis: swing2 holds it
        {{0, 1, 0}, 10, 60, 50, 70},
        {{0, 0, 1}, 20, 80, 12, 30},  // falls about the swing axis: swing1 holds it
        {{0, 0, 1}, 60, 10, 50, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "swing1 " << c.swing1 << " swing2 " << c.swing2);
        RestartWorld();
        MakeBox("Ground", {0, -0.5f, 0}, {400, 1, 400});
        MakeBar(c.swingAxis, c.swing1, c.swing2);
        StepPhysics(200);
        EXPECT_TRUE(joint->isConnected());
        EXPECT_GT(Droop(), c.lowest);
        EXPECT_LT(Droop(), c.highest);
        EXPECT_LT(AnchorGap(), 0.05f);
    }
}

TEST_F(Joints, ACentredSwingBendsOneWayOnly) {
    // The bar sticks out level and gravity swings it down, the negative way about the swing axis +z.
    // With the swing centred off the joining pose it bends to one side of it only, as a knee does.
    struct Case {
        float limit, centre;
        float lowest, highest;  // droop after settling, degrees
    };
    const Case cases[] = {
        {30, 0, 20, 40},    // about the joining pose: droops to the limit
        {30, 30, -8, 8},    // 0 to 60 degrees upward only: stays about level
        {30, -30, 50, 70},  // 0 to 60 degrees downward: droops twice as far
        {45, 35, -5, 18},   // -10 to 80 degrees: droops no further than 10
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << " centre " << c.centre);
        RestartWorld();
        MakeBox("Ground", {0, -0.5f, 0}, {400, 1, 400});
        MakeBar({0, 0, 1}, c.limit, 5);
        joint->swing1Centre = c.centre;
        StepPhysics(200);
        EXPECT_TRUE(joint->isConnected());
        EXPECT_GT(Droop(), c.lowest);
        EXPECT_LT(Droop(), c.highest);
        EXPECT_LT(AnchorGap(), 0.05f);
    }
}

TEST_F(Joints, LetsGoWhenEitherBodyIsGoneAndJoinsAgainWhereItWas) {
    MakeBar({0, 1, 0}, 10, 10);
    StepPhysics(50);
    ASSERT_TRUE(joint->isConnected());

    // The bar's body switched off: the joint has nothing to hold.
    bar->setEnabled(false);
    StepPhysics(1);
    EXPECT_FALSE(joint->isConnected());
    bar->setEnabled(true);
    StepPhysics(50);
    EXPECT_TRUE(joint->isConnected());
    EXPECT_LT(AnchorGap(), 0.05f);

    // The post destroyed: the bar falls free to the ground and the world steps on.
    Destroy(&post->gameObject());
    StepPhysics(150);
    EXPECT_FALSE(joint->isConnected());
    EXPECT_LT(bar->transform().position().y, 0.2f);
}

TEST_F(Joints, ADestroyedJointFreesTheBodies) {
    MakeBar({0, 1, 0}, 10, 10);
    StepPhysics(20);
    Destroy(joint);
    StepPhysics(150);
    EXPECT_LT(bar->transform().position().y, 0.2f);
    EXPECT_NEAR(post->transform().position().y, 5.0f, 1e-4f);
}

TEST_F(Joints, JoinsNothingWithoutASecondBody) {
    MakeBar({0, 1, 0}, 10, 10);
    joint->connectedBody = nullptr;
    StepPhysics(150);
    EXPECT_FALSE(joint->isConnected());
    EXPECT_LT(bar->transform().position().y, 0.2f);
}

}  // namespace
}  // namespace fc
