#pragma once
// One fading notice of the advert test panel: a box in the panel's column of
// notices, fading out over its life, then gone (out of the panel's list too).
#include <string>

#include "engine/scene/component.h"

namespace fc::Packages::Advertisements {

class TemplateUsage;

class AdvertisementsNotification : public Component {
public:
    Ref<TemplateUsage> templateUsage;
    std::string notificationInfo;
    float lifeTime = 1.0f;   // seconds left; also the notice's opacity
    int idNotification = 0;  // row in the panel's column

    void OnGUI() override;
};

}  // namespace fc::Packages::Advertisements
