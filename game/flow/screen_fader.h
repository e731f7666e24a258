#pragma once
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace fc {
class Renderer;
}

namespace firecity {

// A full-screen overlay fading between scenes. The opacity may run past 1 and
// below 0: the extra room is time spent fully opaque or fully clear.
class ScreenFader : public fc::Component {
public:
    enum class FadeState { In = 0, Out = 1, Stop = 2, InEnd = 3, OutEnd = 4 };

    float fadeBalance = 0;
    FadeState fadeState = FadeState::In;
    float fadeSpeed = 1;
    float fromInDelay = 0;
    float fromOutDelay = 0;
    fc::Ref<fc::GameObject> text;
    bool textOn = false;
    fc::Color fadeColor{1, 1, 1, 1};

    void Awake() override;
    void Update() override;

private:
    bool CaptionTakesPart() const;
    void SetRenderersEnabled(bool on);
};

}  // namespace firecity
