#pragma once
// A desktop stand-in for a mobile ads network. It answers the four calls a
// game makes of such a network (initialise, is a placement ready, fetch its
// content, show it) and plays a full-screen "house advert" in place of a
// video: a picture and two lines that the game supplies, a countdown, and a
// skip button that appears after a few seconds. When the advert ends it
// reports Finished; skipped, Skipped; a show that cannot start, Failed. The
// game's time stands still while it shows (a phone pauses the game behind a
// full-screen advert), and the advert's canvas covers every other control.
//
//   AdvertService::Initialize(gameId, false);
//   if (AdvertService::IsReady("rewardedVideo"))
//       if (auto ad = AdvertService::GetPlacementContent("rewardedVideo"))
//           AdvertService::Show(*ad, [](ShowResult r) { ... });
//
// Interstitials (every placement not named rewarded) are off until
// SetInterstitialsAllowed(true): the window turns them on unless the player
// switched them off; headless runs, tests and the autopilot play without.
// Tests steer it further: SetReady, FailNextShow, Skip, Advance.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/statics.h"
#include "engine/render/texture.h"

namespace fc {

// The network's show results, with the values the network uses.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

// What a placement holds. Only showable adverts are played.
struct AdvertContent {
    std::string placement;
    bool showable = true;
};

// The game's own artwork for the house advert.
struct HouseAdvert {
    std::string title;
    std::string line;
    TexturePtr picture;  // optional
    Color background{0.08f, 0.08f, 0.12f, 1.0f};
    Color accent{1.0f, 0.55f, 0.1f, 1.0f};
};

class AdvertService {
public:
    // Object names of the overlay, for tests and the autopilot.
    static constexpr const char* kOverlayName = "AdvertOverlay";
    static constexpr const char* kSkipButtonName = "advert_skip_btn";
    static constexpr const char* kCountdownName = "advert_countdown";

    // How long an advert runs and when it may be skipped, in real seconds.
    struct Timing {
        float length = 15.0f;         // a short video's length
        float skippableAfter = 5.0f;  // the familiar five seconds before "skip"
    };

    static void Initialize(std::string gameId, bool testMode);
    static bool initialized();
    static const std::string& gameId();
    static bool testMode();

    // A placement is ready unless a test said otherwise, no advert is playing,
    // and (for interstitials, the non-rewarded placements) the player allows them.
    static bool IsReady(std::string_view placement);
    static std::optional<AdvertContent> GetPlacementContent(std::string_view placement);
    // Plays the advert. The callback, when given, is called once with the
    // result, after the game's time runs again.
    static void Show(const AdvertContent& content, std::function<void(ShowResult)> onFinish = {});

    static void SetArtwork(HouseAdvert artwork);
    static void SetTiming(Timing timing);
    static Timing timing();
    // Placements named here are the rewarded ones, always the player's choice;
    // all others count as interstitials.
    static void SetRewardedPlacement(std::string placement);
    static void SetInterstitialsAllowed(bool allowed);
    static bool interstitialsAllowed();

    // The playing advert.
    static bool showing();
    static const std::string& showingPlacement();
    static float remaining();
    static bool canSkip();
    // Ends the playing advert as skipped, when it can be skipped.
    static void Skip();
    // Moves the playing advert on by real seconds (the overlay does it each frame).
    static void Advance(float seconds);

    // For tests: a placement that has nothing ready, a show that fails.
    static void SetReady(std::string_view placement, bool ready);
    static void FailNextShow();
    static int showCount(std::string_view placement);

    static void Reset();
};

inline const bool kAdvertServiceResetRegistered = Statics::OnReset(&AdvertService::Reset);

}  // namespace fc
