#pragma once
// The development tools a desktop player can reach in every scene: F3 shows
// and hides the frame-rate readout, F9 or F12 writes a numbered screenshot to
// the data folder's screenshots/. MakeDiagnostics() puts them on one object
// that outlives scene loads.
#include "engine/scene/component.h"

namespace firecity {

class GuyFPS;

class DiagnosticsKeys : public fc::Component {
public:
    fc::Ref<GuyFPS> fps;

    void Update() override;
};

fc::GameObject* MakeDiagnostics();

}  // namespace firecity
