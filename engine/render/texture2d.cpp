/*
 * Keeps textures as pixel arrays in memory, stored row by row from the bottom, and converts
 * between float and byte colours. Texture2D holds its pixels from construction on, while
 * RenderTexture gets them on Create and gives them up on Release. ReadPixels copies from the
 * active render texture, or from the screen when none is active. The version count rises when
 * storage is remade or handed out for writing, which tells a backend to upload again.
 */
#include "engine/render/texture2d.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/render/png.h"
#include "engine/render/screen_capture.h"

namespace fc {

Color32 ToColor32(Color c) {
    // Clamping comes first so the cast to a byte cannot wrap: 0.2 gives 51, and 1.7 gives 255 as 1
    // does.
    const auto byte = [](float v) { return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Color ToColor(Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

namespace {
// Negative sizes count as zero, and the product is taken in size_t so large textures do not
// overflow an int.
size_t PixelCount(int w, int h) {
    return static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0));
}
}  // namespace

// ---------------------------------------------------------------- Texture2D

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture(std::max(width, 1), std::max(height, 1)), format_(format), mipChain_(mipChain) {
    pixels_.assign(PixelCount(width_, height_), Color32{0, 0, 0, 0});
}

// Outside coordinates read the nearest edge pixel: x 7 in a texture 4 wide reads column 3.
// SetPixel ignores such coordinates instead.
Color Texture2D::GetPixel(int x, int y) const {
    x = Mathf::Clamp(x, 0, width_ - 1);
    y = Mathf::Clamp(y, 0, height_ - 1);
    return ToColor(pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)]);
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = ToColor32(c);
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    out.reserve(pixels_.size());
    for (const Color32& p : pixels_) out.push_back(ToColor(p));
    return out;
}

// A wrong size changes nothing, so the pixel count still matches width times height.
void Texture2D::SetPixels(const std::vector<Color>& colors) {
    if (colors.size() != pixels_.size()) {
        Debug::LogError("Texture2D.SetPixels: array size does not match the texture");
        return;
    }
    for (size_t i = 0; i < colors.size(); ++i) pixels_[i] = ToColor32(colors[i]);
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    if (colors.size() != pixels_.size()) {
        Debug::LogError("Texture2D.SetPixels32: array size does not match the texture");
        return;
    }
    pixels_ = colors;
}

// The old picture is not kept or scaled; the texture comes out transparent black.
void Texture2D::Resize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    pixels_.assign(PixelCount(width_, height_), Color32{0, 0, 0, 0});
    ++version_;
}

void Texture2D::ReadPixels(Rect source, int destX, int destY) {
    std::vector<Color32> src;
    int sw = 0, sh = 0;
    if (RenderTexture::active) {
        // Create makes sure there are pixels to copy: a texture not yet drawn to then reads as
        // transparent black instead of an empty array.
        RenderTexture::active->Create();
        src = RenderTexture::active->pixels();
        sw = RenderTexture::active->width();
        sh = RenderTexture::active->height();
    } else if (!ScreenCapture::Read(src, sw, sh)) {
        Debug::LogError("ReadPixels: the screen could not be read");
        return;
    }
    const int x0 = Mathf::RoundToInt(source.x), y0 = Mathf::RoundToInt(source.y);
    const int w = Mathf::RoundToInt(source.width), h = Mathf::RoundToInt(source.height);
    bool clipped = false;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int sx = x0 + x, sy = y0 + y, dx = destX + x, dy = destY + y;
            // Each pixel is checked on both sides. Reading 20 columns from x 90 of a screen 100
            // wide copies the first 10 and skips the rest, leaving those destination pixels as
            // they were. The flag gives one warning per call, not one per pixel.
            if (sx < 0 || sy < 0 || sx >= sw || sy >= sh || dx < 0 || dy < 0 || dx >= width_ || dy >= height_) {
                clipped = true;
                continue;
            }
            pixels_[static_cast<size_t>(dy) * static_cast<size_t>(width_) + static_cast<size_t>(dx)] =
                src[static_cast<size_t>(sy) * static_cast<size_t>(sw) + static_cast<size_t>(sx)];
        }
    }
    if (clipped) Debug::LogWarning("Trying to read pixels out of bounds");
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    // Formats other than RGB24 are written with an alpha channel.
    return EncodePng(pixels_, width_, height_, format_ != TextureFormat::RGB24);
}

namespace {
std::shared_ptr<Texture2D> Plain(Color32 c, const char* name) {
    auto t = std::make_shared<Texture2D>(4, 4, TextureFormat::RGBA32, false);
    // SetPixels32 wants exactly one colour per pixel, so 16 has to stay in step with the 4 by 4
    // size.
    t->SetPixels32(std::vector<Color32>(16, c));
    t->setName(name);
    t->Apply();
    return t;
}
}  // namespace

// Built on the first call and shared by all callers, so drawing into it would change it for
// everyone.
const std::shared_ptr<Texture2D>& Texture2D::whiteTexture() {
    static const std::shared_ptr<Texture2D> t = Plain({255, 255, 255, 255}, "White");
    return t;
}

const std::shared_ptr<Texture2D>& Texture2D::blackTexture() {
    static const std::shared_ptr<Texture2D> t = Plain({0, 0, 0, 255}, "Black");
    return t;
}

// ---------------------------------------------------------------- RenderTexture

std::shared_ptr<RenderTexture> RenderTexture::active;

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : Texture(std::max(width, 1), std::max(height, 1)), depth_(depth), format_(format) {}

// Further calls keep the pixels and the version as they are, so it can be called before every use.
bool RenderTexture::Create() {
    if (!created_) {
        pixels_.assign(PixelCount(width_, height_), Color32{0, 0, 0, 0});
        created_ = true;
        ++version_;
    }
    return true;
}

void RenderTexture::Release() {
    pixels_.clear();
    // clear alone keeps the vector's capacity; this asks for the memory back. The size stays, so a
    // later Create starts again with a cleared picture.
    pixels_.shrink_to_fit();
    created_ = false;
    ++version_;
}

std::vector<Color32>& RenderTexture::WritePixels() {
    Create();
    // Raised before the caller has written anything, so call this again for each new round of
    // drawing rather than keeping the reference.
    ++version_;
    return pixels_;
}

namespace {
// active is a shared owner: left set, it would keep the texture alive and ReadPixels would go on
// reading it instead of the screen.
const bool registered = Statics::OnReset([] { RenderTexture::active.reset(); });
}

}  // namespace fc
