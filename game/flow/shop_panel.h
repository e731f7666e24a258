#pragma once
// A train upgrade panel of the vehicle showroom: type 1 raises the engine
// percentage "TrainEngine" for 100 "score", type 2 the brakes percentage
// "TrainBrakes" for 200, in steps of 10 up to 100; any other type is inert.
// The indicator's width shows the percentage, the buy button dims when no
// purchase is possible, and the object named "TextScore" shows the money.
// Buy is bound to the panel's buy button.
#include "engine/scene/component.h"

namespace fc {
class Image;
}

namespace firecity {

class ShopPanel : public fc::Component {
public:
    fc::Ref<fc::Image> indicator;
    int type = 0;
    int ind = 0;
    fc::Ref<fc::GameObject> btnBuy;
    fc::Ref<fc::GameObject> TextS;

    void Awake() override;
    void Update() override;
    void Buy();

private:
    void ShowScore() const;
};

}  // namespace firecity
