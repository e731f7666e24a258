/*
 * Sets up the adverts once for the whole run and paints the picture of the house advert in code.
 * BuildServices stops early if the advert controller already exists; otherwise it creates the
 * manager, sets the controller's cooldown and hands over the artwork. The picture is built back to
 * front with two small fill helpers, each layer covering what was drawn before it.
 */
#include "content/services.h"

#include <cmath>
#include <memory>

#include "engine/kits/advert_service.h"
#include "engine/render/texture2d.h"
#include "engine/scene/game_object.h"
#include "packages/advertisements/ad_controller.h"
#include "packages/advertisements/ad_manager.h"

namespace firecity::content {
namespace {

using fc::Packages::Advertisements::AdController;
using fc::Packages::Advertisements::AdInfo;
using fc::Packages::Advertisements::AdManager;

// The game's id with the desktop's advert network; the other store has none.
constexpr const char* kGameId = "firecity-desktop";

// The right and top edges are excluded, so x0 = 20, x1 = 150 fills 130 columns. Nothing is clipped
// here: callers keep to the texture.
void FillRect(fc::Texture2D& t, int x0, int y0, int x1, int y1, fc::Color c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) t.SetPixel(x, y, c);
}

void FillDisc(fc::Texture2D& t, int cx, int cy, int r, fc::Color c) {
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) t.SetPixel(x, y, c);
}

// The house advert's picture: a fire engine racing past a burning block at dusk.
std::shared_ptr<fc::Texture2D> PaintPicture() {
    constexpr int W = 320, H = 160;
    auto t = std::make_shared<fc::Texture2D>(W, H, fc::TextureFormat::RGBA32, false);
    for (int y = 0; y < H; ++y) {
        const float k = static_cast<float>(y) / H;
        // Row 0 is the bottom of the picture: k runs from 0 there to just under 1 at the top,
        // taking the sky from orange to dark violet.
        FillRect(*t, 0, y, W, y + 1, fc::Color(0.95f - 0.7f * k, 0.45f - 0.3f * k, 0.25f + 0.15f * k, 1));
    }
    // The block, its windows lit by the fire inside, and the flames over its roof.
    FillRect(*t, 180, 30, 290, 120, fc::Color(0.2f, 0.18f, 0.22f, 1));
    // Windows are 13 by 10 pixels, and six of the sixteen are lit, such as row 1, column 2.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            FillRect(*t, 190 + col * 25, 45 + row * 18, 203 + col * 25, 55 + row * 18,
                     (row + col) % 3 == 0 ? fc::Color(1, 0.6f, 0.1f, 1) : fc::Color(0.35f, 0.3f, 0.3f, 1));
    for (int i = 0; i < 9; ++i) {
        const int x = 185 + i * 12;
        // The sine only varies the flames: h stays between 14 and 24, so the discs' tops remain
        // well below the picture's upper edge at 160.
        const int h = 14 + static_cast<int>(10 * std::fabs(std::sin(i * 1.7f)));
        FillDisc(*t, x, 120 + h / 2, 7, fc::Color(1, 0.35f, 0.05f, 1));
        FillDisc(*t, x, 118 + h / 3, 4, fc::Color(1, 0.85f, 0.2f, 1));
    }
    // The road and the engine: body, cab window, ladder, light bar, wheels.
    FillRect(*t, 0, 0, W, 22, fc::Color(0.15f, 0.15f, 0.17f, 1));
    FillRect(*t, 20, 22, 150, 62, fc::Color(0.8f, 0.08f, 0.06f, 1));
    FillRect(*t, 112, 40, 142, 58, fc::Color(0.6f, 0.8f, 0.95f, 1));
    FillRect(*t, 26, 64, 108, 68, fc::Color(0.85f, 0.85f, 0.85f, 1));
    FillRect(*t, 118, 62, 140, 66, fc::Color(0.2f, 0.4f, 1, 1));
    FillRect(*t, 20, 34, 110, 38, fc::Color(1, 1, 1, 1));
    for (int x : {45, 125}) {
        FillDisc(*t, x, 22, 11, fc::Color(0.05f, 0.05f, 0.05f, 1));
        FillDisc(*t, x, 22, 5, fc::Color(0.7f, 0.7f, 0.7f, 1));
    }
    t->Apply();
    return t;
}

}  // namespace

void BuildServices() {
    // Later scene loads leave here, so the picture is not painted again and the cooldown is not
    // reset.
    if (AdController::_instance.get() != nullptr) return;
    auto* manager = fc::GameObject::Create("AdManager")->AddComponent<AdManager>();
    manager->adInfo = std::make_shared<AdInfo>(AdInfo{kGameId, ""});
    AdController::Instance().cooldownTime = kInterstitialCooldown;
    fc::AdvertService::SetArtwork({"FIRE CITY", "Every second counts. Make your engine faster in the WORKSHOP!",
                                   PaintPicture(), fc::Color(0.08f, 0.06f, 0.1f, 1), fc::Color(1, 0.55f, 0.1f, 1)});
}

}  // namespace firecity::content
