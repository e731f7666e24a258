#pragma once
// Stand-in sounds made in code, for clips that have a name but no samples:
// the engine hum, the siren, the water hiss, clicks, shots and explosions.
#include <string_view>
#include <vector>

namespace fc {

// Mono samples in -1..1 for a sound of this name, or empty when the name
// suggests nothing. Looping sounds (hum, siren, hiss) join up end to start.
std::vector<float> SynthesizeSound(std::string_view clipName, float seconds, int frequency);

}  // namespace fc
