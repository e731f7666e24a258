#pragma once
// The vehicle chooser of the showroom: one vehicle at a time with its panel,
// its "not owned" title, Buy or Play, and three upgrade sliders with prices.
// The vehicle shown is Global::TrainSelect; ownership is "store" + V (vehicle
// 0 is always owned) and each slider's bought value "Svalue" + V + slot.
//
// A slider never goes below its bought value. A slider moved above it shows
// the price of its whole value, 250 x (1 + 2 + ... + n) for value n, and the
// slot's buy button; MyButtomEvents::BuyUP buys it. Next and Prev browse and
// do nothing past the first or last vehicle.
#include <array>
#include <vector>

#include "engine/scene/component.h"

namespace fc {
class Slider;
class Text;
class TextMesh;
}  // namespace fc

namespace firecity {

class TrainSelect : public fc::Component {
public:
    std::vector<fc::Ref<fc::GameObject>> trains;
    std::vector<fc::Ref<fc::GameObject>> panels;
    std::vector<fc::Ref<fc::GameObject>> title;
    fc::Ref<fc::GameObject> buttonNext, buttonPrev;
    fc::Ref<fc::GameObject> Play;
    fc::Ref<fc::GameObject> Buy;
    fc::Ref<fc::TextMesh> nameTrain;
    fc::Ref<fc::GameObject> lockTrain;
    std::array<int, 4> trainmass{};
    std::vector<fc::Ref<fc::Slider>> sliders;
    std::vector<fc::Ref<fc::Text>> money;
    std::array<float, 3> cost{};
    std::vector<fc::Ref<fc::GameObject>> buybutton;
    int indexTrain = 0;

    void Start() override;

    void play();
    void LoadData();
    void Next();
    void Prev();
    void ValueChangeCheck();

    // 250 x (1 + 2 + ... + n), n the whole part of the slider value.
    static int PriceFor(float value);

private:
    void ShowVehicle();
    void ShowBrowsed();
    void SetSlidersFromStore(int vehicle);
    int VehicleCount() const { return static_cast<int>(trains.size()); }
    bool listening_ = false;
};

}  // namespace firecity
