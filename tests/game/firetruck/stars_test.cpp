/*
 * Checks that the row of stars follows the controller's wanted level, but looks at it only once in
 * 30 frames. The test lines up with the frame count and then changes the level between two looks.
 */
#include "game/firetruck/stars.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "game/firetruck/control.h"
#include "tests/support/world_fixture.h"

namespace firecity {
namespace {

class WantedStars : public fc::test::WorldFixture {};

TEST_F(WantedStars, TheRowShowsTheWantedLevelTwiceASecond) {
    world().BeginBuild();
    auto* control = Make("Control")->AddComponent<Control>();
    control->setEnabled(false);  // only its wanted level matters here
    auto* row = Make("stars")->AddComponent<stars>();
    for (int i = 0; i < 5; ++i) row->star.emplace_back(Make("star" + std::to_string(i)));
    world().EndBuild();
    row->cc = control;
    control->status = 2;
    while (fc::Time::frameCount() % 30 != 0) Step();
    for (const auto& s : row->star) EXPECT_TRUE(s->activeSelf());  // not looked at yet
    Step(2);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(row->star[static_cast<size_t>(i)]->activeSelf(), i < 2) << i;
    control->status = 0;
    // Twelve frames after the first look was due, the old stars still stand. Thirty more frames
    // are sure to include another look, which turns them off.
    Step(10);
    EXPECT_TRUE(row->star[0]->activeSelf());  // until the next look
    Step(30);
    for (const auto& s : row->star) EXPECT_FALSE(s->activeSelf());
}

}  // namespace
}  // namespace firecity
