#include "game/combat/bot_hp_bar.h"

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/combat/player.h"

namespace firecity {

void BotHPBar::Start() {
    if (!bot) bot = GetComponentInParent<Player>();
    if (!camTrf) {
        if (fc::Camera* cam = fc::Camera::main()) camTrf = &cam->transform();
    }
    if (!rend) rend = GetComponentInChildren<fc::Renderer>();
    if (!bot) return;
    // The bar may start before the bot's health does: have it set now.
    bot->InitHealth();
    starthealth = bot->health;
}

void BotHPBar::Update() {
    if (!rend || !rend->isVisible() || !bot) return;
    // A bot that started with no health (a boss in level 0) shows an empty bar rather than dividing by zero.
    percentage = starthealth > 0 ? static_cast<float>(bot->health) / static_cast<float>(starthealth) : 0.0f;
    if (redBar) {
        const fc::Vector3 s = redBar->localScale();
        redBar->setLocalScale({percentage, s.y, s.z});
        if (whiteBar) whiteBar->setLocalScale({1.0f - percentage, s.y, s.z});
    }
    if (camTrf) transform().setRotation(camTrf->rotation());
}

}  // namespace firecity
