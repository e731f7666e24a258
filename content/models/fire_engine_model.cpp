/*
 * Assembles the fire engine's look from primitive shapes parented to the transform it is given, at
 * fixed positions in that transform's space. BuildFireEngineBody runs the cab, body and ladder
 * builders, which share no state but rely on matching numbers: trim is placed against the faces of
 * the large boxes, so moving or resizing a box means moving its trim too. Left and right parts
 * share a name, so a lookup by name cannot tell them apart. DressWheel is separate and is called
 * for each tyre.
 */
#include "content/models/fire_engine_model.h"

#include <string>

#include "content/build_kit.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"

namespace firecity::content {
namespace {

constexpr fc::Color kRed{0.78f, 0.06f, 0.05f, 1};
constexpr fc::Color kDarkRed{0.55f, 0.04f, 0.04f, 1};
constexpr fc::Color kChrome{0.8f, 0.8f, 0.82f, 1};
constexpr fc::Color kAluminium{0.68f, 0.7f, 0.72f, 1};
constexpr fc::Color kBlack{0.07f, 0.07f, 0.08f, 1};
constexpr fc::Color kGlass{0.2f, 0.3f, 0.4f, 1};
constexpr fc::Color kStripe{0.98f, 0.86f, 0.18f, 1};

using fc::PrimitiveType;

fc::GameObject* Box(fc::Transform& t, const std::string& name, fc::Color c, fc::Vector3 at, fc::Vector3 size) {
    return Shape(PrimitiveType::Cube, name, c, t, at, size);
}

// A lamp that glows in its own colour (headlamps, tail lamps).
void Glowing(fc::Transform& t, const std::string& name, fc::Color c, fc::Vector3 at, fc::Vector3 size) {
    auto m = fc::Material::Create(name, c);
    // Emission is 0.9 of the lamp's colour per channel: a red of 1 glows at 0.9.
    m->emission = {c.r * 0.9f, c.g * 0.9f, c.b * 0.9f, 1};
    // White is only a placeholder here, since the next line replaces the box's material with the
    // glowing one.
    fc::GameObject* go = Box(t, name, fc::Color::white(), at, size);
    go->GetComponent<fc::Renderer>()->setSharedMaterial(m);
}

void Cab(fc::Transform& t) {
    Box(t, "cab", kRed, {0, 1.85f, 2.6f}, {2.4f, 1.9f, 1.8f});
    Box(t, "cab_roof", kDarkRed, {0, 2.83f, 2.55f}, {2.3f, 0.08f, 1.7f});
    // The cab's front face is at 2.6 + 0.9 = 3.5. Centred at 3.51 and 0.04 thick, the glass ends
    // at 3.53 and stands clear of the red.
    Box(t, "windscreen", kGlass, {0, 2.25f, 3.51f}, {2.1f, 0.8f, 0.04f});
    for (float x : {-1.21f, 1.21f}) {
        Box(t, "side_window", kGlass, {x, 2.3f, 2.85f}, {0.04f, 0.6f, 0.9f});
        Box(t, "door_line", kDarkRed, {x, 1.6f, 2.25f}, {0.03f, 1.3f, 0.04f});
        Box(t, "mirror", kBlack, {x * 1.12f, 2.3f, 3.35f}, {0.08f, 0.35f, 0.2f});
    }
    Box(t, "grille", kBlack, {0, 1.25f, 3.51f}, {1.3f, 0.55f, 0.04f});
    Box(t, "bumper", kChrome, {0, 0.72f, 3.55f}, {2.5f, 0.28f, 0.16f});
    for (float x : {-0.9f, 0.9f}) Glowing(t, "headlamp", {1, 0.97f, 0.85f, 1}, {x, 1.2f, 3.52f}, {0.36f, 0.22f, 0.04f});
    // The light bar's base; the beacons sit on it.
    Box(t, "light_bar", kBlack, {0, 2.9f, 2.7f}, {1.9f, 0.1f, 0.34f});
}

void Body(fc::Transform& t) {
    Box(t, "chassis", kBlack, {0, 0.72f, -0.2f}, {2.2f, 0.3f, 7.2f});
    Box(t, "body", kRed, {0, 1.62f, -0.95f}, {2.4f, 1.7f, 4.9f});
    for (float x : {-1.0f, 1.0f}) {
        // The body's sides are at 1.2, so trim centred at 1.215 straddles the surface: the stripe,
        // 0.02 thick, runs from 1.205 to 1.225. The sign of x picks the side.
        const float face = x * 1.215f;
        Box(t, "stripe", kStripe, {face, 0.98f, -0.2f}, {0.02f, 0.14f, 6.8f});
        // Three roller-shutter lockers, their ribs and handles.
        for (float z : {-2.55f, -1.0f, 0.55f}) {
            Box(t, "locker", kAluminium, {face, 1.72f, z}, {0.03f, 1.15f, 1.35f});
            for (int rib = 0; rib < 4; ++rib)
                Box(t, "rib", {0.55f, 0.56f, 0.58f, 1}, {face * 1.004f, 1.3f + 0.28f * static_cast<float>(rib), z},
                    {0.02f, 0.03f, 1.3f});
            // The factor moves the handle out to about 1.225, so its outer face passes the
            // locker's, 1.235 against 1.23.
            Box(t, "handle", kBlack, {face * 1.008f, 1.2f, z}, {0.02f, 0.06f, 0.4f});
        }
        Box(t, "step", kAluminium, {x * 0.9f, 0.55f, 1.5f}, {0.5f, 0.06f, 0.5f});
    }
    // The back: the hose reel between two tail lamps.
    Box(t, "rear", kDarkRed, {0, 1.62f, -3.41f}, {2.3f, 1.6f, 0.04f});
    // Turned 90 degrees about x, so that the cylinder's axis points along the engine and its round
    // face looks backwards.
    fc::GameObject* reel = Shape(PrimitiveType::Cylinder, "hose_reel", {0.85f, 0.75f, 0.2f, 1}, t, {0, 1.5f, -3.55f},
                                 {0.9f, 0.12f, 0.9f}, {90, 0, 0});
    // As a child of the reel, the hub takes on its turn and scale: 0.35 x 0.9 = 0.315 across, and
    // 1.3 times as long, so it sticks out at both ends.
    Shape(PrimitiveType::Cylinder, "reel_hub", kChrome, reel->transform(), {0, 0, 0}, {0.35f, 1.3f, 0.35f});
    for (float x : {-1.0f, 1.0f})
        Glowing(t, "tail_lamp", {1, 0.1f, 0.08f, 1}, {x, 0.95f, -3.43f}, {0.25f, 0.2f, 0.04f});
}

void Ladder(fc::Transform& t) {
    constexpr float kX = 0.62f, kY = 2.62f, kZ = -0.9f, kLength = 5.4f;
    for (float side : {-0.3f, 0.3f}) Box(t, "ladder_rail", kChrome, {kX + side, kY, kZ}, {0.07f, 0.09f, kLength});
    // Rungs run from z = -3.35 to 1.6 in steps of 0.45, inside rails that span -3.6 to 1.8. A new
    // kLength needs a new rung count.
    for (int i = 0; i < 12; ++i)
        Box(t, "ladder_rung", kChrome, {kX, kY, kZ - kLength * 0.5f + 0.25f + 0.45f * static_cast<float>(i)},
            {0.6f, 0.04f, 0.05f});
    // The rack's top, 2.5 + 0.075, meets the underside of the rails at 2.575, and its bottom sinks
    // slightly into the body's roof at 2.47.
    for (float z : {kZ - 2.0f, kZ + 2.0f}) Box(t, "ladder_rack", kBlack, {kX, kY - 0.12f, z}, {0.8f, 0.15f, 0.1f});
}

}  // namespace

void BuildFireEngineBody(fc::Transform& engine) {
    Cab(engine);
    Body(engine);
    Ladder(engine);
}

void DressWheel(fc::Transform& tyre) {
    // The tyre is a unit cylinder flattened along its axis; the rim sits just proud of it on both sides.
    Shape(PrimitiveType::Cylinder, "rim", kAluminium, tyre, {0, 0, 0}, {0.62f, 1.08f, 0.62f});
    // Longer than the rim, 1.16 against 1.08, so the hub shows past it on both sides whatever the
    // tyre's size.
    Shape(PrimitiveType::Cylinder, "hub", kBlack, tyre, {0, 0, 0}, {0.22f, 1.16f, 0.22f});
}

}  // namespace firecity::content
