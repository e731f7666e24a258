/*
 * Holds the ordered table of plays and picks one for the loaded scene: the fits tests run from the
 * top, and the first that passes has its make build a new play.
 */
#include "app/autopilot/plays.h"

#include "app/autopilot/fire_play.h"
#include "app/autopilot/menu_play.h"
#include "app/autopilot/vehicle_play.h"

namespace firecity::app {

const std::vector<PlayEntry>& Plays() {
    // Built on the first call and shared afterwards. A lambda without captures turns into the
    // plain function pointer that make is.
    static const std::vector<PlayEntry> plays = {
        {"fire", FirePlay::Fits, [] { return std::unique_ptr<Play>(new FirePlay()); }},
        {"menu", MenuPlay::Fits, [] { return std::unique_ptr<Play>(new MenuPlay()); }},
        {"workshop", WorkshopPlay::Fits, [] { return std::unique_ptr<Play>(new WorkshopPlay()); }},
        {"showroom", ShowroomPlay::Fits, [] { return std::unique_ptr<Play>(new ShowroomPlay()); }},
        {"line", LinePlay::Fits, [] { return std::unique_ptr<Play>(new LinePlay()); }},
    };
    return plays;
}

std::unique_ptr<Play> PlayForScene() {
    for (const PlayEntry& p : Plays())
        if (p.fits()) return p.make();
    return nullptr;
}

}  // namespace firecity::app
