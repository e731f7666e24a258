#include "content/key_bindings.h"

#include "engine/input/input.h"

namespace firecity::content {
namespace {

using fc::KeyCode;

struct FixedKey {
    const char* action;
    KeyCode key;
};
// Keys that keep their meaning whatever a player chooses: Escape is also "back" on every menu.
constexpr FixedKey kFixed[] = {{"Pause", KeyCode::Escape}};

}  // namespace

const std::vector<BindableAction>& DesktopActions() {
    static const std::vector<BindableAction> actions = {
        {"Water", "WATER (hold)", KeyCode::Space}, {"Use", "GET OUT / GET IN", KeyCode::E},
        {"Camera", "NEXT CAMERA", KeyCode::C},     {"Pause", "PAUSE", KeyCode::P},
        {"Fire1", "FIRE", KeyCode::LeftControl},
    };
    return actions;
}

std::vector<std::string> DesktopActionNames() {
    std::vector<std::string> names;
    for (const BindableAction& a : DesktopActions()) names.push_back(a.action);
    return names;
}

void ApplyKeyBindings(const GameOptions& options) {
    for (const BindableAction& a : DesktopActions()) {
        // Mouse buttons mapped onto an action are not keys a player chose; they stay.
        std::vector<KeyCode> keep;
        for (KeyCode k : fc::Input::ButtonKeys(a.action))
            if (k == KeyCode::Mouse0 || k == KeyCode::Mouse1 || k == KeyCode::Mouse2) keep.push_back(k);
        fc::Input::UnmapButtonKeys(a.action);
        fc::Input::MapButtonKey(a.action, options.KeyFor(a.action, a.defaultKey));
        for (KeyCode k : keep) fc::Input::MapButtonKey(a.action, k);
        for (const FixedKey& f : kFixed)
            if (a.action == f.action) fc::Input::MapButtonKey(a.action, f.key);
    }
}

}  // namespace firecity::content
