#pragma once
// A marker on objects of the town that may be removed once the player is far
// away. It has no fields and no behaviour of its own; searches by type find it.
#include "engine/scene/component.h"

namespace firecity {

class DeleteOnDistance : public fc::Component {};

}  // namespace firecity
