#pragma once
// The game's sounds, made in code so no sound files are needed: the click of
// a button, the stations of the engine's radio, and named loops (engine hum,
// water hiss) whose samples the sound backend makes from their names.
#include <string>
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
// A silent clip of this name and length: the window's mixer fills it by name.
fc::AudioClipPtr NamedLoop(const std::string& name, float seconds);

}  // namespace firecity::content
