/*
 * Builds the scene that the combat tests share and hands out pointers to its parts. A test may
 * first change specs and the stored preferences, then calls BuildScene to create and wire the
 * objects, and Begin to run the first frame. Extra targets and barrels come from their own helpers
 * and are independent objects in the same world. The two dummy components stand in for a bot's
 * brain and a car's health, recording calls so that a test can count them.
 */
#pragma once
// A small combat scene: the driving controller (for the at-the-wheel flag and
// the wanted level), the combat controller with its panels and joystick
// canvases, the player's body "FPSController" with health, weapon holder
// (seven weapons) and player character, the aim sensor, the hit flare and the
// screen flash; bots and barrels on request. Everything stands still (no
// gravity) unless a test moves it.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/kits/first_person_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/combat/aim.h"
#include "game/combat/combat_links.h"
#include "game/combat/game_controller.h"
#include "game/combat/player.h"
#include "game/combat/player_controller.h"
#include "game/combat/shop.h"
#include "game/combat/wbarrel.h"
#include "game/combat/weapon.h"
#include "game/combat/weapon_controller.h"
#include "game/firetruck/cam.h"
#include "game/firetruck/control.h"
#include "game/flow/fader.h"
#include "tests/support/world_fixture.h"

namespace firecity::test {

// A bot's brain as the enemies will have it: it counts its death.
class DummyBrain : public fc::Component, public BotBrain {
public:
    // Starts switched on, so a pause that turns brains off shows up as a change. Death clears it
    // as well, so a false value alone does not tell a pause from a death; deaths does.
    bool active = true;
    int deaths = 0;
    bool botActive() const override { return active; }
    void setBotActive(bool on) override { active = on; }
    void Death() override {
        active = false;
        ++deaths;
    }
};

// A traffic car's health.
class DummyCar : public fc::Component, public CarHealth {
public:
    int health = 150;
    // Counts hits only. OnGunHit leaves health alone, so a drop in health must come through
    // setCarHealth.
    int gunHits = 0;
    int carHealth() const override { return health; }
    void setCarHealth(int h) override { health = h; }
    void OnGunHit() override { ++gunHits; }
};

class CombatFixture : public fc::test::WorldFixture {
protected:
    // Plain pointers into the world, null until BuildScene fills them. After RestartWorld they
    // still refer to the previous scene, so BuildScene must run again before they are used. A
    // build with withControl false does not assign control.
    Control* control = nullptr;
    GameController* gc = nullptr;
    fc::GameObject* body = nullptr;
    Player* health = nullptr;
    WeaponController* holder = nullptr;
    PlayerController* pc = nullptr;
    std::vector<Weapon*> weapons;
    aim* sensor = nullptr;
    fc::GameObject* flare = nullptr;
    fader* flash = nullptr;
    fc::Canvas* joy1 = nullptr;
    fc::Canvas* joy2 = nullptr;

    // The object is made first and then switched, so panels that must begin hidden pass false here
    // instead of being hidden by each test.
    fc::GameObject* Obj(const std::string& name, bool active = true) {
        fc::GameObject* go = Make(name);
        go->SetActive(active);
        return go;
    }
    fc::Text* TextObj(const std::string& name) { return Obj(name)->AddComponent<fc::Text>(); }

    // Call before BuildScene to shape the weapons (stored magazines must be set before too).
    struct WeaponSpec {
        int type = 1;
        int energy = 100;
        int mag = 12;
        float shootDelay = 0.1f;
        float rechargeDelay = 1.0f;
    };
    // BuildScene reads entries 0 to 6, so the vector must keep at least seven. A test changes
    // single entries, and the others keep the defaults of WeaponSpec.
    std::vector<WeaponSpec> specs = std::vector<WeaponSpec>(7);

    // Creates every object between BeginBuild and EndBuild, so references may be wired in any
    // convenient order within that span. With withControl false the scene has no driving
    // controller, camera rig or views.
    void BuildScene(bool withControl = true) {
        // The list is only appended to below, so a second build in the same test would otherwise
        // keep the old scene's weapons in front of the new ones.
        weapons.clear();
        world().System<fc::PhysicsWorld>();
        // As a scene is built: Awake runs once every field is set.
        world().BeginBuild();
        fc::GameObject* ground = Obj("Ground");
        // The slab is 1 thick and centred half a unit down, which puts its top at y = 0, the
        // height where bodies stand.
        ground->transform().setPosition({0, -0.5f, 0});
        ground->AddComponent<fc::BoxCollider>()->setSize({400, 1, 400});
        if (withControl) {
            fc::GameObject* c = Obj("Control");
            control = c->AddComponent<Control>();
            control->by_auto_btn = Obj("by_auto_btn");
            control->my_camera = Obj("rig")->AddComponent<Cam>();
            // Seven views, indexed 0 to 6. The tutorial test compares the camera's target with
            // View[5], so the list must reach at least that far.
            for (int i = 0; i < 7; ++i) control->View.emplace_back(Obj("View" + std::to_string(i)));
            control->time = 1e6f;  // no fire sites here: keep the fire mission's clock from ending the game
        }
        fc::GameObject* f = Obj("fader");
        f->AddComponent<fc::Image>();
        flash = f->AddComponent<fader>();
        flare = Obj("GlobalFire");

        fc::GameObject* g = Obj("GameController");
        gc = g->AddComponent<GameController>();
        // The panels begin hidden, so a test that finds one active knows that the controller
        // showed it.
        gc->ScreenWin = Obj("ScreenWin", false);
        gc->ScreenLose = Obj("ScreenLose", false);
        gc->tutor = Obj("tutor", false);
        gc->GAME = Obj("GAME", false);
        gc->SHOP = Obj("SHOP", false);
        // Unlike the panels around it this one starts visible, which lets the mission text test
        // see it go away.
        gc->miss = Obj("miss");
        gc->Nextwave = Obj("Nextwave", false);
        fc::GameObject* j1 = Obj("joy1");
        joy1 = j1->AddComponent<fc::Canvas>();
        gc->joy1 = j1;
        fc::GameObject* j2 = Obj("joy2");
        joy2 = j2->AddComponent<fc::Canvas>();
        gc->joy2 = j2;
        gc->radius = 20;
        // Pages and camera targets are matched by index: showing page 2 aims the camera at
        // target2.
        for (int i = 0; i < 5; ++i) {
            gc->tutorl.emplace_back(Obj("page" + std::to_string(i), false));
            gc->tutortarget.emplace_back(Obj("target" + std::to_string(i)));
        }

        body = Obj("FPSController");
        body->setTag("Player");
        walker = body->AddComponent<fc::FirstPersonController>();
        health = body->AddComponent<Player>();
        holder = body->AddComponent<WeaponController>();
        for (int i = 0; i < 7; ++i) {
            fc::GameObject* wgo = Obj("w" + std::to_string(i + 1));
            // Passing false keeps the local pose instead of the world pose. The next line then
            // places the weapon 1.5 above the body's origin, and it follows the body from there.
            wgo->transform().SetParent(&body->transform(), false);
            wgo->transform().setLocalPosition({0, 1.5f, 0});
            auto* w = wgo->AddComponent<Weapon>();
            const WeaponSpec& s = specs[static_cast<size_t>(i)];
            w->weaponType = s.type;
            w->energy = s.energy;
            w->bulletsMagSize = s.mag;
            w->shootDelay = s.shootDelay;
            w->rechargeDelay = s.rechargeDelay;
            w->weaponObject = Obj("model" + std::to_string(i + 1));
            // The same weapon goes into the holder and the fixture's own list in the same order,
            // so weapons[6] in a test is the holder's seventh slot, named w7.
            holder->weapons.emplace_back(w);
            weapons.push_back(w);
        }
        pc = body->AddComponent<PlayerController>();
        pc->player = health;
        for (int i = 0; i < 7; ++i) pc->wtxt[static_cast<size_t>(i)] = TextObj("wtxt" + std::to_string(i));
        pc->weapontxt = TextObj("weapontxt");
        pc->score1 = TextObj("score1");
        pc->score2 = TextObj("score2");
        pc->health1 = TextObj("health1");
        pc->health2 = TextObj("health2");
        pc->Time1 = TextObj("Time1");
        pc->Time2 = TextObj("Time2");
        pc->Kills1 = TextObj("Kills1");
        pc->Kills2 = TextObj("Kills2");
        pc->Destroy1 = TextObj("Destroy1");
        pc->Destroy2 = TextObj("Destroy2");
        pc->hpbar = Obj("hpbar");
        // The controller needs all three links: the body's transform, the player character and the
        // weapon holder. The test of a lone controller leaves them out to check that leaving is
        // still harmless to the store.
        gc->player = &body->transform();
        gc->playerController = pc;
        gc->playerWeapons = holder;

        fc::GameObject* sensorGo = Obj("aim");
        // The sensor hangs on the body, so its trigger sphere moves along with it and spans 40
        // units around the body's origin.
        sensorGo->transform().SetParent(&body->transform(), false);
        sensorGo->setLayer(2);
        auto* sphere = sensorGo->AddComponent<fc::SphereCollider>();
        sphere->isTrigger = true;
        sphere->setRadius(40);
        sensor = sensorGo->AddComponent<aim>();

        fc::GameObject* shopGo = Obj("Shop");
        shop = shopGo->AddComponent<Shop>();
        // Names, prices and the three text lists share one index with the weapon slots. Slot 0 is
        // the pistol at 100 and slot 6 the grenades at 300, so a new entry must be added at the
        // same place in each.
        shop->weaponName = {"PISTOL", "SHOTGUN", "RIFLE", "MACHINE GUN", "FLARE GUN", "MINIGUN", "GRENADES"};
        shop->price = {100, 150, 200, 250, 120, 400, 300};
        for (int i = 0; i < 7; ++i) {
            shop->btnTxt.emplace_back(TextObj("name" + std::to_string(i)));
            shop->btnTxt1.emplace_back(TextObj("name_b" + std::to_string(i)));
            shop->btnTxt2.emplace_back(TextObj("mags" + std::to_string(i)));
        }
        shop->character = pc;
        shop->holder = holder;
        // Awake runs from here on, so any further reference a component needs in Awake has to be
        // assigned above this call.
        world().EndBuild();
    }
    Shop* shop = nullptr;
    fc::FirstPersonController* walker = nullptr;

    // The first frame starts everything; then the player stands on foot unless asked otherwise.
    void Begin(bool onFoot = true) {
        // The button is switched off after this step, so the start code still sees it active.
        // Passing onFoot as false leaves it so, and the null checks let scenes built without the
        // driving controller through.
        Step();
        if (onFoot && control && control->by_auto_btn) control->by_auto_btn->SetActive(false);
    }

    // The tag also serves as the object's name. Every target has a Player marked as a bot for its
    // health, but a brain only on request, so code that looks for one meets both cases.
    fc::GameObject* MakeTarget(const std::string& tag, fc::Vector3 at, bool withBrain = false) {
        fc::GameObject* go = Obj(tag);
        go->setTag(tag);
        go->transform().setPosition(at);
        go->AddComponent<fc::BoxCollider>()->setSize({1, 2, 1});
        auto* p = go->AddComponent<Player>();
        p->isBot = true;
        if (withBrain) go->AddComponent<DummyBrain>();
        return go;
    }

    // A barrel is a target without a brain, plus the barrel component. Each gets its own hidden
    // fire object, so lighting one does not show the fire of another.
    fc::GameObject* MakeBarrel(fc::Vector3 at, float radius = 5, float energy = 40) {
        fc::GameObject* go = MakeTarget("barrel", at);
        auto* b = go->AddComponent<Wbarrel>();
        b->radius = radius;
        b->energy = energy;
        b->fxfire = Obj("barrel_fire", false);
        return go;
    }
};

}  // namespace firecity::test
