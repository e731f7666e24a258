/*
 * Turns a planned building box into stacked blocks: a shop-front ground floor, one or two upper
 * sections, roof slabs and rooftop units. Colour and height pick the facade style, while a hash of
 * the building's index settles the variation, so the same box and index give the same building. No
 * state is kept between calls. The ground's tint is worked out separately from the location's
 * settings.
 */
#include "content/location/dressing.h"

#include <algorithm>
#include <cmath>

#include "content/build_kit.h"
#include "content/materials.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace firecity::content {
namespace {

// Warm, reddish colours read as brick; tall buildings are offices of glass;
// the rest plaster.
FacadeStyle StyleFor(const Box& b) {
    // Height is tested first, so a tall reddish building is still an office.
    if (b.size.y > 26.0f) return FacadeStyle::Office;
    if (b.color.r > b.color.b + 0.15f) return FacadeStyle::Brick;
    return FacadeStyle::Plaster;
}

fc::Color Lighter(fc::Color c, float toWhite) {
    return {c.r + (1 - c.r) * toWhite, c.g + (1 - c.g) * toWhite, c.b + (1 - c.b) * toWhite, 1};
}

// Zero maps to zero, so the caller adds a constant to keep index 0 from hashing to it.
uint32_t Mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    return h;
}

}  // namespace

fc::GameObject* DressedBuilding(const Box& b, uint32_t index, fc::Transform& parent) {
    // The style is read from the plan's colour, before lightening: a red-blue gap of 0.16 is
    // brick, but lightened it shrinks to 0.12 and would read as plaster.
    const FacadeStyle style = StyleFor(b);
    const uint32_t h = Mix(index * 2654435761u + 12345u);
    const fc::Color colour = Lighter(b.color, 0.25f);
    const fc::MaterialPtr facade = materials::Facade(style, colour, h);
    const float base = b.center.y - b.size.y * 0.5f;
    // This is a world height, not an offset from base, so the box must start below it and end
    // above it.
    const float top = b.center.y + b.size.y * 0.5f;
    // The ground floor's shop fronts, then the storeys above.
    const float groundTop = materials::kFloorHeight;
    fc::GameObject* go = Block(parent, "building", {b.center.x, (base + groundTop) * 0.5f, b.center.z},
                               {b.size.x, groundTop - base, b.size.z}, materials::ShopFronts(colour, h), Solid::Yes);
    // Tall buildings on roomy lots step back above a few floors, so skylines vary.
    const float inset = 1.5f + static_cast<float>(h % 3) * 0.5f;
    // With h % 3 at 1 or 2 the inset is 2 or 2.5 m, so the narrower side must exceed 16 or 18 m.
    const bool setback = b.size.y > 18.0f && std::min(b.size.x, b.size.z) > 4.0f * inset + 8.0f && h % 3 != 0;
    float upperBase = groundTop;
    if (setback) {
        // The lower part takes 55, 65 or 75% of the height in whole floors: 30 m at 55% gives 5.
        const float floors = std::round(b.size.y * (0.55f + 0.1f * static_cast<float>((h >> 4) % 3)) / 3.3f);
        const float lowTop = std::max(groundTop + 2 * materials::kFloorHeight, floors * materials::kFloorHeight);
        Block(parent, "building_lower", {b.center.x, (groundTop + lowTop) * 0.5f, b.center.z},
              {b.size.x, lowTop - groundTop, b.size.z}, facade, Solid::Yes);
        Block(parent, "roof", {b.center.x, lowTop + 0.05f, b.center.z}, {b.size.x - 0.6f, 0.3f, b.size.z - 0.6f},
              materials::Roof(), Solid::No);
        upperBase = lowTop;
    }
    const float upperInset = setback ? inset : 0.0f;
    Block(parent, "building_upper", {b.center.x, (upperBase + top) * 0.5f, b.center.z},
          {b.size.x - 2 * upperInset, top - upperBase, b.size.z - 2 * upperInset}, facade, Solid::Yes);
    const fc::Vector3 footprint = setback ? fc::Vector3(b.size.x - 2 * inset, 0, b.size.z - 2 * inset) : b.size;
    // The roof, a parapet's worth above the walls, and a unit or two on it.
    const fc::Vector3 roof{footprint.x - 0.6f, 0.3f, footprint.z - 0.6f};
    Block(parent, "roof", {b.center.x, top + 0.05f, b.center.z}, roof, materials::Roof(), Solid::No);
    const int units = 1 + static_cast<int>(h % 3);
    for (int i = 0; i < units; ++i) {
        const uint32_t r = Mix(h + static_cast<uint32_t>(i) * 97u);
        // Units are at most 3.5 m wide, so the 5 m margin keeps them inside the walls on
        // footprints over 5 m.
        const float fx = (static_cast<float>(r % 100) / 100.0f - 0.5f) * (footprint.x - 5.0f);
        const float fz = (static_cast<float>((r / 100) % 100) / 100.0f - 0.5f) * (footprint.z - 5.0f);
        const float w = 1.5f + static_cast<float>((r >> 20) % 3);
        Block(parent, "roof_unit", {b.center.x + fx, top + 0.2f + 0.6f, b.center.z + fz}, {w, 1.2f, w * 0.7f},
              fc::Color(0.62f, 0.63f, 0.64f, 1), Solid::No);
    }
    // Only the ground-floor block is returned; the other blocks hang from the same parent, not
    // from it.
    return go;
}

fc::MaterialPtr GroundMaterial(const LocationSettings& settings) {
    // The picture is green already; the location's ground colour shifts it.
    const fc::Color g = settings.ground;
    // The divisors equal the default ground colour, which therefore gives a neutral tint of 1; a
    // red of 0.64 would give 2 and is capped at 1.4.
    const fc::Color tint{std::min(1.4f, g.r / 0.32f), std::min(1.4f, g.g / 0.45f), std::min(1.4f, g.b / 0.27f), 1};
    return materials::Grass(tint);
}

}  // namespace firecity::content
