#pragma once
// The frame-rate readout: the average rate over each half second and the
// longest frame seen since start, drawn at the bottom-left corner.
#include <string>

#include "engine/scene/component.h"

namespace firecity {

class GuyFPS : public fc::Component {
public:
    float updateInterval = 0.5f;  // seconds per readout
    float accum = 0.0f;           // sum of the frame rates of this interval
    int frames = 0;
    float timeleft = 0.0f;
    float longestFrame = 0.0f;  // seconds
    std::string format;         // the last readout

    void Start() override;
    void Update() override;
    void OnGUI() override;
};

}  // namespace firecity
