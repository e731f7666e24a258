#pragma once
// Scenes for developers, reachable with --scene: "WaypointDemo", the node
// walkers on a small grid of waypoints with counters and click-to-spawn, and
// "AdvertTest", the advert test panel (an interstitial and a rewarded video on
// buttons, with fading notices), and "CanvasDemo", the rendering tools.
namespace firecity::content {

inline constexpr const char* kWaypointDemoScene = "WaypointDemo";
inline constexpr const char* kAdvertTestScene = "AdvertTest";
inline constexpr const char* kCanvasDemoScene = "CanvasDemo";

void BuildWaypointDemo();
void BuildAdvertTest();
// "CanvasDemo": the 3D view drawn through the canvas camera at half the screen's resolution, the
// billboard tool photographing a box, and a numbered screenshot taken at frame 30.
void BuildCanvasDemo();

}  // namespace firecity::content
