#pragma once
// The autopilot's eyes on the physics world. While a LookOnly lives, rays and
// other physics queries see the world as the last physics step left it and
// change nothing in it: bringing the world up to date for a query reorders
// its contact pairs, so a game the autopilot looked at would play on
// differently from its recorded input replayed without it.
//
//   const LookOnly look;
//   fc::Physics::Raycast(...);
#include "engine/physics/physics.h"

namespace firecity::app {

class LookOnly {
public:
    LookOnly() : was_(fc::Physics::autoSyncTransforms()) { fc::Physics::setAutoSyncTransforms(false); }
    ~LookOnly() { fc::Physics::setAutoSyncTransforms(was_); }
    LookOnly(const LookOnly&) = delete;
    LookOnly& operator=(const LookOnly&) = delete;

private:
    bool was_;
};

}  // namespace firecity::app
