/*
 * Animates two signs of a burning site: FireGlow swings a Light's intensity with summed sine
 * waves, and FireMeter keeps a strength bar over the site on the HUD canvas. The meter's widgets
 * are made on the first enable that finds a hud. They hang under the canvas and not under the
 * meter's object, so OnEnable and OnDisable have to show and hide them. While shown, LateUpdate
 * scales the fill by the fire's health and moves the group to the site's screen point.
 */
#include "content/location/fire_site_look.h"

#include <algorithm>
#include <cmath>

#include "content/icons.h"
#include "content/theme.h"
#include "content/ui_factory.h"
#include "engine/core/time.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/firetruck/firebar.h"

namespace firecity::content {
namespace {

constexpr fc::Vector2 kMeterSize{170, 26};
constexpr float kScreenMargin = 60.0f;  // screen pixels the meter keeps from the edges
// HUD units from the top that the clock, the mission, the fire count and the engine's bar under them
// take: the meter stays below them, so it never covers the engine's bar.
constexpr float kHudTopBand = 156.0f;

}  // namespace

void FireGlow::Start() {
    // A remainder of 96 starts the glow 35.52 seconds into its waves, so neighbouring glows do not
    // flicker in step.
    t_ = static_cast<float>(GetInstanceID() % 97) * 0.37f;
}

void FireGlow::Update() {
    t_ += fc::Time::deltaTime();
    auto* light = GetComponent<fc::Light>();
    if (light == nullptr) return;
    // The weights add up to 1, so wave stays within -1 and 1: a base of 3 and an amount of 0.35
    // keep the intensity between 1.95 and 4.05.
    const float wave = 0.5f * std::sin(t_ * 7.3f) + 0.3f * std::sin(t_ * 13.1f + 1.7f) + 0.2f * std::sin(t_ * 2.9f);
    light->intensity = baseIntensity * (1.0f + amount * wave);
}

void FireMeter::Build() {
    // Without a hud group_ stays empty, so a later enable tries again.
    if (group_ || !hud) return;
    fc::GameObject* group = MakeGroup(*hud, "fire_meter");
    fc::RectTransform& rt = fc::RectTransform::Of(*group);
    // Anchored to the canvas's bottom-left corner, so anchoredPosition can take a screen point
    // divided by the canvas scale.
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0.5f, 0.5f};
    rt.sizeDelta = kMeterSize;
    group->AddComponent<fc::Image>()->color = {0, 0, 0, 0.7f};  // the frame
    group->GetComponent<fc::Image>()->raycastTarget = false;
    const fc::Vector2 inner{kMeterSize.x - 40, kMeterSize.y - 8};
    fc::Image* back = MakeImage(*group, "empty", {kLeft, {34, 0}, inner}, {0.35f, 0.1f, 0.05f, 0.9f});
    back->raycastTarget = false;
    fc::Image* fill = MakeImage(*group, "strength", {kLeft, {34, 0}, inner}, theme::kFireBar);
    fill->raycastTarget = false;
    MakeImage(*group, "flame", {kLeft, {4, 1}, {26, 26}}, fc::Color::white(),
              MakeIcon("meter_flame", Icon::Fire, {1.0f, 0.45f, 0.1f, 1}))
        ->raycastTarget = false;
    group_ = group;
    fill_ = &fill->gameObject();
}

void FireMeter::OnEnable() {
    Build();
    if (group_) group_->SetActive(true);
}

void FireMeter::OnDisable() {
    if (group_) group_->SetActive(false);
}

void FireMeter::LateUpdate() {
    if (!group_) return;
    const firebar* f = fire.get();
    const fc::Camera* camera = fc::Camera::main();
    const fc::Transform* site = transform().parent();
    if (f == nullptr || camera == nullptr || site == nullptr) return;
    if (fill_) {
        // A maxhealth of zero shows an empty bar instead of dividing by zero.
        const float share = f->maxhealth > 0.0f ? fc::Mathf::Clamp01(f->health / f->maxhealth) : 0.0f;
        fill_->transform().setLocalScale({share, 1, 1});
    }
    const fc::Vector3 p = camera->WorldToScreenPoint(site->TransformPoint(above));
    // Behind the camera the point would mirror across the screen; it is held at the bottom then.
    const float w = static_cast<float>(fc::Screen::width()), h = static_cast<float>(fc::Screen::height());
    fc::Vector2 at{p.x, p.z > 0.0f ? p.y : kScreenMargin};
    const fc::Canvas* canvas = hud ? hud->GetComponent<fc::Canvas>() : nullptr;
    const float scale = canvas != nullptr ? fc::Mathf::Max(canvas->scaleFactor(), 1e-3f) : 1.0f;
    // The lower limit wins: on a screen 1080 pixels high at scale 1 they are 930 and 911.
    const float highest = std::min(h - kScreenMargin * 2.5f, h - (kHudTopBand + kMeterSize.y * 0.5f) * scale);
    at.x = fc::Mathf::Clamp(at.x, kScreenMargin * 2, w - kScreenMargin * 2);
    at.y = fc::Mathf::Clamp(at.y, kScreenMargin, highest);
    fc::RectTransform::Of(*group_).anchoredPosition = at / scale;
}

}  // namespace firecity::content
