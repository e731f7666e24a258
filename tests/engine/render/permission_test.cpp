/*
 * Checks how permission requests are answered, reported and logged. A request runs its callback
 * before it returns, which is why the tests can read locals captured by reference straight
 * afterwards. By default the answer is a grant, except that the storage permissions depend on the
 * data folder; a responder set by a test decides instead until Reset.
 */
#include "engine/platform/permission.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/application.h"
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
    // Sent without callbacks: the log below must still take both names, in order, after the
    // earlier single request.
    Permission::RequestUserPermissions({"android.permission.VIBRATE", Permission::Camera});
    EXPECT_EQ(Permission::requests(),
              (std::vector<std::string>{"android.permission.READ_EXTERNAL_STORAGE", "android.permission.VIBRATE",
                                        "android.permission.CAMERA"}));
}

TEST_F(PermissionTest, AResponderCanDenyAndTheRecordResets) {
    Permission::SetResponder([](const std::string& name) {
        return name == Permission::Camera ? PermissionResult::DeniedAndDontAskAgain : PermissionResult::Denied;
    });
    // The three callbacks write to one list, so it shows both the order of the answers and that
    // each permission got exactly one.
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
    // Reset dropped the responder along with the log, so the camera, denied for good a moment ago,
    // is granted again.
    Permission::RequestUserPermission(Permission::Camera, callbacks);
    EXPECT_EQ(calls.back(), "granted");
}

// On the desktop the storage permissions say whether the data folder can be
// used: one that does not exist yet counts when it can be made, one blocked
// by a file cannot.
TEST_F(PermissionTest, StorageAnswersFromTheDataFolder) {
    struct Case {
        const char* what;
        std::filesystem::path dataDir;
        bool granted;
    };
    const std::filesystem::path blocker = dataDir().path() / "not-a-folder";
    // The unnamed stream closes at the end of this statement, so the file is on disk before any
    // request looks at the folder.
    std::ofstream(blocker) << "x";
    const Case cases[] = {
        {"existing folder", dataDir().path(), true},
        {"folder still to be made", dataDir().path() / "later" / "firecity", true},
        {"a file where the folder should be", blocker, false},
        {"a folder below a file", blocker / "firecity", false},
    };
    for (const Case& c : cases) {
        // Must come before the requests, since their answer depends on the folder set at that
        // time.
        Application::SetDataDir(c.dataDir);
        for (const char* permission : {Permission::ExternalStorageRead, Permission::ExternalStorageWrite}) {
            // Starts false for each permission: a denial runs no callback set here and so leaves
            // it false.
            bool granted = false;
            PermissionCallbacks callbacks;
            callbacks.permissionGranted = [&](const std::string&) { granted = true; };
            Permission::RequestUserPermission(permission, callbacks);
            EXPECT_EQ(granted, c.granted) << c.what << ", " << permission;
        }
    }
    // The data folder is still the last case's, below a file, where both storage permissions were
    // refused.
    bool vibrate = false;
    PermissionCallbacks callbacks;
    callbacks.permissionGranted = [&](const std::string&) { vibrate = true; };
    Permission::RequestUserPermission("android.permission.VIBRATE", callbacks);
    EXPECT_TRUE(vibrate) << "other permissions need nothing on the desktop";
}

}  // namespace
}  // namespace fc
