/*
 * Each frame passes this object's current position and car to CullAround.
 */
#include "game/firetruck/hide_car.h"

#include "game/firetruck/city_district.h"

namespace firecity {

void Hide_car::Update() {
    CullAround(transform().position(), car);
}

}  // namespace firecity
