/*
 * Draws one notice on each GUI pass and removes it when its time runs out; lifeTime doubles as the
 * alpha, so a notice given 10 seconds drops below full opacity only in the last one.
 */
#include "packages/advertisements/advertisements_notification.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/scene/world.h"
#include "engine/ui/gui.h"
#include "packages/advertisements/template_usage.h"

namespace fc::Packages::Advertisements {

void AdvertisementsNotification::OnGUI() {
    lifeTime -= Time::deltaTime();
    GUI::setBackgroundColor(Color(1, 1, 1, lifeTime));
    GUI::setColor(Color(1, 1, 1, lifeTime));
    GUI::Box(Rect(180, 10 + 35.0f * static_cast<float>(idNotification), 160, 25), notificationInfo);
    if (lifeTime > 0.0f) return;
    // The list entry goes before the object does, and the panel may already be gone.
    if (TemplateUsage* panel = templateUsage.get()) {
        auto& list = panel->notifications;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [this](const Ref<AdvertisementsNotification>& n) { return n.get() == this; }),
                   list.end());
    }
    Destroy(&gameObject());
}

}  // namespace fc::Packages::Advertisements
