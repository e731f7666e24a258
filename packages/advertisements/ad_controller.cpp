/*
 * Counts real seconds towards the next interstitial and hands rewarded results back to whoever
 * asked. While enabled, OnUpdate adds to cooldown until it reaches cooldownTime, then sets
 * isAvalible and tries once to show. If the network is not ready, the mark stays, counting stops,
 * and a later ShowAd() makes the next try; a try that gets past the tests clears both. Rewarded
 * requests bypass this timer and keep one receiver in cachedCallback until the result arrives.
 */
#include "packages/advertisements/ad_controller.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "packages/advertisements/ad_manager.h"
#include "packages/lifetime_management/type_catalog.h"
#include "packages/time_management/time_manager.h"

namespace fc::Packages::Advertisements {
namespace {

using LifetimeManagement::LifetimeMonoBehaviour;
using LifetimeManagement::RegisterLifetimeInterface;
using LifetimeManagement::RegisterLifetimeType;
using TimeManagement::IUpdatable;
using TimeManagement::TimeManager;

// Constants in one file are initialised from top to bottom, so the interface is registered before
// the type that lists it.
const bool registeredUpdatable = RegisterLifetimeInterface<IUpdatable>();
const bool registered = RegisterLifetimeType<AdController, LifetimeMonoBehaviour, IUpdatable>();

// CheckTimer pulls the cooldown back to this many seconds at most.
constexpr float kCheckTimerCap = 75.0f;
// A fresh controller starts this far into its cooldown.
constexpr float kInitialCooldown = 90.0f;

}  // namespace

const bool AdController::staticsReset = Statics::OnReset(&AdController::ResetStatics);

void AdController::ResetStatics() {
    _instance = nullptr;
    isAvalible = false;
}

std::string AdController::StoreId() {
    return AdManager::GetStoreId();
}

AdController& AdController::Instance() {
    if (AdController* known = _instance.get()) return *known;
    AdController* found = World::Get().FindObjectOfType<AdController>();
    if (found == nullptr) found = GameObject::Create("AdController")->AddComponent<AdController>();
    _instance = found;
    return *found;
}

void AdController::Construct() {
    AdController* first = World::Get().FindObjectOfType<AdController>();
    // A known other controller stays in charge, and with none known the first found in the world
    // takes over. A copy that is not the chosen one destroys its own object.
    if (_instance.get() == nullptr || _instance.get() == this) _instance = first != nullptr ? first : this;
    if (_instance.get() != this) Destroy(&gameObject());
}

void AdController::Initialize() {
    DontDestroyOnLoad(&gameObject());
    AdvertService::SetRewardedPlacement(RewardedVideoAd);
    AdvertService::Initialize(StoreId(), TestMode);
    // With a cooldownTime of 120 the first advert is due after 30 seconds; at 90 or less it is due
    // on the first update.
    cooldown = kInitialCooldown;
}

void AdController::OnEnable() {
    TimeManager::AddUpdatable(*this);
    // Drops a due mark but keeps cooldown, so an interval that had already run out is marked due
    // again on the next update.
    isAvalible = false;
}

void AdController::OnDisable() {
    TimeManager::RemoveUpdatable(*this);
}

void AdController::OnUpdate() {
    if (isAvalible) return;
    // Real time, so a paused game still brings the next advert nearer.
    cooldown += Time::unscaledDeltaTime();
    if (cooldown >= static_cast<float>(cooldownTime)) {
        isAvalible = true;
        ShowInterstitial();
    }
}

void AdController::ShowAd() {
    Instance().ShowInterstitial();
}

void AdController::ShowInterstitial() {
    // A due advert the network cannot show yet stays due.
    if (!AdvertService::IsReady(VideoAd) || !isAvalible) return;
    cooldown = 0.0f;
    const auto content = AdvertService::GetPlacementContent(VideoAd);
    Debug::Log("SHOW INTERVAL!!!!!!!!!!!!!!!");
    if (content && content->showable) AdvertService::Show(*content);
    isAvalible = false;
}

void AdController::ShowInternal() {
    if (const auto content = AdvertService::GetPlacementContent(VideoAd); content && content->showable)
        AdvertService::Show(*content);
}

void AdController::ShowRewardedAd(std::function<void(ShowResult)> callback) {
    if (!AdvertService::IsReady(RewardedVideoAd)) return;
    AdController& self = Instance();
    // There is room for one receiver: a new request replaces one still waiting. A request turned
    // away above never has its callback called.
    self.cachedCallback = std::move(callback);
    const auto content = AdvertService::GetPlacementContent(RewardedVideoAd);
    if (!content || !content->showable) return;
    // The result may come after the controller is gone, so the lambda holds a handle it can test
    // and not a plain reference.
    Ref<AdController> owner = &self;
    AdvertService::Show(*content, [owner](ShowResult result) {
        if (AdController* controller = owner.get()) controller->HandleShowResult(result);
    });
}

void AdController::HandleShowResult(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            Debug::LogError("Video failed to show");
            break;
        case ShowResult::Skipped:
            Debug::LogWarning("The player skipped the video - DO NOT REWARD!");
            break;
        case ShowResult::Finished:
            break;
    }
    // Taken before the call, so a receiver that asks for the next video keeps its own.
    if (auto callback = std::exchange(cachedCallback, nullptr)) callback(result);
}

void AdController::CheckTimer() {
    if (cooldown > kCheckTimerCap) cooldown = kCheckTimerCap;
}

void AdController::OnisAvalible(bool avalible) {
    isAvalible = avalible;
}

}  // namespace fc::Packages::Advertisements
