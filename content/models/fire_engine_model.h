#pragma once
// How the fire engine looks: a cab with its windows, grille, headlamps and
// bumper, the light bar's base, the body with roller-shutter lockers on both
// sides and the reflective stripe, the ladder on its rack, the hose reel and
// tail lamps at the back. Parts only, no colliders: the engine's hull and
// wheels are built by the fire engine piece. Forward is +z, the ground y 0.
namespace fc {
class Transform;
}

namespace firecity::content {

void BuildFireEngineBody(fc::Transform& engine);

// Dresses a turning tyre with its rim and hub (children, so they turn with it).
void DressWheel(fc::Transform& tyre);

}  // namespace firecity::content
