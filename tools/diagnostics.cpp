/*
 * Connects the frame-rate readout to its key: MakeDiagnostics adds the readout switched off and
 * hands it to DiagnosticsKeys, which flips its enabled state on each press of F3.
 */
#include "tools/diagnostics.h"

#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "tools/guy_fps.h"
#include "tools/take_screenshot.h"

namespace firecity {

void DiagnosticsKeys::Update() {
    if (!fc::Input::GetKeyDown(fc::KeyCode::F3)) return;
    if (GuyFPS* readout = fps.get()) readout->setEnabled(!readout->enabled());
}

fc::GameObject* MakeDiagnostics() {
    fc::GameObject* go = fc::GameObject::Create("Diagnostics");
    fc::DontDestroyOnLoad(go);
    auto* fps = go->AddComponent<GuyFPS>();
    fps->setEnabled(false);
    go->AddComponent<TakeScreenshot>();
    // The key is read by a component of its own, which stays enabled while the readout is off and
    // so can switch it back on.
    go->AddComponent<DiagnosticsKeys>()->fps = fps;
    return go;
}

}  // namespace firecity
