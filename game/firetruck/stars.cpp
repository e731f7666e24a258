/*
 * Matches the row of stars to the controller's status: a status of 2 shows stars 0 and 1 and hides
 * the rest.
 */
#include "game/firetruck/stars.h"

#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/firetruck/control.h"

namespace firecity {

void stars::Start() {
    if (!cc) cc = fc::FindObjectOfType<Control>();
}

void stars::Update() {
    if (fc::Time::frameCount() % 30 != 1 || !cc) return;
    for (size_t i = 0; i < star.size(); ++i)
        if (star[i]) star[i]->SetActive(static_cast<int>(i) < cc->status);
}

}  // namespace firecity
