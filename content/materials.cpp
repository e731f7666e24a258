/*
 * Builds each surface material from a picture, a repeat scale and a mapping mode. Each picture
 * sits in a function-local static that is filled on the first call and shared afterwards, so
 * tinting one material leaves the others alone. Ground and roof go through Tiled(), which maps by
 * world position; the walls set their own scale from the bay and storey sizes and use the facade
 * mapping.
 */
#include "content/materials.h"

#include <array>
#include <string>

namespace firecity::content::materials {
namespace {

using Picture = std::shared_ptr<fc::Texture2D>;

const Picture& FacadePicture(FacadeStyle style) {
    // The order must match the values of FacadeStyle, because the style is cast straight to an
    // index. The first call for any style paints all three.
    static const std::array<Picture, 3> pictures = {textures::Facade(FacadeStyle::Brick),
                                                    textures::Facade(FacadeStyle::Plaster),
                                                    textures::Facade(FacadeStyle::Office)};
    return pictures[static_cast<size_t>(style)];
}

fc::MaterialPtr Tiled(const std::string& name, const Picture& picture, float tile, fc::Color tint) {
    auto m = fc::Material::Create(name, tint);
    m->mainTexture = picture;
    // The scale counts repeats per metre: a tile of 8 gives 0.125, one picture every 8 m. The tile
    // must not be zero.
    m->mainTextureScale = {1.0f / tile, 1.0f / tile};
    m->mapping = fc::TextureMapping::World;
    return m;
}

}  // namespace

fc::MaterialPtr Facade(FacadeStyle style, fc::Color colour, uint32_t seed) {
    auto m = fc::Material::Create("facade", colour);
    m->mainTexture = FacadePicture(style);
    // The picture is four bays wide and four storeys high.
    m->mainTextureScale = {1.0f / (4.0f * kBayWidth), 1.0f / (4.0f * kFloorHeight)};
    // Shifts by whole bays and storeys, so no window is cut: seed 6 gives 0.5 across and 0.25 up.
    // The pattern repeats after 16 seeds.
    m->mainTextureOffset = {static_cast<float>(seed % 4) * 0.25f, static_cast<float>((seed / 4) % 4) * 0.25f};
    m->mapping = fc::TextureMapping::Facade;
    return m;
}

fc::MaterialPtr ShopFronts(fc::Color colour, uint32_t seed) {
    static const Picture picture = textures::ShopFronts();
    auto m = fc::Material::Create("shop_fronts", colour);
    m->mainTexture = picture;
    m->mainTextureScale = {1.0f / (4.0f * kBayWidth), 1.0f / kFloorHeight};
    // The picture is one storey high, so the seed moves it sideways only.
    m->mainTextureOffset = {static_cast<float>(seed % 4) * 0.25f, 0};
    m->mapping = fc::TextureMapping::Facade;
    return m;
}

fc::MaterialPtr Asphalt() {
    static const Picture picture = textures::Asphalt();
    return Tiled("asphalt", picture, kAsphaltTile, fc::Color::white());
}

fc::MaterialPtr Pavement() {
    static const Picture picture = textures::Pavement();
    return Tiled("pavement", picture, kSlabTile, fc::Color::white());
}

fc::MaterialPtr Grass(fc::Color tint) {
    static const Picture picture = textures::Grass();
    return Tiled("grass", picture, kGrassTile, tint);
}

fc::MaterialPtr Water() {
    static const Picture picture = textures::Water();
    auto m = Tiled("water", picture, kWaterTile, fc::Color::white());
    return m;
}

fc::MaterialPtr Roof() {
    static const Picture picture = textures::Roof();
    return Tiled("roof", picture, 4.0f, fc::Color::white());
}

}  // namespace firecity::content::materials
