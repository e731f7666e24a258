/*
 * Keeps two snapshots of the active objects below this one, taken at start and on entering a
 * mission, and switches their objects off and on. The entries are references that can go null
 * before a list is walked, so each is checked first.
 */
#include "game/firetruck/missioncontroller.h"

#include "engine/scene/world.h"

namespace firecity {

namespace {

void Collect(fc::Transform& t, std::vector<fc::Ref<fc::Transform>>& out) {
    // An inactive object ends the descent, so active children under it are left out too.
    if (!t.gameObject().activeSelf()) return;
    out.emplace_back(&t);
    for (fc::Transform* child : t.children()) Collect(*child, out);
}

}  // namespace

std::vector<fc::Ref<fc::Transform>> missioncontroller::ActiveDescendants() const {
    std::vector<fc::Ref<fc::Transform>> all;
    Collect(const_cast<fc::Transform&>(transform()), all);
    return all;
}

void missioncontroller::Start() {
    missionStart = ActiveDescendants();
}

void missioncontroller::HideOther(fc::GameObject* target) {
    mission = ActiveDescendants();
    // Entry 0 is this object itself, and hiding it would take the target out of view as well.
    for (size_t i = 1; i < mission.size(); ++i) {
        fc::Transform* t = mission[i].get();
        if (t == nullptr || &t->gameObject() == target) continue;
        t->gameObject().SetActive(false);
    }
}

void missioncontroller::ShowAll() {
    for (size_t i = 1; i < missionStart.size(); ++i)
        if (fc::Transform* t = missionStart[i].get()) t->gameObject().SetActive(true);
}

}  // namespace firecity
