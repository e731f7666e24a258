/*
 * Assembles the widgets and returns a pointer to each, so the caller can go on setting them up.
 * Button3D makes a plate and hangs its label on it through Text3D. MakeSlider works on a canvas
 * instead: the fill and handle are children of the track, and the Slider on the track gets both
 * rects.
 */
#include "content/menus/vehicle_menu_kit.h"

#include "content/build_kit.h"
#include "content/theme.h"
#include "engine/physics/collider.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/flow/button_my.h"

namespace firecity::content {

namespace {

constexpr fc::Color kLabelInk{0.1f, 0.1f, 0.14f, 1};
constexpr float kFontUnits = 13.0f;  // a text mesh's height is characterSize x 0.1 x this

}  // namespace

fc::TextMesh* Text3D(fc::Transform& parent, const std::string& name, const std::string& text, fc::Vector3 at,
                     float height, fc::Color color) {
    fc::GameObject* go = Child(name, parent, at);
    auto* tm = go->AddComponent<fc::TextMesh>();
    tm->text = text;
    tm->color = color;
    // Solves the formula at kFontUnits for the character size: a height of 0.35 gives 0.35 / 1.3,
    // about 0.27.
    tm->characterSize = height / (0.1f * kFontUnits);
    tm->anchor = fc::TextMesh::Anchor::MiddleCenter;
    tm->alignment = fc::TextMesh::Alignment::Center;
    return tm;
}

fc::GameObject* Button3D(fc::Transform& parent, const std::string& name, const std::string& label, fc::Vector3 at,
                         fc::Vector3 size) {
    // The plate's size is a scale its label inherits, so size.y must not be zero: at 0.6 the label
    // asks for 0.32 / 0.6, about 0.53, and shows 0.32 high.
    fc::GameObject* plate = Shape(fc::PrimitiveType::Cube, name, fc::Color::white(), parent, at, size);
    plate->AddComponent<fc::BoxCollider>();
    plate->AddComponent<ButtonMy>();
    // The label sits just in front of the plate, at the plate's scale undone.
    Text3D(plate->transform(), "label", label, {0, 0, -0.6f}, 0.32f / size.y, kLabelInk);
    return plate;
}

fc::Slider* MakeSlider(fc::GameObject& parent, const std::string& name, const Place& place, float minValue,
                       float maxValue) {
    fc::Image* track = MakeImage(parent, name, place, {0.2f, 0.2f, 0.25f, 1});
    fc::GameObject& go = track->gameObject();
    fc::Image* fill = MakeImage(go, "fill", {kLeft, {0, 0}, place.size}, theme::kTitle);
    fc::Image* handle = MakeImage(go, "handle", {kLeft, {0, 0}, {18, place.size.y + 10}}, fc::Color::white());
    // The fill stretches from the left edge to the value, the handle stands on the value.
    fc::RectTransform& f = fill->rectTransform();
    f.anchorMin = {0, 0};
    f.anchorMax = {0, 1};
    f.pivot = {0, 0.5f};
    // With both anchors at x = 0, a zero size delta means no width yet but the track's full
    // height.
    f.sizeDelta = {0, 0};
    f.anchoredPosition = {0, 0};
    fc::RectTransform& h = handle->rectTransform();
    h.anchorMin = h.anchorMax = h.pivot = {0, 0.5f};
    // Replaces the left-edge pivot set just above, so the handle is centred on its anchor, 9 units
    // to each side.
    h.pivot = {0.5f, 0.5f};
    h.anchoredPosition = {0, 0};
    auto* slider = go.AddComponent<fc::Slider>();
    slider->fillRect = &fill->rectTransform();
    slider->handleRect = &handle->rectTransform();
    slider->setMinValue(minValue);
    slider->setMaxValue(maxValue);
    slider->setWholeNumbers(true);
    return slider;
}

}  // namespace firecity::content
