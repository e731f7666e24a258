/*
 * Turns clicks, presses and text lookups into scripted pointer steps for the event system. Queue
 * is the one way in: it tells the observer first, then hands the step to the current EventSystem.
 */
#include "engine/ui/ui_driver.h"

#include "engine/core/statics.h"
#include "engine/scene/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace fc {
namespace {

UiDriver::Observer& TheObserver() {
    static UiDriver::Observer observer;
    return observer;
}
// A statics reset drops the observer, so a callback from before it is not called afterwards.
const bool registered = Statics::OnReset([] { TheObserver() = nullptr; });

void Queue(GameObject* target, Vector2 point, bool down) {
    if (TheObserver()) TheObserver()(target, point, down);
    EventSystem::ScriptedStep step;
    step.target = target;
    // The centre is worked out at queueing time, so the point does not follow a target that moves
    // before its step is fed.
    step.point = target != nullptr ? RectTransform::Of(*target).screenRect().center() : point;
    step.down = down;
    EventSystem::current().QueueScripted(std::move(step));
}

}  // namespace

void UiDriver::Click(GameObject& target) {
    Queue(&target, {}, true);
    Queue(&target, {}, false);
}

void UiDriver::ClickAt(Vector2 p) {
    Queue(nullptr, p, true);
    Queue(nullptr, p, false);
}

void UiDriver::Press(GameObject& target) {
    Queue(&target, {}, true);
}
void UiDriver::Release(GameObject& target) {
    Queue(&target, {}, false);
}
void UiDriver::QueueStep(GameObject* target, Vector2 point, bool down) {
    Queue(target, point, down);
}
void UiDriver::SetObserver(Observer observer) {
    TheObserver() = std::move(observer);
}
int UiDriver::pending() {
    return EventSystem::current().scriptedPending();
}

// An empty fragment matches the first text found that is not about to be destroyed.
Text* UiDriver::FindText(std::string_view fragment) {
    for (Text* t : World::Get().FindObjectsOfType<Text>())
        if (!t->destroyRequested() && t->text.find(fragment) != std::string::npos) return t;
    return nullptr;
}

bool UiDriver::ClickText(std::string_view fragment) {
    Text* t = FindText(fragment);
    if (t == nullptr) return false;
    Click(t->gameObject());
    return true;
}

}  // namespace fc
