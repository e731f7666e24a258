/*
 * Turns one row of the train table into a model of scaled primitives whose lengthwise layout
 * follows from the row's length. The builder makes a root under the given parent, adds the frame,
 * then one of two body styles, then lamps and wheels. Parts are placed relative to that root,
 * front at +Z, with body heights counted up from the top of the frame. WheelPlaces, which the
 * builder also uses, gives the wheel centres without building anything.
 */
#include "content/vehicle_mode/trains.h"

#include <algorithm>

#include "content/build_kit.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace firecity::content {

namespace {

using fc::PrimitiveType;
using fc::Vector3;

constexpr fc::Color kGlass{0.55f, 0.8f, 0.95f, 1};
constexpr fc::Color kTyre{0.12f, 0.12f, 0.12f, 1};
constexpr fc::Color kLamp{1, 0.95f, 0.7f, 1};
constexpr fc::Color kTail{0.9f, 0.1f, 0.05f, 1};
constexpr float kWidth = 2.6f;
constexpr float kDeck = 0.9f;  // top of the frame

}  // namespace

// An index outside the table gives the nearest end instead of reading past it: -1 gives row 0 and
// 7 gives row 3. The reference points into the constant table, so it does not expire.
const TrainKind& Train(int index) {
    return kTrains[static_cast<size_t>(std::clamp(index, 0, kTrainCount - 1))];
}

// Axles sit 1.6 in from each end and wheels 0.25 in from each side: length 9 gives z = 2.9 and x =
// 1.05. Centres are one radius up, so the rims touch y = 0. The order must match the name list in
// BuildTrainModel, which pairs the two by index.
std::array<Vector3, 4> WheelPlaces(const TrainKind& kind) {
    const float z = kind.length * 0.5f - 1.6f;
    const float x = kWidth * 0.5f - 0.25f;
    return {Vector3{x, kWheelRadius, z}, Vector3{-x, kWheelRadius, z}, Vector3{x, kWheelRadius, -z},
            Vector3{-x, kWheelRadius, -z}};
}

fc::GameObject* BuildTrainModel(fc::Transform& parent, const TrainKind& kind, const std::string& name) {
    fc::GameObject* root = Child(name, parent, {});
    fc::Transform& t = root->transform();
    const float half = kind.length * 0.5f;
    // Frame and buffers.
    Shape(PrimitiveType::Cube, "frame", kind.trim, t, {0, kDeck - 0.15f, 0}, {kWidth, 0.3f, kind.length});
    for (float side : {-0.8f, 0.8f}) {
        Shape(PrimitiveType::Cylinder, "buffer", kind.trim, t, {side, kDeck - 0.1f, half + 0.15f}, {0.3f, 0.15f, 0.3f},
              {90, 0, 0});
        Shape(PrimitiveType::Cylinder, "buffer", kind.trim, t, {side, kDeck - 0.1f, -half - 0.15f}, {0.3f, 0.15f, 0.3f},
              {90, 0, 0});
    }
    if (kind.cab) {
        // A long bonnet or boiler ahead of a tall cab at the back.
        const float cabLength = 3.0f;
        // Nose and cab share the length less 0.2 at each end, so a kind with a cab must be longer
        // than 3.4. At length 9 the nose is 5.6 long and runs from -1.3 to 4.3; the cab runs from
        // -4.3 to -1.3, so the two meet.
        const float noseLength = kind.length - cabLength - 0.4f;
        const float noseZ = -half + cabLength + 0.2f + noseLength * 0.5f;
        if (kind.chimney) {
            Shape(PrimitiveType::Cylinder, "boiler", kind.body, t, {0, kDeck + 1.0f, noseZ},
                  {2.0f, noseLength * 0.5f, 2.0f}, {90, 0, 0});
            Shape(PrimitiveType::Cylinder, "chimney", kind.trim, t, {0, kDeck + 2.4f, noseZ + noseLength * 0.3f},
                  {0.6f, 0.5f, 0.6f});
            Shape(PrimitiveType::Cube, "smokebox", kind.trim, t, {0, kDeck + 1.0f, noseZ + noseLength * 0.5f},
                  {1.9f, 1.9f, 0.2f});
        } else {
            Shape(PrimitiveType::Cube, "bonnet", kind.body, t, {0, kDeck + 0.8f, noseZ},
                  {kWidth - 0.5f, 1.6f, noseLength});
            // Slightly larger than the bonnet, so the two never share a plane and flicker.
            Shape(PrimitiveType::Cube, "stripe", kind.trim, t, {0, kDeck + 0.8f, noseZ},
                  {kWidth - 0.45f, 0.3f, noseLength + 0.02f});
        }
        const float cabZ = -half + 0.2f + cabLength * 0.5f;
        Shape(PrimitiveType::Cube, "cab", kind.body, t, {0, kDeck + 1.4f, cabZ}, {kWidth, 2.8f, cabLength});
        Shape(PrimitiveType::Cube, "roof", kind.trim, t, {0, kDeck + 2.9f, cabZ},
              {kWidth + 0.2f, 0.2f, cabLength + 0.3f});
        for (float side : {-1.0f, 1.0f})
            Shape(PrimitiveType::Cube, "window", kGlass, t, {side * (kWidth * 0.5f + 0.01f), kDeck + 1.9f, cabZ},
                  {0.02f, 0.9f, cabLength * 0.6f});
        Shape(PrimitiveType::Cube, "window", kGlass, t, {0, kDeck + 1.9f, cabZ + cabLength * 0.5f + 0.01f},
              {kWidth * 0.7f, 0.9f, 0.02f});
    } else {
        // A streamlined body all along, with a row of windows.
        Shape(PrimitiveType::Cube, "body", kind.body, t, {0, kDeck + 1.3f, -0.5f}, {kWidth, 2.6f, kind.length - 1.0f});
        // The body stops 1 short of the front and the nose fills that space: at length 13 the body
        // runs from -6.5 to 5.5 and the nose from 5.5 to 6.5, before its tilt.
        Shape(PrimitiveType::Cube, "nose", kind.body, t, {0, kDeck + 0.8f, half - 0.5f}, {kWidth, 1.6f, 1.0f},
              {20, 0, 0});
        Shape(PrimitiveType::Cube, "stripe", kind.trim, t, {0, kDeck + 0.9f, -0.5f},
              {kWidth + 0.02f, 0.3f, kind.length - 1.0f});
        for (float side : {-1.0f, 1.0f})
            Shape(PrimitiveType::Cube, "windows", kGlass, t, {side * (kWidth * 0.5f + 0.01f), kDeck + 1.8f, -0.5f},
                  {0.02f, 0.8f, kind.length - 2.5f});
        Shape(PrimitiveType::Cube, "windscreen", kGlass, t, {0, kDeck + 2.0f, half - 1.0f},
              {kWidth * 0.8f, 0.8f, 0.02f});
    }
    // Head and tail lamps.
    for (float side : {-0.9f, 0.9f}) {
        Shape(PrimitiveType::Sphere, "headlamp", kLamp, t, {side, kDeck + 0.3f, half + 0.02f}, {0.3f, 0.3f, 0.1f});
        Shape(PrimitiveType::Sphere, "taillamp", kTail, t, {side, kDeck + 0.3f, -half - 0.02f}, {0.3f, 0.3f, 0.1f});
    }
    // Wheels: objects with no turn of their own, the tyre a cylinder on its side.
    const char* names[] = {"wheel_FR", "wheel_FL", "wheel_BR", "wheel_BL"};
    const auto places = WheelPlaces(kind);
    for (size_t i = 0; i < places.size(); ++i) {
        // The tyre's tilt is on the child, so a spin given to the wheel object carries tyre and
        // spoke together.
        fc::GameObject* wheel = Child(names[i], t, places[i]);
        Shape(PrimitiveType::Cylinder, "tyre", kTyre, wheel->transform(), {},
              {kWheelRadius * 2, 0.12f, kWheelRadius * 2}, {0, 0, 90});
        Shape(PrimitiveType::Cube, "spoke", kind.trim, wheel->transform(), {0, 0, 0},
              {0.14f, kWheelRadius * 1.6f, 0.12f});
    }
    return root;
}

}  // namespace firecity::content
