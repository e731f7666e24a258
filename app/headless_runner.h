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

struct Tape;

// The exit status: 0, or 1 when the screenshot could not be written. With a
// tape the run is recorded, or its input and frame times come from a record
// (and it lasts as long as the record).
int RunHeadless(const Options& options, fc::World& world, Tape* tape = nullptr);

}  // namespace firecity::app
