#pragma once
// Holds the ads network's settings (AdInfo) and asks for the storage
// permission when it is made. One per process, kept across scene loads; a
// second one removes itself.
#include <string>

#include "packages/advertisements/ad_info.h"
#include "packages/lifetime_management/lifetime_mono_behaviour.h"

namespace fc::Packages::Advertisements {

class AdManager : public LifetimeManagement::LifetimeMonoBehaviour {
public:
    static inline Ref<AdManager> _instance;
    AdInfoPtr adInfo;  // set by the scene

    // The known holder, else the first in the scene, else a new object "AdManager".
    static AdManager& Instance();
    // GooglePlayID of the holder's settings; empty without settings.
    static std::string GetStoreId();

protected:
    void Construct() override;
    void Initialize() override;

private:
    static void ResetStatics();
    static const bool staticsReset;
};

}  // namespace fc::Packages::Advertisements
