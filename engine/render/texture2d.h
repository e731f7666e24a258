#pragma once
// Textures with pixels in memory: pictures made or read back by code
// (Texture2D) and off-screen render targets (RenderTexture). Rows run
// bottom-up, as screen coordinates do.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace fc {

Color32 ToColor32(Color c);
Color ToColor(Color32 c);

enum class TextureFormat { RGBA32, ARGB32, RGB24, Alpha8 };

class Texture2D : public Texture {
public:
    // Starts transparent black, as a fresh texture in the familiar engine reads.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

    TextureFormat format() const { return format_; }
    bool mipChain() const { return mipChain_; }

    // Coordinates outside the texture clamp to the edge when read and are ignored when written.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    std::vector<Color> GetPixels() const;
    void SetPixels(const std::vector<Color>& colors);
    const std::vector<Color32>& GetPixels32() const { return pixels_; }
    void SetPixels32(const std::vector<Color32>& colors);
    // Hands the changed pixels to the backend.
    void Apply() { ++version_; }
    // Copies a rectangle of the active RenderTexture, or of the screen when
    // none is active, to (destX, destY) in this texture. The part of the
    // rectangle outside the source is skipped with a warning.
    void ReadPixels(Rect source, int destX, int destY);
    // PNG file bytes; an empty vector if encoding fails.
    std::vector<uint8_t> EncodeToPNG() const;
    void Resize(int width, int height);

    // Shared 4x4 plain textures, for drawing flat colour.
    static const std::shared_ptr<Texture2D>& whiteTexture();
    static const std::shared_ptr<Texture2D>& blackTexture();

private:
    std::vector<Color32> pixels_;
    TextureFormat format_;
    bool mipChain_;
};

using Texture2DPtr = std::shared_ptr<Texture2D>;

enum class RenderTextureFormat { ARGB32, RGB565, Depth, Default };

// An off-screen target for cameras. The desktop backend draws into a
// framebuffer of this size and copies the result into pixels(); headless,
// a camera's Render() fills it with the background colour.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depth = 24, RenderTextureFormat format = RenderTextureFormat::ARGB32);

    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }
    int antiAliasing = 1;

    // Allocates the pixel store; Create is implied by first use.
    bool Create();
    void Release();
    bool IsCreated() const { return created_; }

    const std::vector<Color32>& pixels() const { return pixels_; }
    // For the backend and the headless renderer; bumps the version.
    std::vector<Color32>& WritePixels();

    // The target ReadPixels reads from; null means the screen.
    static std::shared_ptr<RenderTexture> active;

private:
    int depth_;
    RenderTextureFormat format_;
    bool created_ = false;
    std::vector<Color32> pixels_;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace fc
