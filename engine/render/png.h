#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/texture.h"

namespace fc {

// Encodes bottom-up RGBA pixels as a PNG (whose rows run top-down). With
// alpha false the file has three channels. Empty on bad sizes.
std::vector<uint8_t> EncodePng(const std::vector<Color32>& bottomUp, int width, int height, bool alpha = true);

}  // namespace fc
