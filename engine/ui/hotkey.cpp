#include "engine/ui/hotkey.h"

#include <algorithm>
#include <map>

#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/menu_navigation.h"
#include "engine/ui/rect_transform.h"

namespace fc {
namespace {

PointerEventData KeyPointer(GameObject& target) {
    PointerEventData e;
    e.pointerId = -1;
    e.button = PointerButton::Left;
    e.pointerPress = &target;
    e.rawPointerPress = &target;
    e.eligibleForClick = true;
    e.clickCount = 1;
    return e;
}

// A control a click would reach: the topmost target at its centre is the
// control or something on it, not a panel or backdrop over it.
bool Reachable(GameObject& control) {
    const Vector2 centre = RectTransform::Of(control).screenRect().center();
    GameObject* hit = EventSystem::current().Raycast(centre);
    for (const Transform* t = hit != nullptr ? &hit->transform() : nullptr; t != nullptr; t = t->parent())
        if (&t->gameObject() == &control) return true;
    return false;
}

}  // namespace

void Hotkey::OnEnable() {
    HotkeySystem& system = World::Get().System<HotkeySystem>();
    sequence_ = ++system.nextSequence_;
    system.shown_.emplace_back(this);
}

void Hotkey::OnDisable() {
    // A held control that goes away ends its press with it.
    held_ = false;
    if (HotkeySystem* system = World::Get().FindSystem<HotkeySystem>())
        std::erase_if(system->shown_, [this](const Ref<Hotkey>& h) { return !h || h.get() == this; });
}

void Hotkey::Press() {
    PointerEventData e = KeyPointer(gameObject());
    for (size_t i = 0; i < gameObject().components().size(); ++i)
        if (auto* handler = dynamic_cast<IPointerClickHandler*>(gameObject().components()[i].get()))
            handler->OnPointerClick(e);
}

void Hotkey::Hold(bool down) {
    held_ = down;
    PointerEventData e = KeyPointer(gameObject());
    for (size_t i = 0; i < gameObject().components().size(); ++i) {
        Component* c = gameObject().components()[i].get();
        if (down) {
            if (auto* handler = dynamic_cast<IPointerDownHandler*>(c)) handler->OnPointerDown(e);
        } else if (auto* handler = dynamic_cast<IPointerUpHandler*>(c)) {
            handler->OnPointerUp(e);
        }
    }
}

void HotkeySystem::BeforeUpdate() {
    std::erase_if(shown_, [](const Ref<Hotkey>& h) { return !h; });
    // The taker of each virtual button this frame: highest priority, then made last.
    std::map<std::string, Hotkey*> takers;
    // A menu on screen that works by keys (MenuNavigation) takes them itself.
    const bool menuListening = MenuNavigation::listening() != nullptr;
    for (const Ref<Hotkey>& ref : shown_) {
        if (menuListening) break;
        Hotkey* h = ref.get();
        if (!h->isActiveAndEnabled() || h->button.empty()) continue;
        // Only a key in use this frame asks where its control is.
        if (!Input::GetButton(h->button) && !Input::GetButtonDown(h->button)) continue;
        if (!Reachable(h->gameObject())) continue;
        Hotkey*& taker = takers[h->button];
        if (taker == nullptr || h->priority > taker->priority ||
            (h->priority == taker->priority && h->sequence_ > taker->sequence_))
            taker = h;
    }
    // Handlers may show or hide controls: act on handles, after choosing.
    std::vector<Ref<Hotkey>> act;
    for (const auto& [button, taker] : takers) act.emplace_back(taker);
    for (const Ref<Hotkey>& ref : shown_) {
        // A held control lets go when its key does, whoever takes the key now.
        Hotkey* h = ref.get();
        if (h != nullptr && h->held_ && !Input::GetButton(h->button)) act.emplace_back(h);
    }
    for (const Ref<Hotkey>& ref : act) {
        Hotkey* h = ref.get();
        if (h == nullptr || !h->isActiveAndEnabled()) continue;
        switch (h->mode) {
            case Hotkey::Mode::Click:
                if (Input::GetButtonDown(h->button)) h->Press();
                break;
            case Hotkey::Mode::Hold: {
                const bool down = Input::GetButton(h->button);
                if (down != h->held_) h->Hold(down);
                break;
            }
            case Hotkey::Mode::Block:
                break;
        }
    }
}

}  // namespace fc
