/*
 * Puts together, in one constructor, the object graph that a Control component works on, wires the
 * references by hand and keeps plain pointers to the parts that tests push or look at. Building
 * only creates and connects; start-up code runs when the test steps its first frame. The pointers
 * own nothing, so they are of no use once the world or a scene load has removed the objects. Start
 * values are picked so that a later change shows, such as offsets that are not zero and panels
 * that begin hidden.
 */
#pragma once
// A hand-built game scene around the driving controller: HUD objects and
// texts, the fire engine (body, controller, identity), both cameras, view
// anchors and fire sites at chosen distances from the player.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/kits/car_camera.h"
#include "engine/kits/car_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/combat/game_controller.h"
#include "game/firetruck/cam.h"
#include "game/firetruck/cameras.h"
#include "game/firetruck/control.h"
#include "game/firetruck/firebar.h"
#include "game/firetruck/move_player.h"

namespace firecity::test {

struct ControlScene {
    Control* control = nullptr;
    fc::GameObject* car = nullptr;
    fc::Rigidbody* body = nullptr;
    fc::CarController* driver = nullptr;
    Cameras* identity = nullptr;
    fc::CarCamera* chase = nullptr;
    Cam* follow = nullptr;
    fc::Canvas* joystick = nullptr;
    Move_player* jet = nullptr;
    fc::AudioSource* click = nullptr;
    std::vector<fc::GameObject*> sites;  // the firebar objects, in the order of the distances given

    // Set before construction; later changes have no effect on a built scene.
    struct Options {
        std::vector<float> siteDistances{30, 60, 90};
        // Indexes 0 to 6, enough for views 0, 1, 3, 5 and 6 that the tests expect.
        int views = 7;
        int tutorialPages = 8;  // pages 1..7 plus the unused slot 0
        bool withCombat = true;
    };

    static fc::GameObject* Obj(const std::string& name, bool active = true) {
        fc::GameObject* go = fc::GameObject::Create(name);
        go->SetActive(active);
        return go;
    }
    static fc::Ref<fc::Text> MakeText(const std::string& name) { return Obj(name)->AddComponent<fc::Text>(); }

    explicit ControlScene(const Options& o) {
        fc::GameObject* hud = Obj("Control");
        click = hud->AddComponent<fc::AudioSource>();
        // Keeps the source silent at start, so a click found later came from a button.
        click->playOnAwake = false;
        control = hud->AddComponent<Control>();
        Control& c = *control;
        c.Butt = fc::AudioClip::CreateTone("click", 0.2f, 880);
        // After the driving controller, as in the game scene: it reads "tutor" before the combat side counts it down.
        if (o.withCombat) fc::GameObject::Create("GameController")->AddComponent<GameController>();
        c.multiple = 3;

        // The player stands at the origin; fires lie along +x at the given distances.
        c.Player = Obj("Player");
        c.player_detected = Obj("player_detected");
        // x and z are off centre so that centring on the vehicle can be seen, while the 1.5 in y
        // must survive it.
        c.player_detected->transform().setLocalPosition({5, 1.5f, 7});

        car = Obj("Car_player");
        car->transform().setPosition({0, 0, -4});
        body = car->AddComponent<fc::Rigidbody>();
        body->useGravity = false;
        // The driving mass: the tests expect 5000 after the player gets out and this 1500 again
        // after getting in.
        body->setMass(1500);
        driver = car->AddComponent<fc::CarController>();
        identity = car->AddComponent<Cameras>();
        c.car_transform = &car->transform();

        chase = Obj("CarCamera")->AddComponent<fc::CarCamera>();
        // Far from the vehicle on purpose, so a camera that jumps behind it can be told from one
        // that was left where it stood.
        chase->transform().setPosition({100, 50, 100});
        c.CarCamera = chase;
        fc::GameObject* rig = Obj("CameraRig");
        // Not zero, so that a reset of the local position is visible.
        rig->transform().setLocalPosition({3, 4, 5});
        follow = rig->AddComponent<Cam>();
        c.camera = rig;
        c.my_camera = follow;
        for (int i = 0; i < o.views; ++i) {
            fc::GameObject* v = Obj("View" + std::to_string(i));
            v->transform().setPosition({static_cast<float>(i), 10, 0});
            c.View.emplace_back(v);
        }

        c.end_menu = Obj("end_menu");
        c.pause_menu = Obj("pause_menu");
        c.setting = Obj("setting", false);
        c.by_auto_btn = Obj("by_auto_btn");
        c.move_btn = Obj("move_btn");
        c.kppD_btn = Obj("kppD_btn");
        c.kppR_btn = Obj("kppR_btn", false);
        fc::GameObject* joy = Obj("joy1");
        // The tests read the enabled flag of this canvas, not the active flag of the object that
        // holds it.
        joystick = joy->AddComponent<fc::Canvas>();
        c.joy1 = joy;
        c.life_bar = Obj("life_bar");
        c.wbar = Obj("wbar");
        c.misstext = Obj("misstext", false);
        c.WinMenu = Obj("WinMenu", false);
        // Page n sits at index n, which is why slot 0 is filled although no page uses it.
        for (int i = 0; i < o.tutorialPages; ++i) c.Tutotial.emplace_back(Obj("Tutor" + std::to_string(i), false));
        c.migalka = {Obj("lamp0"), Obj("lamp1")};
        c.scoretext = MakeText("scoretext");
        c.scoretext2 = MakeText("scoretext2");
        c.scoretext3 = MakeText("scoretext3");
        c.lvltext = MakeText("lvltext");
        c.firetext = MakeText("firetext");
        c.timer = MakeText("timer");

        fc::GameObject* radio = Obj("Radio");
        auto* source = radio->AddComponent<fc::AudioSource>();
        source->playOnAwake = false;
        c.radio_source = source;
        for (int i = 0; i < 3; ++i) c.radio.push_back(fc::AudioClip::CreateTone("song" + std::to_string(i), 30, 220));

        fc::GameObject* nozzle = Obj("nozzle");
        jet = nozzle->AddComponent<Move_player>();
        // The link goes both ways: the jet reaches the controller here and the controller reaches
        // the jet through move_Player.
        jet->control = control;
        jet->fx_water = Obj("fx_water", false);
        c.move_Player = jet;

        for (size_t i = 0; i < o.siteDistances.size(); ++i) {
            fc::GameObject* parent = Obj("FireSite" + std::to_string(i));
            parent->transform().setPosition({o.siteDistances[i], 0, 0});
            fc::GameObject* site = Obj("firebar" + std::to_string(i));
            // Passing false keeps the local position, so the site lands on its parent and lies at
            // exactly the distance asked for.
            site->transform().SetParent(&parent->transform(), false);
            site->AddComponent<firebar>();
            sites.push_back(site);
        }
    }

    // With the player left at the origin this gives back the site's entry in siteDistances.
    float DistanceOf(const fc::GameObject* site) const {
        return fc::Vector3::Distance(control->Player->transform().position(), site->transform().position());
    }
    // The parent object is switched, not the firebar itself, so the parent's flag is the one to
    // read. The index is not checked.
    bool Lit(size_t i) const { return sites[i]->transform().parent()->gameObject().activeSelf(); }
    // Gives null when the follow camera has no target, as happens with a short view list.
    const fc::GameObject* Target() const { return follow->target ? &follow->target->gameObject() : nullptr; }
    // The index is not checked and must stay below Options::views.
    const fc::GameObject* ViewAt(int i) const { return control->View[static_cast<size_t>(i)].get(); }
};

}  // namespace firecity::test
