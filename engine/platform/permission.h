#pragma once
// Runtime permissions as the Android plugin offers them. On the desktop and
// headless the answer comes at once: the storage permissions answer whether
// the game's data folder can be read or written, every other one is granted.
// Each request is recorded, and tests can install a responder that answers
// differently.
#include <functional>
#include <string>
#include <vector>

namespace fc {

enum class PermissionResult { Granted, Denied, DeniedAndDontAskAgain };

struct PermissionCallbacks {
    std::function<void(const std::string&)> permissionGranted;
    std::function<void(const std::string&)> permissionDenied;
    std::function<void(const std::string&)> permissionDeniedAndDontAskAgain;
};

class Permission {
public:
    static constexpr const char* Camera = "android.permission.CAMERA";
    static constexpr const char* Microphone = "android.permission.RECORD_AUDIO";
    static constexpr const char* FineLocation = "android.permission.ACCESS_FINE_LOCATION";
    static constexpr const char* CoarseLocation = "android.permission.ACCESS_COARSE_LOCATION";
    static constexpr const char* ExternalStorageRead = "android.permission.READ_EXTERNAL_STORAGE";
    static constexpr const char* ExternalStorageWrite = "android.permission.WRITE_EXTERNAL_STORAGE";

    static bool HasUserAuthorizedPermission(const std::string& permission);
    // The answer arrives through the callbacks before the call returns.
    static void RequestUserPermission(const std::string& permission, const PermissionCallbacks& callbacks = {});
    static void RequestUserPermissions(const std::vector<std::string>& permissions,
                                       const PermissionCallbacks& callbacks = {});

    // Every name asked for, in order.
    static const std::vector<std::string>& requests();
    // Decides the answer to each request; empty goes back to the desktop's answers.
    static void SetResponder(std::function<PermissionResult(const std::string&)> responder);
    static void Reset();
};

}  // namespace fc
