/*
 * Sells upgrades against money kept in PlayerPrefs, with ind as the panel's own copy of its
 * percentage. Awake loads ind, Buy writes money and percentage, and Update redraws the button and
 * bar from them. Money is read afresh each time, so several panels can spend from one sum.
 */
#include "game/flow/shop_panel.h"

#include <algorithm>
#include <string>

#include "engine/prefs/player_prefs.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/object_names.h"
#include "game/flow/prefs_keys.h"

namespace firecity {

namespace {

using fc::PlayerPrefs;

constexpr int kStep = 10;
constexpr int kFull = 100;

struct Upgrade {
    std::string_view key;
    int price;
};

// Engine and brakes; the brakes cost twice as much.
const Upgrade* UpgradeOf(int type) {
    // Static, so the pointers handed out stay valid after the call.
    static constexpr Upgrade kEngine{Keys::TrainEngine, 100};
    static constexpr Upgrade kBrakes{Keys::TrainBrakes, 200};
    if (type == 1) return &kEngine;
    if (type == 2) return &kBrakes;
    return nullptr;
}

}  // namespace

void ShopPanel::ShowScore() const {
    fc::GameObject* label = fc::GameObject::Find(Names::TextScore);
    if (label == nullptr) return;
    const std::string shown = "$" + std::to_string(PlayerPrefs::GetInt(Keys::score, 0));
    // The label may carry either kind of text, so both are tried.
    if (auto* t = label->GetComponent<fc::Text>()) t->text = shown;
    if (auto* t = label->GetComponent<fc::TextMesh>()) t->text = shown;
}

void ShopPanel::Awake() {
    ShowScore();
    if (const Upgrade* u = UpgradeOf(type)) ind = PlayerPrefs::GetInt(u->key, 0);
}

void ShopPanel::Buy() {
    const Upgrade* u = UpgradeOf(type);
    if (u == nullptr) return;
    const int score = PlayerPrefs::GetInt(Keys::score, 0);
    // Refuses before anything is written. With type 2, 250 money and ind 90, the purchase leaves
    // 50 and 100 percent, and the next one stops here.
    if (ind >= kFull || score < u->price) return;
    PlayerPrefs::SetInt(Keys::score, score - u->price);
    // The cap matters when the stored percentage is no multiple of ten: 95 becomes 100, not 105.
    ind = std::min(ind + kStep, kFull);
    PlayerPrefs::SetInt(u->key, ind);
    ShowScore();
}

void ShopPanel::Update() {
    // Dimmed below 100 whatever the panel: the brakes' higher price is not shown here.
    const bool dim = ind >= kFull || PlayerPrefs::GetInt(Keys::score, 0) < 100;
    // Dimming changes only the look; Buy makes its own test of money and percentage.
    if (btnBuy) {
        if (auto* image = btnBuy->GetComponent<fc::Image>()) image->color = {1, 1, 1, dim ? 0.333f : 1.0f};
    }
    if (indicator) indicator->transform().setLocalScale({static_cast<float>(ind) / 100.0f, 1, 1});
}

}  // namespace firecity
