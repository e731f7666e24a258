#pragma once
// Whether the game scene lays pedestrians in the town: the spawn points
// "point_man" round every block and the spawner "res_man" riding with the fire
// engine. On unless turned off (firecity --no-pedestrians, for a quieter town
// or to compare a run without them).
//
//   content::SetPedestrians(false);   // before the game scene loads
#include "engine/core/statics.h"

namespace firecity::content {

void SetPedestrians(bool on);
bool PedestriansOn();

void ResetPedestrians();
inline const bool kPedestriansResetRegistered = fc::Statics::OnReset(&ResetPedestrians);

}  // namespace firecity::content
