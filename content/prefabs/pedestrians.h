#pragma once
// The pedestrians: sixteen figures "Man/Ai1".."Man/Ai16", distinct in clothes,
// skin tone, height and build, some of them women (in skirts, with long hair,
// bleeding "Blood_woman"). Each carries its walker (Ai_Man), its death
// (Death_man, added before its health so a shot below zero is seen), its
// health (Player), a character controller, a trigger a little wider than it,
// and an animator whose float "Speed_f" swings the legs and arms. Its shirt is
// the skinned mesh its ragdoll wears at death; each model's ragdoll is built
// to its height and build with its own skin tone and trousers.
//
// Also "Ragdoll/Man", a plain pedestrian ragdoll with a MaterialChanger, and
// the splashes "Blood_man" and "Blood_woman": a burst with a pool on the
// ground below it that stays a while.
//
//   RegisterPedestrians();
//   fc::Resources::Load(Assets::Man + std::to_string(7)).Instantiate(onSidewalk, facing);
namespace firecity::content {

void RegisterPedestrians();

// How long a ragdoll and a blood pool lie in the street, seconds.
inline constexpr float kBodyLifetime = 25.0f;

}  // namespace firecity::content
