// The missions piece: the combat missions a player on foot walks into.
//
// Built with the scene: the van "suv_wh" (a drivable car with its health, its
// controller on the HUD's pedals and wheel, tagged "car" like the fire
// engine), the guidance arrow "arrow" (a yellow 3D arrow floating over the
// player while the delivery runs), the seat picker that lets GET IN take the
// van when the player stands at it, the speed readout at the wheel and the
// on-foot hint that says where the nearest marker is.
//
// Laid into the town once its plan is known (GameSceneContext::furnishTown):
// the markers under one missioncontroller on the grass across the street from
// where the player steps out of the fire engine (each a pulsing ring with a
// column of light and a label: DELIVER, SURVIVE, KILL), the van parked beside
// them, and the delivery bay further along the street (hidden until the
// arrow has led the player to a vehicle).
#include <algorithm>
#include <cmath>
#include <string>

#include "content/build_kit.h"
#include "content/game_scene/context.h"
#include "content/names.h"
#include "content/prefabs/vehicles.h"
#include "content/sounds.h"
#include "content/theme.h"
#include "content/ui_factory.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/kits/car_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/layers.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/combat/car_picker.h"
#include "game/combat/game_controller.h"
#include "game/combat/mission_markers.h"
#include "game/combat/on_foot_controls.h"
#include "game/firetruck/arrow.h"
#include "game/firetruck/cameras.h"
#include "game/firetruck/control.h"
#include "game/firetruck/damage_car.h"
#include "game/firetruck/missioncontroller.h"
#include "game/firetruck/radar.h"
#include "game/flow/label_sightline.h"

namespace firecity::content {

using fc::Color;
using fc::Vector3;

namespace {

constexpr int kVanModel = 4;  // the traffic family's van

// Where the missions lie, from the plan of the town (local to the town's root).
struct MissionPlan {
    Vector3 markers[3];  // deliver, survive, destroy
    Vector3 van;
    float vanYaw = 0;
    Vector3 bay;
};

// The player starts on the south street heading east and steps out on its
// north side; across the street, past the south kerb, lies open grass. The
// markers stand there a few steps ahead, the van is parked on the grass
// behind them, and the bay is at the grass's edge further east along the
// street, close enough to the lane for the fire engine to deliver from it.
struct Spacing {
    float markersAhead = 8.0f;     // m along the street from the start to the first marker
    float markerGap = 12.0f;       // m between markers, far enough apart to enter one at a time
    float markersOut = 9.0f;       // m past the kerb
    float vanBehind = -6.0f;       // m along the street: just behind the start, clear of its lane
    float vanOut = 5.0f;           // m past the kerb
    float bayAhead = 90.0f;        // m along the street, a short drive
    float bayOut = 2.5f;           // m past the kerb: within reach of the arrow from the near lane
    float bayFromTownEnd = 30.0f;  // the bay stays this far inside the last street (and the lake)
};
constexpr Spacing kSpacing;

MissionPlan PlanMissions(const CityLayout& c) {
    MissionPlan p;
    const Vector3 s = c.playerStart;
    const float kerb = c.StreetZ(0) - c.roadWidth * 0.5f - c.settings.sidewalkWidth;
    for (int k = 0; k < 3; ++k)
        p.markers[k] = {s.x + kSpacing.markersAhead + kSpacing.markerGap * static_cast<float>(k), 0,
                        kerb - kSpacing.markersOut};
    p.van = {s.x + kSpacing.vanBehind, 0.25f, kerb - kSpacing.vanOut};
    p.vanYaw = 90.0f;  // facing east, the way to the bay
    const float bayX = std::min(s.x + kSpacing.bayAhead, c.max.x - kSpacing.bayFromTownEnd);
    p.bay = {std::max(bayX, s.x + 40.0f), 0, kerb - kSpacing.bayOut};
    return p;
}

// A glowing see-through material: the markers' light and the bay's paint.
fc::GameObject* Glow(fc::PrimitiveType type, const std::string& name, Color color, fc::Transform& parent,
                     Vector3 position, Vector3 scale) {
    fc::GameObject* go = Shape(type, name, color, parent, position, scale);
    if (auto* r = go->GetComponent<fc::Renderer>()) {
        r->material()->emission = {color.r, color.g, color.b, 1};
        r->castShadows = false;
    }
    return go;
}

struct MarkerLook {
    const char* name;
    const char* label;
    Color color;
};
const MarkerLook kMarkerLooks[3] = {
    {"mission_deliver", "DELIVER THE VAN", {1.0f, 0.8f, 0.1f, 0.55f}},
    {"mission_survive", "SURVIVE", {0.2f, 0.7f, 1.0f, 0.55f}},
    {"mission_destroy", "KILL 15 COPS", {1.0f, 0.2f, 0.15f, 0.55f}},
};

// The share of its colour a marker's label keeps while a building stands in front of it.
constexpr float kMarkerLabelBehind = 0.35f;

// A marker: the trigger, a ring on the ground, a column of light seen from afar and its label.
fc::GameObject* BuildMarker(fc::Transform& parent, const MarkerLook& look, Vector3 at) {
    fc::GameObject* marker = Child(look.name, parent, at);
    marker->setLayer(fc::Layers::IgnoreRaycast);
    auto* zone = marker->AddComponent<fc::SphereCollider>();
    zone->isTrigger = true;
    zone->setCenter({0, 1.0f, 0});
    zone->setRadius(1.6f);
    Glow(fc::PrimitiveType::Cylinder, "ring", look.color, marker->transform(), {0, 0.05f, 0}, {3.2f, 0.05f, 3.2f});
    Glow(fc::PrimitiveType::Cylinder, "light", {look.color.r, look.color.g, look.color.b, 0.3f}, marker->transform(),
         {0, 6.0f, 0}, {1.2f, 6.0f, 1.2f});
    fc::GameObject* label = Child("label", marker->transform(), {0, 3.2f, 0});
    auto* text = label->AddComponent<fc::TextMesh>();
    text->text = look.label;
    text->color = {look.color.r, look.color.g, look.color.b, 1};
    text->characterSize = 0.5f / (0.1f * 13.0f);
    text->anchor = fc::TextMesh::Anchor::MiddleCenter;
    text->alignment = fc::TextMesh::Alignment::Center;
    // Behind a building the label fades but still shows the way to the marker.
    label->AddComponent<LabelSightline>()->hiddenAlpha = kMarkerLabelBehind;
    return marker;
}

// A ring in the marker's colour on the HUD radar, so a driver sees which way each marker lies.
void MarkOnRadar(Radar* radar, fc::GameObject& marker, const MarkerLook& look) {
    if (radar == nullptr) return;
    fc::Image* blip = MakeImage(radar->gameObject(), "mark_blip", {kCenter, {0, 0}, {16, 16}},
                                {look.color.r, look.color.g, look.color.b, 1}, fc::SpriteShape::Ring);
    blip->raycastTarget = false;
    radar->marks.push_back({&marker, &blip->gameObject()});
}

// The delivery bay: a painted frame on the grass with a green glow and its sign, hidden at first.
fc::GameObject* BuildBay(fc::Transform& parent, Vector3 at) {
    fc::GameObject* bay = Child("deliverend", parent, at);
    const Color paint{0.2f, 1.0f, 0.35f, 0.7f};
    Glow(fc::PrimitiveType::Cube, "bay_floor", {0.2f, 1.0f, 0.35f, 0.25f}, bay->transform(), {0, 0.03f, 0},
         {7.0f, 0.02f, 4.0f});
    for (const float side : {-1.0f, 1.0f}) {
        Glow(fc::PrimitiveType::Cube, "bay_line", paint, bay->transform(), {side * 3.5f, 0.05f, 0},
             {0.2f, 0.04f, 4.0f});
        Glow(fc::PrimitiveType::Cube, "bay_line", paint, bay->transform(), {0, 0.05f, side * 2.0f},
             {7.0f, 0.04f, 0.2f});
    }
    Glow(fc::PrimitiveType::Cylinder, "bay_light", {0.2f, 1.0f, 0.35f, 0.25f}, bay->transform(), {0, 5.0f, 0},
         {0.8f, 5.0f, 0.8f});
    fc::GameObject* sign = Child("label", bay->transform(), {0, 3.0f, 0});
    auto* text = sign->AddComponent<fc::TextMesh>();
    text->text = "DELIVERY";
    text->color = {0.3f, 1.0f, 0.45f, 1};
    text->characterSize = 0.5f / (0.1f * 13.0f);
    text->anchor = fc::TextMesh::Anchor::MiddleCenter;
    text->alignment = fc::TextMesh::Alignment::Center;
    bay->SetActive(false);
    return bay;
}

fc::WheelCollider* VanWheel(fc::Transform& van, const char* name, Vector3 at, float radius) {
    fc::GameObject* go = Child(name, van, at);
    auto* wheel = go->AddComponent<fc::WheelCollider>();
    wheel->radius = radius;
    wheel->suspensionDistance = 0.2f;
    wheel->mass = 30.0f;
    wheel->suspensionSpring.spring = 150000.0f;
    wheel->suspensionSpring.damper = 9000.0f;
    wheel->suspensionSpring.targetPosition = 0.5f;
    wheel->sidewaysFriction.stiffness = 1.6f;
    wheel->forwardFriction.stiffness = 1.4f;
    return wheel;
}

// The van: the traffic van's look on a body with four wheels, driven by the same controller as
// the fire engine; parked (controller off, heavy) until the player takes the wheel.
fc::GameObject* BuildVan(GameSceneContext& scene) {
    fc::GameObject* van = fc::GameObject::Create(Names::Van);
    van->setTag(Tags::car);
    fc::Transform& t = van->transform();
    const CarShape shape = CarModelShape(kVanModel);
    CarLook(t, kVanModel);
    auto* body = van->AddComponent<fc::Rigidbody>();
    body->setMass(5000.0f);
    body->angularDrag = 0.5f;
    auto* hull = van->AddComponent<fc::BoxCollider>();
    const float bottom = shape.wheel * 1.1f;
    hull->setCenter({0, bottom + (shape.size.y - bottom) * 0.5f, 0});
    hull->setSize({shape.size.x, shape.size.y - bottom, shape.size.z});
    // Its identity is drawn the first time the player takes it (CarPicker), not at start: the
    // fires are drawn from the same sequence, and a parked van should not change which ones burn.
    van->AddComponent<Cameras>()->setEnabled(false);

    auto* car = van->AddComponent<fc::CarController>();
    auto* hum = van->AddComponent<fc::AudioSource>();
    hum->clip = MakeSound(Recipe::Hum, "van_hum", 2.0f);
    hum->loop = true;
    hum->playOnAwake = false;
    hum->volume = 0.3f;
    car->engineSound = hum;
    const float wx = shape.size.x * 0.5f - 0.1f, wz = shape.size.z * 0.5f - shape.wheel * 1.6f;
    const float wy = shape.wheel + 0.1f;
    car->FrontLeftWheelCollider = VanWheel(t, "wheel_fl", {-wx, wy, wz}, shape.wheel);
    car->FrontRightWheelCollider = VanWheel(t, "wheel_fr", {wx, wy, wz}, shape.wheel);
    car->RearLeftWheelCollider = VanWheel(t, "wheel_rl", {-wx, wy, -wz}, shape.wheel);
    car->RearRightWheelCollider = VanWheel(t, "wheel_rr", {wx, wy, -wz}, shape.wheel);
    car->COM = &Child("COM", t, {0, 0.6f, 0.1f})->transform();
    car->maxspeed = 60.0f;
    car->engineTorque = 3500.0f;
    // The same pedals, pads and wheel as the fire engine's, shown while the van drives.
    if (const auto* engine = scene.engine.root->GetComponent<fc::CarController>()) {
        car->dashboard = engine->dashboard;
        car->steeringWheel = engine->steeringWheel;
    }
    car->setEnabled(false);

    // Its health, with a skin a little wider than its hull, as the fire engine has.
    auto* damage = van->AddComponent<Damage_car>();
    fc::GameObject* skinObject = Child("damage_skin", t, {});
    skinObject->setLayer(fc::Layers::IgnoreRaycast);
    auto* skin = skinObject->AddComponent<fc::BoxCollider>();
    skin->isTrigger = true;
    skin->setCenter(hull->center());
    skin->setSize(hull->size() + Vector3{0.4f, 0.4f, 0.4f});
    skinObject->AddComponent<DamageSkin>()->owner = damage;
    return van;
}

// The arrow: a shaft and a head along +z, yellow and glowing, shown while its component runs.
fc::GameObject* BuildArrow() {
    fc::GameObject* root = fc::GameObject::Create(Names::Arrow);
    fc::GameObject* model = Child("arrow_model", root->transform(), {});
    const Color yellow{1.0f, 0.85f, 0.1f, 1};
    Glow(fc::PrimitiveType::Cube, "shaft", yellow, model->transform(), {0, 0, -0.2f}, {0.22f, 0.22f, 1.2f});
    for (const float side : {-1.0f, 1.0f}) {
        fc::GameObject* barb = Glow(fc::PrimitiveType::Cube, "head", yellow, model->transform(),
                                    {side * 0.22f, 0, 0.38f}, {0.2f, 0.22f, 0.75f});
        barb->transform().setLocalEulerAngles({0, -side * 40.0f, 0});
    }
    auto* guide = root->AddComponent<arrow>();
    guide->model = model;
    model->SetActive(false);
    guide->setEnabled(false);
    return root;
}

// Where to walk for a mission, on the on-foot HUD: the nearest marker's distance and side while
// none runs, the arrow's errand during a delivery.
class MissionHint : public fc::Component {
public:
    fc::Ref<fc::Text> text;
    fc::Ref<fc::Transform> body;
    fc::Ref<missioncontroller> markers;
    fc::Ref<arrow> guide;
    fc::Ref<Control> control;
    fc::Ref<fc::GameObject> back;   // the dark strip behind the line, shown with it
    fc::Ref<OnFootControls> tools;  // what the on-foot HUD shows: at a fire, the fire comes first

    void Update() override {
        if (!text || !body || fc::Time::frameCount() % 10 != 0) return;
        text->text = Hint();
        if (back) back->SetActive(!text->text.empty());
    }

private:
    std::string Hint() const {
        if (control && control->mission) {
            if (guide && guide->isActiveAndEnabled()) {
                const bool toBay = guide->deliverend && guide->deliverend->activeSelf();
                return toBay ? "Drive into the green DELIVERY bay" : "Follow the arrow to a vehicle, E gets in";
            }
            return "";
        }
        if (!markers || (tools && tools->waterShown())) return "";
        const MissionMarker* nearest = nullptr;
        float best = 0;
        for (MissionMarker* m : markers->GetComponentsInChildren<MissionMarker>()) {
            const float d = Vector3::Distance(m->transform().position(), body->position());
            if (nearest == nullptr || d < best) {
                nearest = m;
                best = d;
            }
        }
        if (nearest == nullptr) return "";
        Vector3 to = nearest->transform().position() - body->position();
        to.y = 0;
        Vector3 ahead = body->forward();
        ahead.y = 0;
        const float angle = fc::Vector3::SignedAngle(ahead, to, Vector3::up());
        const char* side = std::fabs(angle) < 35.0f    ? "ahead"
                           : std::fabs(angle) > 145.0f ? "behind"
                           : angle > 0                 ? "to the right"
                                                       : "to the left";
        return "Mission " + std::to_string(static_cast<int>(best)) + " m " + side + ": walk into the light";
    }
};

// The speed of the vehicle driven, over the pedals.
class SpeedReadout : public fc::Component {
public:
    fc::Ref<fc::Text> text;
    fc::Ref<Control> control;
    void Update() override {
        if (!text || !control || !control->carcontroll) return;
        text->text = std::to_string(static_cast<int>(control->carcontroll->speed())) + " km/h";
    }
};

}  // namespace

void BuildMissionsPiece(GameSceneContext& scene) {
    Control& control = *scene.control;
    fc::GameObject* controllerObject = fc::GameObject::Find(Names::GameController);
    GameController* gc = controllerObject != nullptr ? controllerObject->GetComponent<GameController>() : nullptr;
    fc::Transform* body = gc != nullptr ? gc->player.get() : nullptr;
    fc::Ref<fc::Text> miss = gc != nullptr && gc->miss ? gc->miss->GetComponent<fc::Text>() : nullptr;

    fc::GameObject* van = BuildVan(scene);
    fc::GameObject* arrowObject = BuildArrow();
    fc::Ref<arrow> guide = arrowObject->GetComponent<arrow>();
    guide->cc = &control;
    if (gc != nullptr) guide->pc = gc->playerController;

    fc::Ref<Radar> radar;
    if (scene.hud != nullptr)
        if (fc::Transform* disc = scene.hud->transform().Find("radar")) radar = disc->GetComponent<Radar>();

    fc::GameObject* pickerObject = fc::GameObject::Create("CarPicker");
    auto* picker = pickerObject->AddComponent<CarPicker>();
    picker->control = &control;
    picker->body = body;
    picker->home = &scene.engine.root->transform();
    picker->cars.emplace_back(&van->transform());
    picker->radar = radar;
    if (fc::Transform* frame = control.life_bar ? control.life_bar->transform().parent() : nullptr)
        if (fc::Transform* word = frame->Find(Names::LifeLabel)) picker->label = word->GetComponent<fc::Text>();

    // At the wheel: the speed over the pedals, with the dashboard.
    if (scene.hud != nullptr) {
        if (fc::Transform* dash = scene.hud->transform().Find("dashboard")) {
            fc::Text* speed = MakeText(dash->gameObject(), "speed", {kBottomRight, {-24, 192}, {200, 36}}, "0 km/h",
                                       theme::kHudSize, theme::kHighlight, fc::TextAnchor::MiddleRight);
            auto* readout = speed->gameObject().AddComponent<SpeedReadout>();
            readout->text = speed;
            readout->control = &control;
        }
    }

    // On foot: where the nearest marker is, under the mission order.
    fc::Ref<MissionHint> hint;
    if (gc != nullptr && gc->GAME) {
        // On a dark strip: the line often stands against the bright sky.
        const Place place{kTop, {-60, -312}, {560, 30}};  // under the mission order (-262 to -306)
        fc::GameObject* strip = MakePanel(*gc->GAME, "mission_hint_back", place, {0, 0, 0, 0.45f});
        strip->SetActive(false);
        if (auto* image = strip->GetComponent<fc::Image>()) image->raycastTarget = false;
        fc::Text* line = MakeText(*gc->GAME, "mission_hint", place, "", 18, {1, 1, 1, 0.95f});
        line->raycastTarget = false;
        auto* h = line->gameObject().AddComponent<MissionHint>();
        h->text = line;
        h->body = body;
        h->guide = guide;
        h->control = &control;
        h->back = strip;
        h->tools = gc->GetComponent<OnFootControls>();
        hint = h;
    }

    const fc::Ref<fc::GameObject> vanRef = van;
    scene.furnishTown = [vanRef, guide, miss, hint, radar](const CityLayout& layout, fc::GameObject& town) {
        const MissionPlan plan = PlanMissions(layout);
        fc::Transform& root = town.transform();
        fc::GameObject* group = Child("missions", root, {});
        auto* markers = group->AddComponent<missioncontroller>();
        fc::GameObject* deliver = BuildMarker(group->transform(), kMarkerLooks[0], plan.markers[0]);
        deliver->AddComponent<MissionDeliver>()->miss = miss;
        fc::GameObject* survive = BuildMarker(group->transform(), kMarkerLooks[1], plan.markers[1]);
        survive->AddComponent<MissionSurvive>()->miss = miss;
        fc::GameObject* destroy = BuildMarker(group->transform(), kMarkerLooks[2], plan.markers[2]);
        destroy->AddComponent<missiondestroy>()->miss = miss;
        for (int i = 0; fc::GameObject * marker : {deliver, survive, destroy})
            MarkOnRadar(radar.get(), *marker, kMarkerLooks[i++]);
        fc::GameObject* bay = BuildBay(root, plan.bay);
        if (guide) guide->deliverend = bay;
        if (hint) hint->markers = markers;
        if (vanRef) {
            vanRef->transform().SetPositionAndRotation(root.TransformPoint(plan.van),
                                                       root.rotation() * fc::Quaternion::Euler(0, plan.vanYaw, 0));
        }
    };
}

}  // namespace firecity::content
