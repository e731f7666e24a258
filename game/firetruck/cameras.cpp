#include "game/firetruck/cameras.h"

#include "engine/core/math.h"
#include "engine/core/random.h"

namespace firecity {

const std::string& Cameras::EnsureIdentity() {
    if (!drawn_) {
        // 0 to 10000; exact halves go to the even neighbour.
        name_car = std::to_string(fc::Mathf::RoundToInt(fc::Random::Range(0.0f, 100.0f) * 100.0f));
        drawn_ = true;
    }
    return name_car;
}

void Cameras::Start() {
    EnsureIdentity();
}

}  // namespace firecity
