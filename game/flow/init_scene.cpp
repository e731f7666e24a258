#include "game/flow/init_scene.h"

#include "engine/prefs/player_prefs.h"
#include "engine/render/render_settings.h"
#include "engine/scene/world.h"
#include "game/flow/prefs_keys.h"

namespace firecity {

void InitScene::Awake() {
    if (fc::PlayerPrefs::HasKey(Keys::Location)) location = fc::PlayerPrefs::GetInt(Keys::Location);
    if (locationData.empty()) return;
    const int last = static_cast<int>(locationData.size()) - 1;
    if (location > last) location = last;
    // Only the main menu writes the key, and never below 0; a damaged value
    // must still not index before the list.
    if (location < 0) location = 0;
    const LocationData& chosen = locationData[static_cast<size_t>(location)];
    fc::Instantiate(chosen.levelPrefab);
    if (chosen.skybox) fc::RenderSettings::skybox = chosen.skybox;
}

}  // namespace firecity
