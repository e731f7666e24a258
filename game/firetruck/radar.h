#pragma once
// The HUD radar: turns with the player's heading and shows a blip for each
// fire (and water pickup) within range, at its offset scaled to radar units.
// Places to go (marks: the mission markers) have blips of their own, shown
// while their object is active, at the rim when they lie beyond the range so
// the player can tell which way to drive.
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/ui/sprite.h"

namespace firecity {

class PlayerController;

class Radar : public fc::Component {
public:
    std::vector<fc::Ref<fc::GameObject>> gr;  // blips, one image each
    fc::Ref<fc::Transform> pltr;              // centre and heading of the radar
    fc::Ref<PlayerController> plc;
    std::vector<fc::Ref<fc::GameObject>> animals;   // shown objects (tag "FIRE")
    std::vector<fc::Ref<fc::GameObject>> animals2;  // water balls (tag "Waterball")
    fc::SpritePtr fire;
    fc::SpritePtr Water;
    static constexpr float MAXR = 150.0f;
    struct Mark {
        fc::Ref<fc::GameObject> shown;
        fc::Ref<fc::GameObject> blip;  // an image in the mark's own colour
    };
    std::vector<Mark> marks;
    fc::Color calpha{1.0f, 1.0f, 1.0f, 0.0f};  // a hidden blip
    bool up = false;                           // the first search has run
    float x = 0.0f;
    float y = 0.0f;
    float a = 0.0f;         // current rotation, degrees
    float distance = 0.0f;  // display range, squared world units
    float coaf = 1.0f;      // world units per radar unit

    void Start() override;
    void Update() override;

private:
    void PlaceMarks(fc::Vector3 centre);
};

}  // namespace firecity
