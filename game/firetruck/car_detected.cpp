#include "game/firetruck/car_detected.h"

// Car_detected carries data only.
