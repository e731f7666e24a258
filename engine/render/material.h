#pragma once
// Materials: a colour, an optional texture, a glow and a draw order. Shared by
// every renderer that names them; a renderer's material() gives it a copy of
// its own before anything is changed.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace fc {

// How a material's texture lies on a surface. Mesh: the mesh's own texture
// coordinates. World: by world position along the surface's plane, with
// mainTextureScale in tiles per metre (ground, roads, walls of any size).
// Facade: world-mapped too, and texels with alpha below 1 glow (lit windows).
enum class TextureMapping { Mesh = 0, World = 1, Facade = 2 };

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
public:
    // Draw order as the familiar engine numbers it: opaque first, then blended.
    static constexpr int kGeometryQueue = 2000;
    static constexpr int kTransparentQueue = 3000;

    Material() = default;
    Material(std::string name, Color color);

    // A colour with alpha below 1 makes the material blended.
    static MaterialPtr Create(std::string name, Color color = Color::white());
    // A sky material: color is the zenith, horizonColor the horizon.
    static MaterialPtr CreateSky(std::string name, Color top, Color horizon);
    MaterialPtr Clone() const { return std::make_shared<Material>(*this); }

    std::string name;
    std::string shader = "Standard";
    Color color = Color::white();
    TexturePtr mainTexture;
    Vector2 mainTextureOffset{0, 0};
    Vector2 mainTextureScale{1, 1};
    TextureMapping mapping = TextureMapping::Mesh;
    Color emission = Color::black();      // lamps and fire glow
    Color horizonColor = Color::white();  // sky materials only
    bool transparent = false;
    int renderQueue = kGeometryQueue;

    // Property access by the familiar names ("_Color", "_TintColor", "_EmissionColor");
    // other names are kept in a side table so a backend can read them.
    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

private:
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace fc
