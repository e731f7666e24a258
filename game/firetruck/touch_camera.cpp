/*
 * Turns finger movement between frames into camera movement. Update compares the touches with the
 * positions stored last time and hands them to Pan or Pinch, which store the new ones when they
 * finish. Whenever the number of fingers changes, the first frame only stores positions, so the
 * view doesn't jump.
 */
#include "game/firetruck/touch_camera.h"

#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace firecity {

namespace {
// Radians per degree as the gesture maths has it.
constexpr float kRadiansPerDegree = 0.017453292f;

// Fingers turning from (1, 0) to (0, 1) give -1, so the camera turns against them and the picture
// follows.
float Cross(fc::Vector2 a, fc::Vector2 b) {
    return a.y * b.x - a.x * b.y;
}
}  // namespace

void TouchCamera::Update() {
    const int count = fc::Input::touchCount();
    if (count == 0) {
        oldTouchPositions = {};
        return;
    }
    if (count == 1) {
        const fc::Vector2 now = fc::Input::GetTouch(0).position;
        // A fresh finger, or one left over from a two-finger gesture, only re-anchors.
        if (!oldTouchPositions[0] || oldTouchPositions[1]) {
            oldTouchPositions[0] = now;
            oldTouchPositions[1].reset();
            return;
        }
        const fc::Camera* cam = GetComponent<fc::Camera>();
        if (cam == nullptr) return;
        Pan(now, cam->orthographicSize, static_cast<float>(cam->pixelHeight()));
        return;
    }
    const fc::Vector2 now0 = fc::Input::GetTouch(0).position;
    const fc::Vector2 now1 = fc::Input::GetTouch(1).position;
    if (!oldTouchPositions[1]) {
        oldTouchPositions = {now0, now1};
        oldTouchVector = now0 - now1;
        oldTouchDistance = oldTouchVector.magnitude();
        return;
    }
    Pinch(now0, now1);
}

void TouchCamera::Pan(fc::Vector2 now, float ortho, float height) {
    if (height <= 0.0f) return;
    // The view is twice the orthographic size high: at size 5 on 1000 pixels, a drag of 100 pixels
    // moves the camera 1 unit, against the finger.
    const fc::Vector2 move = (*oldTouchPositions[0] - now) * (ortho / height * 2.0f);
    transform().Translate({move.x, move.y, 0.0f});
    oldTouchPositions[0] = now;
}

void TouchCamera::Pinch(fc::Vector2 now0, fc::Vector2 now1) {
    fc::Camera* cam = GetComponent<fc::Camera>();
    if (cam == nullptr) return;
    const float height = static_cast<float>(cam->pixelHeight());
    const fc::Vector2 newVector = now0 - now1;
    const float newDistance = newVector.magnitude();
    // Fingers on one spot give no scale or turn to measure; wait for them to part.
    if (height <= 0.0f || newDistance <= 0.0f || oldTouchDistance <= 0.0f) {
        oldTouchPositions = {now0, now1};
        oldTouchVector = newVector;
        oldTouchDistance = newDistance;
        return;
    }
    const fc::Vector2 screen{static_cast<float>(cam->pixelWidth()), height};

    // Moves the camera onto the old midpoint, so that the turn and zoom happen about it. The sum
    // of both fingers less the screen size is twice the midpoint's offset from the centre, which
    // is why no factor of 2 appears here.
    const fc::Vector2 before =
        (*oldTouchPositions[0] + *oldTouchPositions[1] - screen) * (cam->orthographicSize / height);
    transform().Translate({before.x, before.y, 0.0f});

    // Rounding can push the quotient just past 1, where asin has no result, hence the clamp.
    const float sine = fc::Mathf::Clamp(Cross(oldTouchVector, newVector) / oldTouchDistance / newDistance, -1.0f, 1.0f);
    transform().Rotate(fc::Vector3::forward(), std::asin(sine) / kRadiansPerDegree);

    // Fingers going from 100 to 200 pixels apart halve the size, which zooms in.
    cam->orthographicSize *= oldTouchDistance / newDistance;

    // Steps back by the new midpoint's offset at the new size; if the midpoint itself moved, the
    // difference is the two-finger pan.
    const fc::Vector2 after = (now0 + now1 - screen) * (cam->orthographicSize / height);
    transform().Translate({-after.x, -after.y, 0.0f});

    oldTouchPositions = {now0, now1};
    oldTouchVector = newVector;
    oldTouchDistance = newDistance;
}

}  // namespace firecity
