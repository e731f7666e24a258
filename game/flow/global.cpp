/*
 * Puts the vehicle-mode statics back to their declared starting values.
 */
#include "game/flow/global.h"

namespace firecity {

void Global::Reset() {
    TrainSelect = 0;
    currentLVL = 0;
    reverse = false;
    right = false;
    Score = 0;
}

}  // namespace firecity
