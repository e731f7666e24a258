#pragma once
// The one advert controller of the game. It counts real time since the last
// interstitial advert and shows the next one on the "video" placement once
// its cooldown has run out and the network has one ready; it shows a
// rewarded video on "rewardedVideo" on request and hands the result to the
// requester. It survives scene loads; a second controller removes itself as
// it is made. Its per-frame update comes from the TimeManager.
//
//   AdController::ShowRewardedAd([](ShowResult r) { if (r == ShowResult::Finished) Pay(); });
//
// Scene controls: CheckTimer (bring the next interstitial nearer) and
// OnisAvalible (mark one due or not).
#include <functional>
#include <string>

#include "packages/advertisements/show_result.h"
#include "packages/lifetime_management/lifetime_mono_behaviour.h"
#include "packages/time_management/updatable.h"

namespace fc::Packages::Advertisements {

class AdController : public LifetimeManagement::LifetimeMonoBehaviour, public TimeManagement::IUpdatable {
public:
    static inline Ref<AdController> _instance;
    std::function<void(ShowResult)> cachedCallback;  // the pending rewarded video's receiver
    static inline bool isAvalible = false;           // an interstitial is due; the cooldown waits meanwhile
    float cooldown = 0.0f;                           // real seconds since the last interstitial
    int cooldownTime = 0;                            // seconds between interstitials, set by the scene

    static std::string StoreId();
    static constexpr const char* VideoAd = "video";
    static constexpr const char* RewardedVideoAd = "rewardedVideo";
    static constexpr bool TestMode = false;

    // The known controller, else the first in the scene, else a new object "AdController".
    static AdController& Instance();

    static void ShowAd();
    static void ShowRewardedAd(std::function<void(ShowResult)> callback);
    // The "video" placement at once: no due or ready test, the cooldown untouched.
    void ShowInternal();
    void CheckTimer();
    void OnisAvalible(bool avalible);

    void OnUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void Construct() override;
    void Initialize() override;

private:
    void ShowInterstitial();
    void HandleShowResult(ShowResult result);
    static void ResetStatics();
    static const bool staticsReset;
};

}  // namespace fc::Packages::Advertisements
