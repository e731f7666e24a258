#pragma once
// Shared set-up for the UI tests: a canvas, elements laid out on it, and the
// mouse or a finger moved by hand.
#include <string>

#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/world_fixture.h"

namespace fc::test {

class UiFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Screen::SetResolution(800, 600, false);
    }
    void TearDown() override {
        Screen::Reset();
        WorldFixture::TearDown();
    }

    Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        auto* c = MakeWith<Canvas>(name);
        c->sortingOrder = sortingOrder;
        return c;
    }

    // An element of type T under parent, anchored and pivoted at the same point.
    template <class T>
    T* MakeElement(Component& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size) {
        GameObject* go = Make(name);
        go->transform().SetParent(&parent.transform(), false);
        T* element = go->AddComponent<T>();
        RectTransform& rt = RectTransform::Of(*go);
        rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        return element;
    }

    // A button with an image and a counter of its clicks, centred on a canvas point.
    Button* MakeButton(Component& parent, const std::string& name, Vector2 centre, Vector2 size, int* clicks) {
        auto* image = MakeElement<Image>(parent, name, {0, 0}, centre - size * 0.5f, size);
        auto* button = image->gameObject().AddComponent<Button>();
        if (clicks != nullptr) button->onClick.AddListener([clicks] { ++*clicks; });
        return button;
    }

    void Mouse(Vector2 p, bool down) {
        Input::SetMousePosition(p);
        Input::SetMouseButton(0, down);
    }
    // One frame with the mouse at p, button down or up.
    void MouseFrame(Vector2 p, bool down) {
        Mouse(p, down);
        Step();
    }
};

}  // namespace fc::test
