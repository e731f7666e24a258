#pragma once
// Whether the game scene lays pedestrians in the town: the spawn points
// "point_man" round every block and the spawner "res_man" riding with the fire
// engine. Off unless asked for (firecity --pedestrians): the town's people are
// whole, but the autopilot's combat missions are tuned to the town without
// them and do not all finish with them yet.
//
//   content::SetPedestrians(true);   // before the game scene loads
#include "engine/core/statics.h"

namespace firecity::content {

void SetPedestrians(bool on);
bool PedestriansOn();

void ResetPedestrians();
inline const bool kPedestriansResetRegistered = fc::Statics::OnReset(&ResetPedestrians);

}  // namespace firecity::content
