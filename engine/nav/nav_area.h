#pragma once
// Kinds of walkable surface. Agents pick the kinds they may use through an
// area mask, one bit per kind.
namespace fc {

enum class NavArea { Road = 0, Sidewalk = 1, Ground = 2 };

constexpr int kNavAreaCount = 3;

constexpr int AreaMask(NavArea area) {
    return 1 << static_cast<int>(area);
}

}  // namespace fc
