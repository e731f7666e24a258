/*
 * Passes the static address to the platform's URL opener, skipping an empty one.
 */
#include "game/flow/btn_privacy_policy.h"

#include "engine/platform/application.h"

namespace firecity {

void BtnPrivacyPolicy::OpenPolicy() {
    if (address.empty()) return;
    fc::Application::OpenURL(address);
}

}  // namespace firecity
