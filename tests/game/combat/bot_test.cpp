// The enemy bots: chase and shoot on the frame cadences, sight through walls,
// the despawn far from the player, deaths (rewards, drops, the live-bot count,
// vehicles), and their spawners, health bars and health packs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "engine/scene/prefab.h"
#include "game/combat/bot_adder.h"
#include "game/combat/bot_controller.h"
#include "game/combat/bot_hp_bar.h"
#include "game/combat/bot_is_bos_morvek.h"
#include "game/combat/health_pack.h"
#include "game/combat/material_changer.h"
#include "game/flow/object_names.h"
#include "tests/game/combat/combat_scene.h"

namespace firecity::test {
namespace {

using fc::Vector3;

// Marks what a test counts.
class Tally : public fc::Component {
public:
    // Lets one component type mark coins, medkits, ragdolls and spawned bots, told apart by this
    // text.
    std::string label;
};

fc::Prefab Counted(const std::string& label) {
    // The label is captured by value because the prefab builds its objects long after the argument
    // is gone.
    return fc::Prefab(label, [label](fc::GameObject& go) { go.AddComponent<Tally>()->label = label; });
}

class BotTest : public CombatFixture {
protected:
    // The base set-up has to come first, since Build adds to the world and scene members it
    // prepares.
    void SetUp() override {
        CombatFixture::SetUp();
        Build();
    }
    // A fresh world for the next case of a table.
    void Fresh() {
        // Objects and counts from the previous case go with the old world, so pointers taken
        // before this call must not be used afterwards.
        RestartWorld();
        Build();
    }
    void Build() {
        // What a death leaves, as plain marked objects.
        fc::Resources::Register(Assets::Coin, Counted("coin"));
        fc::Resources::Register(Assets::Medkit, Counted("medkit"));
        BuildScene();
        // The body stands on its feet with a capsule a bot's sight and shots can meet.
        auto* capsule = body->AddComponent<fc::CapsuleCollider>();
        // Centre 0.9 with height 1.8 makes the capsule run from y = 0 to 1.8, so its lower end is
        // level with the body's origin.
        capsule->setCenter({0, 0.9f, 0});
        capsule->setHeight(1.8f);
        capsule->setRadius(0.35f);
    }

    // A bot as the content builds one: health, four single-shot ray weapons on an arm, two animators.
    BotController* MakeBot(Vector3 at, bool boss = false) {
        fc::GameObject* go = Obj("bot");
        go->setTag(Tags::bot);
        go->transform().setPosition(at);
        auto* hp = go->AddComponent<Player>();
        // Bot and player share the Player, WeaponController and Weapon components, so isBot is set
        // on each of the three.
        hp->isBot = true;
        hp->isBos = boss;
        auto* holder = go->AddComponent<WeaponController>();
        holder->isBot = true;
        fc::GameObject* arm = Obj("arm");
        arm->transform().SetParent(&go->transform(), false);
        arm->transform().setLocalPosition({0.3f, 1.4f, 0.5f});
        // The guns hang under the arm, 1.4 up and 0.5 in front of the bot, which keeps them clear
        // of its origin.
        holder->arm = &arm->transform();
        auto* bot = go->AddComponent<BotController>();
        for (int slot = 0; slot < 4; ++slot) {
            fc::GameObject* w = Obj("gun" + std::to_string(slot));
            w->transform().SetParent(&arm->transform(), false);
            auto* weapon = w->AddComponent<Weapon>();
            weapon->isBot = true;
            weapon->weaponType = 1;
            weapon->energy = 100;
            // Enough that no test runs a magazine dry: at a delay of 0.05 s, 6 s of fire is about
            // 120 shots.
            weapon->bulletsInMag = 1000;
            weapon->bulletsMagSize = 1000;
            weapon->shootDelay = 0.05f;
            holder->weapons.emplace_back(weapon);
            fc::GameObject* carried = Obj("carried" + std::to_string(slot));
            carried->transform().SetParent(&go->transform(), false);
            // Carried models and weapons are added in the same loop, so index n means the same gun
            // in both lists. The bot's slot a indexes both.
            bot->weaponsMesh.emplace_back(carried);
        }
        bot->weapons = holder;
        fc::GameObject* model = Obj("model");
        model->transform().SetParent(&go->transform(), false);
        bot->animator = BotAnimator(*model);
        // The second animator sits on an object of its own, outside the bot's hierarchy.
        bot->animatorW = BotAnimator(*Obj("weapon_anim"));
        return bot;
    }

    // Declares each parameter and the state under the controller's own constants, so a renamed
    // constant cannot leave the animator with stale names.
    static fc::Animator* BotAnimator(fc::GameObject& go) {
        auto* an = go.AddComponent<fc::Animator>();
        using T = fc::AnimatorControllerParameterType;
        an->AddParameter(std::string(BotController::kWeaponType), T::Int);
        an->AddParameter(std::string(BotController::kSpeed), T::Float);
        an->AddParameter(std::string(BotController::kShootFlag), T::Bool);
        an->AddParameter(std::string(BotController::kDeathFlag), T::Bool);
        an->AddParameter(std::string(BotController::kShootTrigger), T::Trigger);
        an->AddParameter(std::string(BotController::kGrenadeTrigger), T::Trigger);
        an->AddState(std::string(BotController::kWalking));
        return an;
    }

    fc::GameObject* Wall(Vector3 at) {
        // One unit thick, 6 high and 10 wide along z. Placed at y = 3 it stands from 0 to 6 and
        // cuts the line along x between bot and player.
        fc::GameObject* wall = Obj("wall");
        wall->transform().setPosition(at);
        wall->AddComponent<fc::BoxCollider>()->setSize({1, 6, 10});
        return wall;
    }

    // Steps until the frame about to run has a counter divisible by n, then runs it.
    void StepToFrameDivisibleBy(int n) {
        while ((fc::Time::frameCount() + 1) % n != 0) Step();
        // With n = 5 and the counter at 8, the loop steps once to 9 and this step runs frame 10.
        // Called at 10, it goes on to 15, so at least one frame runs on each call.
        Step();
    }

    static int CountNamed(const std::string& label) {
        int n = 0;
        for (const Tally* t : fc::FindObjectsOfType<Tally>())
            if (t->label == label) ++n;
        return n;
    }
};

TEST_F(BotTest, SeesThePlayerWithinFortyUnitsOnlyWithAClearLineAndAlwaysWithinTen) {
    struct Case {
        float distance;
        bool wall;
        int stateAfterLook;
    };
    const Case cases[] = {
        {35, false, BotController::kShoot},
        {35, true, BotController::kChase},
        {45, false, BotController::kChase},  // beyond sight
        {9, true, BotController::kShoot},    // close enough to know without seeing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Fresh();
        BotController* bot = MakeBot({c.distance, 0, 0});
        // Halfway along the line, so at 17.5 units for the far case and 4.5 for the near one.
        if (c.wall) Wall({c.distance * 0.5f, 3, 0});
        Begin();
        // The bot looks only on these frames, so its state is judged right after one of them.
        StepToFrameDivisibleBy(BotController::kSightEvery);
        EXPECT_EQ(bot->state, c.stateAfterLook);
    }
}

TEST_F(BotTest, BehindAWallItChasesUntilItComesWithinTenUnits) {
    BotController* bot = MakeBot({35, 0, 0});
    Wall({20, 3, 0});
    Begin();
    // Three looks in a row, so a chase that merely lasted until the second look would not pass.
    for (int i = 0; i < 3; ++i) StepToFrameDivisibleBy(BotController::kSightEvery);
    EXPECT_EQ(bot->state, BotController::kChase);
    EXPECT_TRUE(bot->weaponsMesh[static_cast<size_t>(bot->a)]->activeSelf());  // the carried model shows
    // Within ten units and on the player's side of the wall. One step directly after a sight frame
    // is enough, so closeness does not wait for the next look.
    bot->transform().setPosition({9.5f, 0, 0});
    Step();
    EXPECT_EQ(bot->state, BotController::kShoot);
    EXPECT_FLOAT_EQ(bot->animator->GetFloat(BotController::kSpeed), 0.0f);
}

TEST_F(BotTest, ShootingHurtsThePlayerOnFootWithTheBotsOwnSlot) {
    BotController* bot = MakeBot({6, 0, 0});
    Begin();
    const int before = health->health;
    // Long enough for several shots, since a single one may miss.
    StepSeconds(6);
    EXPECT_LT(health->health, before);
    EXPECT_GT(gc->botNum, 0);
    // A bot that went back to chasing and returned fires its own slot again.
    EXPECT_EQ(bot->weapons->currentWeaponId, bot->a);
}

TEST_F(BotTest, FarFromThePlayerAnOrdinaryBotIsRemovedOnTheNextThirtiethFrameButABossStays) {
    struct Case {
        float distance;
        bool boss;
        bool removed;
    };
    // 80 units is too far for an ordinary bot and 60 is not; the boss stays even at 200.
    const Case cases[] = {{80, false, true}, {60, false, false}, {200, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Fresh();
        Begin();
        gc->currentLevel = 2;  // a boss of level 0 would start dead
        Step(5);               // clear of a thirtieth frame
        // A Ref compares equal to null once its object is destroyed, where a plain pointer would
        // dangle in the check below.
        fc::Ref<BotController> bot = MakeBot({c.distance, 0, 0}, c.boss);
        // The boss flag exists twice, on Player and on BotController. MakeBot sets the first, so a
        // boss needs this line as well.
        bot->isBos = c.boss;
        Step();
        // The bot enters the live count with its first step, which gives the later drop to 0 a
        // known starting point.
        ASSERT_EQ(gc->botNum, 1);
        StepToFrameDivisibleBy(BotController::kDespawnEvery);
        Step();  // destruction lands at the end of the frame
        EXPECT_EQ(bot == nullptr, c.removed);
        EXPECT_EQ(gc->botNum, c.removed ? 0 : 1);
        // A second pass over a despawn frame: a removal counted twice would take botNum to -1.
        StepToFrameDivisibleBy(BotController::kDespawnEvery);
        EXPECT_EQ(gc->botNum, c.removed ? 0 : 1);  // once
    }
}

TEST_F(BotTest, EveryDeathPaysLeavesACoinAndCountsOneKill) {
    constexpr int kDeaths = 300;
    Begin();
    // Starts above any possible payment, so the first death replaces it.
    int paidMin = 1 << 30, paidMax = 0;
    for (int i = 0; i < kDeaths; ++i) {
        BotController* bot = MakeBot({5, 0, 0});
        // The bot must have started before its health is taken, or the death would meet a bot that
        // is not yet set up.
        Step();
        const int before = pc->money;
        bot->GetComponent<Player>()->health = 0;
        Step();
        paidMin = std::min(paidMin, pc->money - before);
        paidMax = std::max(paidMax, pc->money - before);
    }
    EXPECT_EQ(pc->mission_Kills, kDeaths);
    EXPECT_EQ(CountNamed("coin"), kDeaths);
    EXPECT_EQ(gc->botNum, 0);
    // Ordinary bots pay from 10 to 49. Checking the extremes over all deaths covers each single
    // payment.
    EXPECT_GE(paidMin, 10);
    EXPECT_LE(paidMax, 49);
    // About one death in ten leaves a health pack, about three in five play the death sound.
    EXPECT_GT(CountNamed("medkit"), kDeaths / 25);
    // With 300 deaths about 30 packs are expected, and the bounds are 12 and 60. For the sound
    // about 180 are expected, between 150 and 210. The margins are wide because the drops are
    // random.
    EXPECT_LT(CountNamed("medkit"), kDeaths / 5);
    const int sounds = log().Count(BotController::kDeathLog);
    EXPECT_GT(sounds, kDeaths / 2);
    EXPECT_LT(sounds, kDeaths * 7 / 10);
    EXPECT_EQ(log().Count("kill bot"), kDeaths);
}

TEST_F(BotTest, TheRagdollLeftBehindWearsTheSkinTheBotWasGiven) {
    BotController* bot = MakeBot({5, 0, 0});
    // Three different skins, so a ragdoll that kept its own material or took a fixed one would
    // most likely not match.
    for (const char* name : {"skin_a", "skin_b", "skin_c"})
        bot->Shaders.push_back(fc::Material::Create(name, fc::Color::white()));
    bot->meshObj = bot->gameObject().AddComponent<fc::SkinnedMeshRenderer>();
    const fc::Prefab ragdollPrefab("ragdoll", [](fc::GameObject& go) {
        go.AddComponent<Tally>()->label = "ragdoll";
        // The changer needs the ragdoll's own mesh, since that is the renderer that receives the
        // bot's material.
        go.AddComponent<MaterialChanger>()->meshObj = go.AddComponent<fc::SkinnedMeshRenderer>();
    });
    bot->BotRagDoll = ragdollPrefab;
    Begin();
    // Read after the start, when the bot has picked its skin. The material and the position below
    // are kept because the bot is gone after its death.
    const fc::MaterialPtr worn = bot->meshObj->sharedMaterial();
    ASSERT_NE(worn, nullptr);
    const Vector3 at = bot->transform().position();
    bot->GetComponent<Player>()->health = 0;
    Step();
    const std::vector<Tally*> left = fc::FindObjectsOfType<Tally>();
    const auto ragdoll = std::find_if(left.begin(), left.end(), [](const Tally* t) { return t->label == "ragdoll"; });
    ASSERT_NE(ragdoll, left.end());
    EXPECT_EQ((*ragdoll)->GetComponent<fc::SkinnedMeshRenderer>()->sharedMaterial(), worn);
    // The ragdoll appears where the bot fell. The facing check after it allows a tilt of about 11
    // degrees, as the cosine of that angle is 0.98.
    EXPECT_LT(fc::Vector3::Distance((*ragdoll)->transform().position(), at), 0.01f);
    // Facing back along z, tipped a few degrees at most.
    EXPECT_LT(fc::Vector3::Dot((*ragdoll)->transform().forward(), Vector3::forward()), -0.98f);

    // Run over, a cop leaves no body inside the moving hull.
    BotController* other = MakeBot({8, 0, 0});
    other->BotRagDoll = ragdollPrefab;
    fc::GameObject* car = Obj("engine");
    car->setTag(Tags::car);
    auto* hull = car->AddComponent<fc::BoxCollider>();
    Step();
    other->OnTriggerEnter(*hull);
    Step();
    // The one counted is still the ragdoll of the first bot, so the run-over bot added none.
    EXPECT_EQ(CountNamed("ragdoll"), 1);
}

TEST_F(BotTest, ABossHasSixHundredHealthPerLevelAndPaysThirtyToThirtyFourPerLevel) {
    gc->currentLevel = 3;
    Begin();
    gc->currentLevel = 3;  // the start read the (empty) store
    BotController* boss = MakeBot({5, 0, 0}, true);
    boss->isBos = true;
    Step();
    Player* hp = boss->GetComponent<Player>();
    // 600 for each of 3 levels makes 1800. The payment scales alike, from 30 * 3 = 90 to 34 * 3 =
    // 102.
    EXPECT_EQ(hp->health, 1800);
    const int before = pc->money;
    hp->health = 0;
    Step();
    EXPECT_GE(pc->money - before, 90);
    EXPECT_LE(pc->money - before, 102);
    EXPECT_FLOAT_EQ(pc->boss_kill, 1.0f);
}

TEST_F(BotTest, AVehicleKillsOnceAndOnlyThePlayersRaisesAggression) {
    struct Case {
        const char* name;
        const char* tag;
        int aggression;
    };
    // The aggression column does double duty: 1 and 0 are what a killing vehicle adds, while -1
    // marks an object that is no vehicle and must not kill.
    const Case cases[] = {{"engine", Tags::car, 1}, {Names::TrafficCar, "Untagged", 0}, {"pedestrian", "Untagged", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        BotController* bot = MakeBot({5, 0, 0});
        fc::GameObject* car = Obj(c.name);
        car->setTag(c.tag);
        // Two colliders on one car, so a single collision reaches the bot as two trigger calls
        // that must count as one death.
        auto* front = car->AddComponent<fc::BoxCollider>();
        auto* side = car->AddComponent<fc::BoxCollider>();
        Begin();
        const int money = pc->money;
        const int logged = log().Count("kill bot");  // the log runs on across the cases
        bot->OnTriggerEnter(*front);
        bot->OnTriggerEnter(*side);
        // Read at once: the wanted level's step turns aggression into stars.
        EXPECT_EQ(control->aggression, std::max(c.aggression, 0));
        if (c.aggression >= 0) bot->GetComponent<Player>()->health = 0;  // and its health ran out as well
        Step(2);
        if (c.aggression < 0) {
            EXPECT_EQ(pc->mission_Kills, 0);
            continue;
        }
        EXPECT_EQ(pc->mission_Kills, 1);
        // Three causes meet in the same frame here, two contacts and empty health, yet one kill is
        // logged, one is counted and botNum falls by one.
        EXPECT_EQ(log().Count("kill bot"), logged + 1);
        EXPECT_EQ(gc->botNum, 0);
        EXPECT_GT(pc->money, money);
        // One ordinary payment is at most 49.
        EXPECT_LT(pc->money, money + 50);
    }
}

TEST_F(BotTest, BotsClearedByAMetGoalGiveTheirPlacesInTheCountBack) {
    MakeBot({5, 0, 0});
    MakeBot({6, 0, 0});
    Begin();
    ASSERT_EQ(gc->botNum, 2);
    pc->missionFlag_Kills = true;
    // Zero kills needed means the goal is met at once, and the next frame divisible by 5 acts on
    // it.
    pc->missionFlag_KillsNeed = 0;
    StepToFrameDivisibleBy(5);
    // The extra step lets the destruction land, and it is then that the bots give up their places
    // in botNum.
    Step();
    EXPECT_TRUE(fc::FindObjectsOfType<BotController>().empty());
    EXPECT_EQ(gc->botNum, 0);
}

TEST_F(BotTest, APausedBotStandsStillAndKeepsItsState) {
    BotController* bot = MakeBot({5, 0, 0});
    Begin();
    Step();
    ASSERT_EQ(bot->state, BotController::kShoot);
    // The argument says whether the game runs, so false pauses the bots and true resumes them.
    gc->SetPause(false);
    EXPECT_FALSE(bot->isActive);
    const int before = health->health;
    gc->SetPause(true);
    EXPECT_TRUE(bot->isActive);
    EXPECT_EQ(bot->state, BotController::kShoot);
    EXPECT_EQ(health->health, before);
}

// Carries only a Tally and no BotController, so a spawned object does not behave as a bot. The
// tests set botNum by hand instead.
fc::Prefab CountedBot() {
    return Counted("spawned");
}

TEST_F(BotTest, ASpawnerWithoutRepeatsSpawnsOnceAtStartWhenTheLimitAllows) {
    struct Case {
        int botNum, botMax, spawned;
    };
    // Spawning needs botNum strictly below botMax: 0 of 1 passes, while 1 of 1 and 3 of 2 do not.
    for (const Case& c : {Case{0, 1, 1}, Case{1, 1, 0}, Case{3, 2, 0}}) {
        Fresh();
        auto* adder = MakeWith<BotAdder>("adder");
        adder->transform().setPosition({20, 0, 20});
        adder->radius = 4;
        adder->bot = CountedBot();
        Begin();
        gc->botNum = c.botNum;
        gc->botMax = c.botMax;
        adder->Start();  // as if it started now, against these counts
        // Time enough for a repeat to show, so the count also proves that a spawner without
        // makeNewBots stays at one.
        StepSeconds(3);
        EXPECT_EQ(CountNamed("spawned"), c.spawned);
        for (const Tally* t : fc::FindObjectsOfType<Tally>()) {
            // The radius limits x and z separately, so a bot lands in a square from 16 to 24 on
            // both axes.
            EXPECT_LE(std::abs(t->transform().position().x - 20), 4.0f);
            EXPECT_LE(std::abs(t->transform().position().z - 20), 4.0f);
        }
    }
}

TEST_F(BotTest, SpawnersActingInTheSameFrameKeepToTheLimit) {
    // A real BotController this time, because the limit holds only if each spawned bot is counted.
    const fc::Prefab cop("cop", [](fc::GameObject& go) {
        go.AddComponent<Tally>()->label = "cop";
        go.AddComponent<BotController>();
    });
    for (int i = 0; i < 3; ++i) {
        auto* adder = MakeWith<BotAdder>("adder" + std::to_string(i));
        adder->bot = cop;
    }
    // Set before Begin, since the spawners act in their start.
    gc->botMax = 2;
    Begin();
    // All three start in the same frame. The third must already see the first two in botNum; a
    // count raised only on a later frame would let three through.
    EXPECT_EQ(CountNamed("cop"), 2);
    EXPECT_EQ(gc->botNum, 2);
}

TEST_F(BotTest, ARepeatingSpawnerSpawnsEveryDelayOnlyUnderTheLimit) {
    auto* adder = MakeWith<BotAdder>("adder");
    adder->bot = CountedBot();
    adder->makeNewBots = true;
    adder->botTimeDelay = 1;
    Begin();
    gc->botMax = 5;
    // With a delay of 1 s, spawns fall at about 1, 2 and 3 s. The extra half second keeps the
    // check away from the edge.
    StepSeconds(3.5f);
    EXPECT_EQ(CountNamed("spawned"), 3);
    // Equal to botMax, so three more seconds must add nothing although makeNewBots is still on.
    gc->botNum = 5;  // at the limit
    StepSeconds(3);
    EXPECT_EQ(CountNamed("spawned"), 3);
}

TEST_F(BotTest, TheBossComesOnceOnTheLastWaveWhateverTheLimit) {
    struct Case {
        int wave, last, spawned;
    };
    for (const Case& c : {Case{3, 3, 1}, Case{2, 3, 0}}) {
        Fresh();
        auto* boss = MakeWith<botIsBosMorvek>("boss_spawner");
        boss->bot = CountedBot();
        boss->makeNewBots = true;
        gc->waveNumber = c.wave;
        gc->waveMAX = c.last;
        Begin();
        // Ten bots against a limit of zero would stop an ordinary spawner, so a boss that comes
        // anyway ignores the limit.
        gc->botNum = 10;
        gc->botMax = 0;
        Step(60);
        EXPECT_EQ(CountNamed("spawned"), c.spawned);
        // Spawning clears the flag, and that is what keeps the boss to one over 60 frames. Before
        // the last wave the flag stays set, so the spawner is still armed.
        EXPECT_EQ(boss->makeNewBots, c.spawned == 0);
    }
}

TEST_F(BotTest, TheHealthBarTakesTheStartingHealthWhicheverStartsFirst) {
    BotController* bot = MakeBot({5, 0, 0});
    // The bar sits before the bot's Player in start order: a child made first.
    fc::GameObject* barObject = Obj("hp_bar");
    barObject->transform().SetParent(&bot->transform(), false);
    auto* bar = barObject->AddComponent<BotHPBar>();
    fc::GameObject* red = Obj("red");
    red->transform().SetParent(&barObject->transform(), false);
    red->transform().setLocalScale({1, 0.1f, 1});
    red->AddComponent<fc::MeshRenderer>();
    bar->redBar = &red->transform();
    fc::GameObject* white = Obj("white");
    white->transform().SetParent(&barObject->transform(), false);
    bar->whiteBar = &white->transform();
    Begin();
    EXPECT_EQ(bar->starthealth, 100);
    // 25 of the starting 100 gives 0.25. Red shrinks to that share and white takes the remaining
    // 0.75.
    bot->GetComponent<Player>()->health = 25;
    Step();
    EXPECT_FLOAT_EQ(bar->percentage, 0.25f);
    EXPECT_FLOAT_EQ(red->transform().localScale().x, 0.25f);
    EXPECT_FLOAT_EQ(white->transform().localScale().x, 0.75f);
    // White was made with no scale of its own, so its thickness of 0.1 has to come from the red
    // bar.
    EXPECT_FLOAT_EQ(white->transform().localScale().y, 0.1f);
}

TEST_F(BotTest, AHealthPackHealsUpToTwoThousandOnce) {
    struct Case {
        int health, addH, expected;
    };
    // 1800 + 500 would be 2300 and is cut to 2000, while 1000 + 500 stays under the cap and is
    // added in full.
    for (const Case& c : {Case{1800, 500, 2000}, Case{1000, 500, 1500}}) {
        Fresh();
        auto* pack = MakeWith<HealthPack>("pack");
        pack->gameObject().AddComponent<Tally>()->label = "pack";
        pack->addH = c.addH;
        auto* a = body->AddComponent<fc::SphereCollider>();
        Begin();
        health->health = c.health;
        pack->OnTriggerEnter(*a);
        pack->OnTriggerEnter(*a);  // a second collider of the body in the same step
        // The second call comes before the pack is destroyed, so the pack itself must remember
        // that it was used. Otherwise the second case would end at 2000 and not 1500.
        EXPECT_EQ(health->health, c.expected);
        Step();
        EXPECT_EQ(CountNamed("pack"), 0);
    }
}

TEST_F(BotTest, AHealthPackMadeWhileThePlayerDrivesStillHealsTheBodyThatWalksIn) {
    // A pack that looked for the body only in its start would miss it while it is inactive, so the
    // match has to work when the collider enters.
    body->SetActive(false);  // hidden in the vehicle while the pack starts
    auto* pack = MakeWith<HealthPack>("pack");
    pack->addH = 500;
    Begin();
    body->SetActive(true);
    health->health = 1000;
    auto* feet = body->AddComponent<fc::SphereCollider>();
    pack->OnTriggerEnter(*feet);
    EXPECT_EQ(health->health, 1500);
}

}  // namespace
}  // namespace firecity::test
