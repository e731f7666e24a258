#pragma once
// The level list of the vehicle-mode level menu. "LS" (absent 0) is the
// highest open level index: levels 0..LS are open and show their number on
// the open look, and the unlock button of the next level is offered.
//
// Scene set-up: textLevels[i] is the number label of level i, a child of the
// level's 3D button, whose renderer takes spriteUnLock once the level is open;
// buttonbuy[k] is the unlock button that opens level k (its entry 0 stands for
// level 1, which is always open). StartC runs at start and after each purchase.
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace fc {
class TextMesh;
}

namespace firecity {

class LevelContainer : public fc::Component {
public:
    std::vector<fc::Ref<fc::TextMesh>> textLevels;
    fc::MaterialPtr spriteUnLock;
    std::vector<fc::Ref<fc::GameObject>> buttonbuy;

    void Start() override { StartC(); }
    void StartC();
    // True when level index i (0-based) is open.
    bool GetLockLevel(int i) const;
};

}  // namespace firecity
