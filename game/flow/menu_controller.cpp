/*
 * Shows the loading object and plays the click before requesting the workshop scene, which loads
 * even when either of them is missing.
 */
#include "game/flow/menu_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/flow/scene_names.h"

namespace firecity {

void MenuController::OpenSettingsMenu() {
    if (loading) loading->SetActive(true);
    if (auto* source = GetComponent<fc::AudioSource>(); source != nullptr && Butt) source->PlayOneShot(Butt);
    fc::SceneManager::LoadScene(std::string(Scenes::SettingMenu));
}

}  // namespace firecity
