/*
 * Moves one number, fadeBalance, between -fromOutDelay and fromInDelay + 1 and writes it as the
 * alpha of the overlay and its caption. Setting fadeState to In or Out starts a fade, and InEnd or
 * OutEnd tells a waiting caller that it is over.
 */
#include "game/flow/screen_fader.h"

#include "engine/core/time.h"
#include "engine/render/renderer.h"

namespace firecity {

// Callers use the caption's renderer without a null test of their own because this has already
// made it.
bool ScreenFader::CaptionTakesPart() const {
    return text && textOn && text->GetComponent<fc::Renderer>() != nullptr;
}

void ScreenFader::SetRenderersEnabled(bool on) {
    if (auto* r = GetComponent<fc::Renderer>()) r->setEnabled(on);
    if (CaptionTakesPart()) text->GetComponent<fc::Renderer>()->setEnabled(on);
}

void ScreenFader::Awake() {
    SetRenderersEnabled(true);
    // Starts at the opaque end, leaving the whole range for a fade out.
    fadeBalance = fromInDelay + 1.0f;
}

void ScreenFader::Update() {
    // The ends are tested before the step, so the end state comes one frame after the limit is
    // passed. With fromInDelay 0.5 and speed 1, a fade in from 0 is opaque after 1 second and
    // reaches InEnd just after 1.5.
    if (fadeBalance > fromInDelay + 1.0f) {
        fadeBalance = fromInDelay + 1.0f;
        fadeState = FadeState::InEnd;
    }
    if (fadeBalance < -fromOutDelay) {
        fadeBalance = -fromOutDelay;
        fadeState = FadeState::OutEnd;
    }
    // On the clock of the screen, not of the game: a scene that opens paused (the weapon shop at a
    // level's start) still fades in instead of staying black behind its panel.
    const float dt = fc::Time::unscaledDeltaTime();
    switch (fadeState) {
        case FadeState::In:
            fadeBalance += dt * fadeSpeed;
            break;
        case FadeState::Out:
            fadeBalance -= dt * fadeSpeed;
            break;
        case FadeState::Stop:
            break;
        case FadeState::InEnd:
            fadeBalance = fromInDelay + 1.0f;
            break;
        case FadeState::OutEnd:
            fadeBalance = -fromOutDelay;
            break;
    }
    auto* overlay = GetComponent<fc::Renderer>();
    // With fromOutDelay 0, OutEnd holds the balance at -0.0, which compares equal to 0, so the
    // clear overlay is not drawn at all.
    if (fadeBalance == 0.0f) {
        SetRenderersEnabled(false);
        return;
    }
    if (overlay != nullptr && !overlay->enabled()) SetRenderersEnabled(true);
    fadeColor.a = fadeBalance;
    if (overlay != nullptr) overlay->material()->color = fadeColor;
    if (CaptionTakesPart()) text->GetComponent<fc::Renderer>()->material()->color = fadeColor;
}

}  // namespace firecity
