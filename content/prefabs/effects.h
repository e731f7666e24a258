#pragma once
// The effects family: particle effects spawned by path ("fx_fire" when a
// vehicle burns, "Explosion" when it is lost, "Blood_man" when a pedestrian
// is hit).
//
//   fc::Resources::Load(Assets::Explosion).Instantiate(at, fc::Quaternion::identity());
namespace firecity::content {

void RegisterEffects();

}  // namespace firecity::content
