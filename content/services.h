#pragma once
// The service objects every scene relies on, made before a scene's own
// content: the advert settings holder and the advert controller (kept
// across scene loads once made), with the house advert the desktop's advert
// network plays. Scene builders registered in scenes.cpp get them first.
namespace firecity::content {

// How often an interstitial advert comes, in real seconds; the controller
// starts 90 s into its cooldown, so the first one comes after a few minutes
// of play, and then every five.
inline constexpr int kInterstitialCooldown = 300;

void BuildServices();

}  // namespace firecity::content
