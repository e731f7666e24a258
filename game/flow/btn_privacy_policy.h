#pragma once
// The privacy-policy button: OpenPolicy hands the address to the platform,
// which opens it with the desktop's opener (no shell involved). The address
// is a setting of the game, `address`; left empty, the button does nothing.
#include <string>

#include "engine/core/statics.h"
#include "engine/scene/component.h"

namespace firecity {

class BtnPrivacyPolicy : public fc::Component {
public:
    static inline std::string address;

    void OpenPolicy();
    static void Reset() { address.clear(); }
};

inline const bool kBtnPrivacyPolicyResetRegistered = fc::Statics::OnReset(&BtnPrivacyPolicy::Reset);

}  // namespace firecity
