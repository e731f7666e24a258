#pragma once
// What the menus ask of the advertisement service: its interstitial cool-down,
// its availability switch and a rewarded video. The service registers itself
// with Set() while it lives; with none registered, current() is null and a
// screen pays a reward at once instead of showing a video.
//
//   if (AdvertLink* ads = AdvertLink::current()) ads->ShowRewarded([] { Pay(); });
//   else Pay();
#include <functional>

#include "engine/core/statics.h"

namespace firecity {

class AdvertLink {
public:
    virtual ~AdvertLink() = default;

    virtual float cooldown() const = 0;  // seconds until the next interstitial may show
    virtual void setCooldown(float seconds) = 0;
    virtual void setAvailable(bool on) = 0;
    // Shows a rewarded video; onFinished runs only when it was watched to the end.
    virtual void ShowRewarded(std::function<void()> onFinished) = 0;

    static AdvertLink* current() { return current_; }
    // The service registers on creation and passes null when it goes.
    static void Set(AdvertLink* link) { current_ = link; }
    static void Reset() { current_ = nullptr; }

private:
    static inline AdvertLink* current_ = nullptr;
};

inline const bool kAdvertLinkResetRegistered = fc::Statics::OnReset(&AdvertLink::Reset);

}  // namespace firecity
