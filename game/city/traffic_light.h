#pragma once
// A traffic light: red (color0) for its first 7 seconds, then green (color1)
// and red by turns for 10 seconds each. The Light on its object takes the
// colour, and so does the lamp's own renderer there, so the light is seen in
// the window. Traffic nodes (Waypoint::trafficNode) copy redLight.
//
// A crossing's second light can run opposite to the first by starting its
// clock 10 seconds later: set Timer to 17 after adding it.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace firecity {

class TrafficLight : public fc::Component {
public:
    fc::Color color0{1, 0, 0, 1};  // stop
    fc::Color color1{0, 1, 0, 1};  // go
    float Timer = 0.0f;            // seconds until the next switch
    bool redLight = true;

    static constexpr float kFirstRed = 7.0f;
    static constexpr float kPhase = 10.0f;

    void changeColour();

    void Awake() override;
    void Update() override;

private:
    void Show(fc::Color c) const;
};

}  // namespace firecity
