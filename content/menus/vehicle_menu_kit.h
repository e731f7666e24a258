#pragma once
// Builders the vehicle-mode menus share: 3D buttons that report their name to
// MyButtomEvents (a white plate with a collider, ButtonMy and a label in
// front), 3D texts, and a canvas slider with its track, fill and handle.
//
//   Button3D(root, "NextTrain", ">", {4, 1.2f, 0});
//   fc::Slider* s = MakeSlider(*panel, "slider0", {kTopLeft, {20, -80}, {260, 24}}, 0, 5);
#include <string>

#include "content/ui_factory.h"
#include "engine/core/math.h"
#include "engine/core/statics.h"

namespace fc {
class GameObject;
class Slider;
class TextMesh;
class Transform;
}  // namespace fc

namespace firecity::content {

inline constexpr fc::Vector3 kButtonSize{1.9f, 0.6f, 0.15f};

fc::GameObject* Button3D(fc::Transform& parent, const std::string& name, const std::string& label, fc::Vector3 at,
                         fc::Vector3 size = kButtonSize);
fc::TextMesh* Text3D(fc::Transform& parent, const std::string& name, const std::string& text, fc::Vector3 at,
                     float height = 0.35f, fc::Color color = fc::Color::white());
// Whole-number slider from minValue to maxValue.
fc::Slider* MakeSlider(fc::GameObject& parent, const std::string& name, const Place& place, float minValue,
                       float maxValue);

// Whether the next showroom visit skips its first page: set when the level menu is built, so coming back
// from the levels opens on the garage; used up by the showroom that reads it.
struct ShowroomEntry {
    static inline bool onGarage = false;
    static void Reset() { onGarage = false; }
};
inline const bool kShowroomEntryResetRegistered = fc::Statics::OnReset(&ShowroomEntry::Reset);

}  // namespace firecity::content
