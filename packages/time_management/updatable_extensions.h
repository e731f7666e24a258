#pragma once
// Shorthands that read as operations of the listener itself: EnableUpdates(timer).
#include "packages/time_management/updatable.h"

namespace fc::Packages::TimeManagement {
// Inline so that argument-dependent lookup finds them unqualified.
inline namespace UpdatableExtensions {

void EnableUpdates(IUpdatable& listener);
void DisableUpdates(IUpdatable& listener);
void EnableLateUpdates(ILateUpdatable& listener);
void DisableLateUpdates(ILateUpdatable& listener);
void EnableFixedUpdates(IFixedUpdatable& listener);
void DisableFixedUpdates(IFixedUpdatable& listener);
void OnUpdate(IUpdatable& listener);

}  // namespace UpdatableExtensions
}  // namespace fc::Packages::TimeManagement
