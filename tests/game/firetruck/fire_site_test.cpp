/*
 * Checks the life of a fire site: lit when its object becomes active, weakened by water, and put
 * out once its strength falls below zero. The base fixture builds the control, the shared panels
 * and any number of sites, and its tests set the strength by hand to reach the end quickly. A
 * derived fixture adds a water jet and lets physics contacts do the reducing. Random results are
 * predicted by saving the generator's state, making the same draws in the same order, and
 * restoring the state before the site is lit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/scene/transform.h"
#include "game/firetruck/firebar.h"
#include "tests/game/firetruck/quiet_control.h"

namespace firecity::test {
namespace {

using fc::Vector3;

// Also the upper bound of the random picks, because a site draws from as many flames as it
// gathered.
constexpr int kEffects = 3;
// Logged once for each fire put out, so the number of these lines shows whether a fire was counted
// twice.
const char* const kOutLine = "!!!!!!!!!!!!!cc.lvlprogress--";

// The fire and its flames are siblings under the parent. One test fills this struct by position,
// so the order of the fields matters.
struct Site {
    fc::GameObject* parent = nullptr;
    fc::GameObject* fire = nullptr;
    std::vector<fc::GameObject*> effects;
    firebar* bar = nullptr;
};

class FireSiteTest : public FiretruckFixture {
protected:
    void SetUp() override {
        // BuildScene is virtual, so a derived fixture gets its own scene from this same call.
        FiretruckFixture::SetUp();
        BuildScene();
    }
    // A fresh world with the same scene, for table rows.
    void Rebuild() {
        // BuildScene assigns new objects to the fixture's pointers. Settings on the control and
        // any Site made earlier do not carry over, so tests set them again after this call.
        RestartWorld();
        BuildScene();
    }

    virtual void BuildScene() {
        control = MakeControl();
        control->lvlcount = 1;
        // The strength taken by one reduction: 21 becomes 13.8, for example.
        control->power = 7.2f;
        control->life_bar = Make("life_bar");
        for (int i = 0; i < 8; ++i) {
            control->Tutotial.emplace_back(Make("tutorial page"));
            // Pages start hidden, so an active page later means that the fire opened it.
            control->Tutotial.back()->SetActive(false);
        }
        firehealth = Make("firehealth");
        firehealth->SetActive(false);
        missiontext = Make("missiontext");
        missiontext->SetActive(false);
    }

    // Builds the whole site between BeginBuild and EndBuild, so that the flames, the panel
    // references and the hidden state are in place when the build ends. The firebar comes after
    // the flames because it gathers them at creation.
    Site MakeSite(Vector3 at, bool shown = true) {
        Site s;
        world().BeginBuild();
        s.parent = Make("site");
        s.parent->transform().setPosition(at);
        s.fire = Make("fire");
        s.fire->transform().SetParent(&s.parent->transform(), false);
        auto* trigger = s.fire->AddComponent<fc::BoxCollider>();
        trigger->isTrigger = true;
        trigger->setSize({4.0f, 4.0f, 4.0f});
        for (int i = 0; i < kEffects; ++i) {
            fc::GameObject* flame = Make("flame");
            flame->transform().SetParent(&s.parent->transform(), false);
            flame->AddComponent<fc::ParticleSystem>();
            s.effects.push_back(flame);
        }
        s.bar = s.fire->AddComponent<firebar>();
        s.bar->firehealth = firehealth;
        s.bar->missiontext = missiontext;
        // Hiding before the build ends means the site has never been shown, so its first showing
        // counts as a lighting.
        if (!shown) s.parent->SetActive(false);
        world().EndBuild();
        return s;
    }

    // As the driving controller lights a site: the fire's object, then its parent.
    static void Light(const Site& s) {
        // Hiding the parent first lets the fire become active exactly once, when the parent is
        // shown again. Putting a fire out hides both objects, so both have to be switched on here.
        s.parent->SetActive(false);
        s.fire->SetActive(true);
        s.parent->SetActive(true);
    }

    QuietControl* control = nullptr;
    // These two panels are shared by the sites of a scene. Water contact shows firehealth; a fire
    // going out hides it and shows missiontext.
    fc::GameObject* firehealth = nullptr;
    fc::GameObject* missiontext = nullptr;
};

// Compares the full generator state, so even a single draw in between would show up as a
// difference.
bool SameState(const fc::Random::State& a, const fc::Random::State& b) {
    return std::equal(std::begin(a.s), std::end(a.s), std::begin(b.s));
}

TEST_F(FireSiteTest, StrengthFollowsTheMissionNumber) {
    struct Case {
        int lvlcount;
        float low, high;  // 1800^0.4 and 2500^0.4 times n, or the unlit 65
    };
    for (const Case& c : std::vector<Case>{{1, 20.0f, 22.9f}, {3, 60.1f, 68.7f}, {0, 65.0f, 65.0f}}) {
        Rebuild();
        control->lvlcount = c.lvlcount;
        const Site s = MakeSite({0, 0, 0});
        Step();
        // The state is saved only after the site is built and stepped, so that the strength is the
        // next draw once it is restored.
        const fc::Random::State before = fc::Random::state();
        const float expected = c.lvlcount == 0
                                   ? 65.0f
                                   : fc::Mathf::Pow(static_cast<float>(fc::Random::Range(1800, 2500)), 0.4f) *
                                         static_cast<float>(c.lvlcount);
        fc::Random::setState(before);
        Light(s);
        EXPECT_FLOAT_EQ(s.bar->health, expected) << "mission " << c.lvlcount;
        EXPECT_EQ(s.bar->starthealth, s.bar->health);
        EXPECT_EQ(s.bar->maxhealth, s.bar->health);
        EXPECT_GE(s.bar->health, c.low);
        EXPECT_LE(s.bar->health, c.high);
        EXPECT_FALSE(s.bar->minus);
    }
}

TEST_F(FireSiteTest, BuildingAShownSiteIsNotALighting) {
    const fc::Random::State before = fc::Random::state();
    const Site s = MakeSite({0, 0, 0});
    EXPECT_TRUE(SameState(before, fc::Random::state())) << "no draws at creation";
    // The flames are gathered at creation, but strength and the lit list stay empty until a
    // lighting.
    EXPECT_EQ(s.bar->health, 0.0f);
    EXPECT_TRUE(s.bar->particleFireActive.empty());
    EXPECT_EQ(s.bar->fireelement.size(), static_cast<size_t>(kEffects));
    Step();
    Light(s);
    EXPECT_GT(s.bar->health, 0.0f);
    EXPECT_EQ(s.bar->particleFireActive.size(), static_cast<size_t>(kEffects));
}

TEST_F(FireSiteTest, SiteBuiltHiddenIsLitWhenFirstShown) {
    const Site s = MakeSite({0, 0, 0}, false);
    Step();
    // Showing the parent is enough here, since the fire's own active flag was never cleared.
    s.parent->SetActive(true);
    EXPECT_GT(s.bar->health, 0.0f);
    EXPECT_EQ(s.bar->fireelement.size(), static_cast<size_t>(kEffects));
}

TEST_F(FireSiteTest, EffectsHiddenAtCreationAreNeverLit) {
    world().BeginBuild();
    fc::GameObject* parent = Make("site");
    fc::GameObject* fire = Make("fire");
    fire->transform().SetParent(&parent->transform(), false);
    std::vector<fc::GameObject*> effects;
    for (int i = 0; i < kEffects; ++i) {
        fc::GameObject* flame = Make("flame");
        flame->transform().SetParent(&parent->transform(), false);
        flame->AddComponent<fc::ParticleSystem>();
        effects.push_back(flame);
    }
    effects[1]->SetActive(false);
    auto* bar = fire->AddComponent<firebar>();
    world().EndBuild();
    // Only the two flames active at creation are gathered; the hidden one is left out of the pool
    // for good.
    ASSERT_EQ(bar->fireelement.size(), static_cast<size_t>(kEffects - 1));
    Step();
    // Picks are random, so one lighting proves little. If the hidden flame were in a pool of
    // three, three picks would miss it with chance 8/27, and twenty lightings in a row almost
    // never.
    for (int n = 0; n < 20; ++n) {
        Light({parent, fire, effects, bar});
        EXPECT_FALSE(effects[1]->activeSelf()) << "lighting " << n;
        for (const auto& lit : bar->particleFireActive) EXPECT_NE(lit.get(), effects[1]);
    }
}

TEST_F(FireSiteTest, LightingShowsOneRandomEffectPerEffectRepeatsAllowed) {
    const Site s = MakeSite({0, 0, 0});
    // The flames are already gathered, so hiding them now keeps them in the pool and leaves
    // visible only those the lighting picks.
    for (fc::GameObject* e : s.effects) e->SetActive(false);
    Step();
    // A lighting draws the strength first and then one pick per flame, and the replay below must
    // keep that order.
    fc::Random::State before = fc::Random::state();
    (void)fc::Random::Range(1800, 2500);
    std::vector<int> picks;
    for (int i = 0; i < kEffects; ++i) picks.push_back(fc::Random::Range(0, kEffects));
    fc::Random::setState(before);
    Light(s);
    ASSERT_EQ(s.bar->particleFireActive.size(), picks.size());
    // Picks of 2, 0, 2 would give three entries in the lit list but only two visible flames, with
    // flame 1 hidden.
    const std::set<int> lit(picks.begin(), picks.end());
    for (int i = 0; i < kEffects; ++i) {
        EXPECT_EQ(s.bar->particleFireActive[static_cast<size_t>(i)].get(), s.effects[static_cast<size_t>(picks[i])]);
        EXPECT_EQ(s.effects[static_cast<size_t>(i)]->activeSelf(), lit.count(i) == 1) << "effect " << i;
    }
}

TEST_F(FireSiteTest, PuttingOutHidesTheSiteShowsTheMessageForThreeSecondsAndCountsOnce) {
    control->lvlprogress = 1;
    const Site s = MakeSite({0, 0, 0});
    Step();
    Light(s);
    // Switched on by hand, since no water touches this fire, so that its hiding can be observed.
    firehealth->SetActive(true);
    // Copied before the step, so the check does not depend on what the list holds once the fire is
    // out.
    const auto lit = s.bar->particleFireActive;
    s.bar->health = -0.5f;
    Step();
    EXPECT_TRUE(s.bar->minus);
    EXPECT_EQ(control->lvlprogress, 0);
    EXPECT_EQ(log().Count(kOutLine), 1);
    for (const auto& e : lit) EXPECT_FALSE(e->activeSelf());
    EXPECT_FALSE(s.parent->activeSelf());
    EXPECT_FALSE(s.fire->activeSelf());
    EXPECT_FALSE(firehealth->activeSelf());
    EXPECT_TRUE(missiontext->activeSelf());
    // The waits of 2.8 s and then 0.3 s bracket the three seconds of the message.
    StepSeconds(2.8f);
    EXPECT_TRUE(missiontext->activeSelf());
    StepSeconds(0.3f);
    EXPECT_FALSE(missiontext->activeSelf()) << "the message goes though the fire's object is hidden";
    EXPECT_EQ(control->lvlprogress, 0);
    EXPECT_EQ(log().Count(kOutLine), 1);
}

TEST_F(FireSiteTest, TwoFiresOutInOneFrameCountTwoAndARelitSiteStartsAfresh) {
    control->lvlprogress = 2;
    const Site a = MakeSite({0, 0, 0});
    const Site b = MakeSite({50, 0, 0});
    Step();
    Light(a);
    Light(b);
    // Both fall below zero before the same step, so that single frame has to take two off the
    // progress.
    a.bar->health = -1.0f;
    b.bar->health = -0.1f;
    Step();
    EXPECT_EQ(control->lvlprogress, 0);
    Step(10);
    EXPECT_EQ(control->lvlprogress, 0) << "never counted twice";
    EXPECT_EQ(log().Count(kOutLine), 2);

    control->lvlprogress = 1;
    // Lighting again clears minus and draws a new strength, so the following steps must not count
    // the old end once more.
    Light(a);
    EXPECT_FALSE(a.bar->minus);
    EXPECT_GT(a.bar->health, 0.0f);
    Step(5);
    EXPECT_EQ(control->lvlprogress, 1);
}

TEST_F(FireSiteTest, TutorialPagesOpenOnTheFirstFiresOut) {
    struct Case {
        bool tutor;
        int lvlcount;
        int page;  // -1: none
    };
    for (const Case& c : std::vector<Case>{{true, 1, 6}, {true, 2, 7}, {true, 3, -1}, {false, 1, -1}}) {
        Rebuild();
        control->TUTOR = c.tutor;
        control->lvlcount = c.lvlcount;
        // Progress starts at the mission number, so in mission 2 page 7 opens on the first of two
        // fires, with one still to go.
        control->lvlprogress = c.lvlcount;
        const Site s = MakeSite({0, 0, 0});
        Step();
        Light(s);
        s.bar->health = -1.0f;
        Step();
        for (int page = 0; page < 8; ++page)
            EXPECT_EQ(control->Tutotial[static_cast<size_t>(page)]->activeSelf(), page == c.page)
                << "page " << page << " tutor " << c.tutor << " mission " << c.lvlcount;
        EXPECT_EQ(control->lvlprogress, c.lvlcount - 1);
    }
}

// ---------------------------------------------------------------- spraying, with physics

class SprayTest : public FireSiteTest {
protected:
    // The site is lit as part of the scene, so every Rebuild hands back a burning fire with the
    // jet parked out of reach.
    void BuildScene() override {
        FireSiteTest::BuildScene();
        jet = Make("fx_water");
        jet->setTag("water");
        jet->transform().setPosition(kAway);
        auto* body = jet->AddComponent<fc::Rigidbody>();
        // Kinematic and without gravity, the jet stays exactly where a test puts it.
        body->setIsKinematic(true);
        body->useGravity = false;
        auto* shape = jet->AddComponent<fc::BoxCollider>();
        shape->isTrigger = true;
        site = MakeSite({0, 0, 0});
        PhysicsStep();
        Light(site);
    }

    // Sprays until the fire is out or the limit; returns the reductions seen.
    int SprayUntilOut(int limitSteps = 1000) {
        // Counts the physics steps after which the strength differs from the step before. The
        // limit ends the loop if the fire never goes out; at 0.02 s a step, 1000 steps are 20 s.
        jet->transform().setPosition({0.0f, 0.0f, 0.0f});
        int reductions = 0;
        float last = site.bar->health;
        for (int i = 0; i < limitSteps && !site.bar->minus; ++i) {
            PhysicsStep();
            if (site.bar->health != last) ++reductions;
            last = site.bar->health;
        }
        return reductions;
    }

    // Far outside the fire's trigger, which reaches 2 to each side of the site.
    static constexpr Vector3 kAway{100.0f, 0.0f, 0.0f};
    fc::GameObject* jet = nullptr;
    Site site;
};

TEST_F(SprayTest, DefaultPowerPutsOutTwentyOneOnTheThirdReductionAndTwentyTwoAndAHalfOnTheFourth) {
    struct Case {
        float strength;
        int reductions;
    };
    // At 7.2 a time, 21 goes 13.8, 6.6, -0.6 and 22.5 goes 15.3, 8.1, 0.9, -6.3. A strength of 7.2
    // needs two reductions because the first leaves 0, and only a value below zero is out.
    for (const Case& c : std::vector<Case>{{21.0f, 3}, {22.5f, 4}, {7.0f, 1}, {7.2f, 2}}) {
        Rebuild();
        control->lvlprogress = 1;
        // Replaces the random strength from the lighting; maxhealth has to match, as the bar shows
        // health divided by it.
        site.bar->health = site.bar->maxhealth = c.strength;
        // Starts the wait for the first reduction from zero, whatever earlier steps have added.
        site.bar->timer = 0.0f;
        EXPECT_EQ(SprayUntilOut(), c.reductions) << "strength " << c.strength;
        EXPECT_TRUE(site.bar->minus) << "strength " << c.strength;
        EXPECT_EQ(control->lvlprogress, 0);
    }
}

TEST_F(SprayTest, ContactShowsTheStrengthBarAndSetsTheLifeBar) {
    site.bar->health = site.bar->maxhealth = 21.0f;
    site.bar->timer = 0.0f;
    jet->transform().setPosition({0.0f, 0.0f, 0.0f});
    PhysicsStep(60);  // 1.2 s: one reduction
    EXPECT_TRUE(firehealth->activeSelf());
    EXPECT_NEAR(site.bar->health, 21.0f - 7.2f, 1e-4f);
    // One more contact after the reduction brings the bar to the new strength: 13.8 / 21, about
    // 0.66.
    PhysicsStep();
    const Vector3 bar = control->life_bar->transform().localScale();
    EXPECT_NEAR(bar.x, (21.0f - 7.2f) / 21.0f, 1e-4f);
    EXPECT_EQ(bar.y, 0.5f);
    EXPECT_EQ(bar.z, 1.0f);
}

// The bar shows the strength at each touch of water; the last touch leaves some, so
// putting the fire out must empty it.
TEST_F(SprayTest, TheFireBarIsEmptyOnceTheFireIsOut) {
    site.bar->health = site.bar->maxhealth = 21.0f;
    site.bar->timer = 0.0f;
    SprayUntilOut();
    ASSERT_TRUE(site.bar->minus);
    PhysicsStep(3);
    // The last touch before the final reduction left 6.6 of 21, a scale of about 0.31, which must
    // not remain on the bar.
    EXPECT_EQ(control->life_bar->transform().localScale().x, 0.0f);
}

TEST_F(SprayTest, FireKeepsItsStrengthWhenTheWaterStopsOrIsNotWater) {
    site.bar->health = site.bar->maxhealth = 21.0f;
    site.bar->timer = 0.0f;
    jet->transform().setPosition({0.0f, 0.0f, 0.0f});
    PhysicsStep(55);
    const float once = site.bar->health;
    ASSERT_NEAR(once, 21.0f - 7.2f, 1e-4f);
    jet->transform().setPosition(kAway);
    // 200 steps are 4 s, long enough for further reductions if the water still counted.
    PhysicsStep(200);
    EXPECT_EQ(site.bar->health, once) << "water moved away";

    // The tag changes while the jet is away, so it never touches the fire as water.
    jet->setTag("Untagged");
    jet->transform().setPosition({0.0f, 0.0f, 0.0f});
    PhysicsStep(200);
    EXPECT_EQ(site.bar->health, once) << "not tagged water";

    jet->setTag("water");
    // Hidden before the next physics step, so the restored water tag never takes part in an active
    // contact.
    jet->SetActive(false);
    PhysicsStep(200);
    EXPECT_EQ(site.bar->health, once) << "jet effect hidden";
}

}  // namespace
}  // namespace firecity::test
