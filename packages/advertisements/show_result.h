#pragma once
// The advert show results, as the ads network reports them: Failed = 0,
// Skipped = 1, Finished = 2.
#include "engine/kits/advert_service.h"

namespace fc::Packages::Advertisements {

using ShowResult = fc::ShowResult;

}  // namespace fc::Packages::Advertisements
