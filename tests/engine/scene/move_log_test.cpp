// The move log lists each watched transform that moved once until it is
// taken, a moved parent lists its watched children, and either side may be
// destroyed first without the other touching freed memory.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "tests/support/world_fixture.h"

namespace fc {
namespace {

class MoveLogTest : public test::WorldFixture {};

std::vector<Transform*> Taken(MoveLog& log) {
    return log.Take();
}

TEST_F(MoveLogTest, ListsWatchedMovesOnceUntilTaken) {
    MoveLog log;
    Transform& a = Make("a")->transform();
    Transform& b = Make("b")->transform();
    Transform& unwatched = Make("c")->transform();
    log.Watch(a);
    log.Watch(b);
    log.Watch(a);  // watching twice lists it once

    EXPECT_TRUE(log.empty());
    b.setPosition({1, 0, 0});
    a.setPosition({2, 0, 0});
    a.setRotation(Quaternion::Euler({0, 90, 0}));
    unwatched.setPosition({3, 0, 0});
    EXPECT_EQ(Taken(log), (std::vector<Transform*>{&b, &a}));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Taken(log).empty());

    a.setLocalScale({2, 2, 2});
    EXPECT_EQ(Taken(log), (std::vector<Transform*>{&a}));
}

TEST_F(MoveLogTest, AMovedParentListsItsWatchedChildren) {
    MoveLog log;
    Transform& parent = Make("parent")->transform();
    Transform& child = Make("child")->transform();
    Transform& grandchild = Make("grandchild")->transform();
    child.SetParent(&parent, false);
    grandchild.SetParent(&child, false);
    log.Watch(grandchild);

    parent.setPosition({0, 5, 0});
    EXPECT_EQ(Taken(log), (std::vector<Transform*>{&grandchild}));
}

TEST_F(MoveLogTest, ADestroyedTransformLeavesTheLog) {
    MoveLog log;
    GameObject* gone = Make("gone");
    Transform& kept = Make("kept")->transform();
    log.Watch(gone->transform());
    log.Watch(kept);
    gone->transform().setPosition({1, 1, 1});
    kept.setPosition({2, 2, 2});
    Destroy(gone);
    Step();
    EXPECT_EQ(Taken(log), (std::vector<Transform*>{&kept}));
    kept.setPosition({3, 3, 3});
    EXPECT_EQ(Taken(log), (std::vector<Transform*>{&kept}));
}

TEST_F(MoveLogTest, ADestroyedLogLetsGoAndAnotherLogCanWatch) {
    Transform& t = Make("t")->transform();
    auto first = std::make_unique<MoveLog>();
    first->Watch(t);
    t.setPosition({1, 0, 0});
    first.reset();
    t.setPosition({2, 0, 0});  // no log to write to

    MoveLog second, third;
    second.Watch(t);
    t.setPosition({3, 0, 0});
    third.Watch(t);  // moves to the third log, listed there only from now on
    EXPECT_TRUE(Taken(second).empty());
    t.setPosition({4, 0, 0});
    EXPECT_TRUE(Taken(second).empty());
    EXPECT_EQ(Taken(third), (std::vector<Transform*>{&t}));
}

}  // namespace
}  // namespace fc
