#include "game/city/point_car.h"

// Point_car is a data component: the scene sets its links and traffic reads them.
