/*
 * Checks the radar by placing tagged objects around a player, running frames and reading where the
 * blips end up. Objects found by a search are matched to blips by position in the list, and that
 * list is renewed on certain frames, so the number of steps between changes matters. Marks work
 * separately: they pair one object with one blip and need no search. Both kinds turn a world
 * offset in x and z into a radar offset in x and y.
 */
#include "game/firetruck/radar.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/firetruck/coin.h"
#include "tests/game/firetruck/quiet_control.h"

namespace firecity::test {
namespace {

using fc::Vector3;

class RadarTest : public FiretruckFixture {
protected:
    // Blips first, then the radar, so the radar's start finds them; shown objects are added by the test.
    void Build(int blips) {
        player = Make("Car_player");
        for (int i = 0; i < blips; ++i) {
            fc::GameObject* blip = Make("blip");
            blip->setTag("radar");
            blip->AddComponent<fc::Image>();
            images.push_back(blip->GetComponent<fc::Image>());
        }
        radar = MakeWith<Radar>("radar disc");
        radar->pltr = &player->transform();
        // The range is kept squared, so 2500 means 50 units. The offset is divided by coaf, which
        // puts an object 30 units away at 3 on the radar.
        radar->distance = 2500.0f;
        radar->coaf = 10.0f;
        radar->fire = fc::Sprite::Create("fire", fc::SpriteShape::Circle);
        radar->Water = fc::Sprite::Create("water", fc::SpriteShape::Star);
    }
    // Creation order matters to the callers: the first object made is expected on blip 0, the
    // second on blip 1.
    fc::GameObject* Fire(Vector3 at) {
        fc::GameObject* f = Make("fire site");
        f->setTag("FIRE");
        f->transform().setPosition(at);
        return f;
    }
    // A searched blip is judged by the alpha of its image, while the blip of a mark is judged by
    // whether its object is active.
    bool Shown(size_t blip) const { return images[blip]->color.a == 1.0f; }
    fc::Vector3 Local(size_t blip) const { return images[blip]->transform().localPosition(); }

    fc::GameObject* player = nullptr;
    std::vector<fc::Image*> images;
    Radar* radar = nullptr;
};

TEST_F(RadarTest, ShowsObjectsInsideTheSquaredRangeAtTheirScaledOffset) {
    struct Case {
        Vector3 at;
        bool shown;
        Vector3 local;
    };
    // The third case is just inside: 40² + 7² + 29² = 2490, under 2500. The fourth gives exactly
    // 2500 and is hidden, so the comparison is strict. Hidden blips are still moved, which is why
    // their offsets are checked too.
    const std::vector<Case> cases = {
        {{30, 0, 0}, true, {3, 0, 0}},          // 30 units: 3 radar units out
        {{0, 0, 60}, false, {0, 6, 0}},         // 60 units: out of range
        {{-40, 7, -29}, true, {-4, -2.9f, 0}},  // height plays no part in the offset but counts in the range
        {{50, 0, 0}, false, {5, 0, 0}},         // exactly at the range: hidden
    };
    Build(static_cast<int>(cases.size()));
    player->transform().setPosition({0, 0, 0});
    for (const Case& c : cases) Fire(c.at);
    Step();
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(Shown(i), cases[i].shown) << "object " << i;
        EXPECT_NEAR(Local(i).x, cases[i].local.x, 1e-4f) << "object " << i;
        EXPECT_NEAR(Local(i).y, cases[i].local.y, 1e-4f) << "object " << i;
        EXPECT_EQ(Local(i).z, 0.0f);
        if (auto* rt = images[i]->gameObject().GetComponent<fc::RectTransform>()) {
            EXPECT_NEAR(rt->anchoredPosition.x, cases[i].local.x, 1e-4f);
        }
    }
    EXPECT_EQ(images[0]->sprite, radar->fire);
}

TEST_F(RadarTest, TurnsWithThePlayerAndShowsPickupsWithTheWaterSprite) {
    Build(2);
    player->transform().setEulerAngles({0, 45, 0});
    Fire({10, 0, 0});
    fc::GameObject* pickup = Fire({0, 0, 10});
    // The pickup carries the same "FIRE" tag as a fire, so the search finds both. The Coin
    // component is what selects the water sprite.
    pickup->AddComponent<Coin>();
    Step();
    EXPECT_NEAR(radar->a, 45.0f, 1e-3f);
    EXPECT_NEAR(radar->transform().eulerAngles().z, 45.0f, 1e-3f);
    EXPECT_EQ(images[0]->sprite, radar->fire);
    EXPECT_EQ(images[1]->sprite, radar->Water);
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(Shown(1));
}

TEST_F(RadarTest, MoreObjectsThanBlipsShowsAsManyAsThereAreBlips) {
    Build(1);
    Fire({10, 0, 0});
    Fire({20, 0, 0});
    Fire({30, 0, 0});
    // Three objects meet one blip, so the radar has to stop at the shorter list. The blip keeps
    // the first object, at 10 / 10 = 1.
    Step(3);
    EXPECT_TRUE(Shown(0));
    EXPECT_NEAR(Local(0).x, 1.0f, 1e-4f);
}

TEST_F(RadarTest, RemovedObjectsAreSkippedAndNewOnesWaitForTheNextSearch) {
    Build(3);
    fc::GameObject* first = Fire({10, 0, 0});
    Fire({20, 0, 0});
    Step(2);  // frames 0 and 1 both search
    ASSERT_TRUE(Shown(0));
    ASSERT_TRUE(Shown(1));
    // The slot of a destroyed object stays in the list until the next search, so blip 0 goes dark
    // while blip 1 keeps its object.
    fc::Destroy(*first);
    Step();  // removed at the end of this frame
    Fire({0, 0, 5});
    Step();
    EXPECT_FALSE(Shown(0)) << "its object is gone";
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(2)) << "not searched for yet";
    while (fc::Time::frameCount() % 200 != 1) Step();
    Step();  // the frame numbered 1 modulo 200 searches again
    // The search closes the gap: the fire at 20 moves to blip 0, the new one at z = 5 takes blip 1
    // at 5 / 10 = 0.5, and blip 2 has nothing to show.
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(2));
    EXPECT_NEAR(Local(1).y, 0.5f, 1e-4f) << "the new object is second now";
}

// Range 50 units, 10 units a radar unit: the rim is 5 radar units out.
TEST_F(RadarTest, MarksShowWhileActiveAndStayOnTheRimWhenFar) {
    struct Case {
        const char* what;
        Vector3 at;
        bool active;
        bool shown;
        Vector3 local;
    };
    // A far mark keeps its direction and is cut to length 5. For (300, 0, 400) the length is 500,
    // the direction (0.6, 0.8), and the result (3, 4).
    const std::vector<Case> cases = {
        {"near", {20, 0, 0}, true, true, {2, 0, 0}},
        {"far, on the rim toward it", {0, 0, -300}, true, true, {0, -5, 0}},
        {"far on a diagonal", {300, 0, 400}, true, true, {3, 4, 0}},
        {"hidden while its mission runs", {10, 0, 0}, false, false, {}},
    };
    // No tagged blips are needed, since a mark brings its own.
    Build(0);
    for (const Case& c : cases) {
        fc::GameObject* shown = Make(c.what);
        shown->transform().setPosition(c.at);
        shown->SetActive(c.active);
        fc::GameObject* blip = Make("mark blip");
        blip->AddComponent<fc::Image>();
        radar->marks.push_back({shown, blip});
    }
    Step();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const fc::GameObject& blip = *radar->marks[i].blip;
        EXPECT_EQ(blip.activeSelf(), cases[i].shown);
        if (!cases[i].shown) continue;
        EXPECT_NEAR(blip.transform().localPosition().x, cases[i].local.x, 1e-4f);
        EXPECT_NEAR(blip.transform().localPosition().y, cases[i].local.y, 1e-4f);
    }

    // A removed marker takes its blip off the radar; one shown again brings it back.
    fc::Destroy(*radar->marks[0].shown);
    radar->marks[3].shown->SetActive(true);
    // Destroying takes effect at the end of the first frame, so the radar sees the marker missing
    // in the second.
    Step(2);
    EXPECT_FALSE(radar->marks[0].blip->activeSelf());
    EXPECT_TRUE(radar->marks[3].blip->activeSelf());
}

}  // namespace
}  // namespace firecity::test
