#pragma once
// The component a rewarded-video button carries: pressing the button calls
// ShowRewardedVideo, and onSuccess is raised only when the video was
// watched to its end. The scene binds the reward to onSuccess.
#include "engine/scene/component.h"
#include "engine/ui/ui_event.h"

namespace fc::Packages::Advertisements {

class RewardButton : public Component {
public:
    UIEvent<> onSuccess;

    void ShowRewardedVideo();
};

}  // namespace fc::Packages::Advertisements
