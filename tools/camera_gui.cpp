/*
 * Counts the tagged nodes and players once in Awake, adds one to the second count for each walker
 * spawned by a click, and draws both counts when stats is set. Nothing is counted again later, so
 * objects that other code adds or destroys do not change the numbers.
 */
#include "tools/camera_gui.h"

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/gui.h"

namespace firecity {

void CameraGUI::Awake() {
    x += static_cast<int>(fc::GameObject::FindGameObjectsWithTag("Node").size());
    y += static_cast<int>(fc::GameObject::FindGameObjectsWithTag("Player").size());
}

void CameraGUI::Update() {
    if (!fc::Input::GetButtonUp("Fire1")) return;
    const fc::Camera* camera = GetComponent<fc::Camera>();
    if (camera == nullptr) return;
    fc::RaycastHit hit;
    if (!fc::Physics::Raycast(camera->ScreenPointToRay(fc::Input::mousePosition()), hit)) return;
    // The null test must come before the tag test, which dereferences the transform.
    if (hit.transform == nullptr || !hit.transform->gameObject().CompareTag("Ground") || !AI) return;
    AI.Instantiate(hit.transform->position(), hit.transform->rotation());
    ++y;
}

void CameraGUI::OnGUI() {
    // Whole-number division: a width of 1920 gives a margin of 15, and any width under 128 gives
    // 0.
    const float c = static_cast<float>(fc::Screen::width() / 128);
    if (fc::GUI::Button(fc::Rect(c, 5, 125, 20), "Next Scene") && !nextScene.empty())
        fc::SceneManager::LoadScene(nextScene);
    if (!stats) return;
    // These buttons serve as text boxes: their results are ignored, so pressing them does nothing
    // here.
    fc::GUI::Button(fc::Rect(c, 35, 200, 20), "# if nodes = " + std::to_string(x));
    fc::GUI::Button(fc::Rect(c, 65, 200, 20), "# if AI = " + std::to_string(y));
    fc::GUI::Button(fc::Rect(c, 95, 200, 20), "Left click to spawn more AI");
}

}  // namespace firecity
