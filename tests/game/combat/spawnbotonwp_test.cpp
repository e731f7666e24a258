// Parked-up traffic along a stretch of road at the level's start.
#include "game/combat/spawnbotonwp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "game/city/point_car.h"
#include "game/flow/object_names.h"
#include "tests/support/world_fixture.h"

namespace firecity {
namespace {

using fc::Vector3;

// An empty marker type, so that a search by type finds the cars the spawner placed and nothing
// else.
class Parked : public fc::Component {};

class SpawnBotOnWp : public fc::test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Each of the names numbered 1 to 11 gets the same bare car, so whichever of them the
        // spawner loads, the result carries a Parked.
        for (int n = 1; n <= 11; ++n)
            fc::Resources::Register(Assets::CarAi + std::to_string(n),
                                    fc::Prefab("car", [](fc::GameObject& go) { go.AddComponent<Parked>(); }));
    }

    // A row of points 10 m apart along x from the spawner, each leading to the next.
    spawnbotonwp* Row(int points, Vector3 reference) {
        fc::GameObject* root = Make("spawnbotonwp");
        std::vector<fc::GameObject*> made;
        for (int i = 0; i < points; ++i) {
            fc::GameObject* p = Make(Names::PointCar);
            p->transform().SetParent(&root->transform(), false);
            p->transform().setLocalPosition({10.0f * static_cast<float>(i), 0, 0});
            p->AddComponent<Point_car>();
            made.push_back(p);
        }
        for (size_t i = 0; i + 1 < made.size(); ++i) made[i]->GetComponent<Point_car>()->next.emplace_back(made[i + 1]);
        // Closes the row into a ring, so the last point leads somewhere too. A single point leads
        // to itself.
        if (!made.empty()) made.back()->GetComponent<Point_car>()->next.emplace_back(made.front());
        fc::GameObject* ref = Make("res_car");
        ref->transform().setPosition(reference);
        // Added after the points are placed and linked. No frame runs in here, so the caller can
        // still set maxbot, RandomCount and lowDist before its first Step.
        auto* s = root->AddComponent<spawnbotonwp>();
        s->res_car = &ref->transform();
        return s;
    }
};

TEST_F(SpawnBotOnWp, PlacesExactlyMaxbotCarsNeverAtTheFirstPoint) {
    // The reference stands 500 m off along z, so each point is at least 500 m from it and none
    // falls under the lowDist of 100. With point 0 left out, the points at x = 10 to 40 remain.
    spawnbotonwp* s = Row(5, {0, 0, 500});
    s->maxbot = 3;
    s->RandomCount = 2;
    s->lowDist = 100;
    Step();
    const std::vector<Parked*> cars = fc::FindObjectsOfType<Parked>();
    ASSERT_EQ(cars.size(), 3u);
    EXPECT_EQ(s->countbot, 3);
    for (const Parked* car : cars) {
        EXPECT_EQ(car->gameObject().name(), Names::TrafficCar);
        const Vector3 at = car->transform().position();
        // The nearest point allowed is at x = 10, so 9 leaves a little slack and still rules out
        // the first.
        EXPECT_GT(at.x, 9.0f);  // point 0 stands at x = 0
        // It faces the point it drives to, the next one along (or back to the first from the last).
        EXPECT_GT(std::abs(car->transform().forward().x), 0.9f);
    }
}

// The spawner has to give up when it cannot reach maxbot, rather than search on for ever. A
// RandomCount of 1 gives no point a chance, a lowDist of 1e9 is far beyond the 500 m or so to the
// reference, and a row of one holds only the point that is skipped.
TEST_F(SpawnBotOnWp, StopsAndSaysSoOnceWhenNoPointCanQualify) {
    struct Case {
        const char* what;
        int points;
        int randomCount;
        float lowDist;
    };
    const Case cases[] = {
        {"no chance", 5, 1, 100},
        {"all too near", 5, 2, 1e9f},
        {"only the skipped point", 1, 2, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestartWorld();
        // The same message is logged in each case, so the count is taken beforehand and has to
        // rise by exactly one.
        const int said = log().Count("spawnbotonwp: placed 0 of 3 cars; no more points qualify");
        spawnbotonwp* s = Row(c.points, {0, 0, 500});
        s->maxbot = 3;
        s->RandomCount = c.randomCount;
        s->lowDist = c.lowDist;
        // Three frames, so a message repeated on each of them would raise the count by more than
        // one.
        Step(3);
        EXPECT_TRUE(fc::FindObjectsOfType<Parked>().empty());
        EXPECT_EQ(log().Count("spawnbotonwp: placed 0 of 3 cars; no more points qualify"), said + 1);
    }
}

}  // namespace
}  // namespace firecity
