#pragma once
// The pictures the town is made of, painted in code: facades in three
// styles (with a ground floor of shop fronts and a door, one window in four
// lit), asphalt, pavement slabs, grass, water and roof gravel. Each call
// paints a fresh picture with a mip chain; materials.h keeps one of each.
#include <memory>

#include "engine/render/texture2d.h"

namespace firecity::content {

enum class FacadeStyle { Brick, Plaster, Office };

namespace textures {

// Four bays across; rows 0..63 the ground floor, 64..127 an upper floor.
std::shared_ptr<fc::Texture2D> Facade(FacadeStyle style);
std::shared_ptr<fc::Texture2D> Asphalt();
std::shared_ptr<fc::Texture2D> Pavement();
std::shared_ptr<fc::Texture2D> Grass();
std::shared_ptr<fc::Texture2D> Water();
std::shared_ptr<fc::Texture2D> Roof();

}  // namespace textures
}  // namespace firecity::content
