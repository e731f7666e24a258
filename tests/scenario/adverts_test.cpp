// The adverts in the shipped scenes: FILL TANK plays the rewarded video and
// fills the tank only when it has run to its end; the services are made once
// and outlive scene loads.
#include <gtest/gtest.h>

#include "content/names.h"
#include "content/scenes.h"
#include "content/services.h"
#include "engine/core/time.h"
#include "engine/kits/advert_service.h"
#include "engine/scene/game_object.h"
#include "engine/ui/ui_driver.h"
#include "game/firetruck/control.h"
#include "packages/advertisements/ad_controller.h"
#include "tests/scenario/game_scene_fixture.h"

namespace firecity {
namespace {

using fc::Packages::Advertisements::AdController;

class AdvertsInTheGame : public test::GameSceneFixture {
protected:
    // Returns void because ASSERT_NE needs that. The frames stepped after the click let its
    // effects show before the caller checks them.
    void PressFillTank() {
        fc::GameObject* button = fc::GameObject::Find(Names::FillTankButton);
        ASSERT_NE(button, nullptr);
        fc::UiDriver::Click(*button);
        Step(3);
    }
};

TEST_F(AdvertsInTheGame, FillTankPaysOnlyForAVideoWatchedToTheEnd) {
    control->waterbarcurrent = 10;
    PressFillTank();
    ASSERT_TRUE(fc::AdvertService::showing());
    EXPECT_EQ(fc::AdvertService::showingPlacement(), AdController::RewardedVideoAd);
    // Play stands still during the video, yet the steps below still bring the video to its end.
    EXPECT_EQ(fc::Time::timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(control->waterbarcurrent, 10) << "no water before the video has run";

    // Half a second past the full length, so the end is surely reached; only then does the tank go
    // from 10 to 100000.
    StepSeconds(fc::AdvertService::timing().length + 0.5f);
    EXPECT_FALSE(fc::AdvertService::showing());
    EXPECT_FLOAT_EQ(control->waterbarcurrent, 100000);

    // The first video left the tank full, so it is lowered again; otherwise a wrongly paid skip
    // could not be told from no payment.
    control->waterbarcurrent = 10;
    PressFillTank();
    // Waits until just after skipping is allowed, when the skip button must be there to click.
    StepSeconds(fc::AdvertService::timing().skippableAfter + 0.5f);
    fc::GameObject* skip = fc::GameObject::Find(fc::AdvertService::kSkipButtonName);
    ASSERT_NE(skip, nullptr);
    fc::UiDriver::Click(*skip);
    Step(3);
    EXPECT_FALSE(fc::AdvertService::showing());
    EXPECT_FLOAT_EQ(control->waterbarcurrent, 10) << "a skipped video pays nothing";
}

// The address is taken before the scene loads and compared after them. The count rules out a
// second controller, and the address rules out a single one that replaced the first.
TEST_F(AdvertsInTheGame, OneControllerForTheWholeGame) {
    AdController* controller = &AdController::Instance();
    EXPECT_EQ(controller->cooldownTime, content::kInterstitialCooldown);
    LoadScene("MainMenu");
    Step(2);
    LoadScene("GameMenu");
    Step(2);
    EXPECT_EQ(fc::FindObjectsOfType<AdController>().size(), 1u);
    EXPECT_EQ(&AdController::Instance(), controller);
}

}  // namespace
}  // namespace firecity
