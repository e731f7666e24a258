#pragma once
// The game's sounds, made in code so no sound files are needed: the click of
// a button, the stations of the engine's radio, and the recipes of the
// engine hum, the siren, the water hiss, clicks, shots, explosions, coins and
// the horn. Every clip carries its samples from the start, so a headless run
// and the window play the same data.
//
//   hum->clip = MakeSound(Recipe::Hum, "engine_hum", 2.0f);
//
// A new sound: a recipe here (a case in Synthesize, its default length), or
// a clip made of tones and noise (fc::AudioClip::CreateTone, CreateNoise).
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace firecity::content {

fc::AudioClipPtr ClickSound();
// A few looping tunes, each a short melody over a bass line.
std::vector<fc::AudioClipPtr> RadioStations();
// The shot of each of the player's seven weapons (slot 0 to 6), each its own.
fc::AudioClipPtr GunSound(int slot);
// The dry click of an empty weapon and of a reload.
fc::AudioClipPtr ReloadSound();
// A barrel or a grenade going off.
fc::AudioClipPtr ExplosionSound();
enum class Recipe { None, Hum, Siren, Hiss, Click, Shot, Explosion, Coin, Horn };

// A mono clip of the recipe, its samples rendered at once (and kept for the
// run, so a scene built again shares them). Seconds 0 takes the recipe's own
// length; looping recipes (hum, siren, hiss) join up end to start.
fc::AudioClipPtr MakeSound(Recipe recipe, const std::string& name, float seconds = 0.0f);
// The recipe a clip name suggests ("engine", "siren", "water", "click",
// "shot", "explosion", "coin", "horn" and their kin), None for anything else.
Recipe RecipeFor(std::string_view name);
// A clip of the recipe its name suggests (silent when none does).
fc::AudioClipPtr NamedLoop(const std::string& name, float seconds);

}  // namespace firecity::content
