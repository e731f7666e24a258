/*
 * Free functions that pass a listener on to TimeManager's registries or, for OnUpdate, call the
 * listener directly.
 */
#include "packages/time_management/updatable_extensions.h"

#include "packages/time_management/time_manager.h"

namespace fc::Packages::TimeManagement {
inline namespace UpdatableExtensions {

// Finds or creates the manager if none is live; an equal listener already held under the same hash
// code is not added twice.
void EnableUpdates(IUpdatable& listener) {
    TimeManager::AddUpdatable(listener);
}
// Without a live manager this does nothing and creates none.
void DisableUpdates(IUpdatable& listener) {
    TimeManager::RemoveUpdatable(listener);
}
void EnableLateUpdates(ILateUpdatable& listener) {
    TimeManager::AddLateUpdatable(listener);
}
void DisableLateUpdates(ILateUpdatable& listener) {
    TimeManager::RemoveLateUpdatable(listener);
}
void EnableFixedUpdates(IFixedUpdatable& listener) {
    TimeManager::AddFixedUpdatable(listener);
}
void DisableFixedUpdates(IFixedUpdatable& listener) {
    TimeManager::RemoveFixedUpdatable(listener);
}
void OnUpdate(IUpdatable& listener) {
    listener.OnUpdate();
}

}  // namespace UpdatableExtensions
}  // namespace fc::Packages::TimeManagement
