// The police piece: the combat controller's bot templates (the cop the
// wanted level and the spawners bring), its waves (the boss comes on the last
// one, which only the survival level starts on), and the sound a health pack
// plays when it is taken. The spawners, the boss spawner and the packs are
// the location's (content/location/enemies.h).
#include "content/game_scene/context.h"
#include "content/names.h"
#include "content/sounds.h"
#include "engine/audio/audio_source.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/world.h"
#include "game/combat/game_controller.h"
#include "game/flow/prefs_keys.h"

namespace firecity::content {

void BuildEnemiesPiece(GameSceneContext& /*scene*/) {
    fc::GameObject* controller = fc::GameObject::Find(Names::GameController);
    GameController* gc = controller != nullptr ? controller->GetComponent<GameController>() : nullptr;
    if (gc != nullptr) {
        gc->bot.push_back(fc::Resources::Load(Assets::PoliceBot));
        // The waves stand still; in the survival level the last one is where it starts, and the boss comes.
        const int location = fc::PlayerPrefs::GetInt(Keys::Location, 0);
        const int level = fc::PlayerPrefs::GetInt(Keys::LevelCurrent(location), 0);
        gc->waveMAX = 1;
        gc->waveNumber = level == GameController::kSurvivalLevel ? gc->waveMAX : 0;
    }
    fc::GameObject* snd = fc::GameObject::Create(Names::sndHealthPack);
    auto* source = snd->AddComponent<fc::AudioSource>(MakeSound(Recipe::Coin, "health_pack"));
    source->playOnAwake = false;
}

}  // namespace firecity::content
