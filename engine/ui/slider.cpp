/*
 * Keeps a slider's value in range and its fill and handle anchors in step with it. Value changes
 * from code or the pointer go through Set, which clamps, stores, updates the visuals and then
 * notifies.
 */
#include "engine/ui/slider.h"

#include <cmath>

namespace fc {

void Slider::setMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::setMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    // Needed even when Set returns early: value 5 sits halfway in 0 to 10 but a quarter along in 0
    // to 20.
    UpdateVisuals();
}

void Slider::setWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}

float Slider::ClampValue(float v) const {
    // The ends may be the wrong way round, for instance between setting one and the other.
    const float lo = std::min(minValue_, maxValue_);
    const float hi = std::max(minValue_, maxValue_);
    // NaN never equals the stored value, so it would get past the check in Set every time.
    if (std::isnan(v)) return lo;
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers_ ? Mathf::Round(v) : v;
}

void Slider::Set(float v, bool notify) {
    const float clamped = ClampValue(v);
    if (clamped == value_) return;
    // Stored before notifying, so a listener that sets the same value again stops at the check
    // above.
    value_ = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::setNormalizedValue(float n) {
    setValue(Mathf::Lerp(minValue_, maxValue_, n));
}

void Slider::Awake() {
    Selectable::Awake();
    // Assigned directly, so the starting value raises no event.
    value_ = ClampValue(value_);
    UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (!IsInteractable() || eventData.button != PointerButton::Left) return;
    eventData.useDragThreshold = false;  // the handle follows from the first move
    FollowPointer(eventData.position);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!IsInteractable() || eventData.button != PointerButton::Left) return;
    FollowPointer(eventData.position);
}

void Slider::FollowPointer(Vector2 p) {
    const Rect r = RectTransform::Of(gameObject()).screenRect();
    const float along = vertical() ? Mathf::InverseLerp(r.y, r.yMax(), p.y) : Mathf::InverseLerp(r.x, r.xMax(), p.x);
    // In a rect from x 100 to 300, a pointer at 150 is 0.25 along, or 0.75 when reversed.
    setNormalizedValue(reversed() ? 1.0f - along : along);
}

void Slider::UpdateVisuals() const {
    const float n = normalizedValue();
    const int axis = vertical() ? 1 : 0;
    // Writes only the slider's own axis; the anchors across it keep their layout.
    auto set = [axis](Vector2& v, float f) { (axis == 0 ? v.x : v.y) = f; };
    if (RectTransform* fill = fillRect.get()) {
        set(fill->anchorMin, reversed() ? 1.0f - n : 0.0f);
        set(fill->anchorMax, reversed() ? 1.0f : n);
    }
    if (RectTransform* handle = handleRect.get()) {
        set(handle->anchorMin, reversed() ? 1.0f - n : n);
        set(handle->anchorMax, reversed() ? 1.0f - n : n);
    }
}

}  // namespace fc
