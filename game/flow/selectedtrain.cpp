/*
 * Checks the shared choice against the list before touching any model, then switches them all in
 * one pass.
 */
#include "game/flow/selectedtrain.h"

#include "game/flow/global.h"

namespace firecity {

void Selectedtrain::Start() {
    const int chosen = Global::TrainSelect;
    if (chosen < 0 || chosen >= static_cast<int>(trains.size())) return;
    for (int v = 0; v < static_cast<int>(trains.size()); ++v) {
        if (const auto& model = trains[static_cast<size_t>(v)]) model->SetActive(v == chosen);
    }
}

}  // namespace firecity
