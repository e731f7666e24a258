#pragma once
// Process-wide state (static records, registries) registers a reset here so
// that tests, and a fresh game started in the same process, begin clean.
#include <functional>

namespace fc {

class Statics {
public:
    // Returns true so it can initialise a namespace-scope constant:
    //   const bool registered = Statics::OnReset([] { Global::Reset(); });
    static bool OnReset(std::function<void()> reset);
    static void ResetAll();
};

}  // namespace fc
