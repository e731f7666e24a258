#include "engine/platform/permission.h"

#include <gtest/gtest.h>

#include "tests/support/world_fixture.h"

namespace fc {
namespace {

using PermissionTest = test::WorldFixture;

TEST_F(PermissionTest, RequestsAreGrantedAtOnceAndRecorded) {
    EXPECT_FALSE(Permission::HasUserAuthorizedPermission(Permission::ExternalStorageRead));
    std::string granted;
    PermissionCallbacks callbacks;
    callbacks.permissionGranted = [&](const std::string& name) { granted = name; };
    Permission::RequestUserPermission(Permission::ExternalStorageRead, callbacks);
    EXPECT_EQ(granted, "android.permission.READ_EXTERNAL_STORAGE");
    EXPECT_TRUE(Permission::HasUserAuthorizedPermission(Permission::ExternalStorageRead));
    Permission::RequestUserPermissions({"android.permission.VIBRATE", Permission::Camera});
    EXPECT_EQ(Permission::requests(),
              (std::vector<std::string>{"android.permission.READ_EXTERNAL_STORAGE", "android.permission.VIBRATE",
                                        "android.permission.CAMERA"}));
}

TEST_F(PermissionTest, AResponderCanDenyAndTheRecordResets) {
    Permission::SetResponder([](const std::string& name) {
        return name == Permission::Camera ? PermissionResult::DeniedAndDontAskAgain : PermissionResult::Denied;
    });
    std::vector<std::string> calls;
    PermissionCallbacks callbacks;
    callbacks.permissionGranted = [&](const std::string&) { calls.push_back("granted"); };
    callbacks.permissionDenied = [&](const std::string&) { calls.push_back("denied"); };
    callbacks.permissionDeniedAndDontAskAgain = [&](const std::string&) { calls.push_back("forever"); };
    Permission::RequestUserPermissions({Permission::ExternalStorageRead, Permission::Camera}, callbacks);
    EXPECT_EQ(calls, (std::vector<std::string>{"denied", "forever"}));
    EXPECT_FALSE(Permission::HasUserAuthorizedPermission(Permission::ExternalStorageRead));
    Permission::Reset();
    EXPECT_TRUE(Permission::requests().empty());
    Permission::RequestUserPermission(Permission::Camera, callbacks);
    EXPECT_EQ(calls.back(), "granted");
}

}  // namespace
}  // namespace fc
