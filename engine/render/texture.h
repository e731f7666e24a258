#pragma once
// Textures as state: pixels in memory (RGBA8, rows bottom-up as screen
// coordinates run), which backends upload and tools encode to PNG.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace fc {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
};

class Texture {
public:
    virtual ~Texture() = default;
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    // Rises on every change of the pixels, so a backend knows when to upload again.
    unsigned version() const { return version_; }

protected:
    Texture(int w, int h) : width_(w), height_(h) {}
    int width_;
    int height_;
    std::string name_;
    unsigned version_ = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace fc
