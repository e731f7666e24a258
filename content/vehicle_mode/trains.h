#pragma once
// The four vehicles of the vehicle mode, as a table: their names, colours and
// how they drive, and the builder of each one's model. The showroom shows the
// models on its turntable; the level puts the chosen one on the rails.
//
//   const TrainKind& kind = Train(Global::TrainSelect);
//   fc::GameObject* model = BuildTrainModel(parent, kind);
#include <array>
#include <string>

#include "engine/core/math.h"

namespace fc {
class GameObject;
class Transform;
}  // namespace fc

namespace firecity::content {

struct TrainKind {
    const char* name;   // shown in the showroom
    const char* blurb;  // one line on how it drives
    fc::Color body, trim;
    float length;       // metres, bumper to bumper
    float mass;         // kg
    float torque;       // the drive model's torque factor
    float brakeTorque;  // N m per braked wheel
    bool cab;           // a driver's cab at the front (else a boxy body all along)
    bool chimney;       // a steam engine's chimney
};

inline constexpr int kTrainCount = 4;

// Each a little stronger than the one before: the first is free, the others cost 1000. The drive model
// builds up about ten times its torque factor at the wheels, so small factors give train-like pulls.
// clang-format off
inline constexpr std::array<TrainKind, kTrainCount> kTrains{{
    // name           blurb                          body                        trim                        len  mass  torque brake  cab  chimney
    {"SHUNTER",      "Small and slow, brakes well", {0.95f, 0.75f, 0.1f, 1},  {0.15f, 0.15f, 0.15f, 1},  9,  2400, 6.0f,  1800, true,  false},
    {"STEAM ENGINE", "Heavy, pulls hard",           {0.12f, 0.35f, 0.2f, 1},  {0.75f, 0.1f, 0.1f, 1},    11, 3200, 9.0f,  2000, true,  true},
    {"DIESEL",       "Quick off the mark",          {0.8f, 0.15f, 0.12f, 1},  {0.95f, 0.95f, 0.95f, 1},  12, 3000, 9.5f,  2300, true,  false},
    {"EXPRESS",      "The fastest on the line",     {0.2f, 0.35f, 0.85f, 1},  {0.9f, 0.9f, 0.95f, 1},    13, 2900, 10.5f, 2600, false, false},
}};
// clang-format on

// Index clamped to the table.
const TrainKind& Train(int index);

// Where the model's four wheels sit (front right, front left, back right, back left), local to the model.
std::array<fc::Vector3, 4> WheelPlaces(const TrainKind& kind);
inline constexpr float kWheelRadius = 0.45f;

// The model's look, with its front towards +Z and its wheels on the ground at
// y = 0: body, cab, windows, buffers, chimney; no colliders. Its four wheel
// objects are children named "wheel_FR", "wheel_FL", "wheel_BR", "wheel_BL".
fc::GameObject* BuildTrainModel(fc::Transform& parent, const TrainKind& kind, const std::string& name);

}  // namespace firecity::content
