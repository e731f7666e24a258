#pragma once
// The headless frame loop: the scene runs for --frames frames at the fixed
// frame time --dt with no window and no sound, and every change of the
// on-screen texts is printed as a line. With --screenshot the picture the
// cameras clear the screen to is written at the end.
#include "app/options.h"

namespace fc {
class World;
}

namespace firecity::app {

// The exit status: 0, or 1 when the screenshot could not be written.
int RunHeadless(const Options& options, fc::World& world);

}  // namespace firecity::app
