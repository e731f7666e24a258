#include "content/textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace firecity::content::textures {
namespace {

using fc::Color;
using fc::Texture2D;

// A repeatable hash of a texel, 0..1: the same picture on every run.
float Hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / 16777215.0f;
}

// Smooth value noise over cells of the given size, tiling over the picture's width.
float Noise(int x, int y, int cell, int size, int seed) {
    const int cells = std::max(1, size / cell);
    const float fx = static_cast<float>(x) / cell, fy = static_cast<float>(y) / cell;
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    float tx = fx - ix, ty = fy - iy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const auto at = [&](int cx, int cy) {
        return Hash((cx % cells + cells) % cells, (cy % cells + cells) % cells, seed);
    };
    const float a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
    const float b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
    return a + (b - a) * ty;
}

Color Shade(Color c, float k) {
    return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void Rect(Texture2D& t, int x0, int y0, int x1, int y1, Color c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) t.SetPixel(x, y, c);
}

std::shared_ptr<Texture2D> Make(int w, int h) {
    return std::make_shared<Texture2D>(w, h, fc::TextureFormat::RGBA32, true);
}

// ---- Facades: upper floors 4 bays across and 4 storeys up, each bay 64 px
// square; the ground floor's shop fronts 4 bays across and one storey up.
// Walls are near white so the building's colour tints them; glass keeps its
// own dark blue; lit glass has alpha < 1.
constexpr int kBay = 64;
constexpr int kBays = 4;
constexpr float kLitAlpha = 0.25f;

Color Wall(FacadeStyle style, int x, int y) {
    switch (style) {
        case FacadeStyle::Brick: {
            // Courses of bricks 4 px high, every other course shifted half a brick.
            const int course = y / 4;
            const int bx = (x + (course % 2) * 6) / 12;
            const bool mortar = y % 4 == 0 || (x + (course % 2) * 6) % 12 == 0;
            const float k = 0.82f + 0.16f * Hash(bx, course, 7);
            return mortar ? Color(0.86f, 0.84f, 0.8f, 1) : Shade(Color(0.95f, 0.9f, 0.86f, 1), k);
        }
        case FacadeStyle::Plaster: {
            const float k = 0.9f + 0.1f * Noise(x, y, 8, kBay * kBays, 3);
            return Shade(Color(0.98f, 0.97f, 0.95f, 1), k);
        }
        case FacadeStyle::Office:
            return Shade(Color(0.9f, 0.92f, 0.95f, 1), 0.92f + 0.06f * Noise(x, y, 16, kBay * kBays, 5));
    }
    return Color::white();
}

Color Glass(int x, int y, bool lit) {
    if (lit) return Color(0.85f, 0.72f, 0.5f, kLitAlpha);
    // Darker at the top, a pale reflection across the lower corner.
    const float sky = 0.12f + 0.1f * (static_cast<float>(y % kBay) / kBay);
    const float streak = ((x + y) % 23 < 3) ? 0.08f : 0.0f;
    return Color(sky + streak, sky + 0.06f + streak, sky + 0.14f + streak, 1);
}

void PaintUpperBay(Texture2D& t, FacadeStyle style, int bay, int floor, bool lit) {
    const int x0 = bay * kBay, y0 = floor * kBay;
    if (style == FacadeStyle::Office) {
        // A curtain wall: glass from floor to ceiling with thin mullions and a spandrel band.
        for (int y = y0 + 14; y < y0 + kBay - 2; ++y)
            for (int x = x0 + 3; x < x0 + kBay - 3; ++x) t.SetPixel(x, y, Glass(x, y, lit));
        Rect(t, x0 + kBay / 2 - 1, y0 + 14, x0 + kBay / 2 + 1, y0 + kBay - 2, Color(0.5f, 0.55f, 0.6f, 1));
        return;
    }
    // A window with a frame and a sill.
    const int wx0 = x0 + 16, wx1 = x0 + 48, wy0 = y0 + 16, wy1 = y0 + 54;
    Rect(t, wx0 - 2, wy0 - 2, wx1 + 2, wy1 + 2, Color(0.95f, 0.95f, 0.95f, 1));
    for (int y = wy0; y < wy1; ++y)
        for (int x = wx0; x < wx1; ++x) t.SetPixel(x, y, Glass(x, y, lit));
    Rect(t, (wx0 + wx1) / 2 - 1, wy0, (wx0 + wx1) / 2 + 1, wy1, Color(0.9f, 0.9f, 0.9f, 1));
    Rect(t, wx0 - 4, wy0 - 5, wx1 + 4, wy0 - 2, Color(0.7f, 0.7f, 0.72f, 1));
}

// Ground floor: a shop front with an awning in bays 0, 2 and 3, a door in bay 1.
void PaintGroundBay(Texture2D& t, int bay) {
    static constexpr std::array<Color, kBays> kAwnings = {Color(0.75f, 0.15f, 0.12f, 1), Color(0.3f, 0.3f, 0.32f, 1),
                                                          Color(0.12f, 0.45f, 0.25f, 1), Color(0.15f, 0.3f, 0.6f, 1)};
    const int x0 = bay * kBay;
    Rect(t, x0, 0, x0 + kBay, 4, Color(0.45f, 0.45f, 0.47f, 1));  // plinth
    if (bay == 1) {
        Rect(t, x0 + 20, 4, x0 + 44, 46, Color(0.35f, 0.22f, 0.13f, 1));  // the door
        Rect(t, x0 + 24, 22, x0 + 40, 42, Glass(0, 30, false));
        Rect(t, x0 + 38, 18, x0 + 41, 21, Color(0.85f, 0.75f, 0.3f, 1));
        Rect(t, x0 + 18, 46, x0 + 46, 50, Color(0.6f, 0.6f, 0.62f, 1));
        return;
    }
    for (int y = 8; y < 44; ++y)
        for (int x = x0 + 5; x < x0 + kBay - 5; ++x) t.SetPixel(x, y, Glass(x, y, bay == 2));
    Rect(t, x0 + 3, 44, x0 + kBay - 3, 47, Color(0.8f, 0.8f, 0.8f, 1));
    // The awning's stripes.
    for (int y = 47; y < 56; ++y)
        for (int x = x0 + 2; x < x0 + kBay - 2; ++x)
            t.SetPixel(x, y, (x / 5) % 2 == 0 ? kAwnings[static_cast<size_t>(bay)] : Color(0.95f, 0.95f, 0.92f, 1));
}

}  // namespace

std::shared_ptr<Texture2D> Facade(FacadeStyle style) {
    constexpr int kFloors = 4;
    auto t = Make(kBay * kBays, kBay * kFloors);
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x) t->SetPixel(x, y, Wall(style, x, y));
    // About one window in four lit, never the same bay on every floor.
    static constexpr bool kLit[kFloors][kBays] = {{false, true, false, false},
                                                  {false, false, false, true},
                                                  {true, false, false, false},
                                                  {false, false, true, false}};
    for (int floor = 0; floor < kFloors; ++floor)
        for (int bay = 0; bay < kBays; ++bay) PaintUpperBay(*t, style, bay, floor, kLit[floor][bay]);
    t->Apply();
    return t;
}

std::shared_ptr<Texture2D> ShopFronts() {
    auto t = Make(kBay * kBays, kBay);
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x) t->SetPixel(x, y, Wall(FacadeStyle::Plaster, x, y));
    for (int bay = 0; bay < kBays; ++bay) PaintGroundBay(*t, bay);
    t->Apply();
    return t;
}

std::shared_ptr<Texture2D> Asphalt() {
    constexpr int N = 256;
    auto t = Make(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float grain = Hash(x, y, 11);
            const float patch = Noise(x, y, 64, N, 13);
            float k = 0.78f + 0.14f * patch + 0.12f * (grain - 0.5f);
            if (grain > 0.985f) k += 0.25f;  // a bright stone
            t->SetPixel(x, y, Shade(Color(0.36f, 0.36f, 0.38f, 1), k));
        }
    t->Apply();
    return t;
}

std::shared_ptr<Texture2D> Pavement() {
    constexpr int N = 128;  // two slabs across
    auto t = Make(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const bool joint = x % 64 < 2 || y % 64 < 2;
            const float k = 0.88f + 0.08f * Hash(x / 64, y / 64, 17) + 0.05f * (Hash(x, y, 19) - 0.5f);
            t->SetPixel(x, y, joint ? Color(0.52f, 0.51f, 0.5f, 1) : Shade(Color(0.68f, 0.67f, 0.64f, 1), k));
        }
    t->Apply();
    return t;
}

std::shared_ptr<Texture2D> Grass() {
    constexpr int N = 128;
    auto t = Make(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float blade = Hash(x, y, 23);
            const float patch = Noise(x, y, 32, N, 29);
            const Color base = Mix(Color(0.27f, 0.45f, 0.2f, 1), Color(0.4f, 0.55f, 0.25f, 1), patch);
            t->SetPixel(x, y, Shade(base, 0.85f + 0.3f * blade));
        }
    t->Apply();
    return t;
}

std::shared_ptr<Texture2D> Water() {
    constexpr int N = 128;
    auto t = Make(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float wave = 0.5f + 0.5f * std::sin((x + 8 * Noise(x, y, 16, N, 31)) * 0.2f) *
                                          std::cos((y + 8 * Noise(x, y, 16, N, 37)) * 0.15f);
            const Color deep(0.1f, 0.28f, 0.42f, 1), light(0.35f, 0.6f, 0.75f, 1);
            t->SetPixel(x, y, Mix(deep, light, wave * wave * 0.7f));
        }
    t->Apply();
    return t;
}

std::shared_ptr<Texture2D> Roof() {
    constexpr int N = 128;
    auto t = Make(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const float k = 0.8f + 0.2f * Hash(x, y, 41) + 0.1f * Noise(x, y, 32, N, 43);
            t->SetPixel(x, y, Shade(Color(0.42f, 0.41f, 0.4f, 1), k));
        }
    t->Apply();
    return t;
}

std::shared_ptr<Texture2D> Vignette() {
    constexpr int N = 64;
    auto t = Make(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Distance from the middle, 1 at the middle of each edge: clear out to 0.7, half strength at
            // the edges' middles, full in the corners.
            const float u = (static_cast<float>(x) + 0.5f) / N * 2 - 1, v = (static_cast<float>(y) + 0.5f) / N * 2 - 1;
            const float r = std::sqrt(u * u + v * v);
            const float k = std::clamp((r - 0.7f) / 0.6f, 0.0f, 1.0f);
            t->SetPixel(x, y, Color(1, 1, 1, k * k * (3 - 2 * k)));
        }
    t->Apply();
    return t;
}

}  // namespace firecity::content::textures
