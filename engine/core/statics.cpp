/*
 * Keeps reset callbacks in a list built on first use, so static initialisers can register in any
 * order.
 */
#include "engine/core/statics.h"

#include <vector>

namespace fc {
namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

bool Statics::OnReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
}

void Statics::ResetAll() {
    // Runs in registration order and keeps the list, so it can run again.
    for (const auto& r : Resets()) r();
}

}  // namespace fc
