/*
 * Builds UI objects in layers: MakeElement creates a named child and sets its rectangle from a
 * Place, and the other element builders add images, texts or buttons to what it returns.
 * MakeButton goes through MakePad, which adds its label with MakeText, so a change to a lower
 * builder reaches the ones above it. Canvases are made separately and set the scaling to the
 * reference screen. Nothing is kept here between calls; the running position of a column lives in
 * the caller's Column.
 */
#include "content/ui_factory.h"

#include "content/names.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace firecity::content {
namespace {

// Both anchors meet in one point, so sizeDelta is the element's whole size. The pivot is that same
// point, which makes offsets run inward from an edge: kTopLeft with position {20, -20} and size
// {100, 40} covers 20 to 120 across and 20 to 60 down from the corner.
fc::GameObject* MakeElement(fc::GameObject& parent, const std::string& name, const Place& place) {
    fc::GameObject* go = fc::GameObject::Create(name);
    go->transform().SetParent(&parent.transform(), false);
    fc::RectTransform& rt = fc::RectTransform::Of(*go);
    rt.anchorMin = place.anchor;
    rt.anchorMax = place.anchor;
    rt.pivot = place.anchor;
    rt.anchoredPosition = place.position;
    rt.sizeDelta = place.size;
    return go;
}

}  // namespace

fc::GameObject* MakeCanvas(const std::string& name, int sortingOrder, fc::GameObject* parent) {
    fc::GameObject* go = fc::GameObject::Create(name);
    if (parent != nullptr) go->transform().SetParent(&parent->transform(), false);
    auto* canvas = go->AddComponent<fc::Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = go->AddComponent<fc::CanvasScaler>();
    scaler->uiScaleMode = fc::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = theme::kReferenceResolution;
    // Expand takes the smaller ratio: at 1024 x 768 these are 0.8 and 1.07, so the scale is 0.8
    // and the canvas measures 1280 x 960 units.
    scaler->screenMatchMode = fc::CanvasScaler::ScreenMatchMode::Expand;
    return go;
}

fc::GameObject* MakeGroup(fc::GameObject& parent, const std::string& name) {
    fc::GameObject* go = MakeElement(parent, name, {});
    fc::RectTransform& rt = fc::RectTransform::Of(*go);
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {};
    // With the anchors spread to the parent's corners, sizeDelta is added to the parent's size, so
    // the default Place's 100 x 40 has to be cleared.
    rt.sizeDelta = {};
    return go;
}

fc::GameObject* MakePanel(fc::GameObject& parent, const std::string& name, const Place& place, fc::Color color) {
    fc::GameObject* go = MakeElement(parent, name, place);
    go->AddComponent<fc::Image>()->color = color;
    return go;
}

fc::GameObject* MakeModalPanel(fc::GameObject& parent, const std::string& name, const Place& place, fc::Color color,
                               fc::Color backdrop) {
    fc::GameObject* go = MakeElement(parent, name, place);
    // Drawn in this order under the panel's own texts and buttons: the backdrop, then the panel.
    MakeImage(*go, "backdrop", {kCenter, {0, 0}, {theme::kBackdropSize, theme::kBackdropSize}}, backdrop);
    // The colour sits on this child, not on the returned object as in MakePanel, so recolouring
    // must go through "frame".
    MakeImage(*go, "frame", {kCenter, {0, 0}, place.size}, color);
    return go;
}

fc::Text* MakeText(fc::GameObject& parent, const std::string& name, const Place& place, const std::string& text,
                   int fontSize, fc::Color color, fc::TextAnchor alignment) {
    fc::GameObject* go = MakeElement(parent, name, place);
    auto* t = go->AddComponent<fc::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    // A label covers its whole pad, so it must let presses through to the image beneath.
    t->raycastTarget = false;
    return t;
}

fc::Image* MakeImage(fc::GameObject& parent, const std::string& name, const Place& place, fc::Color color,
                     fc::SpriteShape shape) {
    fc::GameObject* go = MakeElement(parent, name, place);
    auto* image = go->AddComponent<fc::Image>();
    image->color = color;
    if (shape != fc::SpriteShape::Rect) image->sprite = fc::Sprite::Create(name, shape);
    return image;
}

fc::Image* MakeImage(fc::GameObject& parent, const std::string& name, const Place& place, fc::Color color,
                     fc::SpritePtr sprite) {
    // Four arguments select the shape overload, whose default Rect creates no sprite to be thrown
    // away.
    fc::Image* image = MakeImage(parent, name, place, color);
    image->sprite = std::move(sprite);
    return image;
}

fc::GameObject* MakePad(fc::GameObject& parent, const std::string& name, const Place& place, const std::string& label,
                        fc::Color color) {
    fc::GameObject* go = MakeElement(parent, name, place);
    go->AddComponent<fc::Image>()->color = color;
    if (!label.empty()) MakeText(*go, Names::Label, {kCenter, {0, 0}, place.size}, label, theme::kLabelSize);
    return go;
}

fc::GameObject* MakeButton(fc::GameObject& parent, const std::string& name, const Place& place,
                           const std::string& label, std::function<void()> onClick, fc::Color color) {
    fc::GameObject* go = MakePad(parent, name, place, label, color);
    auto* button = go->AddComponent<fc::Button>();
    // Calling an empty std::function throws, so a button without an action gets no listener.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    return go;
}

fc::Hotkey* AddHotkey(fc::GameObject& control, const char* button, int priority, fc::Hotkey::Mode mode) {
    auto* key = control.AddComponent<fc::Hotkey>();
    key->button = button;
    key->priority = priority;
    key->mode = mode;
    return key;
}

// The column is taken by reference, so a later call continues below: first y -124, height 56 and
// gap 10 give -124, -190, then -256.
void MakeButtons(fc::GameObject& parent, Column& column, std::initializer_list<ButtonSpec> buttons) {
    for (const ButtonSpec& b : buttons) MakeButton(parent, b.name, column.Next(), b.label, b.onClick, b.color);
}

}  // namespace firecity::content
