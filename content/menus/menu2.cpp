// The "Menu2" scene: the vehicle showroom. A first page (GUI1) leads into
// the garage (GUI2): the chosen vehicle turns on a turntable between the
// browse buttons, with its name, whether it is owned, BUY or LEVELS, its
// three upgrade sliders with prices (bottom left) and the upgrade panels
// for every train's engine and brakes (bottom right). The money is the 3D
// number at the top. Every page has MAIN MENU.
#include <cstdlib>
#include <string>

#include "content/build_kit.h"
#include "content/menus/menus.h"
#include "content/menus/vehicle_menu_kit.h"
#include "content/theme.h"
#include "content/ui_factory.h"
#include "content/vehicle_mode/trains.h"
#include "engine/core/time.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/flow/btn_privacy_policy.h"
#include "game/flow/global.h"
#include "game/flow/my_buttom_events.h"
#include "game/flow/object_names.h"
#include "game/flow/on.h"
#include "game/flow/shop_panel.h"
#include "game/flow/train_select.h"

namespace firecity::content {

namespace {

using fc::Vector3;

// The turntable under the shown vehicle.
class Turntable : public fc::Component {
public:
    float degreesPerSecond = 20.0f;
    void Update() override { transform().Rotate(Vector3{0, degreesPerSecond * fc::Time::deltaTime(), 0}); }
};

struct SlotRow {
    const char* label;
    const char* effect;
};
// What each of a vehicle's own upgrade sliders improves in the levels.
constexpr SlotRow kSlots[] = {
    {"ENGINE", "+10% pull a step"},
    {"BRAKES", "+10% brakes a step"},
    {"GRIP", "+10% grip a step"},
};
constexpr float kSliderMax = 5;
constexpr float kFloor = -2;  // below the row of buttons in front of the turntable

struct PanelRow {
    int type;
    const char* label;
    const char* price;
};
constexpr PanelRow kTrainPanels[] = {
    {1, "ALL TRAINS: ENGINE", "+10%  $100"},
    {2, "ALL TRAINS: BRAKES", "+10%  $200"},
};

void Light(fc::Vector3 euler, float intensity) {
    fc::GameObject* sun = fc::GameObject::Create("Sun");
    auto* l = sun->AddComponent<fc::Light>(fc::LightType::Directional);
    l->intensity = intensity;
    sun->transform().setEulerAngles(euler);
}

// The first page: what this mode is and the way in.
fc::GameObject* BuildFirstPage(fc::Transform& root) {
    fc::GameObject* page = Child("GUI1", root, {});
    Text3D(page->transform(), "Title", "VEHICLE MODE", {0, 4.2f, -3}, 0.9f, theme::kTitle);
    Text3D(page->transform(), "Subtitle", "Choose a train, upgrade it, and run the line stopping at every station",
           {0, 3.1f, -3}, 0.32f);
    Button3D(page->transform(), Buttons::playMenu1, "GARAGE", {0, 1.4f, -3}, {3, 0.9f, 0.15f});
    return page;
}

}  // namespace

void BuildMenu2() {
    fc::RenderSettings::skybox = fc::Material::CreateSky("showroom", {0.12f, 0.14f, 0.22f, 1}, {0.45f, 0.42f, 0.5f, 1});
    MainCamera({0, 3, -11}, {0, 1.2f, 0});
    Light({50, 30, 0}, 1.1f);
    BtnPrivacyPolicy::address =
        std::getenv("FIRECITY_PRIVACY_URL") != nullptr ? std::getenv("FIRECITY_PRIVACY_URL") : "";

    // Keeps the screen awake from the first visit on; it outlives the scene, so it is made once.
    if (fc::GameObject::Find("ON") == nullptr) fc::GameObject::Create("ON")->AddComponent<ON>();
    fc::GameObject* root = fc::GameObject::Create("Showroom");
    fc::Transform& r = root->transform();
    auto* events = root->AddComponent<MyButtomEvents>();
    auto* select = root->AddComponent<TrainSelect>();

    events->GUI1 = BuildFirstPage(r);
    fc::GameObject* garage = Child("GUI2", r, {});
    events->GUI2 = garage;
    fc::Transform& g = garage->transform();

    Block(r, "floor", {0, kFloor - 0.1f, 6}, {60, 0.2f, 40}, {0.3f, 0.3f, 0.34f, 1}, Solid::No);
    Text3D(r, "MoneyCaption", "MONEY", {0, 5.9f, -3}, 0.3f, theme::kHighlight);
    fc::TextMesh* money = Text3D(r, Names::TextScore, "0", {0, 5.3f, -3}, 0.55f, theme::kHighlight);
    events->Score = &money->gameObject();

    // The turntable and one model per vehicle, with its name and its "not owned" title.
    Shape(fc::PrimitiveType::Cylinder, "turntable", {0.55f, 0.55f, 0.6f, 1}, g, {0, kFloor, 3}, {11, 0.1f, 11});
    // The models at a little over half size, so a whole train fits between the buttons as it turns.
    fc::GameObject* spinner = Child("spinner", g, {0, kFloor + 0.1f, 3}, {0, 130, 0});
    spinner->transform().setLocalScale({0.6f, 0.6f, 0.6f});
    spinner->AddComponent<Turntable>();
    for (int v = 0; v < kTrainCount; ++v) {
        const TrainKind& kind = Train(v);
        fc::GameObject* model = BuildTrainModel(spinner->transform(), kind, "train" + std::to_string(v));
        select->trains.emplace_back(model);
        fc::GameObject* panel = Child("panel" + std::to_string(v), g, {});
        Text3D(panel->transform(), "name", kind.name, {0, 3.3f, -3}, 0.6f);
        Text3D(panel->transform(), "blurb", kind.blurb, {0, 2.75f, -3}, 0.3f, {0.85f, 0.85f, 0.9f, 1});
        select->panels.emplace_back(panel);
        // Under the vehicle's panel, so only the shown vehicle's title can show.
        select->title.emplace_back(&Text3D(panel->transform(), "title" + std::to_string(v), "NOT OWNED  -  $1000",
                                           {0, 2.25f, -3}, 0.34f, theme::kDanger)
                                        ->gameObject());
    }
    select->buttonPrev = Button3D(g, Buttons::PrevTrain, "<", {-6.5f, 1.4f, -3}, {1.0f, 1.0f, 0.15f});
    select->buttonNext = Button3D(g, Buttons::NextTrain, ">", {6.5f, 1.4f, -3}, {1.0f, 1.0f, 0.15f});
    select->Buy = Button3D(g, Buttons::BUY, "BUY  $1000", {0, -1.0f, -3}, {2.6f, 0.7f, 0.15f});
    select->Play = Button3D(g, Buttons::playMenu2, "LEVELS", {0, -1.0f, -3}, {2.6f, 0.7f, 0.15f});
    Button3D(r, Buttons::MainMenu, "MAIN MENU", {-6.3f, 5.3f, -3});

    fc::GameObject& canvas = *MakeCanvas("Canvas", 0, garage);
    // This vehicle's own upgrades.
    fc::GameObject* own = MakePanel(canvas, "upgrades", {kBottomLeft, {12, 12}, {430, 220}}, theme::kPanel);
    MakeText(*own, "caption", {kTop, {0, -8}, {410, 30}}, "UPGRADES OF THIS TRAIN", theme::kLabelSize, theme::kTitle);
    Column rows{kTopLeft, {10, -46}, {410, 52}, 6};
    for (int s = 0; s < 3; ++s) {
        const Place row = rows.Next();
        fc::GameObject* line = MakeGroup(*own, std::string("slot") + std::to_string(s));
        MakeText(*line, "label", {kTopLeft, {row.position.x, row.position.y}, {100, 24}}, kSlots[s].label, 20,
                 fc::Color::white(), fc::TextAnchor::MiddleLeft);
        MakeText(*line, "effect", {kTopLeft, {row.position.x, row.position.y - 26}, {150, 22}}, kSlots[s].effect, 15,
                 {0.75f, 0.75f, 0.8f, 1}, fc::TextAnchor::MiddleLeft);
        select->sliders.emplace_back(MakeSlider(*line, "slider" + std::to_string(s),
                                                {kTopLeft, {row.position.x + 165, row.position.y - 14}, {115, 22}}, 0,
                                                kSliderMax));
        select->money.emplace_back(MakeText(*line, "price",
                                            {kTopLeft, {row.position.x + 286, row.position.y - 2}, {56, 44}}, "", 18,
                                            theme::kHighlight));
        select->buybutton.emplace_back(MakeButton(
            *line, Buttons::BuySlot(s), {kTopLeft, {row.position.x + 346, row.position.y - 2}, {62, 44}}, "BUY",
            [events, s] { events->BuyUP(s); }, theme::kAccent));
        select->buybutton.back()->SetActive(false);
    }

    // Every train's engine and brakes.
    fc::GameObject* shop = MakePanel(canvas, "train_shop", {kBottomRight, {-12, 12}, {430, 220}}, theme::kPanel);
    MakeText(*shop, "caption", {kTop, {0, -8}, {410, 30}}, "WORKSHOP", theme::kLabelSize, theme::kTitle);
    Column panels{kTopLeft, {10, -50}, {410, 70}, 10};
    for (const PanelRow& p : kTrainPanels) {
        const Place row = panels.Next();
        fc::GameObject* line = MakeGroup(*shop, std::string("panel_type") + std::to_string(p.type));
        MakeText(*line, "label", {kTopLeft, row.position, {260, 26}}, p.label, 18, fc::Color::white(),
                 fc::TextAnchor::MiddleLeft);
        MakeImage(*line, "frame", {kTopLeft, {row.position.x, row.position.y - 32}, {250, 20}}, theme::kBarFrame);
        fc::Image* bar = MakeImage(*line, "indicator", {kLeft, {row.position.x, 0}, {250, 20}}, theme::kWaterBar);
        // The bar grows from its left edge, level with the frame.
        bar->rectTransform().anchorMin = bar->rectTransform().anchorMax = {0, 1};
        bar->rectTransform().pivot = {0, 1};
        bar->rectTransform().anchoredPosition = {row.position.x, row.position.y - 32};
        auto* panel = line->AddComponent<ShopPanel>();
        panel->type = p.type;
        panel->indicator = bar;
        fc::GameObject* buy = MakeButton(
            *line, "buy_type" + std::to_string(p.type),
            {kTopLeft, {row.position.x + 268, row.position.y - 4}, {136, 52}}, p.price, [] {}, theme::kAccent);
        fc::Ref<ShopPanel> ref(panel);
        buy->GetComponent<fc::Button>()->onClick.AddListener([ref] {
            if (ref) ref->Buy();
        });
        panel->btnBuy = buy;
    }

    fc::GameObject& top = *MakeCanvas("PolicyCanvas", 1);
    auto* policy = MakeButton(
                       top, "privacy_btn", {kTopRight, {-12, -12}, {200, 40}}, "PRIVACY POLICY", [] {}, theme::kButton)
                       ->AddComponent<BtnPrivacyPolicy>();
    fc::Ref<BtnPrivacyPolicy> policyRef(policy);
    policy->GetComponent<fc::Button>()->onClick.AddListener([policyRef] {
        if (policyRef) policyRef->OpenPolicy();
    });
    MakeText(top, "privacy_note", {kTopRight, {-12, -56}, {260, 40}}, "Progress stays on this computer.", 14,
             {0.8f, 0.8f, 0.85f, 1});

    // Back from the levels the garage opens at once; from elsewhere the first page comes first.
    const bool onGarage = ShowroomEntry::onGarage;
    ShowroomEntry::onGarage = false;
    events->GUI1->SetActive(!onGarage);
    garage->SetActive(onGarage);
}

}  // namespace firecity::content
