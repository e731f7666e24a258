/*
 * Turns picks made through GUICam into steps along a list of models. Update reads the shared
 * UI::butt and UI::button, moves i_car and sets which buttons show; FixedUpdate then shows the
 * model at i_car and hides the rest. Play only starts the fade, and the scene loads in a later
 * Update that finds the fader at InEnd.
 */
#include "game/flow/screen2.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/scene/prefab.h"
#include "engine/scene/world.h"
#include "game/flow/object_names.h"
#include "game/flow/scene_names.h"
#include "game/flow/screen_fader.h"
#include "game/flow/ui.h"

namespace firecity {

namespace {

void Show(const fc::Ref<fc::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void Screen2::Start() {
    rot = 90;
    if (fc::GameObject* gameMusic = fc::GameObject::Find(Names::MusicPlay)) fc::Destroy(gameMusic);
    // An intro music object that is already there is kept, so coming back does not start a second
    // one. The name given to the new object is what this search finds next time.
    if (fc::GameObject::Find(Names::MusicIntro) == nullptr) {
        if (const fc::Prefab music = fc::Resources::Load(Assets::MusicIntro)) {
            if (fc::GameObject* made = music.Instantiate(fc::Vector3::zero(), fc::Quaternion::identity()))
                made->setName(Names::MusicIntro);
        }
    }
}

void Screen2::Click() {
    if (!Butt) return;
    if (auto* source = GetComponent<fc::AudioSource>()) source->PlayOneShot(Butt);
}

void Screen2::Update() {
    UI::ButtonPick(GUICam.get(), 0);
    // With three models, index 0 hides back and index 2 hides next; play shows at index 0 and the
    // lock at 1 and 2.
    Show(back, i_car != 0);
    Show(next, i_car + 1 != Count());
    Show(play, i_car <= 0);
    Show(car_lock, i_car > 0);
    // Each handled pick is cleared so that one press is not acted on again in the next frame.
    if (UI::butt == 1 && UI::button) {
        const std::string picked = *UI::button;
        if (picked == "Play") {
            Click();
            if (screenFader) screenFader->fadeState = ScreenFader::FadeState::In;
            UI::ClearPick();
        } else if (picked == "next" && i_car + 1 < Count()) {
            Click();
            i_car += 1;
            UI::ClearPick();
        } else if (picked == "back" && i_car > 0) {
            Click();
            i_car -= 1;
            UI::ClearPick();
        }
    }
    // Tested outside the pick handling because the fade ends many frames after the press.
    if (screenFader && screenFader->fadeState == ScreenFader::FadeState::InEnd)
        fc::SceneManager::LoadScene(std::string(Scenes::GameMenu));
}

void Screen2::LateUpdate() {
    UI::ButtonPick(GUICam.get(), 1);
}

void Screen2::FixedUpdate() {
    for (int i = 0; i < Count(); ++i) {
        if (const auto& model = car[static_cast<size_t>(i)]) model->SetActive(i == i_car);
    }
}

}  // namespace firecity
