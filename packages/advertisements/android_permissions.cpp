/*
 * Turns the callback-style permission request into a plain return value, with one callback per
 * possible answer.
 */
#include "packages/advertisements/android_permissions.h"

#include "engine/platform/permission.h"

namespace fc::Packages::Advertisements {

PermissionStatus AndroidPermissions::RequestPermission(const std::string& permission) {
    // The callbacks write to this local by reference, so only an answer given before the return
    // reaches the caller; with none, Denied stands.
    PermissionStatus status = PermissionStatus::Denied;
    PermissionCallbacks callbacks;
    callbacks.permissionGranted = [&status](const std::string&) { status = PermissionStatus::Granted; };
    callbacks.permissionDenied = [&status](const std::string&) { status = PermissionStatus::Denied; };
    callbacks.permissionDeniedAndDontAskAgain = [&status](const std::string&) {
        status = PermissionStatus::DeniedForever;
    };
    Permission::RequestUserPermissions({permission}, callbacks);
    return status;
}

bool AndroidPermissions::CheckPermission(const std::string& /*permission*/) {
    // The game runs on the desktop, where no permission is asked for.
    return true;
}

}  // namespace fc::Packages::Advertisements
