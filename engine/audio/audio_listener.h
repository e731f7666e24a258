#pragma once
#include "engine/scene/component.h"

namespace fc {

// The ears of the scene, usually on the main camera.
class AudioListener : public Component {
public:
    // Master volume 0..1, and a pause of every source's clock (menus use it).
    static float volume;
    static bool pause;
    // Volume 0..1 of each channel a source plays on, under the master volume.
    static float musicVolume;
    static float effectsVolume;

    static void Reset();
};

// Set by the app (--mute): sources keep time, the speakers stay silent.
struct AudioSettings {
    static bool mute;
};

}  // namespace fc
