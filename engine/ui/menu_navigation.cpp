/*
 * Drives a menu from keys or a pad. Enabled navigations share one list, and Update acts only for
 * its last entry: it checks the mouse, then the focused control, then turns the held axes into
 * single steps or timed repeats. A step goes through Move, either to a slider's value or to
 * Neighbour's pick among the Candidates, and Focus carries one reusable frame over to the chosen
 * control. keyboard_ decides whether that frame shows.
 */
#include "engine/ui/menu_navigation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace fc {
namespace {

// The navigations enabled, the one listening last.
std::vector<MenuNavigation*>& Listening() {
    static std::vector<MenuNavigation*> list;
    return list;
}

const bool kListeningReset = Statics::OnReset([] { Listening().clear(); });

Vector2 Centre(const Selectable& s) {
    const Rect r = RectTransform::Of(s.gameObject()).screenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// A perpendicular miss counts twice: down a column beats a diagonal jump.
constexpr float kSidewaysWeight = 2.0f;

}  // namespace

MenuNavigation* MenuNavigation::listening() {
    const auto& list = Listening();
    return list.empty() ? nullptr : list.back();
}

void MenuNavigation::OnEnable() {
    auto& list = Listening();
    // Erasing first keeps each navigation in the list once and moves one enabled again to the end.
    std::erase(list, this);
    list.push_back(this);
    // Opened from the keyboard: the frame shows on the new menu at once.
    keyboard_ = false;
    held_ = {};
    lastMouse_ = Input::mousePosition();
    // Update compares this with the current frame and takes no step, submit or cancel while they
    // match.
    openedFrame_ = Time::frameCount();
}

void MenuNavigation::OnDisable() {
    std::erase(Listening(), this);
    ShowFrame(false);
}

void MenuNavigation::OnDestroy() {
    // Does nothing if OnDisable has already taken it out.
    std::erase(Listening(), this);
}

std::vector<Selectable*> MenuNavigation::Candidates() const {
    std::vector<Selectable*> out;
    for (Selectable* s : GetComponentsInChildren<Selectable>()) {
        if (!s->IsInteractable()) continue;
        const Rect r = RectTransform::Of(s->gameObject()).screenRect();
        // A control whose rect has collapsed is left out, as there would be nothing to put the
        // frame around.
        if (r.width > 0 && r.height > 0) out.push_back(s);
    }
    return out;
}

Selectable* MenuNavigation::Neighbour(Vector2 direction) const {
    const Selectable* from = focused_.get();
    if (from == nullptr) return nullptr;
    const Vector2 c = Centre(*from);
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (len <= 0) return nullptr;
    const Vector2 d{direction.x / len, direction.y / len};
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : Candidates()) {
        if (s == from) continue;
        const Vector2 v = Centre(*s) - c;
        const float along = v.x * d.x + v.y * d.y;
        // A candidate must lie more than one pixel ahead, which rules out controls behind and
        // those level with the focused one.
        if (along <= 1.0f) continue;
        // The cross product with the unit direction is the distance off the line. Pressing down, a
        // control 100 below scores 100, while one 60 below and 40 aside scores 60 + 2 * 40 = 140
        // and loses.
        const float sideways = std::fabs(v.x * d.y - v.y * d.x);
        const float score = along + kSidewaysWeight * sideways;
        // The strict comparison lets the earlier candidate win a tie.
        if (best == nullptr || score < bestScore) {
            best = s;
            bestScore = score;
        }
    }
    return best;
}

GameObject* MenuNavigation::Frame() {
    // The frame is built only when there is none, so focusColor and frameWidth are read at that
    // moment and later changes don't reach an existing frame.
    if (frame_) return frame_.get();
    GameObject* frame = GameObject::Create("focus frame");
    RectTransform& r = RectTransform::Of(*frame);
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};  // exactly the control's rect
    r.anchoredPosition = {0, 0};
    // Four bars around the control, drawn over it: its own picture stays in view.
    const struct {
        Vector2 min, max, size, offset;
    } bars[] = {
        {{0, 1}, {1, 1}, {2 * frameWidth, frameWidth}, {0, frameWidth * 0.5f}},
        {{0, 0}, {1, 0}, {2 * frameWidth, frameWidth}, {0, -frameWidth * 0.5f}},
        {{0, 0}, {0, 1}, {frameWidth, 2 * frameWidth}, {-frameWidth * 0.5f, 0}},
        {{1, 0}, {1, 1}, {frameWidth, 2 * frameWidth}, {frameWidth * 0.5f, 0}},
    };
    // Each bar stretches along one edge. With frameWidth 4 the top bar is 4 high and 8 wider than
    // the control, its centre 2 above the edge, so it lies just outside and fills the corners.
    for (const auto& b : bars) {
        GameObject* bar = GameObject::Create("bar");
        bar->transform().SetParent(&frame->transform(), false);
        RectTransform& br = RectTransform::Of(*bar);
        br.anchorMin = b.min;
        br.anchorMax = b.max;
        br.sizeDelta = b.size;
        br.anchoredPosition = b.offset;
        auto* image = bar->AddComponent<Image>();
        image->color = focusColor;
        // The bars must not catch clicks meant for what lies under them.
        image->raycastTarget = false;
    }
    frame_ = frame;
    return frame;
}

void MenuNavigation::ShowFrame(bool on) {
    if (!frame_) return;
    if (!on) {
        frame_->SetActive(false);
        return;
    }
    if (Selectable* s = focused_.get()) {
        // Reparenting is what moves the frame: its anchors span the parent's rect, so it takes the
        // size of whichever control it hangs under.
        frame_->transform().SetParent(&s->transform(), false);
        frame_->SetActive(true);
    }
}

void MenuNavigation::Focus(Selectable* target) {
    focused_ = target;
    if (target == nullptr) {
        ShowFrame(false);
        return;
    }
    // Has to run before ShowFrame, which does nothing while there is no frame.
    Frame();
    ShowFrame(keyboard_);
}

void MenuNavigation::Submit() {
    Selectable* s = focused_.get();
    // The control may have been disabled since it got the focus, so this is checked at the moment
    // of pressing.
    if (s == nullptr || !s->IsInteractable()) return;
    if (auto* button = dynamic_cast<Button*>(s)) {
        button->onClick.Invoke();
    } else if (auto* toggle = dynamic_cast<Toggle*>(s)) {
        toggle->setIsOn(!toggle->isOn());
    }
}

void MenuNavigation::Move(Vector2 direction) {
    // A focused slider uses up horizontal input even at the end of its range; vertical input falls
    // through to Neighbour.
    if (auto* slider = dynamic_cast<Slider*>(focused_.get()); slider != nullptr && direction.x != 0) {
        // Without whole numbers a step is a tenth of the range: 0 to 5 moves by 0.5.
        const float step = slider->wholeNumbers() ? 1.0f : (slider->maxValue() - slider->minValue()) / 10.0f;
        // The != works as an exclusive or: right raises the value, but on a RightToLeft slider
        // left does.
        const bool rising = (direction.x > 0) != (slider->direction == Slider::Direction::RightToLeft);
        slider->setValue(slider->value() + (rising ? step : -step));
        return;
    }
    if (Selectable* next = Neighbour(direction)) Focus(next);
}

// Yields one of four unit directions or zero, so Update can spot a change by plain comparison.
// With h 0.7 and v 0.6 the result is right, (1, 0).
Vector2 MenuNavigation::HeldDirection() const {
    const float h = Input::GetAxis(horizontalAxis);
    const float v = Input::GetAxis(verticalAxis);
    // The stronger axis wins, so a stick held a little off true still moves straight.
    if (std::fabs(h) >= std::fabs(v) && std::fabs(h) > moveThreshold) return {h > 0 ? 1.0f : -1.0f, 0};
    if (std::fabs(v) > moveThreshold) return {0, v > 0 ? 1.0f : -1.0f};
    return {};
}

void MenuNavigation::FocusFirst() {
    const std::vector<Selectable*> all = Candidates();
    Focus(all.empty() ? nullptr : all.front());
}

void MenuNavigation::Update() {
    if (listening() != this) return;
    // The key that opened this menu (P on the pause button) is not also a key in it.
    if (Time::frameCount() == openedFrame_) {
        held_ = HeldDirection();
        return;
    }
    if (!acceptInput) {
        held_ = HeldDirection();  // a key held when input comes back is not a fresh press
        return;
    }
    const Vector3 mouse = Input::mousePosition();
    if (mouse.x != lastMouse_.x || mouse.y != lastMouse_.y || Input::GetMouseButtonDown(0)) {
        keyboard_ = false;
        ShowFrame(false);
    }
    lastMouse_ = mouse;

    // A focused control that went away (its page closed) hands the focus on.
    if (focused_ && !focused_->IsInteractable()) focused_ = nullptr;

    const Vector2 dir = HeldDirection();
    // An empty button name switches its action off.
    const bool submit = !submitButton.empty() && Input::GetButtonDown(submitButton);
    const bool cancel = !cancelButton.empty() && Input::GetButtonDown(cancelButton);
    bool step = false;
    // A new direction steps at once and starts the long delay; the same one held counts down. With
    // the defaults, steps come at about 0, 0.45, 0.60 and 0.75 seconds.
    if (dir.x != held_.x || dir.y != held_.y) {
        held_ = dir;
        step = dir.x != 0 || dir.y != 0;
        repeatIn_ = repeatDelay;
    } else if (dir.x != 0 || dir.y != 0) {
        repeatIn_ -= Time::unscaledDeltaTime();
        if (repeatIn_ <= 0) {
            step = true;
            repeatIn_ = repeatEvery;
        }
    }

    // Cancel wins over a step or submit in the same frame, and nothing here is touched after the
    // listeners have run.
    if (cancel) {
        onCancel.Invoke();
        return;
    }
    if (step || submit) {
        // Has to be read before keyboard_ is set below, or a key following mouse use would act
        // instead of only bringing the frame back.
        const bool first = !focused_ || !keyboard_;
        keyboard_ = true;
        if (first) {
            // The first key only shows where the focus is.
            if (!focused_) FocusFirst();
            ShowFrame(true);
            return;
        }
    }
    // Keys in use and the page changed: the frame moves on to the new page at once.
    if (keyboard_ && !focused_) FocusFirst();
    // Moving comes first, so a submit in the same frame presses the newly focused control.
    if (step) Move(dir);
    if (submit) Submit();
}

}  // namespace fc
