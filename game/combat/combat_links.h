#pragma once
// The faces through which the combat pieces reach components that belong to
// other parts of the game, so combat builds and is tested on its own:
//
//   BotBrain     a bot's controller: its active flag and its death. The enemy
//                bots' controller derives from it; Player pauses it and hands
//                it the death, the player character removes every one of them
//                when a goal is met.
//   CarHealth    health of a vehicle that weapons and explosions hurt: traffic
//                cars (tag "tagcar") and the player's vehicles (tag "car").
//   MarkerGroup  the controller of the mission markers, shown again when a
//                combat mission ends.
//
// A component implements one by deriving from it beside fc::Component;
// GetComponent<BotBrain>() and FindObjectsOfType<BotBrain>() find it.
namespace firecity {

class BotBrain {
public:
    virtual ~BotBrain() = default;
    virtual bool botActive() const = 0;
    virtual void setBotActive(bool on) = 0;
    virtual void Death() = 0;
};

class CarHealth {
public:
    virtual ~CarHealth() = default;
    virtual int carHealth() const = 0;
    virtual void setCarHealth(int health) = 0;
    // A gun hit on a traffic car: it drives off faster.
    virtual void OnGunHit() {}
};

class MarkerGroup {
public:
    virtual ~MarkerGroup() = default;
    virtual void ShowAll() = 0;
};

}  // namespace firecity
