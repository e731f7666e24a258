/*
 * Turns the name of a pressed 3D button into a menu action, a purchase or a level start. EventDown
 * compares fixed names and parses numbered ones, then hands upgrades, level purchases and level
 * starts to BuyUP, BuyLevel and StartLevel. Each purchase reads the money from the store, returns
 * with nothing changed when it is short, and otherwise writes the remainder and refreshes the
 * label. A started level passes its number and direction through Global, which outlives the scene
 * load.
 */
#include "game/flow/my_buttom_events.h"

#include <array>
#include <charconv>
#include <optional>
#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/world.h"
#include "engine/ui/slider.h"
#include "game/flow/global.h"
#include "game/flow/level_container.h"
#include "game/flow/object_names.h"
#include "game/flow/prefs_keys.h"
#include "game/flow/scene_names.h"
#include "game/flow/show_hide_mag.h"
#include "game/flow/train_select.h"

namespace firecity {

namespace {

using fc::PlayerPrefs;

constexpr int kVehiclePrice = 1000;
constexpr int kVehicles = 4;

// Each level costs 1000 more than the one before, up to 8000.
constexpr std::array<int, 10> kLevelPrices{2000, 3000, 4000, 5000, 6000, 7000, 8000, 8000, 8000, 8000};

// The number after a prefix ("buy7" -> 7), if the rest is all digits.
std::optional<int> Numbered(std::string_view name, std::string_view prefix) {
    // The rest must not be empty, so plain "buy" has no number; "buy7x" stops short of the end,
    // and a value too large for int sets err.
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return std::nullopt;
    const std::string_view digits = name.substr(prefix.size());
    int n = 0;
    const auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (err != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return n;
}

void Load(std::string_view scene) {
    fc::SceneManager::LoadScene(std::string(scene));
}

}  // namespace

// Button 3 costs 4000 and stores 3, which opens level 4. BuyLevel counts on EventDown to keep n
// within 1 to 10, as the pair of zeros would cost nothing and store 0.
MyButtomEvents::LevelPurchase MyButtomEvents::LevelPrice(int n) {
    if (n < 1 || n > static_cast<int>(kLevelPrices.size())) return {0, 0};
    return {kLevelPrices[static_cast<size_t>(n - 1)], n};
}

void MyButtomEvents::Start() {
    fc::Screen::setSleepTimeout(fc::SleepTimeout::NeverSleep);
    ShowMoney();
    // Either reference can be null, in a menu without a level list or a showroom, so each use
    // checks it first.
    lC = fc::FindObjectOfType<LevelContainer>();
    tr = fc::FindObjectOfType<TrainSelect>();
}

void MyButtomEvents::ShowMoney() {
    scoreadd = PlayerPrefs::GetInt(Keys::score, 0);
    if (!Score) return;
    if (auto* text = Score->GetComponent<fc::TextMesh>()) text->text = std::to_string(scoreadd);
}

void MyButtomEvents::EventDown(const std::string& nameIn) {
    const int vehicle = Global::TrainSelect;
    if (nameIn == Buttons::playMenu1) {
        if (GUI2) GUI2->SetActive(true);
        if (GUI1) GUI1->SetActive(false);
    } else if (nameIn == Buttons::playMenu2) {
        Load(Scenes::Menu3);
    } else if (nameIn == Buttons::NextTrain) {
        if (tr) tr->Next();
    } else if (nameIn == Buttons::PrevTrain) {
        if (tr) tr->Prev();
    } else if (nameIn == Buttons::Back) {
        if (fc::SceneManager::activeSceneName() == Scenes::Menu3) Load(Scenes::Menu2);
    } else if (nameIn == Buttons::Mag) {
        if (fc::GameObject* mag = fc::GameObject::Find(Names::Mag)) {
            if (auto* panel = mag->GetComponent<ShowHideMag>()) panel->Mag(true);
        }
    } else if (nameIn == Buttons::BUY) {
        const int score = PlayerPrefs::GetInt(Keys::score, 0);
        // Only vehicles 0 to 3 are for sale, and too little money leaves everything as it was.
        if (vehicle < 0 || vehicle >= kVehicles || score < kVehiclePrice) return;
        PlayerPrefs::SetInt(Keys::score, score - kVehiclePrice);
        ShowMoney();
        PlayerPrefs::SetInt(Keys::Store(vehicle), 1);
        if (tr) tr->play();
    } else if (const auto slot = Numbered(nameIn, "BUYs"); slot && *slot >= 1 && *slot <= 3) {
        BuyUP(*slot - 1);
    } else if (const auto n = Numbered(nameIn, "buy"); n && *n >= 1 && *n <= 10) {
        BuyLevel(*n);
    } else if (nameIn == Buttons::StartLevel(1)) {
        // Level 1 skips the lock check, and reverse is cleared because it may still be true from
        // level 6 or later.
        Global::reverse = false;
        Global::currentLVL = 1;
        Load(Scenes::Game1);
    } else if (const auto level = Numbered(nameIn, "Level"); level && *level >= 2 && *level <= 10) {
        StartLevel(*level);
    } else if (nameIn == Buttons::MainMenu) {
        Load(Scenes::MainMenu);
    }
}

void MyButtomEvents::BuyUP(int i) {
    if (!tr || i < 0 || i >= static_cast<int>(tr->cost.size())) return;
    const int price = static_cast<int>(tr->cost[static_cast<size_t>(i)]);
    const int score = PlayerPrefs::GetInt(Keys::score, 0);
    if (score < price) return;
    PlayerPrefs::SetInt(Keys::score, score - price);
    if (i < static_cast<int>(tr->sliders.size()) && tr->sliders[static_cast<size_t>(i)]) {
        // The key is built from vehicle and slot, and the value saved is where the slider stands
        // at the moment of purchase.
        PlayerPrefs::SetFloat(Keys::Svalue(Global::TrainSelect, i), tr->sliders[static_cast<size_t>(i)]->value());
    }
    ShowMoney();
    // Bought: the price is gone until the slider moves again, so nothing is paid twice.
    tr->cost[static_cast<size_t>(i)] = 0;
    if (i < static_cast<int>(tr->buybutton.size()) && tr->buybutton[static_cast<size_t>(i)])
        tr->buybutton[static_cast<size_t>(i)]->SetActive(false);
}

bool MyButtomEvents::BuyLevel(int n) {
    const LevelPurchase purchase = LevelPrice(n);
    const int score = PlayerPrefs::GetInt(Keys::score, 0);
    if (score < purchase.price) return false;
    PlayerPrefs::SetInt(Keys::LS, purchase.opens);
    PlayerPrefs::SetInt(Keys::score, score - purchase.price);
    ShowMoney();
    // StartC reads the stored index, so it must run after the write above to show the new level as
    // open.
    if (lC) lC->StartC();
    return true;
}

void MyButtomEvents::StartLevel(int n) {
    Global::currentLVL = n;
    Global::reverse = LevelReverse(n);
    if (n >= 4) fc::Debug::Log(Global::reverse ? "True" : "False");
    // Level 6 has index 5, so it loads only when the stored index is at least 5; without a level
    // list nothing loads.
    if (lC && lC->GetLockLevel(n - 1)) Load(Scenes::Game1);
}

}  // namespace firecity
