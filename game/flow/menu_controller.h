#pragma once
// The main menu's workshop button: shows the loading text, clicks, and opens
// the fire-truck workshop.
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace firecity {

class MenuController : public fc::Component {
public:
    fc::AudioClipPtr Butt;            // click, played on this object's audio source
    fc::Ref<fc::GameObject> loading;  // shown while the workshop loads

    void OpenSettingsMenu();
};

}  // namespace firecity
