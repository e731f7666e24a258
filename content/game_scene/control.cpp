// The sun and the driving controller: the object "Control" with the click,
// the radio and the UI helper.
#include "game/firetruck/control.h"

#include "content/game_scene/context.h"
#include "content/names.h"
#include "content/sounds.h"
#include "engine/audio/audio_source.h"
#include "engine/render/light.h"
#include "engine/scene/world.h"
#include "game/flow/ui.h"

namespace firecity::content {

// Puts the sun and the driving controller into the scene and hands the controller on through
// scene.control. It has to run before the fire engine and HUD pieces, which dereference that
// pointer at once.
void BuildControlPiece(GameSceneContext& scene) {
    fc::GameObject* sun = fc::GameObject::Create("Directional Light");
    auto* light = sun->AddComponent<fc::Light>();
    light->type = fc::LightType::Directional;
    light->intensity = 1.0f;
    // Pitched 50 degrees down from the horizontal and turned 30 degrees off the z axis.
    sun->transform().setRotation(fc::Quaternion::Euler(50, -30, 0));

    fc::GameObject* controller = fc::GameObject::Create(Names::Control);
    auto* control = controller->AddComponent<Control>();
    controller->AddComponent<fc::AudioSource>()->playOnAwake = false;
    control->Butt = ClickSound();
    controller->AddComponent<UI>();
    // A second source beside the first, so looping, volume and channel apply to the radio alone;
    // radio_source holds it because a lookup by type can't tell the two apart.
    auto* radio = controller->AddComponent<fc::AudioSource>();
    radio->playOnAwake = false;
    radio->loop = true;
    radio->volume = 0.6f;
    radio->channel = fc::AudioChannel::Music;  // the options' music volume
    control->radio_source = radio;
    control->radio = RadioStations();
    control->multiple = 3;
    scene.control = control;
}

}  // namespace firecity::content
