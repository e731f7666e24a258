#pragma once
// A ball-and-socket joint with limits, joining this object's Rigidbody to
// connectedBody: the shoulder, hip, knee or neck of a limp body. The two
// bodies keep the anchor point in common and may turn about it by at most
// twistLimit degrees about the twist axis and swing1Limit / swing2Limit
// degrees about the swing axis and the third axis. The frames are taken from
// the poses the bodies have when the joint first joins them; a joint whose
// either body is missing, disabled or destroyed joins nothing (and joins again
// once both are back). The joined bodies do not collide with each other.
//
//   auto* knee = shin->AddComponent<CharacterJoint>();
//   knee->connectedBody = thighBody;
//   knee->anchor = {0, 0.2f, 0};       // the top of the shin, in its own space
//   knee->axis = {1, 0, 0};            // twist about the sideways axis...
//   knee->swing1Limit = 70;            // ...and bend forward and back
//   knee->swing2Limit = 5;
//   knee->swing1Centre = 65;           // bending one way only: -5 to 135 degrees
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace fc {

class Rigidbody;

namespace detail {
struct JointSlot;
struct PhysicsImpl;
}  // namespace detail

class CharacterJoint final : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor{};            // in this object's local space
    Vector3 axis{1, 0, 0};       // the twist axis, local
    Vector3 swingAxis{0, 1, 0};  // local; made square to axis
    float twistLimit = 20.0f;    // degrees either way
    float swing1Limit = 30.0f;   // about swingAxis
    float swing2Limit = 30.0f;   // about axis × swingAxis
    // Where the swing about swingAxis is centred, in degrees from the pose the
    // joint joins in (turning the twist axis the right-handed way about
    // swingAxis): the body swings from swing1Centre - swing1Limit to
    // swing1Centre + swing1Limit. A knee that only bends one way, 0 to 140
    // degrees, joins straight with swing1Centre 70 and swing1Limit 70. Read
    // when the joint joins its bodies. Give such a hinge twistLimit 0: a
    // swing held off its middle with some twist allowed sets the bodies
    // spinning about their length.
    float swing1Centre = 0.0f;
    // The share of each limit the body moves through freely before the limit
    // starts to push back (0.8 to 1 behave well).
    float limitSoftness = 0.9f;

    // True while the joint holds its two bodies together in the world.
    bool isConnected() const;

    void OnEnable() final;
    void OnDisable() final;

private:
    friend struct detail::PhysicsImpl;
    detail::JointSlot* slot_ = nullptr;
};

}  // namespace fc
