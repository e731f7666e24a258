#pragma once
// A small test panel for the adverts, drawn with the immediate-mode GUI:
// "Show ADS" asks for an interstitial, "Show Rewarded Video" presses the
// rewarded button, and each request leaves a fading notice beside the panel.
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace fc::Packages::Advertisements {

class RewardButton;
class AdvertisementsNotification;

class TemplateUsage : public Component {
public:
    Ref<RewardButton> rewardButton;
    std::vector<Ref<AdvertisementsNotification>> notifications;

    void CreateNotification(const std::string& notificationInfo);

    void OnGUI() override;
};

}  // namespace fc::Packages::Advertisements
