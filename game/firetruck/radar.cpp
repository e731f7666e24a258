/*
 * Turns the radar with pltr and lays out two kinds of blip around it. Pooled blips in gr are all
 * made transparent each frame, then those whose object is in range are coloured again; marks are
 * switched on and off as whole objects. Both use the x and z offset from pltr divided by coaf.
 */
#include "game/firetruck/radar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/firetruck/coin.h"
#include "game/flow/object_names.h"

namespace firecity {

namespace {

std::vector<fc::Ref<fc::GameObject>> Tagged(std::string_view tag) {
    const auto found = fc::GameObject::FindGameObjectsWithTag(tag);
    return {found.begin(), found.end()};
}

void SetColour(fc::GameObject& blip, const fc::Color& c) {
    if (auto* image = blip.GetComponent<fc::Image>()) image->color = c;
}

// Writes the offset to the transform and, when there is one, to the rect transform, so the two
// agree.
void Place(fc::GameObject& blip, fc::Vector3 local) {
    blip.transform().setLocalPosition(local);
    if (auto* rt = blip.GetComponent<fc::RectTransform>()) rt->anchoredPosition = {local.x, local.y};
}

}  // namespace

void Radar::Start() {
    calpha = {1.0f, 1.0f, 1.0f, 0.0f};
    animals = Tagged(Tags::Fire);
    animals2 = Tagged(Tags::Waterball);
    gr = Tagged(Tags::RadarBlip);
}

void Radar::Update() {
    // Searches again on frames 1, 201, 401 and so on; objects that vanish in between leave null
    // entries, which the loop below skips.
    if (!up || fc::Time::frameCount() % 200 == 1) {
        animals = Tagged(Tags::Fire);
        up = true;
    }
    if (pltr) {
        a = pltr->eulerAngles().y;
        transform().setEulerAngles({0.0f, 0.0f, a});
    }
    for (const auto& blip : gr)
        if (blip) SetColour(*blip, calpha);
    if (!pltr) {
        for (const Mark& m : marks)
            if (m.blip) m.blip->SetActive(false);
        return;
    }
    PlaceMarks(pltr->position());

    // Blip i belongs to object i; objects beyond the last blip are not shown.
    const size_t n = std::min(animals.size(), gr.size());
    const fc::Vector3 centre = pltr->position();
    for (size_t i = 0; i < n; ++i) {
        fc::GameObject* shown = animals[i].get();
        fc::GameObject* blip = gr[i].get();
        if (shown == nullptr || blip == nullptr) continue;
        const fc::Vector3 d = shown->transform().position() - centre;
        // Both sides are squared, so a distance of 10000 means a range of 100 units.
        if (d.sqrMagnitude() < distance) {
            if (auto* image = blip->GetComponent<fc::Image>()) {
                image->sprite = shown->GetComponent<Coin>() != nullptr ? Water : fire;
                image->color = fc::Color::white();
            }
        }
        // Blips out of range are moved too, but stay transparent from the reset above.
        Place(*blip, {d.x / coaf, d.z / coaf, 0.0f});
    }
}

void Radar::PlaceMarks(fc::Vector3 centre) {
    // A distance of 10000 with coaf 2 puts the rim at 100 / 2 = 50 radar units.
    const float rim = coaf > 0.0f ? std::sqrt(std::max(distance, 0.0f)) / coaf : 0.0f;
    for (const Mark& m : marks) {
        fc::GameObject* blip = m.blip.get();
        if (blip == nullptr) continue;
        const fc::GameObject* shown = m.shown.get();
        const bool on = shown != nullptr && shown->activeInHierarchy() && coaf > 0.0f;
        blip->SetActive(on);
        if (!on) continue;
        const fc::Vector3 d = shown->transform().position() - centre;
        fc::Vector2 at{d.x / coaf, d.z / coaf};
        // Shortens the offset without changing its bearing: (60, 80) has length 100, so a rim of
        // 50 gives (30, 40).
        if (const float out = at.magnitude(); out > rim) at = rim > 0.0f ? at * (rim / out) : fc::Vector2{};
        Place(*blip, {at.x, at.y, 0.0f});
    }
}

}  // namespace firecity
