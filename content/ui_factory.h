#pragma once
// Small builders for the HUD and menus: canvases, texts, images and buttons
// placed by anchor, position and size in reference pixels (1280 x 720).
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_types.h"

namespace fc {
class GameObject;
class Text;
class Image;
}  // namespace fc

namespace firecity::content {

struct Place {
    fc::Vector2 anchor{0.5f, 0.5f};  // also the pivot
    fc::Vector2 position;            // from the anchor, reference pixels
    fc::Vector2 size{100, 40};
};

inline constexpr fc::Vector2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1};
inline constexpr fc::Vector2 kLeft{0, 0.5f}, kCenter{0.5f, 0.5f}, kRight{1, 0.5f};
inline constexpr fc::Vector2 kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0};

fc::GameObject* MakeCanvas(const std::string& name, int sortingOrder, fc::GameObject* parent = nullptr);
// An invisible group filling its parent, to show and hide several elements together.
fc::GameObject* MakeGroup(fc::GameObject& parent, const std::string& name);
fc::GameObject* MakePanel(fc::GameObject& parent, const std::string& name, const Place& place, fc::Color color);
fc::Text* MakeText(fc::GameObject& parent, const std::string& name, const Place& place, const std::string& text,
                   int fontSize = 24, fc::Color color = fc::Color::white(),
                   fc::TextAnchor alignment = fc::TextAnchor::MiddleCenter);
fc::Image* MakeImage(fc::GameObject& parent, const std::string& name, const Place& place, fc::Color color,
                     fc::SpriteShape shape = fc::SpriteShape::Rect);
// A labelled pad without click handling, for controls that hold while pressed.
fc::GameObject* MakePad(fc::GameObject& parent, const std::string& name, const Place& place, const std::string& label,
                        fc::Color color = {0.15f, 0.15f, 0.18f, 0.85f});
// A button with a label; onClick runs the action.
fc::GameObject* MakeButton(fc::GameObject& parent, const std::string& name, const Place& place,
                           const std::string& label, std::function<void()> onClick,
                           fc::Color color = {0.15f, 0.15f, 0.18f, 0.85f});

}  // namespace firecity::content
