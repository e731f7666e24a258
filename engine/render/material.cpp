/*
 * Builds materials and routes property names to storage. Several names share one public field, so
 * a value written as "_TintColor" reads back as "_Color"; unknown names go into side maps that the
 * getters and HasProperty search too. Blending and draw order are chosen at construction and
 * SetColor leaves them alone.
 */
#include "engine/render/material.h"

namespace fc {
namespace {
bool IsMainColor(std::string_view p) {
    return p == "_Color" || p == "_TintColor" || p == "_BaseColor";
}
bool IsHorizon(std::string_view p) {
    return p == "_HorizonColor" || p == "_SkyTint";
}
}  // namespace

Material::Material(std::string n, Color c) : name(std::move(n)), color(c) {
    if (c.a < 1.0f) {
        transparent = true;
        renderQueue = kTransparentQueue;
    }
}

MaterialPtr Material::Create(std::string name, Color color) {
    return std::make_shared<Material>(std::move(name), color);
}

MaterialPtr Material::CreateSky(std::string name, Color top, Color horizon) {
    auto m = std::make_shared<Material>(std::move(name), top);
    m->shader = "Skybox";
    m->horizonColor = horizon;
    // The constructor marks a material blended when top has alpha below 1, so both settings are
    // put back here; 1000 sorts below kGeometryQueue.
    m->transparent = false;
    m->renderQueue = 1000;
    return m;
}

void Material::SetColor(std::string_view property, Color value) {
    if (IsMainColor(property))
        color = value;
    else if (property == "_EmissionColor")
        emission = value;
    else if (IsHorizon(property))
        horizonColor = value;
    else if (auto it = colors_.find(property); it != colors_.end())
        it->second = value;
    else
        colors_.emplace(std::string(property), value);
}

Color Material::GetColor(std::string_view property) const {
    if (IsMainColor(property)) return color;
    if (property == "_EmissionColor") return emission;
    if (IsHorizon(property)) return horizonColor;
    auto it = colors_.find(property);
    // A name never set reads as clear, so use HasProperty to tell it from a stored clear colour.
    return it != colors_.end() ? it->second : Color::clear();
}

void Material::SetFloat(std::string_view property, float value) {
    if (auto it = floats_.find(property); it != floats_.end())
        it->second = value;
    else
        floats_.emplace(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it != floats_.end() ? it->second : 0.0f;
}

bool Material::HasProperty(std::string_view property) const {
    // "_MainTex" counts as present even while mainTexture is null.
    return IsMainColor(property) || IsHorizon(property) || property == "_EmissionColor" || property == "_MainTex" ||
           colors_.count(property) > 0 || floats_.count(property) > 0;
}

}  // namespace fc
