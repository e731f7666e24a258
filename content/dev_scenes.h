#pragma once
// Scenes for developers, reachable with --scene: "WaypointDemo", the node
// walkers on a small grid of waypoints with counters and click-to-spawn, and
// "AdvertTest", the advert test panel (an interstitial and a rewarded video on
// buttons, with fading notices).
namespace firecity::content {

inline constexpr const char* kWaypointDemoScene = "WaypointDemo";
inline constexpr const char* kAdvertTestScene = "AdvertTest";

void BuildWaypointDemo();
void BuildAdvertTest();

}  // namespace firecity::content
