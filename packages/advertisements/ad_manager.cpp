/*
 * Keeps one AdManager alive across scenes and lends its settings to the advert code. Instance()
 * remembers in _instance what it finds or creates, and Construct() settles which copy stays when
 * several are made. A manager created here on demand starts without adInfo, and until something
 * sets it GetStoreId() returns an empty string.
 */
#include "packages/advertisements/ad_manager.h"

#include "engine/core/statics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "packages/advertisements/android_permissions.h"
#include "packages/lifetime_management/type_catalog.h"

namespace fc::Packages::Advertisements {
namespace {

const bool registered =
    LifetimeManagement::RegisterLifetimeType<AdManager, LifetimeManagement::LifetimeMonoBehaviour>();

}  // namespace

const bool AdManager::staticsReset = Statics::OnReset(&AdManager::ResetStatics);

void AdManager::ResetStatics() {
    _instance = nullptr;
}

AdManager& AdManager::Instance() {
    if (AdManager* known = _instance.get()) return *known;
    AdManager* found = World::Get().FindObjectOfType<AdManager>();
    if (found == nullptr) found = GameObject::Create("AdManager")->AddComponent<AdManager>();
    _instance = found;
    return *found;
}

std::string AdManager::GetStoreId() {
    const AdManager& holder = Instance();
    return holder.adInfo ? holder.adInfo->GooglePlayID : std::string();
}

void AdManager::Construct() {
    // The first to be constructed wins. A later copy leaves before the permission request, so a
    // duplicate does not ask again.
    if (_instance.get() != nullptr && _instance.get() != this) {
        Destroy(&gameObject());
        return;
    }
    _instance = this;
    // The answer does not matter to the game.
    (void)AndroidPermissions::RequestPermission(AndroidPermissions::STORAGE_PERMISSION);
}

void AdManager::Initialize() {
    DontDestroyOnLoad(&gameObject());
}

}  // namespace fc::Packages::Advertisements
