/*
 * Runs the vehicle chooser: which vehicle is on show, whether it can be played or bought, and what
 * its upgrade sliders cost. Start takes indexTrain from Global::TrainSelect; browsing changes it
 * and ShowBrowsed copies it back, because play() and ValueChangeCheck() find the stored values by
 * the global. play() attaches the slider listeners, and Start skips it in the Menu3 scene, leaving
 * them to a later call. Once attached, a slider change leads to ValueChangeCheck(), which fills
 * the costs, labels and buy buttons.
 */
#include "game/flow/train_select.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/scene/world.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/flow/global.h"
#include "game/flow/prefs_keys.h"
#include "game/flow/scene_names.h"

namespace firecity {

namespace {

using fc::PlayerPrefs;

void Show(const fc::Ref<fc::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Null for an index outside the list as well as for an empty entry, so callers can walk lists of
// different lengths with a single test.
template <class T>
T* At(const std::vector<fc::Ref<T>>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(i)].get();
}

void ShowAt(const std::vector<fc::Ref<fc::GameObject>>& list, int i, bool on) {
    if (fc::GameObject* go = At(list, i)) go->SetActive(on);
}

constexpr int kBasePrice = 250;

}  // namespace

// n * (n + 1) is even, so the division is exact: 3.7 gives n = 3 and 250 * 3 * 4 / 2 = 1500. A
// negative value costs 0, and the product fits a 32-bit int up to n = 2930.
int TrainSelect::PriceFor(float value) {
    const int n = std::max(0, static_cast<int>(std::floor(value)));
    return kBasePrice * n * (n + 1) / 2;
}

void TrainSelect::Start() {
    cost = {};
    trainmass = {};
    // Browsing goes on from the vehicle chosen before, which is the one shown.
    if (VehicleCount() > 0) Global::TrainSelect = std::clamp(Global::TrainSelect, 0, VehicleCount() - 1);
    indexTrain = Global::TrainSelect;
    if (fc::SceneManager::activeSceneName() != Scenes::Menu3) play();
    ShowVehicle();
    Show(buttonPrev, indexTrain > 0);
    Show(buttonNext, indexTrain + 1 < VehicleCount());
}

void TrainSelect::LoadData() {
    for (int v = 1; v <= 3; ++v) trainmass[static_cast<size_t>(v)] = PlayerPrefs::GetInt(Keys::Store(v), 0);
    trainmass[0] = 1;
}

void TrainSelect::SetSlidersFromStore(int vehicle) {
    for (int s = 0; s < static_cast<int>(sliders.size()); ++s) {
        if (fc::Slider* slider = At(sliders, s))
            slider->setValue(PlayerPrefs::GetFloat(Keys::Svalue(vehicle, s), 0.0f));
    }
}

void TrainSelect::play() {
    const int v0 = Global::TrainSelect;
    LoadData();
    // play() runs again on each browse; the flag keeps one listener per slider, where a second
    // would repeat every check.
    if (!listening_) {
        const fc::Ref<TrainSelect> self(this);
        for (const auto& slider : sliders) {
            if (slider)
                slider->onValueChanged.AddListener([self](float) {
                    if (self) self->ValueChangeCheck();
                });
        }
        listening_ = true;
    }
    for (int v = 0; v < static_cast<int>(title.size()); ++v) {
        // A vehicle past the end of trainmass counts as not owned. Buy and Play change only when
        // title has an entry for the selected vehicle; otherwise they keep the state the caller
        // left.
        const bool owned = v < static_cast<int>(trainmass.size()) && trainmass[static_cast<size_t>(v)] == 1;
        ShowAt(title, v, !owned);
        if (v == v0) {
            Show(Buy, !owned);
            Show(Play, owned);
        }
    }
    SetSlidersFromStore(v0);
    ShowAt(title, 0, false);
}

void TrainSelect::ShowVehicle() {
    for (int v = 0; v < VehicleCount(); ++v) ShowAt(trains, v, v == indexTrain);
    for (int v = 0; v < static_cast<int>(panels.size()); ++v) ShowAt(panels, v, v == indexTrain);
}

void TrainSelect::Next() {
    if (indexTrain + 1 >= VehicleCount()) return;
    Show(buttonPrev, true);
    indexTrain += 1;
    if (indexTrain + 1 == VehicleCount()) Show(buttonNext, false);
    ShowBrowsed();
}

// Both ways of browsing end alike: the vehicle now shown, its title and sliders, its buy button.
void TrainSelect::ShowBrowsed() {
    ShowVehicle();
    for (int v = 0; v < static_cast<int>(title.size()); ++v) ShowAt(title, v, v == indexTrain);
    Show(Play, false);
    Show(Buy, true);
    // Must come before play(), which picks the ownership and the stored slider values by this
    // global and not by indexTrain.
    Global::TrainSelect = indexTrain;
    fc::Debug::Log(std::to_string(Global::TrainSelect));
    play();
    SetSlidersFromStore(indexTrain);
    for (const auto& label : money) {
        if (label) label->text.clear();
    }
}

void TrainSelect::Prev() {
    if (indexTrain <= 0) return;
    Show(buttonNext, true);
    indexTrain -= 1;
    if (indexTrain == 0) Show(buttonPrev, false);
    ShowBrowsed();
}

void TrainSelect::ValueChangeCheck() {
    const int v = Global::TrainSelect;
    for (int s = 0; s < static_cast<int>(sliders.size()); ++s) {
        fc::Slider* slider = At(sliders, s);
        if (slider == nullptr) continue;
        const float bought = PlayerPrefs::GetFloat(Keys::Svalue(v, s), 0.0f);
        // Raised without notifying, since a notification here would call this method again from
        // inside itself.
        if (slider->value() < bought) slider->SetValueWithoutNotify(bought);
    }
    for (int s = 0; s < static_cast<int>(money.size()); ++s) {
        fc::Slider* slider = At(sliders, s);
        fc::Text* label = At(money, s);
        if (slider == nullptr || s >= static_cast<int>(cost.size())) continue;
        float& price = cost[static_cast<size_t>(s)];
        const float bought = PlayerPrefs::GetFloat(Keys::Svalue(v, s), 0.0f);
        if (slider->value() == bought) {
            price = 0;
            ShowAt(buybutton, s, false);
            if (label != nullptr) label->text.clear();
            continue;
        }
        // The bought part is not deducted: with level 2 bought and the slider at 4, the price is
        // 250 * 10 = 2500.
        price = static_cast<float>(PriceFor(slider->value()));
        if (price != 0) {
            ShowAt(buybutton, s, true);
            if (label != nullptr) label->text = std::to_string(static_cast<int>(price));
        } else {
            ShowAt(buybutton, s, false);
        }
    }
}

}  // namespace firecity
