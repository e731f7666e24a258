/*
 * Overwrites the controller's current water and mission time with fixed amounts; without a
 * controller both calls do nothing.
 */
#include "game/firetruck/getwater.h"

#include "engine/scene/world.h"
#include "game/firetruck/control.h"

namespace firecity {

void GETWATER::Start() {
    control = fc::FindObjectOfType<Control>();
}

void GETWATER::GetWater() {
    if (control) control->waterbarcurrent = 100000.0f;
}

void GETWATER::GetTimer() {
    if (control) control->time = 300.0f;
}

}  // namespace firecity
