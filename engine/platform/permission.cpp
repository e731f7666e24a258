#include "engine/platform/permission.h"

#include <set>

#include "engine/core/statics.h"

namespace fc {
namespace {
struct State {
    std::vector<std::string> requests;
    std::set<std::string> granted;
    std::function<PermissionResult(const std::string&)> responder;
};
State& S() {
    static State s;
    return s;
}
const bool registered = Statics::OnReset([] { Permission::Reset(); });
}  // namespace

bool Permission::HasUserAuthorizedPermission(const std::string& permission) {
    return S().granted.count(permission) > 0;
}

void Permission::RequestUserPermission(const std::string& permission, const PermissionCallbacks& callbacks) {
    S().requests.push_back(permission);
    const PermissionResult result = S().responder ? S().responder(permission) : PermissionResult::Granted;
    const std::function<void(const std::string&)>* handler = nullptr;
    switch (result) {
        case PermissionResult::Granted:
            S().granted.insert(permission);
            handler = &callbacks.permissionGranted;
            break;
        case PermissionResult::Denied:
            S().granted.erase(permission);
            handler = &callbacks.permissionDenied;
            break;
        case PermissionResult::DeniedAndDontAskAgain:
            S().granted.erase(permission);
            handler = &callbacks.permissionDeniedAndDontAskAgain;
            break;
    }
    if (handler != nullptr && *handler) (*handler)(permission);
}

void Permission::RequestUserPermissions(const std::vector<std::string>& permissions,
                                        const PermissionCallbacks& callbacks) {
    for (const std::string& p : permissions) RequestUserPermission(p, callbacks);
}

const std::vector<std::string>& Permission::requests() {
    return S().requests;
}

void Permission::SetResponder(std::function<PermissionResult(const std::string&)> responder) {
    S().responder = std::move(responder);
}

void Permission::Reset() {
    S() = State{};
}

}  // namespace fc
