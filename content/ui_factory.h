#pragma once
// Small builders for the HUD and menus: canvases, texts, images and buttons
// placed by anchor, position and size in reference pixels (1280 x 720), the
// row, column and grid that hand out those places, and panels of buttons
// made from a table of {name, label, action}.
//
//   Column menu{kTop, {0, -124}, {300, 56}, 10};
//   MakeButtons(*pause, menu, {{Names::PlayButton, "PLAY", play, theme::kAccent}, {Names::ExitButton, "EXIT", exit}});
#include <functional>
#include <initializer_list>
#include <string>

#include "content/theme.h"
#include "engine/core/math.h"
#include "engine/ui/hotkey.h"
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

// Places one under another from a first place, `gap` pixels apart.
struct Column {
    fc::Vector2 anchor;
    fc::Vector2 first;  // position of the first place
    fc::Vector2 size;   // of every place
    float gap = 0;
    int count = 0;  // places handed out so far
    Place Next() {
        const float y = first.y - static_cast<float>(count++) * (size.y + gap);
        return {anchor, {first.x, y}, size};
    }
};

// Places side by side from a first place, `gap` pixels apart; a row anchored
// on the right grows leftwards. Each place may have its own width.
struct Row {
    fc::Vector2 anchor;
    fc::Vector2 first;
    float height = 40;
    float gap = 0;
    float used = 0;  // width handed out so far, gaps included
    Place Next(float width) {
        const float direction = anchor.x >= 1.0f ? -1.0f : 1.0f;
        const Place place{anchor, {first.x + direction * used, first.y}, {width, height}};
        used += width + gap;
        return place;
    }
};

// Places in rows of `columns` cells, left to right, then top to bottom.
struct Grid {
    fc::Vector2 anchor;
    fc::Vector2 first;
    fc::Vector2 cell;
    fc::Vector2 gap;
    int columns = 1;
    int count = 0;
    Place Next() {
        const int c = count % columns, r = count / columns;
        ++count;
        return {
            anchor,
            {first.x + static_cast<float>(c) * (cell.x + gap.x), first.y - static_cast<float>(r) * (cell.y + gap.y)},
            cell};
    }
};

// One button of a panel, as a line of a table.
struct ButtonSpec {
    std::string name;
    std::string label;
    std::function<void()> onClick;
    fc::Color color = theme::kButton;
};

fc::GameObject* MakeCanvas(const std::string& name, int sortingOrder, fc::GameObject* parent = nullptr);
// An invisible group filling its parent, to show and hide several elements together.
fc::GameObject* MakeGroup(fc::GameObject& parent, const std::string& name);
fc::GameObject* MakePanel(fc::GameObject& parent, const std::string& name, const Place& place, fc::Color color);
// A panel that holds the game while it shows: a dimmed backdrop over the whole screen takes every
// press outside the panel, so nothing beneath it can be pressed, and shows it cannot. Add the
// panel's texts and buttons to the object returned, as with MakePanel.
fc::GameObject* MakeModalPanel(fc::GameObject& parent, const std::string& name, const Place& place, fc::Color color,
                               fc::Color backdrop = theme::kBackdrop);
fc::Text* MakeText(fc::GameObject& parent, const std::string& name, const Place& place, const std::string& text,
                   int fontSize = 24, fc::Color color = fc::Color::white(),
                   fc::TextAnchor alignment = fc::TextAnchor::MiddleCenter);
fc::Image* MakeImage(fc::GameObject& parent, const std::string& name, const Place& place, fc::Color color,
                     fc::SpriteShape shape = fc::SpriteShape::Rect);
// An image showing a sprite (an icon of content/icons).
fc::Image* MakeImage(fc::GameObject& parent, const std::string& name, const Place& place, fc::Color color,
                     fc::SpritePtr sprite);
// A labelled pad without click handling, for controls that hold while pressed.
fc::GameObject* MakePad(fc::GameObject& parent, const std::string& name, const Place& place, const std::string& label,
                        fc::Color color = theme::kButton);
// A button with a label; onClick runs the action.
fc::GameObject* MakeButton(fc::GameObject& parent, const std::string& name, const Place& place,
                           const std::string& label, std::function<void()> onClick, fc::Color color = theme::kButton);
// A keyboard or pad shortcut on a control: the virtual button presses it
// while it is shown (fc::Hotkey); the highest priority takes a key several
// shown controls answer to.
fc::Hotkey* AddHotkey(fc::GameObject& control, const char* button, int priority = 0,
                      fc::Hotkey::Mode mode = fc::Hotkey::Mode::Click);
// A button for each line of the table, at the column's next places.
void MakeButtons(fc::GameObject& parent, Column& column, std::initializer_list<ButtonSpec> buttons);

}  // namespace firecity::content
