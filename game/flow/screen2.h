#pragma once
// A plain vehicle chooser driven by the 3D button picker (UI::ButtonPick
// through GUICam): "next" and "back" browse the models in `car`, only the
// first of which is unlocked; "Play" fades the screen in and then loads the
// game scene "GameMenu". It takes the menu music over from the game's.
#include <memory>
#include <vector>

#include "engine/scene/component.h"

namespace fc {
class AudioClip;
class Camera;
}  // namespace fc

namespace firecity {

class ScreenFader;

class Screen2 : public fc::Component {
public:
    std::shared_ptr<fc::AudioClip> Butt;
    fc::Ref<ScreenFader> screenFader;
    fc::Ref<fc::Camera> GUICam;
    std::vector<fc::Ref<fc::GameObject>> car;
    int i_car = 0;
    fc::Ref<fc::GameObject> next, back, play, car_lock;
    float rot = 0.0f;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    void Click();
    int Count() const { return static_cast<int>(car.size()); }
};

}  // namespace firecity
