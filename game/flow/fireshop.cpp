/*
 * Runs the upgrade shop on values kept in PlayerPrefs, with lvl as the working copy of the levels.
 * Start fills lvl before the labels are drawn, since Price reads it. A purchase lowers the stored
 * money, raises the level in lvl and in the store, then refreshes the labels. Money is read from
 * the store each time it is needed, so there is no second copy to keep in step.
 */
#include "game/flow/fireshop.h"

#include <string>

#include "engine/prefs/player_prefs.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/flow/prefs_keys.h"
#include "game/flow/scene_names.h"

namespace firecity {
namespace {

using fc::PlayerPrefs;

constexpr int kBonusMoney = 200;
constexpr int kRewardMoney = 250;

bool ValidSlot(int i) {
    return i >= 0 && i < fireshop::kSlots;
}

// Gives null for a slot the list does not reach, so callers can skip a slider, label or button
// that was not set up.
template <class T>
T* At(const std::vector<fc::Ref<T>>& list, int i) {
    if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(i)].get();
}

}  // namespace

using fc::Packages::Advertisements::AdController;

void fireshop::Start() {
    // Found, not made: the workshop's own controls should not start the advert timer.
    addController = AdController::_instance ? AdController::_instance.get() : fc::FindObjectOfType<AdController>();
    for (int i = 0; i < kSlots; ++i) {
        lvl[static_cast<size_t>(i)] = PlayerPrefs::GetInt(Keys::Upgrade(i), 1);
        // Set without notifying, so that showing a stored level does not fire the slider's change
        // handlers.
        if (fc::Slider* s = At(sliders, i)) s->SetValueWithoutNotify(static_cast<float>(lvl[static_cast<size_t>(i)]));
    }
    UpdateScore();
    for (int i = 0; i < kSlots; ++i)
        if (lvl[static_cast<size_t>(i)] > kTopLevel) HideButton(i);
}

int fireshop::Price(int i) const {
    // At level 3 with spent at 100 the price is 300. A slot out of range gives 0, so Buy checks
    // the slot before it asks.
    return ValidSlot(i) ? lvl[static_cast<size_t>(i)] * spent : 0;
}

void fireshop::HideButton(int i) const {
    if (fc::GameObject* b = At(buttons, i)) b->SetActive(false);
}

void fireshop::UpdateScore() {
    if (score) score->text = std::to_string(PlayerPrefs::GetInt(Keys::score, 0));
    for (int i = 0; i < kSlots; ++i)
        if (fc::Text* t = At(spentT, i)) t->text = std::to_string(Price(i));
}

void fireshop::Buy(int i) {
    if (!ValidSlot(i)) return;
    const int price = Price(i);
    const int money = PlayerPrefs::GetInt(Keys::score, 0);
    // Strictly more is needed: a price of 300 refuses 300 and accepts 301, leaving 1.
    if (money <= price) return;
    if (PlayerPrefs::GetInt(Keys::Upgrade(i), 0) >= spent) {
        HideButton(i);
        return;
    }
    PlayerPrefs::SetInt(Keys::score, money - price);
    // A reference into lvl, so the raised level is already in the price when UpdateScore runs
    // below.
    int& level = lvl[static_cast<size_t>(i)];
    level += 1;
    if (fc::Slider* s = At(sliders, i)) s->SetValueWithoutNotify(static_cast<float>(level));
    PlayerPrefs::SetInt(Keys::Upgrade(i), level);
    UpdateScore();
    // The top level holds within a visit as it does at the next one.
    if (level > kTopLevel) HideButton(i);
}

void fireshop::GetMoney() {
    PlayerPrefs::SetInt(Keys::score, PlayerPrefs::GetInt(Keys::score, 0) + kBonusMoney);
    UpdateScore();
}

void fireshop::GetRewardMoney() {
    PlayerPrefs::SetInt(Keys::score, PlayerPrefs::GetInt(Keys::score, 0) + kRewardMoney);
    UpdateScore();
}

void fireshop::CheckTimer() {
    if (addController) addController->CheckTimer();
}

void fireshop::OnisAvalible(bool avalible) {
    if (addController) addController->OnisAvalible(avalible);
}

void fireshop::Resume() {
    fc::SceneManager::LoadScene(std::string(Scenes::MainMenu));
}

void fireshop::Loadinglevel() {
    if (Loading) Loading->SetActive(true);
    fc::SceneManager::LoadScene(std::string(Scenes::GameMenu));
}

}  // namespace firecity
