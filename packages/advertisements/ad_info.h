#pragma once
// The ads network's settings for the game: the game id used on the Play
// store, and the one for the other store (which nothing reads yet).
#include <memory>
#include <string>

namespace fc::Packages::Advertisements {

struct AdInfo {
    std::string GooglePlayID;
    std::string AppStoreID;
};

using AdInfoPtr = std::shared_ptr<const AdInfo>;

}  // namespace fc::Packages::Advertisements
