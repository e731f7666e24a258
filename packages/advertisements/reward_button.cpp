/*
 * Forwards a press to AdController and raises onSuccess for a finished video, holding a handle
 * because the button may be gone by then.
 */
#include "packages/advertisements/reward_button.h"

#include "packages/advertisements/ad_controller.h"

namespace fc::Packages::Advertisements {

void RewardButton::ShowRewardedVideo() {
    Ref<RewardButton> self = this;
    AdController::ShowRewardedAd([self](ShowResult result) {
        if (result != ShowResult::Finished) return;
        if (RewardButton* button = self.get()) button->onSuccess.Invoke();
    });
}

}  // namespace fc::Packages::Advertisements
