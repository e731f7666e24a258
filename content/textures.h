#pragma once
// The pictures the town is made of, painted in code: facades in three
// styles (about one window in four lit), a ground floor of shop fronts, asphalt, pavement slabs, grass, water and roof
// gravel. Each call paints a fresh picture with a mip chain; materials.h keeps one of each.
#include <memory>

#include "engine/render/texture2d.h"

namespace firecity::content {

enum class FacadeStyle { Brick, Plaster, Office };

namespace textures {

// Upper floors: four bays across, four storeys up.
std::shared_ptr<fc::Texture2D> Facade(FacadeStyle style);
// The ground floor: shop fronts with awnings and a door, four bays across, one storey up.
std::shared_ptr<fc::Texture2D> ShopFronts();
std::shared_ptr<fc::Texture2D> Asphalt();
std::shared_ptr<fc::Texture2D> Pavement();
std::shared_ptr<fc::Texture2D> Grass();
std::shared_ptr<fc::Texture2D> Water();
std::shared_ptr<fc::Texture2D> Roof();
// White, clear in the middle and growing opaque toward the edges: the hit flash's picture, tinted by its image.
std::shared_ptr<fc::Texture2D> Vignette();

}  // namespace textures
}  // namespace firecity::content
