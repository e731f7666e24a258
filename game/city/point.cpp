/*
 * Switches off the renderer on its object at start, if present.
 */
#include "game/city/point.h"

#include "engine/render/renderer.h"

namespace firecity {

void Point::Start() {
    if (auto* marker = GetComponent<fc::Renderer>()) marker->setEnabled(false);
}

}  // namespace firecity
