/*
 * Builds three small scenes entirely in code, each by its own function that starts with the same
 * sun. The waypoint scene lays ground tiles, puts nodes on their corners, drops walkers on the
 * first nodes and gives the camera a click-to-spawn GUI. The advert scene wires a reward button
 * into its test panel. The canvas scene routes the main camera's view through a full-screen
 * picture and adds the billboard and screenshot tools beside it.
 */
#include "content/dev_scenes.h"

#include <string>

#include "content/build_kit.h"
#include "content/materials.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "game/city/waypoint.h"
#include "game/flow/object_names.h"
#include "game/flow/scene_names.h"
#include "packages/advertisements/reward_button.h"
#include "packages/advertisements/template_usage.h"
#include "packages/tools/canvas_camera.h"
#include "tools/camera_gui.h"
#include "tools/make_billboard.h"
#include "tools/take_screenshot.h"

namespace firecity::content {
namespace {

// The demonstration grid: nodes this far apart, found by each other's rays.
constexpr int kGrid = 4;
// Node links depend on this value: the search range is derived from it, and so are the tile size
// and the walkers' places.
constexpr float kSpacing = 8.0f;
// Walkers fill the grid row by row from k % kGrid and k / kGrid. Four of them take the whole first
// row, at x = 0, 8, 16 and 24 with z = 0.
constexpr int kWalkers = 4;

void Sun() {
    fc::GameObject* sun = fc::GameObject::Create("Directional Light");
    auto* light = sun->AddComponent<fc::Light>();
    light->type = fc::LightType::Directional;
    sun->transform().setRotation(fc::Quaternion::Euler(50, -30, 0));
}

}  // namespace

void BuildWaypointDemo() {
    Sun();
    fc::GameObject* root = fc::GameObject::Create("WaypointDemo");
    fc::Transform& t = root->transform();
    root->AddComponent<fc::Environment>()->fog = false;
    // The distance from the first node to the last, 8 * 3 = 24, which has one gap fewer than there
    // are nodes.
    const float extent = kSpacing * (kGrid - 1);
    // Ground tiles: a click on one spawns a walker where the tile stands.
    for (int i = 0; i <= kGrid; ++i)
        for (int j = 0; j <= kGrid; ++j) {
            // There is one more tile than nodes along each side, and tiles are shifted by half a
            // spacing. Their centres run from -4 to 28, so each node stands where four tiles meet
            // and the ground reaches 8 units past the outer nodes. With a thickness of 0.5 and a
            // centre at -0.25, the top lies at y = 0.
            fc::GameObject* tile =
                Block(t, "ground_tile", {i * kSpacing - kSpacing * 0.5f, -0.25f, j * kSpacing - kSpacing * 0.5f},
                      {kSpacing, 0.5f, kSpacing}, materials::Pavement(), Solid::Yes);
            tile->setTag("Ground");
        }
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j) {
            fc::GameObject* node = Child("node", t, {i * kSpacing, 0.5f, j * kSpacing});
            node->setTag(Tags::Node);
            node->AddComponent<fc::SphereCollider>()->isTrigger = true;
            auto* w = node->AddComponent<Waypoint>();
            w->possibleNodes.resize(4);
            // A range of 9 reaches the next node in a row, 8 away, but not the diagonal one, about
            // 11.3 away.
            w->searchRange = kSpacing + 1.0f;
            // With i + j between 0 and 6, this picks three nodes: (0, 0), (2, 3) and (3, 2).
            w->actionNode = (i + j) % 5 == 0;
        }
    // An empty prefab does not stop the scene: the loop below tests it and then places no walkers.
    const fc::Prefab walker = fc::Resources::Load(std::string(Assets::Walker) + "1");
    // The screen counts its walkers by the "Player" tag, as the demonstration always has.
    for (int k = 0; k < kWalkers && walker; ++k)
        walker
            .Instantiate({static_cast<float>(k % kGrid) * kSpacing, 0.0f, static_cast<float>(k / kGrid) * kSpacing},
                         fc::Quaternion::identity())
            ->setTag(Tags::Player);
    // The camera stands 8 units in front of the grid, 20 up, and looks at its middle, (12, 0, 12).
    fc::GameObject* camera = MainCamera({extent * 0.5f, 20.0f, -8.0f}, {extent * 0.5f, 0, extent * 0.5f});
    auto* gui = camera->AddComponent<CameraGUI>();
    gui->nextScene = std::string(Scenes::MainMenu);
    gui->stats = true;
    gui->AI = walker;
}

void BuildAdvertTest() {
    Sun();
    MainCamera({0, 5, -10}, {0, 0, 0});
    fc::GameObject* panel = fc::GameObject::Create("TemplateUsage");
    auto* reward = panel->AddComponent<fc::Packages::Advertisements::RewardButton>();
    reward->onSuccess.AddListener([] { fc::Debug::Log("rewarded video watched to its end: reward paid"); });
    panel->AddComponent<fc::Packages::Advertisements::TemplateUsage>()->rewardButton = reward;
}

void BuildCanvasDemo() {
    Sun();
    fc::GameObject* root = fc::GameObject::Create("CanvasDemo");
    fc::Transform& t = root->transform();
    root->AddComponent<fc::Environment>()->fog = false;
    Block(t, "ground", {0, -0.25f, 0}, {40, 0.5f, 40}, materials::Grass(), Solid::Yes);
    fc::GameObject* subject = Block(t, "subject", {0, 1.5f, 0}, {3, 3, 3}, fc::Color(0.8f, 0.15f, 0.1f, 1), Solid::No);
    // Six blocks stand 5 apart from x = -12 to 13, with heights from 4 to 9. The index is also
    // passed to the facade, so each block asks for a different one.
    for (int i = 0; i < 6; ++i)
        Block(t, "block", {-12.0f + i * 5.0f, 2.0f, 8.0f}, {3, 4.0f + i, 3},
              materials::Facade(FacadeStyle::Brick, fc::Color(0.8f, 0.6f, 0.5f, 1), static_cast<uint32_t>(i)),
              Solid::No);
    fc::GameObject* main = MainCamera({0, 6, -14}, {0, 1.5f, 0});
    // The 3D view through a picture at half the screen's size, stretched over the screen.
    fc::GameObject* canvas = fc::GameObject::Create("CanvasCamera");
    auto* c = canvas->AddComponent<fc::Canvas>();
    c->sortingOrder = -100;
    fc::RectTransform& rt = fc::RectTransform::Of(*canvas);
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    canvas->AddComponent<fc::RawImage>()->raycastTarget = false;
    // The object is switched off while CanvasCamera is added, so connectedCameras is already
    // filled when the object becomes active again.
    canvas->SetActive(false);
    auto* cc = canvas->AddComponent<fc::Packages::Tools::CanvasCamera>();
    cc->connectedCameras = {main->GetComponent<fc::Camera>()};
    canvas->SetActive(true);
    // The billboard tool photographs the box with its own camera, named as the tool looks for it.
    fc::GameObject* photo = fc::GameObject::Create("Camera");
    photo->transform().setPosition({0, 1.5f, -10});
    auto* pc = photo->AddComponent<fc::Camera>();
    pc->clearFlags = fc::CameraClearFlags::SolidColor;
    pc->backgroundColor = fc::Color(0, 0, 0, 1);
    pc->depth = 1;
    photo->AddComponent<MakeBillboard>()->objectToRender = subject;
    fc::GameObject* shots = fc::GameObject::Create("Screenshots");
    shots->AddComponent<TakeScreenshot>()->captureAtFrame = 30;  // --frames 32 or more draws it
}

}  // namespace firecity::content
