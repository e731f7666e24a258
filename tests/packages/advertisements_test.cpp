/*
 * Drives the advert controller, the reward button, the notice panel and the permission request
 * frame by frame, and compares what they do with what the advert service, the log and the drawn
 * frame report. The service is reached through static calls, so a test sets its readiness, timing
 * or next failure first and then steps the world to let the controller react. Results come back
 * through the same static state or through callbacks that count or collect them. Steps given in
 * seconds are chosen around the service's two limits, the moment an advert may be skipped and its
 * end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/kits/advert_service.h"
#include "engine/platform/permission.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/gui_system.h"
#include "packages/advertisements/ad_controller.h"
#include "packages/advertisements/ad_manager.h"
#include "packages/advertisements/advertisements_notification.h"
#include "packages/advertisements/android_permissions.h"
#include "packages/advertisements/reward_button.h"
#include "packages/advertisements/template_usage.h"
#include "tests/support/world_fixture.h"

namespace fc::Packages::Advertisements {
namespace {

class AdvertsTest : public test::WorldFixture {
protected:
    // The ids and the service timing must be in place before a test makes its controller, because
    // the controller starts the network in its first frame. With 5 s to the skip point and 10 s to
    // the end, tests step 5.1, 5.5 or 6 s to skip and 10.5 s to finish.
    void SetUp() override {
        WorldFixture::SetUp();
        auto* manager = MakeWith<AdManager>("AdManager");
        manager->adInfo = std::make_shared<AdInfo>(AdInfo{"1234567", "7654321"});
        AdvertService::SetTiming({/*length*/ 10.0f, /*skippableAfter*/ 5.0f});
        AdvertService::SetInterstitialsAllowed(true);
    }

    // The cooldown counts upward from 90 towards cooldownTime. Passing 90 makes an interstitial
    // due at the first update, while 600 keeps it away for the length of a test. The value is set
    // before any frame runs, so the first update already sees it.
    AdController* MakeController(int cooldownTime) {
        auto* controller = MakeWith<AdController>("AdController");
        controller->cooldownTime = cooldownTime;
        return controller;
    }
};

TEST_F(AdvertsTest, ControllerStartsTheNetworkAndSurvivesAsTheOnlyOne) {
    AdController* first = MakeController(600);
    Step();
    EXPECT_TRUE(AdvertService::initialized());
    EXPECT_EQ(AdvertService::gameId(), "1234567");
    // The starting 90 plus the one frame stepped so far.
    EXPECT_FLOAT_EQ(first->cooldown, 90.0f + kFrame);
    EXPECT_TRUE(first->gameObject().dontDestroyOnLoad());

    // Held in a Ref because the object is destroyed during the test: the Ref then reads null,
    // where a raw pointer would dangle.
    Ref<AdController> second = MakeController(600);
    Step();
    EXPECT_EQ(second.get(), nullptr) << "a second controller removes itself as it is made";
    EXPECT_EQ(&AdController::Instance(), first);
    // Two controllers were made but the list holds one entry, so the duplicate asked for nothing.
    EXPECT_EQ(Permission::requests(), std::vector<std::string>{"android.permission.READ_EXTERNAL_STORAGE"});
}

TEST_F(AdvertsTest, InterstitialComesWhenTheCooldownRunsOutAndWaitsWhenNoneIsReady) {
    // Set before the controller exists; otherwise the due advert would show itself in the first
    // update and the waiting state could not be seen.
    AdvertService::SetReady(AdController::VideoAd, false);
    AdController* controller = MakeController(90);
    Step(2);
    EXPECT_TRUE(AdController::isAvalible) << "90 s of cooldown are due at the first update";
    EXPECT_EQ(AdvertService::showCount("video"), 0);
    const float held = controller->cooldown;
    Step(30);
    EXPECT_FLOAT_EQ(controller->cooldown, held) << "a due advert stops the cooldown";

    AdvertService::SetReady(AdController::VideoAd, true);
    AdController::ShowAd();
    EXPECT_EQ(AdvertService::showCount("video"), 1);
    EXPECT_TRUE(AdvertService::showing());
    EXPECT_FALSE(AdController::isAvalible);
    // No frame has run since ShowAd, so the call itself restarts the count from 0, not from the
    // initial 90.
    EXPECT_FLOAT_EQ(controller->cooldown, 0.0f);
    EXPECT_EQ(log().Count("SHOW INTERVAL!!!!!!!!!!!!!!!"), 1);
}

TEST_F(AdvertsTest, InterstitialPausesTheGameAndCanBeSkippedAfterFiveSeconds) {
    MakeController(90);
    Step();
    ASSERT_TRUE(AdvertService::showing());
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the game stands still behind the advert";
    GameObject* skip = GameObject::Find(AdvertService::kSkipButtonName);
    EXPECT_EQ(skip, nullptr) << "no skip button in the first seconds";
    // A skip before the limit is ignored, so the advert is still showing afterwards.
    AdvertService::Skip();
    EXPECT_TRUE(AdvertService::showing());

    // The advert's own time passes the 5 s limit although the game's time scale is 0; if it
    // followed the scaled clock, the skip button would never come.
    StepSeconds(5.1f);
    ASSERT_TRUE(AdvertService::canSkip());
    ASSERT_NE(GameObject::Find(AdvertService::kSkipButtonName), nullptr);
    AdvertService::Skip();
    EXPECT_FALSE(AdvertService::showing());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(AdvertsTest, PlayerWhoSwitchedInterstitialsOffGetsNone) {
    // Overrides the permission given in SetUp, and does so before the controller is made, since a
    // cooldown time of 90 would bring the advert at the first update.
    AdvertService::SetInterstitialsAllowed(false);
    MakeController(90);
    Step(3);
    EXPECT_EQ(AdvertService::showCount("video"), 0);
    EXPECT_TRUE(AdvertService::IsReady(AdController::RewardedVideoAd)) << "rewarded videos stay the player's choice";
}

TEST_F(AdvertsTest, CheckTimerPullsTheCooldownBackTo75) {
    AdController* controller = MakeController(600);
    Step();
    // 75 acts as an upper limit: 80 is pulled down to it, while 60 and 75 itself stay as they are.
    for (auto [before, after] : {std::pair{80.0f, 75.0f}, {60.0f, 60.0f}, {75.0f, 75.0f}}) {
        controller->cooldown = before;
        controller->CheckTimer();
        EXPECT_FLOAT_EQ(controller->cooldown, after) << before;
    }
    controller->OnisAvalible(true);
    EXPECT_TRUE(AdController::isAvalible);
}

// The reward is paid only for a video watched to its end, once.
TEST_F(AdvertsTest, RewardedVideoPaysOnlyWhenFinished) {
    MakeController(600);
    auto* button = MakeWith<RewardButton>("reward");
    int paid = 0;
    button->onSuccess.AddListener([&] { ++paid; });
    Step();

    button->ShowRewardedVideo();
    ASSERT_TRUE(AdvertService::showing());
    // Half a second past the 10 s length, so the video ends by itself and counts as finished.
    StepSeconds(10.5f);
    EXPECT_FALSE(AdvertService::showing());
    EXPECT_EQ(paid, 1);
    Step(10);
    EXPECT_EQ(paid, 1);

    button->ShowRewardedVideo();
    // Six seconds lie between the skip point at 5 and the end at 10, so this show ends as skipped
    // and the count stays at 1.
    StepSeconds(6.0f);
    AdvertService::Skip();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(log().Count("The player skipped the video - DO NOT REWARD!"), 1);

    AdvertService::FailNextShow();
    // The failure is reported during the call, which is why the log is read without stepping a
    // frame.
    button->ShowRewardedVideo();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(log().Count("Video failed to show"), 1);
}

TEST_F(AdvertsTest, RewardedRequestPassesTheResultOnAndNothingWhenNotReady) {
    MakeController(600);
    Step();
    std::vector<ShowResult> results;
    AdvertService::SetReady(AdController::RewardedVideoAd, false);
    AdController::ShowRewardedAd([&](ShowResult r) { results.push_back(r); });
    EXPECT_FALSE(AdvertService::showing());
    EXPECT_FALSE(AdController::Instance().cachedCallback) << "a request that is not ready changes nothing";

    AdvertService::SetReady(AdController::RewardedVideoAd, true);
    AdController::ShowRewardedAd([&](ShowResult r) { results.push_back(r); });
    StepSeconds(5.5f);
    AdvertService::Skip();
    // One entry proves two things: the first request, refused as not ready, never reached its
    // callback, and the second delivered its result once.
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});
    EXPECT_FALSE(AdController::Instance().cachedCallback);
}

TEST_F(AdvertsTest, NoticesStackDownwardAndFadeAway) {
    auto* panel = MakeWith<TemplateUsage>("TemplateUsage");
    panel->CreateNotification("first");
    // The 60 frames put about a second between the two notices, so that later the first has passed
    // its ten seconds while the second is still under them.
    Step(60);
    panel->CreateNotification("second");
    Step();
    ASSERT_EQ(panel->notifications.size(), 2u);
    // Finds a notice by its text in the last drawn frame. A text that was not drawn gives a
    // default Rect.
    auto boxAt = [&](const std::string& text) {
        for (const auto& c : GuiSystem::Get().lastFrame().calls)
            if (c.text == text) return c.rect;
        return Rect();
    };
    EXPECT_FLOAT_EQ(boxAt("first").y, 10.0f);
    // One row below the first: 10 + 35 = 45.
    EXPECT_FLOAT_EQ(boxAt("second").y, 45.0f);
    EXPECT_LT(panel->notifications[0]->lifeTime, 10.0f);

    StepSeconds(9.5f);
    ASSERT_EQ(panel->notifications.size(), 1u) << "the first notice is gone after its ten seconds";
    EXPECT_EQ(panel->notifications[0]->notificationInfo, "second");
    Step();
    EXPECT_EQ(panel->notifications[0]->idNotification, 0) << "the rest move up a row";
    EXPECT_FLOAT_EQ(boxAt("second").y, 10.0f);
}

TEST_F(AdvertsTest, PermissionRequestReportsWhatTheServiceAnswered) {
    // Each answer has its own status; a refusal with no further asking must not be folded into a
    // plain denial.
    struct Case {
        PermissionResult answer;
        PermissionStatus status;
    };
    for (const Case c : {Case{PermissionResult::Granted, PermissionStatus::Granted},
                         Case{PermissionResult::Denied, PermissionStatus::Denied},
                         Case{PermissionResult::DeniedAndDontAskAgain, PermissionStatus::DeniedForever}}) {
        Permission::SetResponder([&](const std::string&) { return c.answer; });
        EXPECT_EQ(AndroidPermissions::RequestPermission(AndroidPermissions::VIBRATE_PERMISSION), c.status);
    }
    EXPECT_TRUE(AndroidPermissions::CheckPermission(AndroidPermissions::STORAGE_PERMISSION));
}

}  // namespace
}  // namespace fc::Packages::Advertisements
