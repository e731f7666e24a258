/*
 * Answers permission requests on the spot and remembers which names are granted. A request is
 * logged, then decided by the installed responder or, without one, by DataFolderAccess(). The
 * answer updates the granted set before the matching callback runs, so a callback that asks
 * HasUserAuthorizedPermission() sees the new state. That query reads only the set, so a name is
 * not authorised until a request for it has been granted.
 */
#include "engine/platform/permission.h"

#include <unistd.h>

#include <filesystem>
#include <set>

#include "engine/core/statics.h"
#include "engine/platform/application.h"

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

// The desktop's answer to a storage permission: whether the game's data folder
// can be read (or written), or, while it does not exist yet, whether the
// folder it would be made in can.
PermissionResult DataFolderAccess(const std::string& permission) {
    const bool write = permission == Permission::ExternalStorageWrite;
    if (!write && permission != Permission::ExternalStorageRead) return PermissionResult::Granted;
    std::error_code ec;
    std::filesystem::path dir = Application::persistentDataPath();
    bool missing = false;
    // Climbs to the nearest existing ancestor. If only /home/u exists of
    // /home/u/.local/share/game, three steps up end there with missing set, and even a read
    // request then tests for write access.
    while (!std::filesystem::exists(dir, ec)) {
        // The root and an empty path have no parent to climb to; without this stop the loop would
        // never end.
        if (dir.empty() || dir == dir.parent_path()) return PermissionResult::Denied;
        dir = dir.parent_path();
        missing = true;
    }
    if (!std::filesystem::is_directory(dir, ec)) return PermissionResult::Denied;
    // A folder still to be made needs the right to write where it goes.
    const int mode = (write || missing) ? (W_OK | X_OK) : (R_OK | X_OK);
    // On a directory, X_OK is the right to reach entries inside it, so it is needed for reading
    // and writing alike.
    return ::access(dir.c_str(), mode) == 0 ? PermissionResult::Granted : PermissionResult::Denied;
}
}  // namespace

bool Permission::HasUserAuthorizedPermission(const std::string& permission) {
    return S().granted.count(permission) > 0;
}

void Permission::RequestUserPermission(const std::string& permission, const PermissionCallbacks& callbacks) {
    S().requests.push_back(permission);
    const PermissionResult result = S().responder ? S().responder(permission) : DataFolderAccess(permission);
    // Points into the caller's callbacks rather than copying one; it stays null if the responder
    // returns a value outside the enum, and then nothing is called.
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
    // Each name is a full request with its own callback, so a repeated name is recorded and
    // answered again.
    for (const std::string& p : permissions) RequestUserPermission(p, callbacks);
}

const std::vector<std::string>& Permission::requests() {
    return S().requests;
}

void Permission::SetResponder(std::function<PermissionResult(const std::string&)> responder) {
    S().responder = std::move(responder);
}

// Drops the responder along with the log and the grants, so later requests get the desktop's
// answers.
void Permission::Reset() {
    S() = State{};
}

}  // namespace fc
