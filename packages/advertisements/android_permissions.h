#pragma once
// A thin wrapper over the runtime-permission service: ask for one
// permission and get its status back, or check one.
//
//   if (AndroidPermissions::RequestPermission(AndroidPermissions::STORAGE_PERMISSION) ==
//       PermissionStatus::Granted) ...
#include <string>

namespace fc::Packages::Advertisements {

enum class PermissionStatus { Granted = 0, Denied = 1, DeniedForever = 2 };

class AndroidPermissions {
public:
    static constexpr const char* STORAGE_PERMISSION = "android.permission.READ_EXTERNAL_STORAGE";
    static constexpr const char* NETWORK_STATE_PERMISSION = "android.permission.ACCESS_NETWORK_STATE";
    static constexpr const char* WIFI_STATE_PERMISSION = "android.permission.ACCESS_WIFI_STATE";
    static constexpr const char* VIBRATE_PERMISSION = "android.permission.VIBRATE";
    static constexpr const char* READ_PHONE_STATE_PERMISSION = "android.permission.READ_PHONE_STATE";
    static constexpr const char* WRITE_EXTERNAL_STORAGE_PERMISSION = "android.permission.WRITE_EXTERNAL_STORAGE";

    // Denied unless the service answers otherwise before the call returns.
    static PermissionStatus RequestPermission(const std::string& permission);
    // Only a phone asks the service; every other platform has the permission.
    static bool CheckPermission(const std::string& permission);
};

}  // namespace fc::Packages::Advertisements
