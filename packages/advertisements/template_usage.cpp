/*
 * Draws the test panel, starts adverts from its two buttons and keeps the rows of its notices in
 * step with their place in the list.
 */
#include "packages/advertisements/template_usage.h"

#include "engine/scene/game_object.h"
#include "engine/ui/gui.h"
#include "packages/advertisements/ad_controller.h"
#include "packages/advertisements/advertisements_notification.h"
#include "packages/advertisements/reward_button.h"

namespace fc::Packages::Advertisements {

void TemplateUsage::OnGUI() {
    GUI::Box(Rect(10, 10, 160, 90), "Advertisement");
    if (GUI::Button(Rect(20, 40, 145, 20), "Show ADS")) {
        AdController::ShowAd();
        CreateNotification("Simple ADS Viedo");
    }
    if (GUI::Button(Rect(20, 70, 145, 20), "Show Rewarded Video"))
        if (RewardButton* button = rewardButton.get()) button->ShowRewardedVideo();
    // Notices take themselves out of the list, so rows are dealt out anew on each pass: when the
    // first of three goes, rows 1 and 2 become 0 and 1.
    for (size_t i = 0; i < notifications.size(); ++i)
        if (AdvertisementsNotification* notice = notifications[i].get()) notice->idNotification = static_cast<int>(i);
}

void TemplateUsage::CreateNotification(const std::string& notificationInfo) {
    auto* notice = GameObject::Create("Notification")->AddComponent<AdvertisementsNotification>();
    notice->notificationInfo = notificationInfo;
    notice->templateUsage = this;
    // Set here because the default life is one second.
    notice->lifeTime = 10.0f;
    notice->idNotification = static_cast<int>(notifications.size());
    notifications.push_back(notice);
}

}  // namespace fc::Packages::Advertisements
