#pragma once
// The police family: the enemy cop "Police/Bot" (a figure in a dark blue
// uniform and cap, in one of a few uniform shades, carrying one of four
// weapons, with a health bar over the head), the boss "Police/Boss" (a head
// taller, in black with red bands, firing a heavy machine gun), their limp
// bodies "Police/Ragdoll" and "Police/BossRagdoll", and the health pack
// "_medkit" (a white box with a red cross that a dead cop may leave).
//
// The cop's transform stands at its chest, kBotChestHeight above its feet,
// so shots and sight lines aimed at it meet its body.
//
//   RegisterPolice();
//   gc->bot.push_back(fc::Resources::Load(Assets::PoliceBot));
//   fc::Resources::Load(Assets::Medkit).Instantiate(at, fc::Quaternion::identity());
namespace firecity::content {

void RegisterPolice();

inline constexpr float kBotChestHeight = 1.0f;
// Health a pack gives: a quarter of the player's full 2000.
inline constexpr int kMedkitHealth = 500;

}  // namespace firecity::content
