#include "game/city/delete_on_distance.h"

// DeleteOnDistance is a marker: its type is all there is.
