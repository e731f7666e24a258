/*
 * Builds the shared pieces of the menu scenes: backdrops, sliders, switches, star pictures and the
 * two covers. Backdrop and town picture stack colour bands with Gradient, then stand blocks on
 * them whose sizes come from a small seeded generator, so one seed always gives the same picture.
 * The opening fade works in two halves: a ScreenFader works on a quad kept out of view, and
 * FadeCover copies that quad's opacity onto a black image on a canvas of order 1000.
 */
#include "content/menus/menu_kit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/names.h"
#include "content/theme.h"
#include "engine/render/material.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/texture2d.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/flow/screen_fader.h"

namespace firecity::content {
namespace {

// A little generator of its own, so a backdrop never draws from the game's.
uint32_t Next(uint32_t& s) {
    // Xorshift steps: a state of 0 would stay 0 for good, so the callers add 1 or 7 after
    // multiplying the seed, and seed 0 still gives a working state.
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}
float Unit(uint32_t& s) {
    return static_cast<float>(Next(s) & 0xFFFF) / 65535.0f;
}

fc::Color Mix(fc::Color a, fc::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Shows the scene fader's opacity on a UI cover, so the fade lies over the menus too.
class FadeCover : public fc::Component {
public:
    fc::Ref<ScreenFader> fader;
    fc::Ref<fc::Image> image;
    void LateUpdate() override {
        if (!image) return;
        // With the fader gone, or its renderer off or without a material, the alpha falls to 0, so
        // the cover turns clear rather than staying black.
        fc::Renderer* r = fader ? fader->GetComponent<fc::Renderer>() : nullptr;
        const bool shown = r != nullptr && r->enabled() && r->material();
        const float a = shown ? std::clamp(r->material()->color.a, 0.0f, 1.0f) : 0.0f;
        image->color = {0, 0, 0, a};
    }
};

// min and max are fractions of the parent's rect counted from its bottom left, so whatever is
// placed this way scales with the parent.
fc::GameObject* Stretch(fc::GameObject& parent, const std::string& name, fc::Vector2 min, fc::Vector2 max) {
    fc::GameObject* go = MakeGroup(parent, name);
    fc::RectTransform& r = fc::RectTransform::Of(*go);
    r.anchorMin = min;
    r.anchorMax = max;
    return go;
}

void Gradient(fc::GameObject& parent, fc::Color top, fc::Color bottom, int bands) {
    for (int i = 0; i < bands; ++i) {
        // Each band takes the colour at its own middle: with 12 bands the top one spans 11/12 to 1
        // and mixes at t = 0.5/12, about 0.04, so neither end colour appears pure.
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(bands);
        const float y0 = 1.0f - static_cast<float>(i + 1) / static_cast<float>(bands);
        const float y1 = 1.0f - static_cast<float>(i) / static_cast<float>(bands);
        fc::GameObject* band = Stretch(parent, "sky", {0, y0}, {1, y1});
        auto* image = band->AddComponent<fc::Image>();
        image->color = Mix(top, bottom, t);
        image->raycastTarget = false;
    }
}

// A five-pointed star's outline, for the rating pictures.
bool InStar(float x, float y, float cx, float cy, float outer) {
    std::array<fc::Vector2, 10> p;
    for (int k = 0; k < 10; ++k) {
        const float a = static_cast<float>(k) * 3.14159265f / 5.0f + 3.14159265f / 2.0f;
        const float r = k % 2 == 0 ? outer : outer * 0.45f;
        p[static_cast<size_t>(k)] = {cx + r * std::cos(a), cy + r * std::sin(a)};
    }
    bool inside = false;
    // Even-odd test: a ray going right from (x, y) flips the answer at each edge it crosses, so an
    // odd count means inside. The first condition also rules out level edges, so the division
    // never meets a zero height.
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            inside = !inside;
    }
    return inside;
}

// Three 40-pixel cells with one star each, filled from the left: gold 2 paints cells 0 and 1 gold
// and cell 2 dark. A locked row ignores gold.
fc::SpritePtr StarRow(int gold, bool locked) {
    constexpr int kW = 120, kH = 40;
    auto texture = std::make_shared<fc::Texture2D>(kW, kH);
    const fc::Color goldColor{1.0f, 0.8f, 0.2f, 1};
    const fc::Color emptyColor{0.25f, 0.25f, 0.3f, 0.9f};
    const fc::Color lockedColor{0.3f, 0.3f, 0.33f, 0.5f};
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const int star = x / 40;
            // Four samples a pixel: smooth edges at any size.
            int hits = 0;
            for (int sy = 0; sy < 2; ++sy)
                for (int sx = 0; sx < 2; ++sx)
                    hits += InStar(static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(sx),
                                   static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(sy),
                                   20.0f + 40.0f * static_cast<float>(star), 19.0f, 18.0f)
                                ? 1
                                : 0;
            fc::Color c = locked ? lockedColor : (star < gold ? goldColor : emptyColor);
            // Coverage goes into the alpha: a gold pixel with 3 of its 4 samples inside gets 0.75,
            // and one with none turns fully clear.
            c.a *= static_cast<float>(hits) / 4.0f;
            texture->SetPixel(x, y, c);
        }
    }
    texture->Apply();
    const std::string name = locked ? "stars_locked" : "stars" + std::to_string(gold);
    return fc::Sprite::Create(name, texture);
}

}  // namespace

void MenuBackdrop(fc::GameObject& parent, const Sky& sky, uint32_t seed) {
    fc::GameObject* back = MakeGroup(parent, "Backdrop");
    Gradient(*back, sky.top, sky.horizon, 12);
    // The skyline: towers of the town the fires are in, dark against the evening.
    uint32_t s = seed * 2654435761u + 1;
    float x = 0;
    // Towers are 0.02 to 0.07 wide and 0.08 to 0.30 high, as fractions of the parent. Each step is
    // at least 0.02, so the loop ends, and the last tower is cut at the right edge.
    while (x < 1.0f) {
        const float w = 0.02f + 0.05f * Unit(s);
        const float h = 0.08f + 0.22f * Unit(s);
        fc::GameObject* tower = Stretch(*back, "tower", {x, 0}, {std::min(1.0f, x + w), h});
        auto* image = tower->AddComponent<fc::Image>();
        image->color = {0.05f, 0.05f, 0.09f, 1};
        image->raycastTarget = false;
        x += w;
    }
}

void TownPicture(fc::GameObject& parent, const Place& place, const Sky& sky, const std::vector<fc::Color>& colors,
                 float minHeight, float maxHeight, uint32_t seed) {
    fc::GameObject* picture = MakePanel(parent, "picture", place, fc::Color::white());
    picture->GetComponent<fc::Image>()->raycastTarget = false;
    Gradient(*picture, sky.top, sky.horizon, 6);
    uint32_t s = seed * 2654435761u + 7;
    float x = 0.03f;
    int k = 0;
    while (x < 0.97f) {
        const float w = 0.06f + 0.06f * Unit(s);
        // Heights are divided by 50 and lifted by 0.05, then capped at 0.95 below: a height of 20
        // gives 0.45, and anything above 45 is cut level.
        const float h = (minHeight + (maxHeight - minHeight) * Unit(s)) / 50.0f + 0.05f;
        fc::GameObject* house = Stretch(*picture, "house", {x, 0}, {std::min(0.97f, x + w), std::min(0.95f, h)});
        auto* image = house->AddComponent<fc::Image>();
        image->color = colors.empty() ? fc::Color(0.6f, 0.6f, 0.6f, 1) : colors[static_cast<size_t>(k) % colors.size()];
        image->raycastTarget = false;
        x += w + 0.015f;
        ++k;
    }
}

fc::Slider* MakeSlider(fc::GameObject& parent, const std::string& name, const Place& place, float min, float max,
                       bool wholeNumbers) {
    fc::GameObject* track = MakePanel(parent, name, place, {0.2f, 0.2f, 0.25f, 0.95f});
    fc::GameObject* fill = Stretch(*track, "Fill", {0, 0}, {1, 1});
    fill->AddComponent<fc::Image>()->color = theme::kTitle;
    fill->GetComponent<fc::Image>()->raycastTarget = false;
    // The handle's anchors span no width, so sizeDelta alone makes it 14 wide, while its 10 comes
    // on top of the track's height.
    fc::GameObject* handle = Stretch(*track, "Handle", {0, 0}, {0, 1});
    fc::RectTransform& hr = fc::RectTransform::Of(*handle);
    hr.sizeDelta = {14, 10};
    auto* knob = handle->AddComponent<fc::Image>();
    knob->color = fc::Color::white();
    knob->raycastTarget = false;
    auto* slider = track->AddComponent<fc::Slider>();
    slider->fillRect = &fc::RectTransform::Of(*fill);
    slider->handleRect = &hr;
    slider->setMinValue(min);
    slider->setMaxValue(max);
    slider->setWholeNumbers(wholeNumbers);
    return slider;
}

fc::Toggle* MakeToggle(fc::GameObject& parent, const std::string& name, const Place& place, const std::string& label) {
    // The nearly clear image gives the whole row something to click, and box and check mark let
    // clicks through to it. For a place of 480 x 40 the box is 40, the check mark 24, and the
    // label starts at 54 with 426 left.
    fc::GameObject* row = MakePanel(parent, name, place, {0, 0, 0, 0.01f});
    const float box = place.size.y;
    fc::GameObject* frame = MakePanel(*row, "Box", {kLeft, {0, 0}, {box, box}}, {0.2f, 0.2f, 0.25f, 0.95f});
    frame->GetComponent<fc::Image>()->raycastTarget = false;
    fc::Image* check = MakeImage(*frame, "Checkmark", {kCenter, {0, 0}, {box * 0.6f, box * 0.6f}}, theme::kTitle);
    check->raycastTarget = false;
    MakeText(*row, Names::Label, {kLeft, {box + 14, 0}, {place.size.x - box - 14, box}}, label, theme::kLabelSize,
             fc::Color::white(), fc::TextAnchor::MiddleLeft);
    auto* toggle = row->AddComponent<fc::Toggle>();
    toggle->graphic = check;
    return toggle;
}

const std::vector<fc::SpritePtr>& StarPictures() {
    // Painted on the first call and shared from then on. Callers pick by position, so a new
    // picture belongs at the end.
    static const std::vector<fc::SpritePtr> pictures = {StarRow(0, false), StarRow(1, false), StarRow(2, false),
                                                        StarRow(3, false), StarRow(0, true)};
    return pictures;
}

fc::GameObject* MakeLoadingCover(fc::GameObject& canvas) {
    fc::GameObject* cover = MakeGroup(canvas, Names::LoadingCover);
    auto* shade = cover->AddComponent<fc::Image>();
    shade->color = {0, 0, 0, 0.85f};
    MakeText(*cover, "Text", {kCenter, {0, 0}, {600, 80}}, "LOADING...", theme::kTitleSize, theme::kTitle);
    cover->SetActive(false);
    return cover;
}

void OpenWithFade() {
    // The fader works a renderer's colour; the cover shows it over every canvas.
    fc::GameObject* overlay = fc::CreatePrimitive(fc::PrimitiveType::Quad, "ScreenFader", fc::Color::black());
    overlay->transform().setPosition({0, -1000, 0});  // no camera looks here: only the cover shows it
    auto* fader = overlay->AddComponent<ScreenFader>();
    fader->fadeState = ScreenFader::FadeState::Out;
    fader->fadeSpeed = 3.0f;
    fader->fromInDelay = 0.1f;
    fader->fadeColor = fc::Color::black();

    fc::GameObject& top = *MakeCanvas("Fade", 1000);
    fc::GameObject* cover = MakeGroup(top, "cover");
    auto* image = cover->AddComponent<fc::Image>();
    // Lets clicks through, so the menu can be used while the black is still clearing.
    image->raycastTarget = false;
    auto* follow = cover->AddComponent<FadeCover>();
    follow->fader = fader;
    follow->image = image;
}

}  // namespace firecity::content
