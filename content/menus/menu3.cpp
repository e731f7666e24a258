// The "Menu3" scene: the ten levels of the vehicle mode as 3D buttons in two
// rows. An open level shows its number on a green plate; the next locked one
// has its UNLOCK button with the price under it. BACK returns to the
// showroom, MAIN MENU to the main menu; the money is the 3D number on top.
#include <string>

#include "content/build_kit.h"
#include "content/menus/menus.h"
#include "content/menus/vehicle_menu_kit.h"
#include "content/theme.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/world.h"
#include "game/flow/level_container.h"
#include "game/flow/my_buttom_events.h"
#include "game/flow/object_names.h"

namespace firecity::content {

namespace {

constexpr int kLevels = 10;
constexpr int kColumns = 5;
constexpr fc::Color kOpen{0.35f, 0.85f, 0.4f, 1};
constexpr fc::Color kLocked{0.45f, 0.45f, 0.5f, 1};

fc::Vector3 LevelPlace(int i) {
    const int column = i % kColumns, row = i / kColumns;
    return {(static_cast<float>(column) - 2.0f) * 2.8f, 3.0f - static_cast<float>(row) * 3.2f, 0};
}

}  // namespace

void BuildMenu3() {
    ShowroomEntry::onGarage = true;
    fc::RenderSettings::skybox = fc::Material::CreateSky("levels", {0.1f, 0.16f, 0.3f, 1}, {0.5f, 0.55f, 0.6f, 1});
    MainCamera({0, 1.6f, -12}, {0, 1.6f, 0});
    fc::GameObject* sun = fc::GameObject::Create("Sun");
    sun->AddComponent<fc::Light>(fc::LightType::Directional)->intensity = 1.1f;
    sun->transform().setEulerAngles({40, 20, 0});

    fc::GameObject* root = fc::GameObject::Create("Levels");
    fc::Transform& r = root->transform();
    auto* events = root->AddComponent<MyButtomEvents>();
    auto* levels = root->AddComponent<LevelContainer>();
    levels->spriteUnLock = fc::Material::Create("level_open", kOpen);

    Text3D(r, "Title", "CHOOSE A LEVEL", {0, 5.6f, 0}, 0.7f, theme::kTitle);
    Text3D(r, "Hint", "Levels 6 to 10 run the line the other way", {0, 4.85f, 0}, 0.3f);
    Text3D(r, "MoneyCaption", "MONEY", {5.6f, 6.2f, 0}, 0.28f, theme::kHighlight);
    events->Score = &Text3D(r, Names::TextScore, "0", {5.6f, 5.6f, 0}, 0.5f, theme::kHighlight)->gameObject();

    for (int i = 0; i < kLevels; ++i) {
        const fc::Vector3 at = LevelPlace(i);
        // A caption names every level, locked or not; the plate's own number shows once it opens.
        Text3D(r, "caption", "LEVEL " + std::to_string(i + 1), at + fc::Vector3{0, 1.05f, 0}, 0.26f);
        fc::GameObject* plate = Button3D(r, Buttons::StartLevel(i + 1), "", at, {2.2f, 1.6f, 0.2f});
        plate->GetComponent<fc::Renderer>()->setSharedMaterial(fc::Material::Create("level_locked", kLocked));
        // The number label, empty until the level opens.
        fc::TextMesh* number = plate->transform().Find("label")->GetComponent<fc::TextMesh>();
        number->characterSize *= 2.2f;
        levels->textLevels.emplace_back(number);
        // Entry k opens level k + 1; level 1 is always open, so entry 0 is a stand-in that stays hidden.
        fc::GameObject* unlock =
            i == 0 ? Child("buy0", r, at)
                   : Button3D(r, Buttons::BuyLevel(i), "UNLOCK $" + std::to_string(MyButtomEvents::LevelPrice(i).price),
                              at + fc::Vector3{0, -1.2f, -0.1f}, {2.4f, 0.55f, 0.15f});
        unlock->SetActive(false);
        levels->buttonbuy.emplace_back(unlock);
    }
    Button3D(r, Buttons::Back, "BACK", {-6.2f, -3.9f, 0}, {2.4f, 0.7f, 0.15f});
    Button3D(r, Buttons::MainMenu, "MAIN MENU", {6.2f, -3.9f, 0}, {2.4f, 0.7f, 0.15f});
}

}  // namespace firecity::content
